#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "battle/rules/battle_fwd.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/named_enum.hpp"

namespace Engine {
class Sprite;
}

namespace Halvery::Vantrel {

enum class SoundId;

/// When an effect that is also a power fires.
NAMED_ENUM(EffectActivationPoint, StartOfTurn, PreConflict, PostConflict, Never);

/// Cards by identity. Cards own their effects, so an effect may only remember cards weakly.
using CardSet = std::set<std::weak_ptr<AlchemyCard>, std::owner_less<>>;

struct TraitsConstants {
    static constexpr const char* HidesComboPointsTrait = "hidesComboPoints";
};

/// A rule that a power leaves behind, on a combatant or on cards in a hand.
class IBattleStatusEffect : public std::enable_shared_from_this<IBattleStatusEffect> {
public:
    virtual ~IBattleStatusEffect() = default;

    /// The effect is removed once this is below 1.
    virtual int TurnsRemaining() const = 0;
    virtual void SetTurnsRemaining(int turns) = 0;
    virtual bool IsInfiniteTurns() const = 0;
    virtual bool CanTurnsRemainingTickAtEndOfTurn() const = 0;
    /// Called at each start of turn; answers whether the effect is active in that turn.
    virtual bool TickDownTurnsRemaining() = 0;
    virtual bool IgnoreFirstEndOfTurnTick() const = 0;
    virtual void SetIgnoreFirstEndOfTurnTick(bool ignore) = 0;

    /// Also the key of its icon in the status bar.
    virtual std::string PowerEffectName() const = 0;
    virtual Vantrel::EffectActivationPoint EffectActivationPoint() const = 0;
    virtual bool IsStandardStatusEffectIconAnimation() const = 0;
    virtual bool ShouldTriggerLastInPhase() const = 0;
    virtual bool ShouldTriggerOnRedraw() const = 0;

    /// Null for a battleground effect.
    virtual const BattlePower* ParentPower() const = 0;
    virtual std::string ParentPowerName() const = 0;
    virtual std::string ParentDisplayName() const = 0;
    virtual int ParentPowerRank() const = 0;
    /// The animation that its icon plays when it fires.
    virtual std::string TriggerEffectName() const = 0;
    virtual bool IsDebuff() const = 0;
    virtual bool IsCleansable() const = 0;
    /// Empty when there is nothing to show.
    virtual std::string GetTooltipDescription() const = 0;
    virtual Sprite GetIcon() const = 0;
    virtual SoundId GetStatusEffectActivatedSoundId() const = 0;

    virtual void OnHandRefilled() {}
    /// Expiry is (false, false), an overwrite (true, false) and a cleanse (true, true).
    virtual void OnStatusEffectRemoved(bool removedByOverwrite, bool removedByOtherPower) = 0;
};

/// An effect that sits on cards. One object is shared by all of them.
class IBattleCardStatusEffect : public virtual IBattleStatusEffect {
public:
    /// The cards that the scene has already shown being reached by it.
    CardSet CardsAffectedByAnimation;
    bool ShouldRemoveFromHandCardOnOtherCardPlay = false;

    /// Whether it is used up when the card's attack and defence are fixed for a conflict.
    virtual bool ConsumeOnConflict() const { return true; }
    /// The owner's hand cards that carry it and are not yet in `CardsAffectedByAnimation`.
    virtual CardList DetermineHandCardsAffectedByPowerEffect(const Combatant& owner, const Combatant& rival) const;
    virtual bool ShouldRemoveFromCardWhenPlayed(const CardPtr&) { return true; }
    /// Only for the player's cards.
    virtual void OnHandCardPlayed(const CardPtr&) {}

    void PlaceOn(AlchemyCard& card);
    bool IsOn(const AlchemyCard& card) const;
    /// Adds the newly affected hand cards to `CardsAffectedByAnimation`.
    void MarkAffectedCardsAnimated(const Combatant& owner, const Combatant& rival);
};

class IBattleCardBanEffect : public virtual IBattleStatusEffect {
public:
    virtual std::string GetCardBannedBannerString() const = 0;
    virtual bool IsCardBanned(const CardPtr& card) const = 0;
};

class IBattleAttackValueModifier : public virtual IBattleStatusEffect {
public:
    virtual int ModifyValue(int value) const = 0;
};

class IBattleDefenseValueModifier : public virtual IBattleStatusEffect {
public:
    virtual int ModifyValue(int value) const = 0;
};

class IBattleDamageIntakeValueModifier : public virtual IBattleStatusEffect {
public:
    /// Played on the owner's HUD when `IsStandardStatusEffectIconAnimation` is false.
    virtual std::string DamageIntakeHUDAnimationStateName() const { return {}; }
    virtual int ModifyValue(int damage) const = 0;
    virtual void OnDamageIntakeProcessed(Combatant&) {}
};

class IBattleTraitStatusEffect {
public:
    virtual ~IBattleTraitStatusEffect() = default;
    virtual bool HasTrait(std::string_view traitName) const = 0;
};

class IBattleOrbCostModifier {
public:
    virtual ~IBattleOrbCostModifier() = default;
    virtual int ModifyOrbCost(const CardPtr& card, int cost) const = 0;
};

/// An effect that acts at the moment an attack hits.
class IBattleStatusEffectImpactAnimation {
public:
    /// Each is empty when there is nothing to play.
    struct AnimationNames {
        std::string OwnAttackStatusEffectAndAnimationName;
        std::string OwnDefenseStatusEffectAndAnimationName;
        std::string OwnCardAttackEffectAnimationName;
        std::string OwnCardDefenseEffectAnimationName;
        std::string OwnHUDAttackEffectAnimationName;
        std::string OwnHUDDefenseEffectAnimationName;
        std::string RivalCardAttackEffectAnimationName;
        std::string RivalCardDefenseEffectAnimationName;
        std::string RivalHUDAttackEffectAnimationName;
        std::string RivalHUDDefenseEffectAnimationName;
    };

    virtual ~IBattleStatusEffectImpactAnimation() = default;
    virtual AnimationNames ImpactAnimationNames() const = 0;
    /// Either may take the effect off its owner: walk `Combatant::EffectsOf`, which is a snapshot.
    virtual void ActivatePowerEffectOnOffensiveImpact() {}
    virtual void ActivatePowerEffectOnDefensiveImpact() {}
};

}  // namespace Halvery::Vantrel
