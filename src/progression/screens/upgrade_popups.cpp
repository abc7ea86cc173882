/*
 * Popups that support upgrading, fusing and recycling, each fed by its own parameters struct. The
 * confirmation shows a question with the card's refund percentage and saves whether to ask again;
 * the deck limit popup leads to the deck editor; the ability popup chooses its content by the kind
 * of card. The first two hand the player's answer back through callbacks, which may be empty and
 * are tested before each call.
 */
#include "app/asset_utility.hpp"
#include "app/data/constants.hpp"
#include "app/utility.hpp"
#include "cards/screens/pelk_edit_deck_screen_parameters.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/popups/base_popup.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "progression/screens/upgrade_popup_parameters.hpp"
#include "progression/views/upgrade_widgets.hpp"

namespace Halvery::Vantrel {
namespace {

// Gives the card's dust value as a percentage of the dust invested to reach its level, cut to a
// whole number: 50 against 200 is 0.25, so 25. With nothing invested it returns 0 and never
// divides by zero.
int RefundPercentage(const AlchemyCard& card) {
    const int invested = card.GetDustNeededToReachCurrentLevel();
    if (invested <= 0) return 0;
    return static_cast<int>(static_cast<float>(card.GetDustValue()) / static_cast<float>(invested) * 100);
}

}  // namespace

/// Asks before a valuable card joins the recycle selection.
class ConfirmUpgradePopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("dontShow", dontShowToggle);
        bind.OnClick("ok", &ConfirmUpgradePopup::Confirm);
    }

    void OnAwake() override {
        // The toggle says "don't show" while the saved flag says "show", so the value is negated
        // here and again in OnTamberUIInit. It is saved at the moment of the change, whether or
        // not the player goes on to confirm.
        dontShowToggle->OnValueChanged.Subscribe(
            this, [this](bool on) { CurrentPlayer().SaveShowPopup(parameters->ConfirmType, !on); });
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        parameters = GetParameters<ConfirmUpgradePopupParameters>();
        if (!parameters) return Deactivate();
        const AlchemyCard& card = *parameters->CardModel;
        // Any type other than ConfirmRecycle asks about the combo limit, whatever the card's
        // level. Only for ConfirmRecycle does level 1 get a text of its own.
        const char* question = parameters->ConfirmType != Player::ConfirmRecycle ? "ConfirmRecycleComboLimit"
                               : card.CardLevel == 1                             ? "LevelOneCardWarning"
                                                                                 : "LeveledCardWarning";
        SetTextForID(messageText, GetStringID(question),
                     {{"card", card.DisplayName}, {"amount", std::to_string(RefundPercentage(card))}});
        // Set without notifying, because the subscription made in OnAwake would otherwise write
        // the flag back as soon as the popup opens.
        dontShowToggle->SetIsOnWithoutNotify(!CurrentPlayer().CheckShowPopup(parameters->ConfirmType));
    }

    void Confirm() {
        Close();
        OnCallToActionClicked();
        // The member shares ownership of the parameters, so the callback is still there after
        // Close.
        if (parameters->OnConfirmCallback) parameters->OnConfirmCallback();
    }

    Ref<Toggle> dontShowToggle;
    std::shared_ptr<ConfirmUpgradePopupParameters> parameters;
};

/// Explains that a fusion would leave a deck too small.
class UpgradeDeckLimitPopup : public BasePopup {
public:
    // Runs OnClose before the base class closes the popup, on the edit button's path too.
    void Close() override {
        if (const auto parameters = GetParameters<UpgradeDeckLimitPopupParameters>(); parameters && parameters->OnClose)
            parameters->OnClose();
        BasePopup::Close();
    }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind.OnClick("editDeck", &UpgradeDeckLimitPopup::EditDeck);
    }

    void EditDeck() {
        OnCallToActionClicked();
        const auto parameters = GetParameters<UpgradeDeckLimitPopupParameters>();
        // The caller tidies up first, then Close runs OnClose, and only after both does the deck
        // editor open.
        if (parameters && parameters->OnEditDeckSelected) parameters->OnEditDeckSelected();
        Close();
        UI().ActivateGUI(PelkEditDeckScreenParameters::GUIName, FlowModeEnter::NORMAL);
    }
};

/// Explains how a hero's fusions, a final form's power or an action's category work.
class UpgradeAbilityInfoPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("champion", championContent);
        bind("nonChampion", nonChampionContent);
        bind("abilityIcon", iconImage);
        bind("abilityName", iconText);
        bind("description", descriptionText);
        for (const char* id : {"ok", "close"}) bind.OnClick(id, [this] { Deactivate(); });
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<UpgradeAbilityInfoPopupParameters>();
        // With ForceHeroContent a null card is allowed: the flag is tested first here and in the
        // branch below, so the card is not dereferenced.
        if (!parameters || (!parameters->ForceHeroContent && !parameters->CardModel)) {
            Log::Error("UpgradeAbilityInfoPopup needs a card as parameter to be initialized");
            return;
        }
        const CardPtr& card = parameters->CardModel;
        if (parameters->ForceHeroContent || card->IsChampionCard()) {
            SetActive(championContent, true);
        } else if (card->IsFinalFormCard()) {
            ShowAbility(Constants::GetTitleForFusionAbility(card->FusionAbility),
                        AssetUtility::LoadFusionIconSpriteForFusionType(card->FusionAbility),
                        Constants::GetLocalizedDescriptionForFusionAbility(card->FusionAbility, card->GetFusionRank()));
        } else if (card->IsActionCard()) {
            ShowAbility(Utility::GetCardActionCategoryString(card->ActionCategory),
                        AssetUtility::LoadActionCategoryIcon(card->ActionCategory),
                        Utility::GetActionCategoryDescription(card->ActionCategory));
        } else {
            ReportUntypedCard("UpgradeAbilityInfoPopup", *card);
        }
    }

    void ShowAbility(std::string name, const Sprite& icon, std::string description) {
        SetText(iconText, std::move(name));
        SetSprite(iconImage, icon);
        SetText(descriptionText, std::move(description));
        SetActive(nonChampionContent, true);
    }

    Ref<Node> championContent, nonChampionContent;
    Ref<Image> iconImage;
    Ref<Label> iconText, descriptionText;
};

REGISTER_COMPONENT(ConfirmUpgradePopup);
REGISTER_COMPONENT(UpgradeDeckLimitPopup);
REGISTER_COMPONENT(UpgradeAbilityInfoPopup);

}  // namespace Halvery::Vantrel
