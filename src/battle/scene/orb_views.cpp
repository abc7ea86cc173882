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

REGISTER_COMPONENT(ComboOrbMarker);
REGISTER_COMPONENT(CardOrbView);

void ComboOrbMarker::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("orbIcon", iconImage);
    bind.Self(canvas);
    bind.Self(animator);
}

void ComboOrbMarker::SetupForCombo() {
    iconImage->SetSprite(AssetUtility::LoadComboIconSprite());
}

void ComboOrbMarker::SetupForFinalForm() {
    iconImage->SetSprite(AssetUtility::LoadFinalFormIconSprite());
}

void ComboOrbMarker::ShowComboOrb() {
    animator->Play("Idle");
}

void ComboOrbMarker::HideComboOrb() {
    animator->Play("Empty");
}

void ComboOrbMarker::ShowFinalForm() {
    animator->Play("FinalFormOrb");
}

void ComboOrbMarker::DisableOrb() {
    animator->Play("Disabled");
}

void ComboOrbMarker::ComboLost() {
    animator->Play("ComboLost");
}

void ComboOrbMarker::ActivateOrb() {
    PlaySound(SoundId::OrbUse);
    animator->Play("Activate");
}

void ComboOrbMarker::ActivateComboMasterPower() {
    PlaySound(SoundId::OrbUse);
    animator->Play("ActivateComboMaster");
}

Task<> ComboOrbMarker::ActivateMasterEnchanterPower() {
    animator->Play("ActivateMasterEnchanter");
    return animator->WaitUntilStateFinishes("ActivateMasterEnchanter");
}

Task<> ComboOrbMarker::ComboLostCard(float battleSpeed, Ref<IBattleAnimationSkipper> skipper) {
    animator->SetSpeed(battleSpeed);
    animator->Play("ComboLostCard");
    const CancellationSource skipped;
    const SkippableSection section(
        skipper, {SkippableBattleAnimationPhase::TweenOrbSequence, this},
        {.Category = SkippableAnimationCategory::ComboOrbTweens, .CancellationTokenSource = skipped});
    const Seconds end = Time().GameTime() + Seconds(animator->CurrentState().Length() / battleSpeed);
    co_await WaitUntil([&] { return skipped.IsCancelled() || Time().GameTime() >= end; });
}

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

void CardOrbView::Awake() {
    if (!iconOrbContainer) return;
    containerPosition = iconOrbContainer->LocalPosition();
    containerScale = iconOrbContainer->LocalScale();
}

void CardOrbView::Populate(const CardPtr& model, BattlePlayType playType) {
    if (playType == BattlePlayType::ComboCard || ComboManager::Instance().CardCanBeUsedInCombo(model)) {
        iconOrb->SetupForCombo();
        iconOrb->ShowComboOrb();
    } else {
        iconOrb->SetupForFinalForm();
        iconOrb->ShowFinalForm();
    }
    if (!iconOrbContainer) return;
    iconOrbContainer->SetLocalPosition(containerPosition);
    iconOrbContainer->SetLocalScale(containerScale);
}

Task<> CardOrbView::AnimateComboOrbDoobersToHUD(std::vector<Ref<ComboOrbMarker>> targets, Seconds comboOrbDelay,
                                                float battleSpeed, Ref<IBattleAnimationSkipper> skipper,
                                                bool isFinalFormOrb) {
    std::vector<Task<>> flights;
    for (const Ref<ComboOrbMarker>& target : targets) {
        flights.push_back(AnimateSingleComboOrbDooberToHUD(iconOrbContainer ? iconOrbContainer : Ref<Node>(GetNode()),
                                                           target->GetNode(), battleSpeed, skipper, isFinalFormOrb));
    }
    co_await WhenAll(std::move(flights));
    co_await Delay(comboOrbDelay);
}

Task<> CardOrbView::AnimateSingleComboOrbDooberToHUD(Ref<Node> startReference, Ref<Node> endReference,
                                                     float battleSpeed, Ref<IBattleAnimationSkipper> skipper,
                                                     bool isFinalFormOrb) {
    const auto doober = TakeFromPool<AnimatorDoober>(PoolType::ComboOrbDoober, &Canvas::Of(*endReference)->GetNode());
    doober->Initialize(*startReference, *endReference, battleSpeed);

    ComboOrbMarker& orb = *doober->GetNode().GetComponentInChildren<ComboOrbMarker>();
    orb.GetNode().SetSize(endReference->Size());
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
    co_await doober->StartDooberAsync(true, "ComboOrbDooberStart", [doober] { ReturnToPool(doober); });
}

Task<> CardOrbView::ComboLost(float battleSpeed, Ref<IBattleAnimationSkipper> skipper) {
    return iconOrb->ComboLostCard(battleSpeed, std::move(skipper));
}

}  // namespace Halvery::ThaumerCore::Battle
