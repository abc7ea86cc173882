/*
 * Implements the small parts around the upgrade slot: the back button look, the sliding options
 * bar, the ability panels, the machine animation and the currency counter. Each binds its nodes by
 * name and is then filled from outside through calls such as Populate, RefreshCardData or
 * SetAmount. Button presses and animation events come back through stored actions, which pass
 * through Run so that an empty one is harmless. The two ability panels share one popup.
 */
#include "progression/views/upgrade_widgets.hpp"

#include <ranges>

#include "app/asset_utility.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/utility.hpp"
#include "cards/model/alchemy_card.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "progression/screens/upgrade_popup_parameters.hpp"

namespace Halvery::Vantrel::Views {
namespace {

// The card may be null: the fusion panel passes nullptr and asks for the hero content instead.
void OpenAbilityPopup(CardPtr card, bool forceHeroContent) {
    UpgradeAbilityInfoPopupParameters parameters;
    parameters.CardModel = std::move(card);
    parameters.ForceHeroContent = forceHeroContent;
    UI().ActivateGUI(UpgradeAbilityInfoPopupParameters::GUIName, std::move(parameters));
}

/// By value: an action may replace itself.
void Run(Action action) {
    if (action) action();
}

}  // namespace

REGISTER_COMPONENT(HomeOrCloseLook);
REGISTER_COMPONENT(UpgradeOptionsHud);
REGISTER_COMPONENT(UpgradeAbilityInfoContainer);
REGISTER_COMPONENT(UpgradeAbilityInfoContainerFusion);
REGISTER_COMPONENT(UpgradeRecycleContraptionView);
REGISTER_COMPONENT(CurrencyAmountElement);

void ReportUntypedCard(std::string_view reporter, const AlchemyCard& card) {
    const std::string message = fmt::format("[{}] Card {} does not has a CardType defined!", reporter, card.CardName());
    Log::Error("{}", message);
    ErrorPopup::Show(message);
}

void HomeOrCloseLook::Bind(Binder& bind) {
    bind("homeLook", homeContainer);
    bind("closeLook", closeContainer);
}

void HomeOrCloseLook::Refresh() {
    // Worked out only at this call, so the look has to be refreshed whenever the previous GUI may
    // have changed.
    const bool leadsHome = UI().GetLastGUIName() == "MainMenuScreen";
    SetActive(homeContainer, leadsHome);
    SetActive(closeContainer, !leadsHome);
}

void UpgradeOptionsHud::Bind(Binder& bind) {
    bind("message", messageText);
    bind("confirm", confirmButton);
    bind("confirm/label", confirmText);
    bind("cancel", cancelButton);
    bind("price", costContainer);
    bind("cost", costText);
    bind("dustIcon", dustIcon);
    bind("fragmentIcon", fragmentIcon);
    bind("bar", buttonsContainer);
    bind("inReference", inReference);
    bind("outReference", outReference);
    bind.OnClick("confirm", [this] { Run(onConfirm); });
    bind.OnClick("cancel", [this] { Run(onCancel); });
}

// Starts in the state that Hide ends in: bar at the out reference, message transparent, buttons
// off.
void UpgradeOptionsHud::Awake() {
    buttonsContainer->SetAnchoredPosition(outReference->AnchoredPosition());
    messageText->SetAlpha(0);
    SetInteractable(false);
}

void UpgradeOptionsHud::Populate(Options options) {
    SetText(messageText, std::move(options.Message));
    SetText(confirmText, std::move(options.ConfirmText));
    SetText(costText, options.Cost);
    // A cost of 0 hides the whole price, icons included if they sit inside it.
    SetActive(costContainer, options.Cost != 0);
    SetActive(cancelButton, options.ShowCancel);
    SetActive(fragmentIcon, options.ShowFragmentIcon);
    SetActive(dustIcon, !options.ShowFragmentIcon);
    // Both actions are replaced on each call, so one left out of the options becomes empty and its
    // button then does nothing.
    onConfirm = std::move(options.OnConfirm);
    onCancel = std::move(options.OnCancel);
}

void UpgradeOptionsHud::SetInteractable(bool value) {
    confirmButton->SetInteractable(value);
    cancelButton->SetInteractable(value);
}

Tween UpgradeOptionsHud::SlideTo(const Node& reference) const {
    return Tweens::AnchoredMove(*buttonsContainer, reference.AnchoredPosition(), yMovementDuration)
        .SetEase(Ease::Linear);
}

// Slides the bar in and only then fades in the message, so with the default times onShowCompleted
// comes after 0.25 + 0.05 = 0.3 seconds. The buttons already work during the slide.
void UpgradeOptionsHud::Show(Action onShowCompleted) {
    SetInteractable(true);
    // A Hide still under way would pull the same bar the other way. The bar is then set back to
    // the out reference, so each Show covers the full distance.
    movement.Kill();
    buttonsContainer->SetAnchoredPosition(outReference->AnchoredPosition());
    messageText->SetAlpha(0);
    movement = Sequence(*this)
                   .Append(SlideTo(*inReference))
                   .Append(Tweens::Fade(*messageText, 1, fadeDuration).SetEase(Ease::Linear))
                   .OnComplete(std::move(onShowCompleted));
}

// Slide and fade run side by side here, so it takes 0.25 seconds by default. It starts from
// wherever the bar is, which lets it break off a Show halfway.
void UpgradeOptionsHud::Hide() {
    SetInteractable(false);
    movement.Kill();
    movement = Sequence(*this)
                   .Append(SlideTo(*outReference))
                   .Join(Tweens::Fade(*messageText, 0, fadeDuration).SetEase(Ease::Linear));
}

void UpgradeAbilityInfoContainer::Bind(Binder& bind) {
    bind("cardType", cardTypeText);
    bind("abilityTitle", titleText);
    bind("abilityIcon", iconImage);
    bind("levelProgress", levelProgress);
    bind("description", description);
    bind("fusionLevels", fusionLevelParent);
    bind.Attribute("fusionLevelTemplate", fusionLevelTemplate);
    bind.OnClick("info", &UpgradeAbilityInfoContainer::OpenPopup);
}

void UpgradeAbilityInfoContainer::RefreshCardData(const CardPtr& cardModel) {
    // Stored first, because both helpers below and the info button read it.
    card = cardModel;
    // Champion and final form cards show their progress over the fusion levels; other cards show
    // an icon and a description in its place.
    const bool growsByFusion = card->IsChampionCard() || card->IsFinalFormCard();
    SetActive(levelProgress, growsByFusion);
    SetActive(iconImage, !growsByFusion);
    SetActive(description, !growsByFusion);
    SetText(cardTypeText, Utility::GetCardTypeString(card->CardType));
    ShowTitleAndIcon();
    ShowFusionLevels();
}

void UpgradeAbilityInfoContainer::ShowTitleAndIcon() {
    if (card->IsFinalFormCard()) {
        SetText(titleText, Constants::GetTitleForFusionAbility(card->FusionAbility));
        SetSprite(iconImage, AssetUtility::LoadFusionIconSpriteForFusionType(card->FusionAbility));
    } else if (card->IsActionCard()) {
        SetText(titleText, Utility::GetCardActionCategoryString(card->ActionCategory));
        SetSprite(iconImage, AssetUtility::LoadActionCategoryIcon(card->ActionCategory));
    } else if (card->IsChampionCard()) {
        SetTextForID(titleText, "UpgradeAbilityPanel_HeroTitle");
    } else {
        // Reached by a card that is neither final form, action nor champion.
        ReportUntypedCard("UpgradeAbilityInfoContainer", *card);
    }
}

void UpgradeAbilityInfoContainer::ShowFusionLevels() {
    // The panel is reused for one card after another, so the markers of the last card have to go
    // first.
    fusionLevelParent->DestroyChildren();
    // The first fusion wakes the power; the later ones strengthen it.
    const auto& levels = GameSettings().CardLevelSettings.CardFusionLevels;
    // Stopping at the first level past the maximum relies on the list being in ascending order.
    // With levels 3, 6 and 9 and a maximum of 6, level 3 is dropped, 6 gets a marker and 9 ends
    // the loop.
    for (const int level : levels | std::views::drop(1)) {
        if (level > card->MaxLevel()) break;
        Node& marker = fusionLevelTemplate.Instantiate(fusionLevelParent.Get());
        marker.SetName(fmt::format("Level_{}", level));
        SetTextForID(marker.GetComponentInChildren<Label>(Inactive::Include), "UpgradeAbilityPanel_Level",
                     {{"level", std::to_string(level)}});
    }
}

void UpgradeAbilityInfoContainer::OpenPopup() {
    if (!TutorialManager::Instance().IsUpgradeTutorialActive()) OpenAbilityPopup(card, false);
}

void UpgradeAbilityInfoContainerFusion::Bind(Binder& bind) {
    bind("cardType", cardTypeContainer);
    bind("abilityTitle", titleText);
    bind("description", descriptionText);
    bind.OnClick("info", [] { OpenAbilityPopup(nullptr, true); });
}

// Action cards return early and leave the panel as it is. For the rest, the kind becomes the end
// of both text IDs, so a champion card uses UI_UpgradeScreen_PreviewTitle_Champion. Renaming
// either word here breaks the lookup of the texts.
void UpgradeAbilityInfoContainerFusion::ConfigureForCard(const CardPtr& card) {
    if (card->IsActionCard()) return;
    const std::string kind = card->IsChampionCard() ? "Champion" : "NonChampion";
    SetActive(cardTypeContainer, card->IsChampionCard());
    SetTextForID(titleText, "UI_UpgradeScreen_PreviewTitle_" + kind);
    SetTextForID(descriptionText, "UI_UpgradeScreen_PostFusionDescription_" + kind);
}

void UpgradeRecycleContraptionView::Bind(Binder& bind) {
    bind.Self(animator);
    bind.Method("AnimationCompletedEvent", &UpgradeRecycleContraptionView::AnimationCompletedEvent);
}

void UpgradeRecycleContraptionView::Show(Action callback) {
    // Set before the animation starts, since its event is what runs the callback. The default
    // empty action also clears one left from an earlier run.
    onCompleted = std::move(callback);
    animator->Play("ContraptionOnAnim");
}

void UpgradeRecycleContraptionView::AnimationCompletedEvent() {
    // Emptied before it runs, so the callback may call Show again without its new callback being
    // lost.
    Run(std::exchange(onCompleted, {}));
}

void CurrencyAmountElement::Bind(Binder& bind) {
    bind("value", amountText);
    bind("difference", diffText);
    bind("icon", iconImage);
}

void CurrencyAmountElement::SetAmount(int amount, bool animate) {
    // Sets the value that later differences are measured from. Without such a call first, an
    // animated change counts from 0.
    if (!animate) {
        SetActive(diffText, false);
        SetText(amountText, amount);
        previousAmount = amount;
        return;
    }
    CountUp(amount);
}

// Shows the gain while the number runs up. From 120, SetAmount(150, true) shows +30, counts to 150
// over one second and hides the difference again. The old amount is needed for that difference, so
// it is replaced only after the count.
Task<> CurrencyAmountElement::CountUp(int amount) {
    SetActive(diffText, true);
    SetText(diffText, fmt::format("+{}", amount - previousAmount));
    diffText->SetAlpha(1);
    Node& difference = diffText->GetNode();
    difference.SetLocalScale(0);
    Tweens::Scale(difference, 1, tweenLength).SetEase(Ease::OutBounce);
    co_await Utility::TweenCounter(amountText, amount, static_cast<float>(tweenLength.count()));
    previousAmount = amount;
    SetActive(diffText, false);
}

}  // namespace Halvery::Vantrel::Views
