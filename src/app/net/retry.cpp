#include "app/net/retry.hpp"

#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel {

namespace {

constexpr const char* RetryPopupName = "RetryPopup";

bool IsRetryPopupOpen() {
    return UIManager::IsReady() && UI().IsActive(RetryPopupName);
}

/// Finishes with a successful retry, and is cancelled when the popup is destroyed without one.
Task<> ShowRetryPopup(std::function<Task<bool>()> attempt, const RetryTexts& texts) {
    const TaskSource<> succeeded;
    RetryPopupParameters parameters;
    parameters.Title = Localized(texts.Title);
    parameters.Message = Localized(texts.Message);
    if (!texts.FailedAgain.empty()) parameters.FailedAgainMessage = Localized(texts.FailedAgain);
    parameters.MustSucceed = true;
    parameters.DoRetry = std::move(attempt);
    parameters.RetrySucceeded = [succeeded] { succeeded.SetResult(); };
    UI().ActivateGUI(RetryPopupName, true, std::move(parameters));
    return succeeded.GetTask();
}

}  // namespace

Task<> RetryUntilSuccess(std::function<Task<bool>()> attempt, RetryTexts texts) {
    while (!co_await attempt()) {
        if (!IsRetryPopupOpen()) co_return co_await ShowRetryPopup(attempt, texts);
        // The popup serves one operation at a time.
        co_await WaitWhile(IsRetryPopupOpen);
    }
}

}  // namespace Halvery::Vantrel
