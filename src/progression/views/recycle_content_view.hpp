#pragma once

#include <vector>

#include "cards/views/card_ui_view.hpp"
#include "engine/animation/animator.hpp"
#include "framework/animation/tween_utils.hpp"
#include "progression/upgrade_recycle_controller.hpp"

namespace Halvery::Vantrel {
class UpgradeRecycleScreen;
}

namespace Halvery::Vantrel::Views {

class RecycleGripperSlotView;

/// The recycle area: what a tapped card means, the cauldron that takes the selection, and the recycle tutorial.
class RecycleContentView : public BaseComponent {
public:
    using SelectionResult = UpgradeRecycleController::RecycleSelectionResult;

    void Initialize(UpgradeRecycleScreen& owner);
    void Show(bool immediate) { animator->Play(immediate ? "RecycleIdleIn" : "RecycleIn"); }
    void Hide(bool immediate) { animator->Play(immediate ? "RecycleIdleOut" : "RecycleOut"); }

    void OnCardClicked(const CardPtr& card, SelectionResult result);
    void ClearCards();
    void ProgressRecycleTutorialStep();
    /// The tutorial's card cannot be recycled: goes on to its gift.
    void SkipTutorialRecycling();

private:
    void Bind(Binder& bind) override;
    void OnDestroy() override;
    UpgradeRecycleController& Controller() const;
    void Highlight(const CardPtr& card, bool on);
    void ShowSelection();
    void AskToConfirm(const CardPtr& card, std::string confirmType);
    std::string RefusalText(SelectionResult result) const;

    void OnRecycleClicked();
    Task<> StartCardsTweenAnimEvent();
    void FlyToGripper(const Sequence& flights, const CardPtr& card, int& nextExtraCard);
    void UpdateDustAnimEvent();
    void OnDustArrived();
    void FinishRecycleAnimEvent();

    void FlyBoostCard();
    void EndTutorial();

    Ref<UpgradeRecycleScreen> mainScreen;
    Ref<Animator> animator;
    Ref<RecycleGripperSlotView> gripper;
    Ref<Node> extraTweenCardsParent;
    Ref<Node> clearButton, tutorialUpgradeBoostCard, dustEffect, dustHitEffect, dustOrigin;
    SimpleTweenConfig cardTween{Seconds(0.3), Ease::OutSine};
    Seconds dustTweenDuration{0.7};
    SimpleTweenConfig boostCardTween{Seconds(1), Ease::InOutQuad};
    float boostCardTargetScale = 0.5f;
    int extraTweenCardsAmount = 3;
    CardList cardListForAnimations;
    /// Fly for the selected cards that the carousel does not show.
    std::vector<Ref<CardUIView>> extraTweenCards;
    /// The carousel's own views that flew, until they are back in their row.
    std::vector<Ref<BaseCardView>> scrollerTweenCards;
};

}  // namespace Halvery::Vantrel::Views
