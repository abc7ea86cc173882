/*
 * Builds the parameter sets that powers and status effects are activated with. The factories
 * choose a power name and a resolve step, and a flag for the performer's side then settles
 * everything else: combatants, HUDs and card views are looked up on the battle screen, with the
 * receiver on the opposite side. Fusion and faction powers each go through one helper, so their
 * pre-damage and post-damage variants differ in the step alone. Parameters for a running effect
 * work the other way round, keeping the combatants they are given and deriving the side from them.
 */
#include "battle/rules/powers/power_activation_parameters.hpp"

#include "battle/rules/battle_manager.hpp"
#include "battle/rules/faction_info.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::Vantrel {
namespace {

// A yoinked power takes its name from the combatant, and an ordinary one from the card that
// combatant has in play. Only the chosen source is read, so the card isn't touched in the yoinked
// case.
PowerActivationParameters FusionParameters(const Ref<IBattleScreen>& screen, bool isPlayer, bool isYoinked,
                                           PowerResolveStep step) {
    const Combatant& side = PowerActivationParameters::GetCombatant(screen, isPlayer);
    return {isYoinked ? side.YoinkedPower : side.Card->FusionAbility, screen, isPlayer, false, step};
}

PowerActivationParameters FactionParameters(const Ref<IBattleScreen>& screen, bool isPlayer, PowerResolveStep step) {
    // May be null for a side with no active faction. The parameters are still built then, with an
    // empty power name.
    const FactionInfo* faction = PowerActivationParameters::GetCombatant(screen, isPlayer).Data.ActiveFaction;
    return {faction ? faction->FactionAbility : "", screen, isPlayer, true, step};
}

}  // namespace

PowerActivationParameters::PowerActivationParameters(std::string powerName,
                                                     BattlePowerAnimationContext animationContext,
                                                     Ref<Combatant> performer, Ref<Combatant> receiver,
                                                     bool isFactionContext, PowerResolveStep resolveStep)
    : PowerParameters(std::move(performer), std::move(receiver), isFactionContext, resolveStep),
      PowerName(std::move(powerName)),
      AnimationContext(std::move(animationContext)) {}

// Looks up both sides and hands them to the constructor above. The performer is the side isPlayer
// names and the receiver is its negation, so the two can't be given the same flag by mistake.
PowerActivationParameters::PowerActivationParameters(std::string powerName, const Ref<IBattleScreen>& battleScreen,
                                                     bool isPlayer, bool isFactionContext, PowerResolveStep resolveStep)
    : PowerActivationParameters(std::move(powerName), CreateAnimationContext(battleScreen, isPlayer),
                                GetCombatant(battleScreen, isPlayer), GetCombatant(battleScreen, !isPlayer),
                                isFactionContext, resolveStep) {}

// Performer and receiver are roles, not fixed seats: with isPlayer false, the performer's HUD and
// card view are the ones the screen gives for false, and the receiver's are those for true. The
// screen is dereferenced here, so it has to be set.
BattlePowerAnimationContext PowerActivationParameters::CreateAnimationContext(const Ref<IBattleScreen>& battleScreen,
                                                                              bool isPlayer) {
    return {.IsPlayerPerformer = isPlayer,
            .BattleScreen = battleScreen,
            .PerformerHUD = battleScreen->HUDOf(isPlayer),
            .ReceiverHUD = battleScreen->HUDOf(!isPlayer),
            .PerformerCardView = battleScreen->CardViewOf(isPlayer),
            .ReceiverCardView = battleScreen->CardViewOf(!isPlayer)};
}

// Answers a reference to the battle manager's combatant, not a copy, so changes made through it
// act on the battle itself.
Combatant& PowerActivationParameters::GetCombatant(const Ref<IBattleScreen>& battleScreen, bool isPlayer) {
    return battleScreen->GetBattleManager().Side(isPlayer);
}

PowerActivationParameters PowerActivationParameters::CreatePreDamageFusionParameters(const Ref<IBattleScreen>& screen,
                                                                                     bool isPlayer, bool isYoinked) {
    return FusionParameters(screen, isPlayer, isYoinked, PowerResolveStep::PreDamage);
}

PowerActivationParameters PowerActivationParameters::CreatePostDamageFusionParameters(const Ref<IBattleScreen>& screen,
                                                                                      bool isPlayer, bool isYoinked) {
    return FusionParameters(screen, isPlayer, isYoinked, PowerResolveStep::PostDamage);
}

PowerActivationParameters PowerActivationParameters::CreatePreDamageFactionParameters(const Ref<IBattleScreen>& screen,
                                                                                      bool isPlayer) {
    return FactionParameters(screen, isPlayer, PowerResolveStep::PreDamage);
}

PowerActivationParameters PowerActivationParameters::CreatePostDamageFactionParameters(const Ref<IBattleScreen>& screen,
                                                                                       bool isPlayer) {
    return FactionParameters(screen, isPlayer, PowerResolveStep::PostDamage);
}

PowerActivationParameters PowerActivationParameters::CreatePowerEffectParameters(std::string effectName,
                                                                                 const Ref<IBattleScreen>& screen,
                                                                                 const PowerParameters& parameters) {
    // The side is found by identity: the performer must be the very object the battle manager
    // holds for the player. Any other object, including a copy of it, counts as the opponent and
    // gets the opponent's HUD and card view.
    const bool isPlayer = parameters.Performer.Get() == &GetCombatant(screen, true);
    // Carries over the combatants, faction flag and resolve step from the given parameters, so the
    // effect runs in the same context. Only the name and the animation context are new.
    return {std::move(effectName),       CreateAnimationContext(screen, isPlayer),
            parameters.Performer,        parameters.Receiver,
            parameters.IsFactionContext, parameters.ResolveStep};
}

// The name comes from the power that placed the effect. The context is fixed as non-faction and
// pre-damage, whatever the placing power was activated with.
PowerActivationParameters PowerActivationParameters::CreateDamageAlteringParameters(
    const IBattleStatusEffect& damageStatusEffect, const Ref<IBattleScreen>& screen, bool isPlayer) {
    return {damageStatusEffect.ParentPowerName(), screen, isPlayer, false, PowerResolveStep::PreDamage};
}

}  // namespace Halvery::Vantrel
