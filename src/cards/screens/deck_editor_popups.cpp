/*
 * Holds three small deck editor popups that each read their parameters on init and then wait for a
 * button. The confirm and warning popups copy the parameters into a member, because the button
 * handlers need the callbacks long after init has returned. Both ignore the back button, so the
 * player has to pick one of the offered answers. The card popup closes itself first and opens the
 * follow-up screen from its destroy hook.
 */
#include "cards/screens/deck_popup_parameters.hpp"
#include "cards/views/card_view.hpp"
#include "framework/screens/screen.hpp"
#include "framework/services.hpp"

namespace Halvery::Zelvora {

/// Save the changes, or revert them.
class DeckConfirmPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("message", messageText);
        bind.OnClick("confirm", &DeckConfirmPopup::OnConfirm);
        bind.OnClick("revert", &DeckConfirmPopup::OnRevert);
    }

    void OnTamberUIInit() override {
        if (const auto given = GetParameters<DeckConfirmPopupParameters>()) parameters = *given;
        // The index counts from 0 but the message counts from 1, so deck 0 is shown as 1.
        SetTextForID(messageText, GetStringID("Message1"), {{"index", std::to_string(parameters.DeckIndex + 1)}});
    }

    void OnConfirm() {
        Deactivate();
        if (parameters.OnConfirmCallback) parameters.OnConfirmCallback();
    }

    void OnRevert() {
        if (parameters.OnRevertCallback) parameters.OnRevertCallback();
        Deactivate();
    }

    void OnBackButtonPressed() override {}

    Ref<Label> messageText;
    DeckConfirmPopupParameters parameters;
};

/// A warning with two buttons, of which one acts and the other only closes.
class DeckWarningPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("message", mainMessageText);
        bind("description", descriptionText);
        bind("green/label", greenButtonText);
        bind("blue/label", blueButtonText);
        // The two buttons pass opposite values, so exactly one of them acts. With
        // GreenButtonCancels false, green gives Finish(true) and blue Finish(false); with true it
        // is the other way round. The flag is read at the click, so it may be filled in after Bind
        // has run.
        bind.OnClick("green", [this] { Finish(!parameters.GreenButtonCancels); });
        bind.OnClick("blue", [this] { Finish(parameters.GreenButtonCancels); });
    }

    void OnTamberUIInit() override {
        if (const auto given = GetParameters<DeckWarningPopupParameters>()) parameters = *given;
        SetText(mainMessageText, parameters.MainMessageStr);
        SetText(descriptionText, parameters.DescriptionStr);
        // An empty description hides its label.
        SetActive(descriptionText, !parameters.DescriptionStr.empty());
        SetText(greenButtonText, parameters.GreenButtonStr);
        SetText(blueButtonText, parameters.BlueButtonStr);
    }

    void Finish(bool triggerAction) {
        if (triggerAction && parameters.ActionCallback) parameters.ActionCallback();
        Deactivate();
    }

    void OnBackButtonPressed() override {}

    Ref<Label> mainMessageText, descriptionText, greenButtonText, blueButtonText;
    DeckWarningPopupParameters parameters;
};

/// Explains that a card must first be crafted from its fragments, and leads to where that is done.
class NotOwnedOnyxCardPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("card", cardView);
        bind.OnClick("upgrade", &NotOwnedOnyxCardPopup::OnUpgradeButtonPressed);
        bind.OnClick("close", &NotOwnedOnyxCardPopup::Close);
    }

    bool SendPopupEvents() const override { return true; }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<NotOwnedOnyxCardPopupParameters>();
        if (parameters && parameters->CardModel) cardView->Populate(parameters->CardModel, BattlePlayType::None);
    }

    void OnUpgradeButtonPressed() {
        OnCallToActionClicked();
        // This must be set before Close, since OnUIDestroy reads it to decide whether a screen
        // follows.
        screenToOpen = "UpgradeRecycleScreen";
        Close();
    }

    void Close() {
        Deactivate();
        PlayButtonClick();
    }

    void OnUIDestroy() override {
        // The name stays empty when the player just closes the popup, and then nothing is opened.
        if (!screenToOpen.empty()) UI().ActivateGUI(screenToOpen);
    }

    Ref<CardView> cardView;
    std::string screenToOpen;
};

REGISTER_COMPONENT(DeckConfirmPopup);
REGISTER_COMPONENT(DeckWarningPopup);
REGISTER_COMPONENT(NotOwnedOnyxCardPopup);

}  // namespace Halvery::Zelvora
