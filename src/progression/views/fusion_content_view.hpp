#pragma once

#include "cards/views/card_ui_view.hpp"
#include "engine/animation/animator.hpp"
#include "framework/animation/tween_utils.hpp"

namespace Halvery::Vantrel {
class UpgradeRecycleScreen;
}

namespace Halvery::Vantrel::Views {

class FusionGripperSlotView;

/// Two slots for a card and its twin, with a preview of the fused card between them.
class FusionContentView : public BaseComponent {
public:
    void Initialize(UpgradeRecycleScreen& owner);
    void Show() { animator->Play("FusionIn"); }
    void Hide(bool wasFusionPerformed) { animator->Play(wasFusionPerformed ? "FusionEndOut" : "FusionOut"); }
    /// Has found the pair by the time it returns.
    Task<> OnCardSelectedForFusion(bool upgradeAgainFlow);
    /// The callback runs at the moment of fusion.
    void PlayFusionStart(Action callback);
    void ToggleResultContainer(bool on) { SetActive(resultCard, on); }
    void Cleanup();

private:
    void Bind(Binder& bind) override;
    void ShowTexts(const AlchemyCard& card);
    void ShowPreview(const CardPtr& card);
    Task<> FlyFromCarousel(CardPtr card, CardPtr pair);
    /// Without a source the card is in the slot at once.
    Task<> FlyIntoSlot(CardPtr card, Ref<BaseCardView> source, Ref<CardUIView> tweenCard,
                       Ref<FusionGripperSlotView> slot);
    /// The left card's arrival gives the screen its input back.
    Task<> FlyLeftCardIntoSlot(CardPtr card, Ref<BaseCardView> source);
    void OnSlotsClosedAnimEvent();
    void FusionAnimationTriggerAnimEvent();
    void OnFusionUpgradeAnimEvent();

    Ref<UpgradeRecycleScreen> screen;
    Ref<Animator> animator;
    Ref<FusionGripperSlotView> fusionGripperSlotViewLeft, fusionGripperSlotViewRight;
    Ref<CardUIView> previewCard, resultCard, leftTweenCard, rightTweenCard;
    Ref<Label> previewTitleText, previewDescriptionText;
    SimpleTweenConfig cardTween{Seconds(1), Ease::OutSine};
    Action onFusionMoment;
};

}  // namespace Halvery::Vantrel::Views
