/*
 * Runs the battle screen's sequences for powers and status effects: the rules are applied first,
 * and the views then animate a result that is already settled. While a sequence runs, its
 * parameters are kept in currentActivatedPowerParameters, where ActivateCurrentPower finds them
 * when an animation reaches its impact. Fusion powers wait on flags shared with
 * FusionPowerAnimatorController, and status effects wait on their HUD icon. Conflict and
 * turn-start handlers step through both sides' effects one at a time, the player's first, and
 * retire expired ones on the way. Removal animations are chained so that they do not overlap.
 */
#include "app/audio/sound_id.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/effects/status_effects.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_hand_view.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/battle_thaumer_powers_view.hpp"
#include "battle/scene/battle_vs_cards.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "battle/scene/fusion_power_animator_controller.hpp"
#include "battle/scene/status_effect_views.hpp"
#include "engine/animation/animator.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

void LogSequence(std::string_view sequence, const PowerActivationParameters& parameters) {
    Log::Info("[BattleScene] - {}, attacker {}, power {}, step {}", sequence, parameters.Performer->Data.Name,
              parameters.PowerName, parameters.ResolveStep);
}

void ClearDisplayedDamage(const PowerParameters& parameters) {
    for (const Ref<Combatant>& side : {parameters.Performer, parameters.Receiver}) side->DisplayedEffectDamage.clear();
}

// The flags live with the controller, not with this screen, so they carry over from one sequence
// to the next unless reset.
PowerSequenceState& Progress() {
    return FusionPowerAnimatorController::State();
}

}  // namespace

// The parameters are taken by value, so the coroutine has its own copy to use after each wait.
Task<> BattleScreen::ActivatePowersSequence(PowerActivationParameters parameters) {
    if (parameters.IsFactionContext) co_return;
    LogSequence("ActivatePowersSequence", parameters);
    ClearDisplayedDamage(parameters);
    // The snapshot has to precede the activation and the deltas have to follow it; otherwise there
    // would be no change in attack and defense to measure.
    parameters.SnapshotAttackDefenseStats();
    currentActivatedPower = BattlePowersHandler::ActivatePower(parameters);
    parameters.AssignAttackDefenseDeltasFromSnapshot();
    // Left before anything is paused or stored, so an inactive power needs no cleaning up.
    if (currentActivatedPower == ActivatedPower::None) co_return;

    Log::Info("[BattleScene] - ActivatePowersSequence, current power: {}", currentActivatedPower);
    currentActivatedPowerParameters = parameters;
    PrepareViewsFor(parameters);
    battleVSCards->ResetFusionAnimators();
    // Cleared before the animation starts. A true left from the previous power would let the
    // overlay fade at once.
    Progress().AllowOverlayFadeOut = false;
    thaumerPowersView->Play(BattlePowersHandler::GetPower(parameters.PowerName), parameters);
    battleVSCards->Pause();

    // Lives until the coroutine ends, so the skippable phase spans all the waits below.
    const SkippableSection section(
        Skipper(), SkippableBattleAnimationPhase::ShowPowerIconAndName,
        {.Category = SkippableAnimationCategory::PowerEnter, .ActiveAnimator = thaumerPowersView->GetAnimator()});
    // Ties the waits to this screen, because the flags they poll might not change once it is gone.
    const auto unloaded = CancellationToken::OnDestroy(*this);
    FusionPowerAnimatorController::StartSequence();
    co_await WaitWhile([] { return Progress().IsAwaitingAdditionalAnimations(); }, unloaded);
    co_await WaitUntil([this] { return thaumerPowersView->StatusEffectTweenDidComplete(); }, unloaded);
    co_await BattlePowersHandler::PerformExtraAnimationsAsync(parameters.PowerName, parameters.AnimationContext,
                                                              parameters);
    // The overlay stays up until the flag is raised during the sequence, and the cards resume only
    // after the sequence reports its end.
    co_await WaitUntil([] { return Progress().AllowOverlayFadeOut; }, unloaded);
    thaumerPowersView->FadeOutPowersOverlay();
    co_await WaitWhile([] { return Progress().IsSequenceActive; }, unloaded);

    battleVSCards->Resume();
    // From here on a late impact event finds no power and does nothing.
    currentActivatedPowerParameters.reset();
}

// Clears what the previous power left highlighted on both sides and loads the texts for the new
// one. A power's changes are applied before this runs, so the HUD texts are filled from the new
// state.
void BattleScreen::PrepareViewsFor(const PowerActivationParameters& parameters) {
    BattleEffectsHandler::ResetEffects({BattleFX::Particles_Enchanter});
    for (const bool isPlayer : {true, false}) {
        VSCard(isPlayer).SetupStatChangeStatusEffectsTexts(isPlayer, parameters.AnimationContext.IsPlayerPerformer,
                                                           parameters);
        VSCard(isPlayer).HighlightAttackAndDefenseContainers(false);
        HUD(isPlayer).HighlightHealthBar(false);
        HUD(isPlayer).HighlightComboOrbs(false);
        HUD(isPlayer).UpdateReceivedDamageAndHealText(battleManager->Side(isPlayer));
    }
}

// Applies the effect's rules and then hands over to the animation. An effect that is not eligible
// changes nothing and shows nothing.
Task<> BattleScreen::ActivatePowerEffectSequence(PowerActivationParameters parameters,
                                                 std::shared_ptr<BattlePowerEffect> effect) {
    LogSequence("ActivatePowerEffectSequence", parameters);
    if (!effect->CanPowerBeActivated(parameters)) {
        Log::Info("[BattleScene] - ActivatePowerEffectSequence - {} is terminating early, not eligible to trigger now",
                  effect->PowerEffectName());
        co_return;
    }
    parameters.SnapshotAttackDefenseStats();
    effect->ActivatePower(parameters);
    parameters.AssignAttackDefenseDeltasFromSnapshot();
    Log::Info("[BattleScene] - ActivatePowerEffectSequence, current power effect: {}", effect->PowerEffectName());
    co_await ActivateStatusEffectSequence(parameters, effect);
}

// Animates only; any change to the combatants must already have been made by the caller. The
// damage-altering handler calls it directly for that reason.
Task<> BattleScreen::ActivateStatusEffectSequence(PowerActivationParameters parameters, StatusEffectPtr effect) {
    LogSequence("ActivateStatusEffectSequence", parameters);
    currentActivatedPowerParameters = parameters;
    // Makes ActivateCurrentPower treat an impact during this animation as that of an effect, not
    // of a fusion power.
    currentPowerIsEffect = true;
    PrepareViewsFor(parameters);
    const bool isPlayer = parameters.Performer.Get() == &CombatPlayer();
    const auto icon = HUD(isPlayer).GetBattleStatusEffectIcon(effect->PowerEffectName());
    if (!icon) {
        Log::Error("Missing Status Effect icon for {}, cannot animate", effect->PowerEffectName());
        // Left set, the next power's banner would play that power as this effect.
        currentActivatedPowerParameters.reset();
        currentPowerIsEffect = false;
        co_return;
    }
    co_await icon->PlayEffectAnimationAsync(CreateStatusEffectIconAnimationContext(isPlayer));

    // Null for effects that do not concern cards, which skip this step.
    if (auto* cardEffect = dynamic_cast<IBattleCardStatusEffect*>(effect.get()))
        cardEffect->MarkAffectedCardsAnimated(*parameters.Performer, *parameters.Receiver);
    Log::Info("Status Effect animation sequence completed for {}", effect->PowerEffectName());
    RefreshUI();
    currentActivatedPowerParameters.reset();
    currentPowerIsEffect = false;
}

Task<> BattleScreen::ActivateHUDEffectSequence(bool isPlayer, const std::string& animationStateName) {
    Log::Info("[BattleScene] - ActivateHUDEffectSequence, {}", animationStateName);
    return HUD(isPlayer).PlayPowerEffectAnimationAsync(animationStateName);
}

Task<> BattleScreen::ActivateVSCardEffectSequence(bool isPlayer, const std::string& animationStateName) {
    Log::Info("[BattleScene] - ActivateVSCardEffectSequence, {}", animationStateName);
    return VSCard(isPlayer).PlayPowerEffectAnimationAsync(animationStateName, Skipper());
}

PowerParameters BattleScreen::BaseParameters(bool isPlayer, PowerResolveStep step) const {
    return {battleManager->Side(isPlayer), battleManager->Side(!isPlayer), false, step};
}

// Accepts only the points just before and just after the conflict; any other is logged and ignored
// before the cards are paused.
Task<> BattleScreen::HandleConflictPowerEffects(EffectActivationPoint point) {
    if (point != EffectActivationPoint::PreConflict && point != EffectActivationPoint::PostConflict) {
        Log::Warning("Programmer error: Used nonsensical activation point {}.", point);
        co_return;
    }
    battleVSCards->Pause();
    const auto step =
        point == EffectActivationPoint::PreConflict ? PowerResolveStep::PreDamage : PowerResolveStep::PostDamage;
    // Both lists are copied up front. Retiring an effect inside the loop cannot disturb the
    // iteration, and an effect gained during it does not run in this pass.
    const auto playerEffects = CombatPlayer().GetTriggerOrderedStatusEffects();
    const auto opponentEffects = CombatOpponent().GetTriggerOrderedStatusEffects();

    for (const bool isPlayer : {true, false}) {
        for (const StatusEffectPtr& effect : isPlayer ? playerEffects : opponentEffects) {
            const auto power = std::dynamic_pointer_cast<BattlePowerEffect>(effect);
            // An effect for another point is skipped altogether, without being checked for expiry
            // here.
            if (!power || effect->EffectActivationPoint() != point) continue;
            co_await ActivatePowerEffectSequence(PowerActivationParameters::CreatePowerEffectParameters(
                                                     effect->PowerEffectName(), this, BaseParameters(isPlayer, step)),
                                                 power);
            // Awaited for each effect, so an expired icon has gone before the next effect starts.
            co_await RetireIfExpired(isPlayer, effect);
        }
    }
    battleManager->UpdateCravelContextStatusEffects();
    battleVSCards->Resume();
}

Task<> BattleScreen::HandleStartOfNewTurnPowerEffects(bool isFromRedraw) {
    // Both sides enter the new phase before the lists are taken, so the lists reflect whatever
    // that changes.
    CombatPlayer().OnStartNextCombatPhase();
    CombatOpponent().OnStartNextCombatPhase();
    const auto playerEffects = CombatPlayer().GetTriggerOrderedStatusEffects();
    const auto opponentEffects = CombatOpponent().GetTriggerOrderedStatusEffects();

    for (const bool isPlayer : {true, false}) {
        for (const StatusEffectPtr& effect : isPlayer ? playerEffects : opponentEffects) {
            // A redraw concerns only the player, and only those effects that ask to be triggered
            // by it.
            if (isFromRedraw && !(isPlayer && effect->ShouldTriggerOnRedraw())) continue;
            // The order matters: on a redraw the right side is not evaluated, so redrawing uses up
            // no turn. At a real turn start every effect ticks down, including those that are not
            // powers.
            const bool isActive = isFromRedraw || effect->TickDownTurnsRemaining();
            const auto power = std::dynamic_pointer_cast<BattlePowerEffect>(effect);
            if (power && isActive && effect->EffectActivationPoint() == EffectActivationPoint::StartOfTurn) {
                auto parameters = PowerActivationParameters::CreatePowerEffectParameters(
                    effect->PowerEffectName(), this, BaseParameters(isPlayer, PowerResolveStep::PreDamage));
                // Set before the eligibility check, which receives these parameters.
                parameters.IsTriggeredFromRedraw = isFromRedraw;
                if (power->CanPowerBeActivated(parameters)) co_await ActivatePowerEffectSequence(parameters, power);
            }
            // Outside the condition above, because ticking down can expire an effect that had
            // nothing to trigger.
            co_await RetireIfExpired(isPlayer, effect);
            battleHandView->UpdateCardStats();
        }
    }
    battleHandView->UpdatePlayerHandStatusEffectsVisuals();
    battleManager->UpdateCravelContextStatusEffects();
}

// Not a coroutine: the effect is removed during the call itself, and only the animation is left to
// await. The animation is requested even if nothing expired.
Task<> BattleScreen::RetireIfExpired(bool isPlayer, StatusEffectPtr effect) {
    battleManager->Side(isPlayer).RemoveStatusEffectIfExpired(std::move(effect));
    return AnimateRemovedStatusEffectsOnBothHUDs();
}

// Plays each damage-altering effect in turn, either through its status icon or, for those without
// the standard animation, as a state on the owner's HUD.
Task<> BattleScreen::HandleIncomingDamageAlteringPowerEffectsToCombatant(Ref<Combatant> combatant) {
    const bool isPlayer = combatant.Get() == &CombatPlayer();
    for (const auto& guard : combatant->EffectsOf<IBattleDamageIntakeValueModifier>()) {
        if (guard->IsStandardStatusEffectIconAnimation()) {
            co_await ActivateStatusEffectSequence(
                PowerActivationParameters::CreateDamageAlteringParameters(*guard, this, isPlayer), guard);
        } else {
            co_await ActivateHUDEffectSequence(isPlayer, guard->DamageIntakeHUDAnimationStateName());
        }
    }
    battleManager->UpdateCravelContextStatusEffects();
}

Task<> BattleScreen::AnimateRemovedStatusEffectsOnBothHUDs() {
    // Two removals at once would play an icon's expiry twice over.
    return lastRemovalAnimation = AnimateRemovedStatusEffectsAfter(lastRemovalAnimation);
}

// By value, because the field it comes from is overwritten with the new task. A reference would
// end up pointing at this very task.
Task<> BattleScreen::AnimateRemovedStatusEffectsAfter(Task<> previous) {
    co_await previous;
    // Both HUDs animate together, and the icons are refreshed only when the slower one is done.
    co_await WhenAll(
        {playerCombatantHUD->AnimateRemovedStatusEffects(), opponentCombatantHUD->AnimateRemovedStatusEffects()});
    RefreshStatusEffects();
}

Task<> BattleScreen::MoveAdditionalCardsToHandFromPowers(Ref<Combatant> combatant) {
    if (combatant->NextHandAdditionalCards.empty()) return {};
    const bool isPlayer = combatant.Get() == &CombatPlayer();
    // Room is made before the cards arrive, counted from the waiting list while it still holds
    // them. Only the player's hand needs this, and only the player's draw is animated; for the
    // opponent the HUD is refreshed and a finished task returned.
    if (isPlayer) MakeRoomInHand(static_cast<int>(combatant->NextHandAdditionalCards.size()), 0);
    combatant->MoveAdditionalCardsIntoHand();
    HUD(isPlayer).Refresh();
    return isPlayer ? DrawNewCards() : Task<>();
}

// Owner and rival are seen from the side that has the effect, so for an opponent's effect the
// player is the rival.
StatusEffectAnimationContext BattleScreen::CreateStatusEffectIconAnimationContext(bool isPlayer) {
    return {.IsPlayer = isPlayer,
            .OwnerHUD = HUD(isPlayer),
            .RivalHUD = HUD(!isPlayer),
            .OwnerCombatant = battleManager->Side(isPlayer),
            .RivalCombatant = battleManager->Side(!isPlayer),
            .BattleScreen = this,
            .BattleAnimationSkipper = Skipper(),
            .BattleHandView = battleHandView,
            .OwnerVsCardView = VSCard(isPlayer),
            .RivalVsCardView = VSCard(!isPlayer)};
}

// Shows the impact of whichever power is running, and does nothing between sequences. Effects go
// their own way before the sound and the fusion lookup.
void BattleScreen::ActivateCurrentPower(bool forPlayer) {
    if (!currentActivatedPowerParameters) return;
    const PowerActivationParameters& parameters = *currentActivatedPowerParameters;
    if (currentPowerIsEffect) return battleVSCards->ActivatePowerEffect(parameters, forPlayer);
    // Only the sound depends on the power being known; the ability below is shown either way.
    if (const BattlePower* power = BattlePowersHandler::GetPower(parameters.PowerName))
        PlaySound(power->GetImpactSoundId());
    // The same power has different visuals depending on whether the cards have already clashed.
    if (battleVSCards->IsAttackSequenceCompleted()) {
        battleVSCards->ActivatePostAttackFusionAbility(parameters, forPlayer);
    } else {
        battleVSCards->ActivatePreAttackFusionAbility(parameters, forPlayer);
    }
}

void BattleScreen::ActivatePlayerThaumerAbility() {
    ActivateCurrentPower(true);
}

void BattleScreen::ActivateOpponentThaumerAbility() {
    ActivateCurrentPower(false);
}

// Clears only the kind of power. The parameters stay until the sequence ends, so an impact after
// this still finds them.
void BattleScreen::ThaumerAbilityCompleted() {
    currentActivatedPower = ActivatedPower::None;
}

// Shows the ability on the side it affects: healing on the attacker's own HUD, an attack as a
// projectile thrown at the defender, and an item as a boost to the attacker's card.
void BattleScreen::ActivateThaumerAbility(ThaumerType thaumerType, BattleCombatantHUD& attacker,
                                          BattleCombatantHUD& defender) {
    Log::Info("[BattleScene] - ActivatePowersSequence, attacker {}, thaumer type: {}",
              attacker.GetCombatant().Data.Name, thaumerType);
    const bool isPlayer = attacker.IsPlayerSide();
    switch (thaumerType) {
        case ThaumerType::Healing:
            attacker.RefreshHealth();
            attacker.TriggerHealFX();
            break;
        case ThaumerType::Attack:
            PlaySound(SoundId::OrbMagic);
            ThrowAtHUD(BattleFX::Projectile_ElementalistFire, thaumerPowersView->GetAttackSourcePosition(isPlayer),
                       defender);
            break;
        case ThaumerType::Item:
            BattleEffectsHandler::ShowAt(BattleFX::Particles_Enchanter, isPlayer
                                                                            ? battleVSCards->EnchantPlayerPosition()
                                                                            : battleVSCards->EnchantOpponentPosition());
            VSCard(isPlayer).UpdateStats(attacker.GetCombatant().Card);
            // Stays lit until PrepareViewsFor switches it off for the next power.
            VSCard(isPlayer).HighlightAttackAndDefenseContainers(true);
            PlaySound(SoundId::BuffCard);
            break;
        case ThaumerType::None: break;
    }
}

}  // namespace Halvery::ThaumerCore::Battle
