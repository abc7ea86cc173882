/*
 * Leads the player through two popups, an explanation and then a confirmation by typing the player
 * name, before support is contacted. The shared base binds the confirm button and fills the texts,
 * and each popup decides what confirming does. Both read the current player, so one must be loaded
 * while they are open.
 */
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/ui/input_field.hpp"
#include "framework/popups/base_popup.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

/// A step of the request to delete the account. The request leaves as a mail to support; nothing is deleted here.
class BaseAccountDeletionPopup : public BasePopup {
protected:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("confirm", confirmButton);
        bind.OnClick("confirm", &BaseAccountDeletionPopup::OnConfirmButtonPressed);
    }

    bool HasStaticTitle() const override { return false; }
    virtual void OnConfirmButtonPressed() = 0;

    // Uses the confirm button, so it may run only after Bind has set it; both popups call it from
    // OnTamberUIInit. The replacements apply to the message alone, not to the title or the button.
    void SetTextsFromStringId(std::string_view titleStringId, std::string_view messageStringId,
                              std::string_view confirmationTextStringId,
                              const StringsReplacements& messageReplacements = {}) {
        SetTextForID(titleText, titleStringId);
        SetTextForID(messageText, messageStringId, messageReplacements);
        SetTextForID(confirmButton->Caption(), confirmationTextStringId);
    }

    Ref<Button> confirmButton;
};

class AccountDeletionConfirmationPopup : public BaseAccountDeletionPopup {
public:
    static constexpr char GUIName[] = "DeleteConfirmationPopup";

private:
    void Bind(Binder& bind) override {
        BaseAccountDeletionPopup::Bind(bind);
        bind("mainInput", mainInput);
    }

    void OnAwake() override {
        mainInput->OnValueChanged.Subscribe(this, &AccountDeletionConfirmationPopup::OnConfirmationInputFieldChanged);
    }

    void OnTamberUIInit() override {
        BaseAccountDeletionPopup::OnTamberUIInit();
        // The name is chosen by the player, so it is escaped to appear literally instead of being
        // read as markup.
        SetTextsFromStringId("UI_AccountDeletionConfirmation_Title", "UI_AccountDeletionConfirmation_Message_Automatic",
                             "UI_AccountDeletionConfirmation_Confirm",
                             {{"name", EscapeRichText(CurrentPlayer().PlayerName)}});
        // Confirming has to be earned by typing, so the button starts disabled and only the input
        // handler enables it.
        confirmButton->SetInteractable(false);
    }

    void OnConfirmationInputFieldChanged(const std::string& newValue) {
        // Compared exactly and on each change: for a player called "Ann", typing "ann" or "Ann "
        // keeps the button disabled, and editing a matching name disables it again.
        confirmButton->SetInteractable(newValue == CurrentPlayer().PlayerName);
    }

    void OnConfirmButtonPressed() override {
        OnCallToActionClicked();
        const SupportData& support = GameSettings().SupportData;
        // The name goes at the end of the configured body, so a body of "Please delete" becomes
        // "Please delete (Ann)".
        PlayerDataManager::Instance().ContactCustomerSupport(
            support.AccountDeletionSubject,
            fmt::format("{} ({})", support.AccountDeletionBody, CurrentPlayer().PlayerName));
        Close();
    }

    Ref<InputField> mainInput;
};

class AccountDeletionPopup : public BaseAccountDeletionPopup {
public:
    static constexpr char GUIName[] = "AccountDeletionPopup";

private:
    void Bind(Binder& bind) override {
        BaseAccountDeletionPopup::Bind(bind);
        bind("footer", footerText);
    }

    void OnTamberUIInit() override {
        BaseAccountDeletionPopup::OnTamberUIInit();
        // Paying changes only the message and footer; confirming leads to the same second popup
        // either way.
        const bool isPaying = CurrentPlayer().IsPaying;
        SetTextsFromStringId("UI_AccountDeletion_Title",
                             isPaying ? "UI_AccountDeletion_Message_Manual" : "UI_AccountDeletion_Message_Automatic",
                             "UI_AccountDeletion_Confirm");
        SetTextForID(footerText, isPaying ? "UI_AccountDeletion_Footer_Manual" : "UI_AccountDeletion_Footer_Automatic");
    }

    // Nothing is sent at this step, so closing the next popup without confirming abandons the
    // request.
    void OnConfirmButtonPressed() override {
        OnCallToActionClicked();
        UI().ActivateGUI(AccountDeletionConfirmationPopup::GUIName);
        Close();
    }

    Ref<Label> footerText;
};

REGISTER_COMPONENT(AccountDeletionPopup);
REGISTER_COMPONENT(AccountDeletionConfirmationPopup);

}  // namespace Halvery::Vantrel
