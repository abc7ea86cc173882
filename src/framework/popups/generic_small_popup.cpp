#include "engine/input/event_system.hpp"
#include "engine/platform/browser.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/services.hpp"

namespace Halvery::Vantrel {

/// A short message that closes itself, unless it is given a close button.
class GenericSmallPopup : public BasePopup {
public:
    static constexpr char GUIName[] = "GenericSmallPopup";

    void Close() override {
        delayedClose.Stop();
        BasePopup::Close();
    }

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("tapToClose", tapToCloseObject);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        parameters = GetParameters<GenericSmallPopupParameters>();

        const bool hasCloseButton = parameters && parameters->CloseButtonEnabled;
        ShowCloseButton(hasCloseButton);
        if (hasCloseButton) {
            closesOnBackground = false;
            delayedClose.Stop();
            return;
        }
        const auto& preferences = Global<FrameworkServices>().Preferences;
        SetActive(tapToCloseObject, preferences && preferences->TakeTapToCloseHint());
    }

    void OnEnter() override {
        if (parameters && !parameters->CloseButtonEnabled) delayedClose = CloseAfter(parameters->Delay);
    }

    // The name may belong to a newer popup by the time the delay ends.
    void OnAboutToBeClosed() override { StopAllRoutines(); }

    Routine CloseAfter(Seconds delay) {
        co_await Delay(delay);
        // The player may be reaching for it to close it just then.
        Input().IgnorePressesUntil(Time().RealTime() + TapInFlight);
        Close();
    }

    /// How long after the popup starts to fade a tap still counts as meant for it.
    static constexpr Seconds TapInFlight{0.6};

    Ref<Node> tapToCloseObject;
    Task<> delayedClose;
    std::shared_ptr<GenericSmallPopupParameters> parameters;
};

REGISTER_COMPONENT(GenericSmallPopup);

void ShowSmallPopup(std::string message, std::string title) {
    GenericSmallPopupParameters parameters;
    parameters.Title = std::move(title);
    parameters.Message = std::move(message);
    UI().ActivateGUI(GenericSmallPopup::GUIName, parameters);
}

namespace {

Task<> TellWhenUnopened(std::string url, std::string unopenedMessage, std::string title) {
    if (co_await OpenUrl(url)) co_return;
    GenericSmallPopupParameters parameters;
    parameters.Title = std::move(title);
    parameters.Message = std::move(unopenedMessage);
    parameters.CloseButtonEnabled = true;
    UI().ActivateGUI(GenericSmallPopup::GUIName, parameters);
}

}  // namespace

void OpenUrlOrTell(std::string url, std::string unopenedMessage, std::string title) {
    TellWhenUnopened(std::move(url), std::move(unopenedMessage), std::move(title));
}

}  // namespace Halvery::Vantrel
