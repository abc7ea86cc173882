/*
 * Plays the banner clip for a power and sends its icon to the card, orb or HUD slot that the power
 * affects. Play stores the power and the performing side and starts the clip, whose events come
 * back through the methods registered in Bind, either to the owner's callbacks or to the icon's
 * flight. The flight reads what Play stored, so it belongs to the latest Play. Initialize has to
 * come first, as it supplies the battle screen and the icon's home position.
 */
#include "battle/scene/battle_thaumer_powers_view.hpp"

#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/effects/status_effects.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/orb_views.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/particle_emitter.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"

namespace Halvery::ThaumerCore::Battle {

REGISTER_COMPONENT(BattleThaumerPowersView);

void BattleThaumerPowersView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("overlay", powersOverlayImage);
    bind("playerImage", playerImage);
    bind("opponentImage", opponentImage);
    bind("attackSourcePlayer", attackSourcePlayer);
    bind("attackSourceOpponent", attackSourceOpponent);
    bind("abilityText", thaumerAbilityText);
    bind("abilityTextShadow", thaumerAbilityTextShadow);
    bind.Attribute("fusionAbilityElementalistFont", fusionAbilityElementalistFont);
    bind("bannerElementalist", bannerElementalist);
    bind("bannerEnchanter", bannerEnchanter);
    bind("bannerHealer", bannerHealer);
    bind("flyingIcon", powerIconTweenContainer);
    bind.Optional("abilityIcon", powerIconImage);
    bind.Optional("abilityIconAdditive", powerIconImageAdditive);
    bind("iconHit", powerIconHitVfx);
    bind("leftCardIcon", powerIconDestinationLeftCardIcon);
    bind("rightCardIcon", powerIconDestinationRightCardIcon);
    bind.Attribute("powersOverlayMaxAlpha", powersOverlayMaxAlpha);
    bind.Attribute("powersOverlayFadeTweenConfig", powersOverlayFadeTweenConfig);
    bind.Attribute("powerIconTweenToHUDConfigX", powerIconTweenToHUDConfigX);
    bind.Attribute("powerIconTweenToHUDConfigY", powerIconTweenToHUDConfigY);
    bind.Attribute("powerIconTweenToCardIconConfigX", powerIconTweenToCardIconConfigX);
    bind.Attribute("powerIconTweenToCardIconConfigY", powerIconTweenToCardIconConfigY);

    // The lambdas look up callbacks when the event fires, not when Bind runs, so Initialize can
    // fill them in afterwards.
    bind.Method("AnimationEventActivatePlayerThaumerAbility",
                [this](const Message&) { callbacks.OnActivatePlayerThaumerAbility(); });
    bind.Method("AnimationEventActivateOpponentThaumerAbility",
                [this](const Message&) { callbacks.OnActivateOpponentThaumerAbility(); });
    bind.Method("AnimationEventThaumerAbilityCompleted",
                [this](const Message&) { callbacks.OnThaumerAbilityCompleted(); });
    bind.Method("AnimationEventTweenStatusEffectDoober",
                &BattleThaumerPowersView::AnimationEventTweenStatusEffectDoober);
}

void BattleThaumerPowersView::Initialize(Ref<BattleScreen> screen, Callbacks bannerCallbacks) {
    battleScreen = std::move(screen);
    callbacks = std::move(bannerCallbacks);
    // Play puts the container back here after an earlier flight has left it elsewhere, so this
    // must be read before the first flight.
    iconHome = powerIconTweenContainer->LocalPosition();
    AssetUtility::SetPortraitImage(playerImage, battleScreen->CombatPlayer().Data, true);
    AssetUtility::SetPortraitImage(opponentImage, battleScreen->CombatOpponent().Data, true);
}

void BattleThaumerPowersView::Play(const BattlePower* shownPower, const PowerActivationParameters& parameters) {
    power = shownPower;
    // Compares addresses, not contents: the performer counts as the player only if it is the very
    // object that the screen holds.
    isPlayerPerformer = parameters.Performer.Get() == &battleScreen->CombatPlayer();
    // Clears what the last run left behind: the finished flag, the hit effect and the icon parked
    // at its former target.
    statusEffectTweenDidComplete = false;
    powerIconHitVfx->SetActive(false);
    powerIconTweenContainer->SetLocalPosition(iconHome);
    FadeOverlay(powersOverlayMaxAlpha);
    animator->Play(parameters.Performer->AbilityAnimation);

    SetActive(bannerElementalist, true);
    SetActive(bannerEnchanter, false);
    SetActive(bannerHealer, false);
    // A null power is allowed. The name is then empty and the icons are hidden, while the clip
    // still plays.
    const std::string name = power ? power->DisplayName() : std::string();
    for (const Ref<Label>& text : {thaumerAbilityText, thaumerAbilityTextShadow}) {
        SetText(text, name);
        text->SetFont(fusionAbilityElementalistFont);
    }
    for (const Ref<Image>& icon : {powerIconImage, powerIconImageAdditive}) {
        if (!icon) continue;
        SetActive(icon, power != nullptr);
        if (power) icon->SetSprite(AssetUtility::LoadFusionIconSpriteForFusionType(power->PowerName()));
    }
}

// Divides the configured time by the battle speed, so 0.4 seconds at speed 2 become 0.2. The speed
// must therefore be above zero here. The running fade is killed first, or two tweens would write
// the overlay's alpha at once.
Seconds BattleThaumerPowersView::FadeOverlay(float alpha) {
    const Seconds duration = powersOverlayFadeTweenConfig.Time / battleSpeed;
    overlayFade.Kill();
    overlayFade = Tweens::Fade(*powersOverlayImage, alpha, duration).SetEase(powersOverlayFadeTweenConfig.Easing);
    return duration;
}

// Only the animator changes pace at once. Fades, flights and particles take battleSpeed when they
// start.
void BattleThaumerPowersView::SetSpeed(float speed) {
    battleSpeed = speed;
    animator->SetSpeed(speed);
}

Vec3 BattleThaumerPowersView::GetAttackSourcePosition(bool isPlayerAttack) const {
    return (isPlayerAttack ? attackSourcePlayer : attackSourceOpponent)->WorldPosition();
}

void BattleThaumerPowersView::ActivatePVPPowerParticles(BattleFX effect, bool isPlayerAttack) const {
    const Node& shown = BattleEffectsHandler::ShowAt(effect, GetAttackSourcePosition(isPlayerAttack));
    // An effect without an emitter is still shown; only the speed step is skipped.
    if (auto* particles = shown.GetComponentInChildren<ParticleEmitter>()) particles->SetSimulationSpeed(battleSpeed);
}

// Chooses the icon's target from the stored power. The performer's card icon serves when there is
// no power, when a power whose failed effect targets the card did not trigger, and as the last
// resort when neither a HUD nor an orb applies.
const Node& BattleThaumerPowersView::IconDestination() const {
    const BattleCombatantHUD& performerHUD = battleScreen->HUD(isPlayerPerformer);
    const Node& cardIcon = *(isPlayerPerformer ? powerIconDestinationLeftCardIcon : powerIconDestinationRightCardIcon);
    if (!power || (power->FailedStatusEffectTargetsCard() && performerHUD.GetCombatant().FailedToTriggerPower))
        return cardIcon;

    const std::string target = power->StatusEffectTarget();
    if (power->IsStatusEffectTargetHUD()) {
        // Target names are relative to the performer, whereas HUD() asks for the player's side.
        // With the opponent performing, "PerformerHUD" gives true == false, hence the opponent's
        // HUD, and another HUD target gives false == false, hence the player's.
        return battleScreen->HUD((target == "PerformerHUD") == isPlayerPerformer)
            .GetNextOpenStatusEffectIconSlot(BattlePowerEffect::GetPowerEffectNameFromPower(*power));
    }
    const auto orb = performerHUD.GetLastAddedComboOrb();
    // A performer without a combo orb yields null here, and the icon goes to the card instead.
    return target == "PerformerOpenOrb" && orb ? orb->GetNode() : cardIcon;
}

Task<> BattleThaumerPowersView::AnimationEventTweenStatusEffectDoober(std::string onCompleteAction) {
    const bool toHUD = power && power->IsStatusEffectTargetHUD();
    const SimpleTweenConfig& x = toHUD ? powerIconTweenToHUDConfigX : powerIconTweenToCardIconConfigX;
    const SimpleTweenConfig& y = toHUD ? powerIconTweenToHUDConfigY : powerIconTweenToCardIconConfigY;
    // Read once at takeoff, so the icon does not follow a target that moves during the flight.
    const Vec3 destination = IconDestination().WorldPosition();
    Node& icon = *powerIconTweenContainer;
    // The axes are tweened side by side with their own time and easing, which lets the path curve
    // instead of running straight.
    const Tween flight = Sequence(icon)
                             .Append(Tweens::Move(icon, Tweens::Axis::X, destination.x, x.Time).SetEase(x.Easing))
                             .Join(Tweens::Move(icon, Tweens::Axis::Y, destination.y, y.Time).SetEase(y.Easing))
                             .SetTimeScale(battleSpeed);
    PlaySound(SoundId::fp_whoosh);

    // Built before the wait and tied to the coroutine's scope, so it covers the whole flight and
    // ends on either way out.
    const SkippableSection section(
        battleScreen->Skipper(), {onCompleteAction, this},
        {.Category = SkippableAnimationCategory::StatusEffectIconToHUD, .ActiveTweens = {flight}});
    co_await flight.Finished();
    // With an unknown name the finished flag stays false, because the icon's arrival has not been
    // acted on.
    if (onCompleteAction != "ActivatePowerIconHitVFX") {
        Log::Warning("Unknown action name {} to handle upon status effect tween completion", onCompleteAction);
        co_return;
    }
    // Switching off first guarantees a real change from inactive to active, even if an earlier hit
    // left the node on.
    powerIconHitVfx->SetActive(false);
    powerIconHitVfx->SetActive(true);
    if (toHUD)
        battleScreen->HUD((power->StatusEffectTarget() == "PerformerHUD") == isPlayerPerformer).RefreshStatusEffects();
    // Set last, so that whoever polls it finds the HUD already refreshed.
    statusEffectTweenDidComplete = true;
}

}  // namespace Halvery::ThaumerCore::Battle
