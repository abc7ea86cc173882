#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "battle/rules/battle_views.hpp"
#include "battle/rules/combatant.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Vantrel {

struct PowerInfo;

NAMED_ENUM(PowerResolveStep, PreDamage, PostDamage);

/// What fired: nothing, a faction's power or a card's.
NAMED_ENUM(ActivatedPower, None, Thaumer, Fusion);

/// The arguments of one activation of a power.
struct PowerParameters {
    PowerParameters() = default;
    PowerParameters(Ref<Combatant> performer, Ref<Combatant> receiver, bool isFactionContext, PowerResolveStep step)
        : Performer(std::move(performer)),
          Receiver(std::move(receiver)),
          ResolveStep(step),
          IsFactionContext(isFactionContext) {}

    Ref<Combatant> Performer;
    Ref<Combatant> Receiver;
    PowerResolveStep ResolveStep = PowerResolveStep::PreDamage;
    bool IsFactionContext = false;

    /// The played cards' values before the activation, and what it changed.
    int PerformerAttackInitial = 0;
    int PerformerDefenseInitial = 0;
    int ReceiverAttackInitial = 0;
    int ReceiverDefenseInitial = 0;
    int PerformerAttackDelta = 0;
    int PerformerDefenseDelta = 0;
    int ReceiverAttackDelta = 0;
    int ReceiverDefenseDelta = 0;

    bool IsTriggeredFromRedraw = false;
    /// Written by the capture power, for the scene.
    int CapturedTurns = 0;

    int Rank() const { return IsFactionContext ? 1 : Performer->PlayCardFusionRank; }
    std::string& PerformerDisplayedEffectDamage() const { return Performer->DisplayedEffectDamage; }
    std::string& ReceiverDisplayedEffectDamage() const { return Receiver->DisplayedEffectDamage; }
    void SnapshotAttackDefenseStats();
    void AssignAttackDefenseDeltasFromSnapshot();
};

/// A named rule that a card or a faction carries. One instance serves both sides and every battle.
class BattlePower {
public:
    using Parameters = PowerParameters;

    static constexpr const char* LogTag = "[BattlePower]";

    virtual ~BattlePower() = default;

    virtual std::string PowerName() const { return powerName; }
    void SetPowerName(std::string name) { powerName = std::move(name); }
    /// Null, with an error, when the game data has no record of this power.
    const Vantrel::PowerInfo* PowerInfo() const;
    virtual std::string DisplayName() const;
    virtual bool IsDebuff() const;
    virtual bool IsCleansable() const;
    std::string Icon() const;
    std::string Type() const;
    bool XIsPercent() const;
    bool YIsPercent() const;
    std::string StatusEffectTarget() const;
    bool FailedStatusEffectTargetsCard() const;
    bool IsStatusEffectTargetHUD() const;
    PowerResolveStep ResolveStep() const;

    virtual bool CanPowerBeActivated(const Parameters& parameters) const;
    virtual void ActivatePower(Parameters& parameters) = 0;
    virtual Task<> PerformExtraAnimationsAsync(const BattlePowerAnimationContext&, const Parameters&) { return {}; }
    int GetPowerOrbCost(const Parameters* parameters) const;

    float GetX(const Parameters& parameters) const;
    float GetY(const Parameters& parameters) const;
    /// A fraction of the stat, rounded up, or the flat amount, truncated.
    static int CalculateStatModifier(bool isPercent, int stat, float modifier);

    virtual std::string GetXDescription(int rank) const;
    virtual std::string GetYDescription(int rank) const;
    virtual std::optional<std::string> GetDescriptionWithCardStats(const AlchemyCard& card,
                                                                   const std::string& descriptionText) const;
    std::optional<std::string> GetLocalizedGlossaryDescription() const;
    std::optional<std::string> GetLocalizedDescription(int rank) const;
    std::optional<std::string> GetLocalizedDescriptionWithCardStats(const AlchemyCard& card) const;
    /// The tooltip of its status effect; empty when it has none.
    std::string GetStatusEffectDescription(std::initializer_list<FormatArgument> replacements) const;

    SoundId GetImpactSoundId() const;
    SoundId GetStatusEffectAppliedSoundId() const;
    virtual SoundId GetStatusEffectActivatedSoundId() const;
    SoundId GetStatusEffectRemovedSoundId() const;

protected:
    /// X or Y at that fusion rank, as a fraction of the stat or flat, as the power's record says.
    int ScaledX(int rank, int stat) const;
    int ScaledY(int rank, int stat) const;
    int WholeX(const Parameters& parameters) const { return static_cast<int>(GetX(parameters)); }
    int WholeY(const Parameters& parameters) const { return static_cast<int>(GetY(parameters)); }
    /// The description with "{x}" worked out for one of the card's stats.
    std::string DescribeWithStat(const AlchemyCard& card, int stat, const std::string& descriptionText) const;

private:
    std::string GetFallbackSoundBaseName() const;
    SoundId SoundOr(const std::optional<std::string>& name, const std::string& fallbackSuffix) const;

    std::string powerName;
};

/// Puts the two texts in place of "{x}" and "{y}".
std::string FillDescription(std::string_view text, std::string_view x, std::string_view y);

}  // namespace Halvery::Vantrel
