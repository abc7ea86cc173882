/*
 * Declares the view that takes a card through selection, confirmation and the running upgrade, and
 * supplies the texts for each stage. Initialize has to come first, because the controller,
 * carousel and HUD are all reached through the screen it stores. The methods that take an Action
 * return before the strip or animation has finished and call it afterwards.
 */
#pragma once

#include <string>

#include "cards/views/card_ui_view.hpp"
#include "engine/animation/animator.hpp"
#include "framework/animation/tween_utils.hpp"

namespace Halvery::Vantrel {
class UpgradeRecycleController;
class UpgradeRecycleScreen;
}  // namespace Halvery::Vantrel

namespace Halvery::Vantrel::Views {

class UpgradeGripperSlotView;

/// The upgrade area: the slot with its levels, and the steps of the upgrade and fusion tutorials.
class UpgradeContentView : public BaseComponent {
public:
    // The values index the arrays of animation states in the source file, so their order matters.
    enum class TransitionType { Recycle, Fusion, Immediate };

    // When set, the first tutorial step is a message to continue from instead of an arrow at a
    // card.
    bool SkipTutorialCardSelection = false;

    void Initialize(UpgradeRecycleScreen& owner);
    void Show(TransitionType transition);
    void Hide(TransitionType transition);
    void ShowAfterUpgrade() { animator->Play("UpgradeInAfterUpgrade"); }

    Task<> OnSelectCardForUpgrade(bool upgradingAgain);
    Task<> OnCancelUpgrade();
    void ClearSlot();
    /// Turns the levels back to the one that the card had.
    void PrepareToPlayUpgrade(Action callback);
    void PlayUpgradeInProgress(Action callback);

    std::string TitleBeforeUpgrade() const;
    std::string ConfirmTextBeforeUpgrade() const;
    std::string TitleAfterUpgrade() const;
    std::string ConfirmTextAfterUpgrade() const;

    void ProgressUpgradeTutorialStep();
    void ProgressFusionTutorialStep();

private:
    void Bind(Binder& bind) override;
    UpgradeRecycleController& Controller() const;
    std::string PricedText(const std::string& stringId) const;
    void OnUpgradeInProgressCompleted();
    bool ShowFirstTutorialStep();
    void ShowTutorialStep(int step);
    void EndUpgradeTutorial();
    Action ContinueTutorial();

    Ref<UpgradeRecycleScreen> screen;
    Ref<UpgradeGripperSlotView> upgradeGripperSlotView;
    Ref<Animator> animator;
    Seconds cancelUpgradeDelay{0.1};
    SimpleTweenConfig cardTween{Seconds(0.5), Ease::OutSine};
    // Filled by PlayUpgradeInProgress and emptied when the animation reports its end. It holds one
    // callback, so a later one replaces it.
    Action onUpgradeInProgressCompleted;
};

}  // namespace Halvery::Vantrel::Views
