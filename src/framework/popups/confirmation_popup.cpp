/*
 * Fills a yes-or-no question from its parameters and routes the answer to one of two callbacks.
 * Confirming runs OnConfirm and closes. Cancel and close are sent through the back button instead,
 * so declining is handled in one place, which also enforces a forced confirmation.
 */
#include "framework/popups/confirmation_popup.hpp"

namespace Halvery::Vantrel {
namespace {

// Puts the sprite on the image of the "background" descendant, or on the first image found in the
// button when there is none. The caption is replaced either way.
void Dress(Button& button, const Sprite& sprite, std::string text) {
    // The button's own image is only its hit area; its face is the background below it.
    Node* face = button.GetNode().FindDescendant("background");
    Image* image = face ? face->GetComponent<Image>() : nullptr;
    (image ? image : button.GetNode().GetComponentInChildren<Image>())->SetSprite(sprite);
    button.Caption()->SetText(std::move(text));
}

}  // namespace

REGISTER_COMPONENT(ConfirmationPopup);

void ConfirmationPopup::Bind(Binder& bind) {
    BasePopup::Bind(bind);
    bind("message", messageText);
    bind("confirm", confirmButton);
    bind("cancel", cancelButton);
    bind.Attribute("mainButtonSprite", mainButtonSprite);
    bind.Attribute("secondaryButtonSprite", secondaryButtonSprite);
    bind.OnClick("confirm", &ConfirmationPopup::OnConfirm);
    bind.OnClick("cancel", [this] { Root().DispatchBackButtonPressed(); });
    bind.OnOptionalClick("close", [this] { Root().DispatchBackButtonPressed(); });
}

// Leaves out the base initialisation, so closesOnBackground and closesOnCloseButton stay false.
// The base click handlers then do nothing, and a click on close goes through the back button
// handling alone.
void ConfirmationPopup::OnTamberUIInit() {
    const auto given = GetParameters<Parameters>();
    if (!given) return Log::Warning("ConfirmationPopup - bad Screen Parameters, null or wrong type!");
    // Replaced only by parameters of the right type, so the pointer is never null when a button is
    // pressed.
    parameters = given;
    if (!parameters->Title.empty()) SetText(titleText, parameters->Title);
    ShowMessage();
    ShowButtons();
}

void ConfirmationPopup::ShowMessage() {
    messageText->SetText(parameters->Message);
    TextStyle style = messageText->Style();
    style.MinSize = parameters->AutoSizeMessage ? 12 : 0;
    if (parameters->DebugPurpose) {
        messageText->SetColor(Color::Red);
        style.Wrap = false;
        style.Size = 25;
        style.CharacterSpacing = -3;
        style.LineSpacing = 30;
    }
    // The style above is a local copy; the label takes the changes here.
    messageText->SetStyle(style);
}

void ConfirmationPopup::ShowButtons() {
    // The two buttons get opposite sprites: with HighlightButton::Cancel, confirm gets the
    // secondary sprite and cancel the main one.
    const bool confirmIsMain = parameters->HighlightButton == HighlightButton::Confirm;
    Dress(*confirmButton, confirmIsMain ? mainButtonSprite : secondaryButtonSprite,
          parameters->ConfirmButtonText.value_or(Localized("UI_ConfirmationPopup_Confirm")));
    Dress(*cancelButton, confirmIsMain ? secondaryButtonSprite : mainButtonSprite,
          parameters->CancelButtonText.value_or(Localized("UI_ConfirmationPopup_Cancel")));
    // Hiding both ways to decline goes with the early return in OnBackButtonPressed, which covers
    // the back button itself.
    SetActive(cancelButton, !parameters->ForceConfirmation);
    ShowCloseButton(!parameters->ForceConfirmation);
}

void ConfirmationPopup::OnConfirm() {
    OnCallToActionClicked();
    // Runs before the popup closes; it is not awaited.
    if (parameters->OnConfirm) parameters->OnConfirm();
    Close();
}

void ConfirmationPopup::OnBackButtonPressed() {
    // Whoever forces a confirmation waits for it: declining would leave that wait without an end.
    if (parameters->ForceConfirmation) return;
    Deactivate();
    if (parameters->OnCancel) parameters->OnCancel();
    Close();
}

}  // namespace Halvery::Vantrel
