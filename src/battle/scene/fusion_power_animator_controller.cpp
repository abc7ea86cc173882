/*
 * Plays a fusion power for one side of the battle and applies its visible results when the
 * animation clip says so. AnimateGenericPower stores the power and both card models, then starts
 * the clip; the clip's events come back through the methods registered in Bind, which refresh HUDs
 * and cards, throw the projectile and remove status effects. The two sides' controllers point at
 * each other, so that one can play a reaction on the other's animator. Initialize must come first,
 * because nearly everything goes through battleScreen. The completion event drops the models and
 * clears the state both controllers share.
 */
#include "battle/scene/fusion_power_animator_controller.hpp"

#include "app/audio/sound_id.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_effects_handler.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "battle/scene/status_effect_views.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/utility/utility.hpp"
#include "home/profile/avatar_slot.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

constexpr const char* ANIMATION_GENERIC_PROTOTYPE = "FusionPowerGenericPrototype";
constexpr const char* ANIMATION_CARD_DAMAGED = "FusionPowerReceiveDamage";
// Not "FusionPower" + the power: that is the performer's own state, whose clip would strike back from the rival's side
// and end the sequence there.
constexpr const char* ANIMATION_WEAKEN = "FusionPowerReceiveWeaken";
constexpr const char* ANIMATION_CURSE = "FusionPowerReceiveCurse";
constexpr const char* PROJECTILE_ANIMATION_REFLECT = "FusionPowerProjectileReflect";
constexpr const char* PROJECTILE_ANIMATION_COUNTER = "FusionPowerProjectileCounter";
constexpr const char* PROJECTILE_ANIMATION_PIERCE = "FusionPowerProjectilePierce";
constexpr const char* PROJECTILE_ANIMATION_CRUSHING = "FusionPowerProjectileCrushing";
// ThrowProjectile looks this event up on the performer's animator to learn how long the flight may
// take.
constexpr const char* ANIMATION_EVENT_TWEEN_REACH_TARGET = "AnimationEventTweenReachedTarget";

}  // namespace

REGISTER_COMPONENT(FusionPowerAnimatorController);

void FusionPowerAnimatorController::Bind(Binder& bind) {
    using Self = FusionPowerAnimatorController;
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind.Self(canvas);
    bind("effectSource", fusionPowerEffectTransform);
    bind("lowerDefenseTarget", lowerDefenseTarget);
    bind("projectile", projectileAnimator);
    // Has to be read before the loop below, which works out its sides from isPlayer once, at
    // binding time.
    bind.Attribute("isPlayer", isPlayer);

    BindPowerEffectEvents(bind);
    bind.Method("AnimationEventAttackImpact", &Self::AnimationEventAttackImpact);
    bind.Method("AnimationEventTriggerHealFX", &Self::AnimationEventTriggerHealFX);
    bind.Method("AnimationEventUpdateCardStats", &Self::AnimationEventUpdateCardStats);
    bind.Method("AnimationEventTriggerStatusEffectAppliedSound", &Self::AnimationEventTriggerStatusEffectAppliedSound);
    bind.Method("AnimationEventFusionPowerSequenceCompleted", &Self::AnimationEventFusionPowerSequenceCompleted);
    bind.Method("AnimationEventAllowOverlayFadeout", [](const Message&) { State().AllowOverlayFadeOut = true; });
    for (const bool own : {true, false}) {
        const std::string prefix = own ? "AnimationEventTriggerOwn" : "AnimationEventTriggerRival";
        // Turns own or rival into the player flag that HUD() expects. On the controller with
        // isPlayer false, "Own" gives false and "Rival" gives true, so the same clip can serve
        // either side.
        const bool side = own == isPlayer;
        bind.Method(prefix + "HUDHealthUpdate",
                    [this, side](const Message&) { battleScreen->HUD(side).RefreshHealth(); });
        bind.Method(prefix + "HUDOrbUpdate", [this, side](const Message&) { battleScreen->HUD(side).RefreshOrbs(); });
        bind.Method(prefix + "StatusEffectRemoval", [this, side](const Message&) { RemoveMarkedStatusEffects(side); });
    }
}

void FusionPowerAnimatorController::Initialize(Ref<BattleScreen> screen, Ref<FusionPowerAnimatorController> rival) {
    // The state is global, so initializing either controller resets it for both. Doing this during
    // a running power would lose its removal count.
    State() = {};
    battleScreen = std::move(screen);
    rivalController = std::move(rival);
}

void FusionPowerAnimatorController::SetSpeed(float speed) {
    animator->SetSpeed(speed);
    projectileAnimator->SetSpeed(speed);
}

void FusionPowerAnimatorController::AnimatorSetEnable(bool value) {
    animator->SetEnabled(value);
}

void FusionPowerAnimatorController::Reset() {
    OwnHUD().GetAvatarSlot().SetHighlight(false);
    BattleEffectsHandler::ResetEffects({BattleFX::Particles_FusionPowersHeal, BattleFX::Particles_FusionPowersDamage,
                                        BattleFX::Particles_FusionPowersLowerDefense});
}

// Must be called on the performer's controller: the performer's card becomes the own model and the
// receiver's the rival model. The name and the models are stored before the clip starts, because
// its events and the skip key read them.
void FusionPowerAnimatorController::AnimateGenericPower(const PowerActivationParameters& powerParameters) {
    currentPowerName = powerParameters.PowerName;
    UpdateCardModels(powerParameters.Performer->Card, powerParameters.Receiver->Card);
    canvas->SetOverrideSorting(true);
    ActivateRivalController();

    std::string state = powerParameters.AnimationName();
    // A power without a state of its own still needs a clip, since it is a clip event that ends
    // the sequence. The generic state stands in for it.
    if (!animator->HasState(state, 0)) {
        Log::Warning("Animation not found/configured for {}, using fallback animation {}", state,
                     ANIMATION_GENERIC_PROTOTYPE);
        state = ANIMATION_GENERIC_PROTOTYPE;
    }
    // The section stays open in the member until the completion event resets it, so the power can
    // be skipped for the whole length of the clip. Emplacing also closes a section left from an
    // earlier power before the new one opens.
    section.emplace(
        battleScreen->Skipper(), GetPowerActorSkipKey(),
        AnimationSkipperParams{.Category = SkippableAnimationCategory::PowerTrigger, .ActiveAnimator = animator});
    animator->Play(state);
}

void FusionPowerAnimatorController::UpdateCardModels(CardPtr own, CardPtr rival) {
    ownCardModel = std::move(own);
    rivalCardModel = std::move(rival);
}

void FusionPowerAnimatorController::ActivateRivalController() {
    // The models are passed in swapped order, since the rival's own card is this side's rival
    // card. UpdateCardModels must therefore have run on this side first.
    rivalController->UpdateCardModels(rivalCardModel, ownCardModel);
    rivalController->canvas->SetOverrideSorting(true);
}

// Combines power and side, so the same power on both sides gets two keys: Pierce gives
// "PowerActivate-Pierce-left" for the player and "PowerActivate-Pierce-right" for the other side.
std::string FusionPowerAnimatorController::GetPowerActorSkipKey() const {
    return fmt::format("PowerActivate-{}-{}", currentPowerName, isPlayer ? "left" : "right");
}

// Looks at this side's combatant, the performer, even when the effect is meant for the rival's
// card or HUD. It holds back only the four named effect triggers below; the other clip events run
// regardless.
bool FusionPowerAnimatorController::IsFailedPower() const {
    return OwnHUD().GetCombatant().FailedToTriggerPower != nullptr;
}

void FusionPowerAnimatorController::AnimationEventTriggerOwnCardPowerEffect(const std::string& name) {
    // The returned task is not awaited, so the clip runs on while the card effect plays.
    if (!IsFailedPower()) battleScreen->VSCard(isPlayer).PlayPowerEffectAnimationAsync(name, battleScreen->Skipper());
}

void FusionPowerAnimatorController::AnimationEventTriggerRivalCardPowerEffect(const std::string& name) {
    if (!IsFailedPower()) battleScreen->VSCard(!isPlayer).PlayPowerEffectAnimationAsync(name, battleScreen->Skipper());
}

void FusionPowerAnimatorController::AnimationEventTriggerOwnHUDPowerEffect(const std::string& name) {
    if (!IsFailedPower()) OwnHUD().PlayPowerEffectAnimationAsync(name);
}

void FusionPowerAnimatorController::AnimationEventTriggerRivalHUDPowerEffect(const std::string& name) {
    if (!IsFailedPower()) RivalHUD().PlayPowerEffectAnimationAsync(name);
}

void FusionPowerAnimatorController::AnimationEventAttackImpact() {
    // The models are cleared when the sequence completes, so an impact event that arrives later
    // does nothing.
    if (!ownCardModel) return;
    // The choice follows the card's FusionAbility, not currentPowerName. Weaken and Curse play a
    // reaction on the rival's animator at once, Reflect and Counter fly at the rival's HUD, Pierce
    // and Crushing at the rival's card. With any other ability the impact has no effect here.
    const std::string& power = ownCardModel->FusionAbility;
    const auto toProfile = [this](const char* projectile) {
        ThrowProjectile(projectile, RivalHUD().AttackTargetPosition(), [this] { DamageRivalProfile(); });
    };
    const auto toCard = [this](const char* projectile) {
        ThrowProjectile(projectile, rivalController->lowerDefenseTarget->WorldPosition(),
                        [this] { DamageRivalCard(); });
    };
    if (power == "Weaken") {
        rivalController->animator->Play(ANIMATION_WEAKEN);
    } else if (power == "Curse") {
        rivalController->animator->Play(ANIMATION_CURSE);
    } else if (power == "Reflect") {
        toProfile(PROJECTILE_ANIMATION_REFLECT);
    } else if (power == "Counter") {
        toProfile(PROJECTILE_ANIMATION_COUNTER);
    } else if (power == "Pierce") {
        toCard(PROJECTILE_ANIMATION_PIERCE);
    } else if (power == "Crushing") {
        toCard(PROJECTILE_ANIMATION_CRUSHING);
    }
}

// Moves the projectile so that it lands when the performer's clip reaches its target event;
// onImpact then applies the damage. The tween takes the clip's speed as its time scale: a travel
// time of 0.5 seconds at speed 2 lasts 0.25 seconds on screen.
void FusionPowerAnimatorController::ThrowProjectile(const std::string& state, Vec3 target, Action onImpact) {
    const float travelTime = Utility::CalculateTimeToEvent(*animator, ANIMATION_EVENT_TWEEN_REACH_TARGET);
    const Vec3 start = fusionPowerEffectTransform->WorldPosition();
    Node& projectile = projectileAnimator->GetNode();
    projectile.SetWorldPosition(start);
    projectile.SetWorldRotation(FromEuler({0, 0, TweenUtils::UnsignedAngleFromRight(target - start)}));
    projectileFlight = Tweens::Move(projectile, target, Seconds(travelTime))
                           .SetEase(Ease::InQuad)
                           .SetTimeScale(animator->Speed())
                           .OnComplete(std::move(onImpact));

    // Not awaited: the projectile's own animation runs beside the tween, and the impact depends on
    // the tween alone.
    PlayProjectile(state, travelTime);
}

Task<> FusionPowerAnimatorController::PlayProjectile(std::string state, float travelTime) {
    co_await WaitUntil([this] { return projectileAnimator->IsActiveAndEnabled(); });
    projectileAnimator->Play(state);
    // Waits a frame after Play so that CurrentState() describes the state just started when its
    // length is read.
    co_await NextFrame();
    // Stretches the projectile state over the flight. A state of 1 second with a travel time of
    // 0.5 at clip speed 2 gets speed 4 and lasts 0.25 seconds, just like the tween. A travel time
    // of zero would divide by zero, so the speed is then left alone.
    if (travelTime > 0)
        projectileAnimator->SetSpeed(projectileAnimator->CurrentState().Length() / travelTime * animator->Speed());
}

void FusionPowerAnimatorController::DamageRivalProfile() {
    RivalHUD().DamageAnimation();
    RivalHUD().RefreshHealth();
    BattleEffectsHandler::ShowAt(BattleFX::Particles_FusionPowersDamage, RivalHUD().AttackTargetPosition());
}

void FusionPowerAnimatorController::DamageRivalCard() {
    // Needs rivalCardModel, so the impact has to happen before the completion event clears the
    // models.
    battleScreen->VSCard(!isPlayer).UpdateStats(rivalCardModel);
    rivalController->animator->Play(ANIMATION_CARD_DAMAGED);
    BattleEffectsHandler::ShowAt(BattleFX::Particles_FusionPowersLowerDefense,
                                 rivalController->lowerDefenseTarget->WorldPosition());
}

void FusionPowerAnimatorController::AnimationEventTriggerHealFX() {
    OwnHUD().RefreshHealth();
    OwnHUD().TriggerHealFX();
}

void FusionPowerAnimatorController::AnimationEventUpdateCardStats() {
    battleScreen->VSCard(isPlayer).UpdateStats(ownCardModel);
    battleScreen->VSCard(!isPlayer).UpdateStats(rivalCardModel);
}

void FusionPowerAnimatorController::AnimationEventTriggerStatusEffectAppliedSound() {
    if (const BattlePower* power = BattlePowersHandler::GetPower(currentPowerName))
        PlaySound(power->GetStatusEffectAppliedSoundId());
}

// Takes the player flag, not own or rival; Bind has already translated it. The icons animate
// together, and the effects leave the combatant only once all of them are done.
Task<> FusionPowerAnimatorController::RemoveMarkedStatusEffects(bool ofPlayer) {
    const Ref<BattleCombatantHUD> hud = battleScreen->HUD(ofPlayer);
    if (hud->GetCombatant().StatusEffectsToBeRemoved.empty()) co_return;
    if (const BattlePower* power = BattlePowersHandler::GetPower(currentPowerName))
        PlaySound(power->GetStatusEffectRemovedSoundId());

    // Counted before the first wait, so IsAwaitingAdditionalAnimations() is true as soon as the
    // removal begins. It is a count because removals on both sides can overlap, and they may
    // outlast the clip.
    ++State().RunningRemovals;
    std::vector<Task<>> animations;
    for (const auto& [effect, animation] : hud->GetCombatant().StatusEffectsToBeRemoved) {
        const auto icon = hud->GetBattleStatusEffectIcon(effect->PowerEffectName());
        // An effect without an icon has nothing to animate, but it is still removed with the
        // others below.
        if (!icon) continue;
        animations.push_back(
            icon->PlayEffectAnimationAsync(battleScreen->CreateStatusEffectIconAnimationContext(isPlayer), animation));
    }
    co_await WhenAll(std::move(animations));
    // The combatant is changed before the refresh, so that the HUD redraws without the removed
    // effects.
    hud->GetCombatant().RemoveMarkedStatusEffects();
    hud->RefreshStatusEffects();
    --State().RunningRemovals;
}

void FusionPowerAnimatorController::AnimationEventFusionPowerSequenceCompleted() {
    // After a skip it is still under way, and its impact would cut into the rival's next power.
    projectileFlight.Complete();
    section.reset();
    OwnHUD().GetAvatarSlot().SetHighlight(false);
    RivalHUD().GetAvatarSlot().SetHighlight(false);
    // Comes after the flight is completed, because a Pierce or Crushing impact still hands
    // rivalCardModel to UpdateStats.
    UpdateCardModels(nullptr, nullptr);
    rivalController->UpdateCardModels(nullptr, nullptr);
    BattleEffectsHandler::ResetEffects({BattleFX::Particles_FusionPowersHeal});
    State().IsSequenceActive = false;
    // Set here as well, in case the clip ended without sending AnimationEventAllowOverlayFadeout.
    State().AllowOverlayFadeOut = true;
}

BattleCombatantHUD& FusionPowerAnimatorController::OwnHUD() const {
    return battleScreen->HUD(isPlayer);
}

BattleCombatantHUD& FusionPowerAnimatorController::RivalHUD() const {
    return battleScreen->HUD(!isPlayer);
}

}  // namespace Halvery::ThaumerCore::Battle
