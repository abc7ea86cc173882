#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/screens/screen_parameters.hpp"

// What the shared popups are opened with: `UI().ActivateGUI("ConfirmationPopup", parameters)`.

namespace Halvery::Vantrel {

enum class HighlightButton { Confirm, Cancel };

struct ConfirmationPopupParameters : ScreenParameters {
    std::string Title;
    std::string Message;
    bool AutoSizeMessage = false;
    std::optional<std::string> CancelButtonText;
    std::optional<std::string> ConfirmButtonText;
    /// There is no way to decline.
    bool ForceConfirmation = false;
    Vantrel::HighlightButton HighlightButton = HighlightButton::Confirm;
    /// May start a task; the popup closes without waiting for it.
    Action OnConfirm;
    Action OnCancel;
    bool DebugPurpose = false;
};

struct GenericSmallPopupParameters : BasePopupParameters {
    /// After which it closes itself, unless it has a close button.
    Seconds Delay{2.25};
    bool CloseButtonEnabled = false;
};

struct RetryPopupParameters : BasePopupParameters {
    /// Only a successful retry closes it.
    bool MustSucceed = false;
    bool AllowCancelFromClickingBackground = false;
    std::optional<std::string> FailedAgainMessage;
    std::function<Task<bool>()> DoRetry;
    Action RetrySucceeded;
    Action CancelAction;
};

struct TextEntryPopupParameters : BasePopupParameters {
    std::function<void(const std::string&)> OnSubmit;
    std::function<void(const std::string&)> OnTextInputChanged;
    std::string InitialString;
    bool HideOverlay = false;
    bool TapToCloseOverlay = false;
    bool ForSearchableCardScroller = false;
    std::string OkButtonString;
    /// 0 for none.
    int CharacterLimit = 0;
    bool ShowClearButton = false;
    bool HideOkButton = false;
    std::optional<std::string> CancelButtonString;
    bool ShowCancelButton = false;
    bool CloseOnSubmit = true;
    bool UsesCustomOverlayColor = false;
};

/// Opens "GenericSmallPopup" with a message that closes itself.
void ShowSmallPopup(std::string message, std::string title = {});

/// Opens a web or mail address. When nothing on the machine takes it, "GenericSmallPopup" says `unopenedMessage` and
/// stays until the player closes it, so that an address it gives can be copied out.
void OpenUrlOrTell(std::string url, std::string unopenedMessage, std::string title = {});

}  // namespace Halvery::Vantrel
