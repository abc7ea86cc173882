/*
 * Lets the player repeat a failed operation until it succeeds or is cancelled. Retry locks the
 * buttons, shows the busy popup and awaits the operation. Success closes the popup and reports it,
 * while failure unlocks the buttons for another try. Closing by hand counts as cancelling and is
 * refused when success is required.
 */
#include "framework/popups/retry_popup.hpp"

#include "framework/popups/processing_popup.hpp"

namespace Halvery::Vantrel {
namespace {

// An instant failure would otherwise look as if the button had done nothing.
constexpr std::chrono::milliseconds PauseAfterFailure{500};

}  // namespace

REGISTER_COMPONENT(RetryPopup);

void RetryPopup::Bind(Binder& bind) {
    BasePopup::Bind(bind);
    bind("retry", retryButton);
    bind.OnClick("retry", &RetryPopup::Retry);
}

void RetryPopup::OnTamberUIInit() {
    BasePopup::OnTamberUIInit();
    if (const auto given = GetParameters<Parameters>()) parameters = given;
    customPopupName = parameters->Title;
    Root().AlwaysVisible = !parameters->MustSucceed;
    ShowCloseButton(!parameters->MustSucceed);
    SetButtonsEnabled(true);
}

void RetryPopup::SetButtonsEnabled(bool value) {
    if (retryButton) retryButton->SetInteractable(value);
    if (closeButton) closeButton->SetInteractable(value);
    // The background needs both conditions: it stays off during a retry, and off at other times
    // unless the parameters allow it.
    if (backgroundButton) backgroundButton->SetInteractable(value && parameters->AllowCancelFromClickingBackground);
}

Task<> RetryPopup::Retry() {
    // Holds on to these parameters across the waits, so the outcome goes to the callbacks of the
    // attempt that was started even if the member is replaced meanwhile.
    const auto attempt = parameters;
    OnCallToActionClicked();
    SetButtonsEnabled(false);
    ProcessingPopup::ShowWaiting();

    bool succeeded = false;
    try {
        succeeded = co_await attempt->DoRetry();
    } catch (const std::exception&) {
        // An exception leaves succeeded false, so it takes the same path as a returned failure.
        // The pause sits after the handler because co_await is not allowed inside one.
        ReportFailure();
    }
    if (!succeeded) co_await Delay(PauseAfterFailure);

    ProcessingPopup::Hide();
    SetButtonsEnabled(true);
    if (succeeded) {
        // Close would not do here: it returns early under MustSucceed and otherwise runs
        // CancelAction.
        DeactivateSelf();
        if (attempt->RetrySucceeded) attempt->RetrySucceeded();
    } else if (attempt->FailedAgainMessage) {
        SetText(messageText, *attempt->FailedAgainMessage);
    }
}

void RetryPopup::Close() {
    if (parameters->MustSucceed) return;
    BasePopup::Close();
    if (parameters->CancelAction) parameters->CancelAction();
}

}  // namespace Halvery::Vantrel
