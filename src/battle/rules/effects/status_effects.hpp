/*
 * Gives status effects a common base that reads its identity from the power that made it and keeps
 * its own turn count. An effect that also acts is a power itself: it fires at the start of a turn
 * and still answers with its parent's name, so lookups in the game data reach the parent's record.
 * Turns fall either through the tick or, for effects that count themselves, through firing.
 */
#pragma once

#include <string>

#include "battle/rules/effects/status_effect_interfaces.hpp"
#include "battle/rules/powers/battle_power.hpp"

namespace Halvery::Vantrel {

/// An effect that takes its names, texts, icon and sound from the power that made it, and counts down each turn.
class BaseBattleStatusEffect : public virtual IBattleStatusEffect {
public:
    // The power is borrowed, not owned, and must outlive the effect. The names, texts, icon and
    // activation sound read it without a null check, so an effect made without a power has to
    // override those.
    BaseBattleStatusEffect(const BattlePower* parentPower, int powerRank, int turns = 0)
        : parentPower(parentPower), parentPowerRank(powerRank), turnsRemaining(turns) {}

    int TurnsRemaining() const override { return turnsRemaining; }
    void SetTurnsRemaining(int turns) override { turnsRemaining = turns; }
    bool IsInfiniteTurns() const override { return false; }
    bool CanTurnsRemainingTickAtEndOfTurn() const override { return true; }
    bool TickDownTurnsRemaining() override;
    bool IgnoreFirstEndOfTurnTick() const override { return ignoreFirstTick; }
    void SetIgnoreFirstEndOfTurnTick(bool ignore) override { ignoreFirstTick = ignore; }

    std::string PowerEffectName() const override { return ParentPowerName() + "Effect"; }
    // A plain effect has no moment of its own to fire; BattlePowerEffect changes this to the start
    // of a turn.
    Vantrel::EffectActivationPoint EffectActivationPoint() const override { return EffectActivationPoint::Never; }
    bool IsStandardStatusEffectIconAnimation() const override { return true; }
    bool ShouldTriggerLastInPhase() const override { return false; }
    bool ShouldTriggerOnRedraw() const override { return false; }

    const BattlePower* ParentPower() const override { return parentPower; }
    std::string ParentPowerName() const override { return parentPower->PowerName(); }
    std::string ParentDisplayName() const override { return parentPower->DisplayName(); }
    int ParentPowerRank() const override { return parentPowerRank; }
    std::string TriggerEffectName() const override { return "TriggerEffect" + ParentPowerName(); }
    // Tolerates an effect without a parent power, which counts as neither a debuff nor cleansable.
    bool IsDebuff() const override { return parentPower && parentPower->IsDebuff(); }
    bool IsCleansable() const override { return parentPower && parentPower->IsCleansable(); }
    std::string GetTooltipDescription() const override;
    Sprite GetIcon() const override;
    SoundId GetStatusEffectActivatedSoundId() const override { return parentPower->GetStatusEffectActivatedSoundId(); }
    void OnStatusEffectRemoved(bool, bool) override {}

protected:
    // Lowers the count at once, whatever ignoreFirstTick says, and does not remove the effect
    // itself.
    void SpendTurn() { --turnsRemaining; }

private:
    const BattlePower* parentPower;
    int parentPowerRank;
    int turnsRemaining;
    // Good for one tick: TickDownTurnsRemaining clears it as it skips.
    bool ignoreFirstTick = false;
};

/// A guard on a combatant's orbs: the protected ones are always usable, and some of the others are blocked.
class ComboPointUsageModifier : public BaseBattleStatusEffect {
public:
    ComboPointUsageModifier(const BattlePower* parentPower, int powerRank, int turns, int pointsProtected,
                            int pointsBlocked)
        : BaseBattleStatusEffect(parentPower, powerRank, turns),
          PointsProtected(pointsProtected),
          PointsBlocked(pointsBlocked) {}

    const int PointsProtected;
    const int PointsBlocked;
};

/// A status effect that fires like a power, with its owner as the performer.
class BattlePowerEffect : public BattlePower, public BaseBattleStatusEffect {
public:
    using BaseBattleStatusEffect::BaseBattleStatusEffect;

    // Builds the same text as the default PowerEffectName, so the key can be worked out from a
    // power before any effect exists.
    static std::string GetPowerEffectNameFromPower(const BattlePower& power) { return power.PowerName() + "Effect"; }

    // BattlePower looks up its record and texts through this virtual name. Answering with the
    // parent's name makes GetX, GetY and GetStatusEffectDescription work on the parent's data.
    std::string PowerName() const override { return ParentPowerName(); }
    std::string DisplayName() const override { return ParentDisplayName(); }
    // Both bases declare this function and the next two, so one final version is needed here; each
    // takes the side that asks the parent power.
    bool IsDebuff() const override { return BaseBattleStatusEffect::IsDebuff(); }
    bool IsCleansable() const override { return BaseBattleStatusEffect::IsCleansable(); }
    SoundId GetStatusEffectActivatedSoundId() const override {
        return BaseBattleStatusEffect::GetStatusEffectActivatedSoundId();
    }
    Vantrel::EffectActivationPoint EffectActivationPoint() const override { return EffectActivationPoint::StartOfTurn; }
    // The effect was already earned when its power fired, so the checks on resolve step, rank and
    // cancelling in BattlePower do not apply again.
    bool CanPowerBeActivated(const Parameters&) const override { return true; }
};

/// Uses up its turns by firing at the start of a turn; the tick leaves them alone.
class SelfCountingPowerEffect : public BattlePowerEffect {
public:
    using BattlePowerEffect::BattlePowerEffect;

    bool CanTurnsRemainingTickAtEndOfTurn() const override { return false; }
    // Answers true even at 0 turns, so a subclass has to call SpendTurn when it fires or its count
    // never falls.
    bool TickDownTurnsRemaining() override { return true; }
};

}  // namespace Halvery::Vantrel
