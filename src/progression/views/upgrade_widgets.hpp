#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/task.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel::Views {

/// A back button that shows a house when it leads to the main menu, and a cross otherwise.
class HomeOrCloseLook : public BaseComponent {
public:
    void Refresh();

private:
    void Bind(Binder& bind) override;

    Ref<Node> homeContainer, closeContainer;
};

/// The bar that slides up from the bottom to offer an upgrade or a fusion.
class UpgradeOptionsHud : public BaseComponent {
public:
    struct Options {
        std::string Message;
        std::string ConfirmText;
        /// Not shown when 0.
        int Cost = 0;
        bool ShowCancel = true;
        Action OnConfirm;
        Action OnCancel;
        bool ShowFragmentIcon = false;
    };

    void Populate(Options options);
    void Show(Action onShowCompleted = {});
    void Hide();
    Node& ConfirmButtonTutorial() const { return confirmButton->GetNode(); }
    Node& CancelButtonTutorial() const { return cancelButton->GetNode(); }
    /// The question the bar asks.
    Node& Message() const { return messageText->GetNode(); }

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void SetInteractable(bool value);
    Tween SlideTo(const Node& reference) const;

    Ref<Label> messageText, confirmText, costText;
    Ref<Button> confirmButton, cancelButton;
    Ref<Node> costContainer, dustIcon, fragmentIcon, buttonsContainer, inReference, outReference;
    Seconds yMovementDuration{0.25}, fadeDuration{0.05};
    Action onConfirm, onCancel;
    Tween movement;
};

/// Explains a card's type and power beside the upgrade slot.
class UpgradeAbilityInfoContainer : public BaseComponent {
public:
    void RefreshCardData(const CardPtr& cardModel);
    void Show() { SetActive(true); }
    void Hide() { SetActive(false); }

private:
    void Bind(Binder& bind) override;
    void ShowTitleAndIcon();
    void ShowFusionLevels();
    void OpenPopup();

    Ref<Label> cardTypeText, titleText;
    Ref<Image> iconImage;
    Ref<Node> levelProgress, description, fusionLevelParent;
    Template fusionLevelTemplate;
    CardPtr card;
};

/// Tells what a fusion did to a card's power.
class UpgradeAbilityInfoContainerFusion : public BaseComponent {
public:
    void ConfigureForCard(const CardPtr& card);

private:
    void Bind(Binder& bind) override;

    Ref<Node> cardTypeContainer;
    Ref<Label> titleText, descriptionText;
};

/// The machine that runs during upgrades and fusions.
class UpgradeRecycleContraptionView : public BaseComponent {
public:
    void Show(Action callback = {});

private:
    void Bind(Binder& bind) override;
    void AnimationCompletedEvent();

    Ref<Animator> animator;
    Action onCompleted;
};

/// A counter that changes only when told to.
class CurrencyAmountElement : public BaseComponent {
public:
    void SetAmount(int amount, bool animate);
    const Node& IconTransform() const { return *iconImage; }

private:
    void Bind(Binder& bind) override;
    Task<> CountUp(int amount);

    Ref<Label> amountText, diffText;
    Ref<Node> iconImage;
    Seconds tweenLength{1};
    int previousAmount = 0;
};

/// Logs and shows that `reporter` met a card without a type.
void ReportUntypedCard(std::string_view reporter, const AlchemyCard& card);

}  // namespace Halvery::Vantrel::Views
