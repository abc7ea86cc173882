/*
 * Draws the orbs that stand for combos and final forms, on cards and in flight to the HUD.
 * ComboOrbMarker turns each request into an animator state, and its sprite is chosen separately.
 * CardOrbView picks the orb for a card and sends pooled copies of it to target markers. The longer
 * animations return tasks and register with the skipper, so a caller can await them and the player
 * can cut them short.
 */
#include "battle/scene/orb_views.hpp"

#include "app/asset_utility.hpp"
#include "app/audio/sound_id.hpp"
#include "battle/scene/animation_skipper.hpp"
#include "cards/combos/combo_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "framework/animation/animator_doober.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

constexpr const char* DISABLED_ANIMATION = "Disabled";
constexpr const char* INACTIVE_IDLE_ANIMATION = "Empty";
constexpr const char* FINAL_FORM_ANIMATION = "FinalFormOrb";
constexpr const char* ACTIVE_IDLE_ANIMATION = "Idle";
constexpr const char* ACTIVATE_COMBO_MASTER_ANIMATION = "ActivateComboMaster";
constexpr const char* ACTIVATE_MASTER_ENCHANTER_ANIMATION = "ActivateMasterEnchanter";
constexpr const char* ACTIVATE_ORB_ANIMATION = "Activate";
constexpr const char* COMBO_LOST_ANIMATION = "ComboLost";
constexpr const char* COMBO_LOST_CARD_ANIMATION = "ComboLostCard";

}  // namespace

REGISTER_COMPONENT(ComboOrbMarker);
REGISTER_COMPONENT(CardOrbView);

void ComboOrbMarker::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("orbIcon", iconImage);
    bind.Self(canvas);
    bind.Self(animator);
}

// Changes only the sprite. ShowComboOrb has to follow to bring up the matching state, and the
// final form pair works the same way.
void ComboOrbMarker::SetupForCombo() {
    iconImage->SetSprite(AssetUtility::LoadComboIconSprite());
}

void ComboOrbMarker::SetupForFinalForm() {
    iconImage->SetSprite(AssetUtility::LoadFinalFormIconSprite());
}

void ComboOrbMarker::ShowComboOrb() {
    animator->Play(ACTIVE_IDLE_ANIMATION);
}

void ComboOrbMarker::HideComboOrb() {
    animator->Play(INACTIVE_IDLE_ANIMATION);
}

void ComboOrbMarker::ShowFinalForm() {
    animator->Play(FINAL_FORM_ANIMATION);
}

void ComboOrbMarker::DisableOrb() {
    animator->Play(DISABLED_ANIMATION);
}

void ComboOrbMarker::ComboLost() {
    animator->Play(COMBO_LOST_ANIMATION);
}

void ComboOrbMarker::ActivateOrb() {
    PlaySound(SoundId::OrbUse);
    animator->Play(ACTIVATE_ORB_ANIMATION);
}

void ComboOrbMarker::ActivateComboMasterPower() {
    PlaySound(SoundId::OrbUse);
    animator->Play(ACTIVATE_COMBO_MASTER_ANIMATION);
}

// Hands back the wait itself, so the caller decides whether to hold the battle until the state
// finishes.
Task<> ComboOrbMarker::ActivateMasterEnchanterPower() {
    animator->Play(ACTIVATE_MASTER_ENCHANTER_ANIMATION);
    return animator->WaitUntilStateFinishes(ACTIVATE_MASTER_ENCHANTER_ANIMATION);
}

Task<> ComboOrbMarker::ComboLostCard(float battleSpeed, Ref<IBattleAnimationSkipper> skipper) {
    animator->SetSpeed(battleSpeed);
    animator->Play(COMBO_LOST_CARD_ANIMATION);
    // Handed to the section below, so that a skip cancels it and ends the wait early.
    const CancellationSource skipped;
    const SkippableSection section(
        skipper, {SkippableBattleAnimationPhase::TweenOrbSequence, this},
        {.Category = SkippableAnimationCategory::ComboOrbTweens, .CancellationTokenSource = skipped});
    // The length is divided by the speed because the animator runs faster by that factor: a length
    // of 1.2 at battleSpeed 2 gives a wait of 0.6 seconds.
    const Seconds end = Time().GameTime() + Seconds(animator->CurrentState().Length() / battleSpeed);
    co_await WaitUntil([&] { return skipped.IsCancelled() || Time().GameTime() >= end; });
}

// Lifts the orb out of its parent canvas's sorting; the animation state is not touched.
void ComboOrbMarker::Highlight(bool value) {
    canvas->SetOverrideSorting(value);
}

void ComboOrbMarker::SetSpeed(float speed) {
    animator->SetSpeed(speed);
}

Node& ComboOrbMarker::Icon() const {
    return iconImage->GetNode();
}

void CardOrbView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("iconOrb", iconOrb);
    bind.Optional("iconOrbContainer", iconOrbContainer);
}

// Remembers where the container was laid out, so that Populate can put it back there. Awake must
// therefore have run before the first Populate.
void CardOrbView::Awake() {
    if (!iconOrbContainer) return;
    containerPosition = iconOrbContainer->LocalPosition();
    containerScale = iconOrbContainer->LocalScale();
}

void CardOrbView::Populate(const CardPtr& model, BattlePlayType playType) {
    // A card played as a combo card gets the combo orb without asking ComboManager. For other play
    // types the manager decides, and a card it turns down shows the final form orb.
    if (playType == BattlePlayType::ComboCard || ComboManager::Instance().CardCanBeUsedInCombo(model)) {
        iconOrb->SetupForCombo();
        iconOrb->ShowComboOrb();
    } else {
        iconOrb->SetupForFinalForm();
        iconOrb->ShowFinalForm();
    }
    // The container is optional; without one there is nothing to restore.
    if (!iconOrbContainer) return;
    iconOrbContainer->SetLocalPosition(containerPosition);
    iconOrbContainer->SetLocalScale(containerScale);
}

// Launches one orb per target, all at once, and adds comboOrbDelay after the last has landed. The
// targets are taken by value, so the list outlives the caller's copy while this waits.
Task<> CardOrbView::AnimateComboOrbDoobersToHUD(std::vector<Ref<ComboOrbMarker>> targets, Seconds comboOrbDelay,
                                                float battleSpeed, Ref<IBattleAnimationSkipper> skipper,
                                                bool isFinalFormOrb) {
    std::vector<Task<>> flights;
    for (const Ref<ComboOrbMarker>& target : targets) {
        // Views without a container launch the orbs from their own node.
        flights.push_back(AnimateSingleComboOrbDooberToHUD(iconOrbContainer ? iconOrbContainer : Ref<Node>(GetNode()),
                                                           target->GetNode(), battleSpeed, skipper, isFinalFormOrb));
    }
    co_await WhenAll(std::move(flights));
    co_await Delay(comboOrbDelay);
}

Task<> CardOrbView::AnimateSingleComboOrbDooberToHUD(Ref<Node> startReference, Ref<Node> endReference,
                                                     float battleSpeed, Ref<IBattleAnimationSkipper> skipper,
                                                     bool isFinalFormOrb) {
    // Parented to the target's canvas, so the orb is drawn in the same canvas it lands in.
    const auto doober = TakeFromPool<AnimatorDoober>(PoolType::ComboOrbDoober, &Canvas::Of(*endReference)->GetNode());
    doober->Initialize(*startReference, *endReference, battleSpeed);

    ComboOrbMarker& orb = *doober->GetNode().GetComponentInChildren<ComboOrbMarker>();
    // Takes the target's size, so that it matches the marker it lands on.
    orb.GetNode().SetSize(endReference->Size());
    // Set for both kinds, because a pooled orb may still carry the sorting of its previous flight.
    orb.Highlight(isFinalFormOrb);
    if (isFinalFormOrb) {
        orb.SetupForFinalForm();
        orb.ShowFinalForm();
    } else {
        orb.SetupForCombo();
        orb.ShowComboOrb();
    }

    const SkippableSection section(
        skipper, {"ComboOrbDoober", doober.Get()},
        {.Category = SkippableAnimationCategory::ComboOrbTweens, .ActiveAnimator = doober->GetAnimator()});
    // The callback holds its own reference to the doober, which keeps it valid until it goes back
    // to the pool. The section above stays open during this wait, so the flight can be skipped.
    co_await doober->StartDooberAsync(true, "ComboOrbDooberStart", [doober] { ReturnToPool(doober); });
}

Task<> CardOrbView::ComboLost(float battleSpeed, Ref<IBattleAnimationSkipper> skipper) {
    return iconOrb->ComboLostCard(battleSpeed, std::move(skipper));
}

}  // namespace Halvery::ThaumerCore::Battle
