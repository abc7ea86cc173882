/*
 * Shows, updates and hides a busy screen through static calls that find it by its GUI name. The
 * screen class stays private to this source, so callers hold no reference to it. Showing passes a
 * message key and an image flag as parameters, while changing the message or hiding after a delay
 * needs a screen that is already open.
 */
#include "framework/popups/processing_popup.hpp"

#include "framework/screens/screen.hpp"

namespace Ostrell::Tamber {
namespace {

class ProcessingPopupScreen : public Screen {
public:
    struct Parameters : ScreenParameters {
        std::string MessageKey;
        bool ShowImage = false;
    };

    // Callers must check for null, which stands for no open popup.
    static ProcessingPopupScreen* Open() {
        return UI().GetActiveGUIComponent<ProcessingPopupScreen>(ProcessingPopup::GUIName);
    }

    void RefreshMessage(const std::string& messageKey) { SetTextForID(messageText, messageKey); }

    Routine CloseWithDelay(int delaySeconds) {
        co_await Delay(std::chrono::seconds(delaySeconds));
        // Called with the default delay of 0, so it takes the immediate branch and does not start
        // another wait.
        ProcessingPopup::Hide();
    }

private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("message", messageText);
        bind("clock", clockImage);
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<Parameters>();
        if (!parameters) return;
        RefreshMessage(parameters->MessageKey);
        SetActive(clockImage, parameters->ShowImage);
    }

    // Left empty so that the back button does not dismiss the popup while work is going on.
    void OnBackButtonPressed() override {}

    Ref<Label> messageText;
    Ref<Image> clockImage;
};

REGISTER_COMPONENT(ProcessingPopupScreen);

}  // namespace

void ProcessingPopup::Show(std::string messageKey, bool showImage) {
    ProcessingPopupScreen::Parameters parameters;
    parameters.MessageKey = messageKey.empty() ? "GenericProcessing" : std::move(messageKey);
    parameters.ShowImage = showImage;
    UI().ActivateGUI(GUIName, parameters);
}

void ProcessingPopup::Hide(int delaySeconds) {
    // Zero and negative delays close at once; Hide(3) instead starts a three-second wait on the
    // open screen.
    if (delaySeconds <= 0) {
        UI().DeactivateGUI(GUIName);
    } else if (auto* popup = ProcessingPopupScreen::Open()) {
        popup->CloseWithDelay(delaySeconds);
    } else {
        Log::Warning("Attempted a delayed hide of ProcessingPopup with no active popup, ignoring.");
    }
}

void ProcessingPopup::ChangeMessage(const std::string& messageKey) {
    if (auto* popup = ProcessingPopupScreen::Open()) {
        popup->RefreshMessage(messageKey);
    } else {
        Log::Warning("[ProcessingPopup] Trying to change ProcessingPopup message but the popup is not active!");
    }
}

}  // namespace Ostrell::Tamber
