/*
 * Shows error messages to the player when the settings allow it, and logs them on request. The
 * static calls open the screen by name, and its initialisation then reads the message back from
 * the parameters.
 */
#include "framework/popups/error_popup.hpp"

#include "framework/services.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(ErrorPopup);

void ErrorPopup::Show(std::string message) {
    const auto& preferences = Global<FrameworkServices>().Preferences;
    // Missing preferences count as not allowed, and a message that comes before the UI is ready is
    // dropped, not queued.
    if (!preferences || !preferences->ShowErrorPopup() || !UIManager::IsReady()) return;
    ErrorPopupParameters parameters;
    parameters.Message = std::move(message);
    UI().ActivateGUI(GUIName, parameters);
}

void ErrorPopup::LogAndShow(const std::string& message) {
    // Logged first, so the message is recorded even when Show drops it.
    Log::Error("{}", message);
    Show(message);
}

void ErrorPopup::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("message", messageText);
    bind.OnClick("close", [this] { Deactivate(); });
}

void ErrorPopup::OnTamberUIInit() {
    const auto parameters = GetParameters<ErrorPopupParameters>();
    SetText(messageText, parameters && !parameters->Message.empty() ? parameters->Message : "Unspecified Error");
}

}  // namespace Halvery::Vantrel
