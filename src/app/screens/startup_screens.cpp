/*
 * Implements the splash screen and two popups whose back button does nothing. Each takes its
 * content from parameters that an opener may leave out: the splash screen then just resets itself,
 * the update popup falls back to a message for the platform, and the terminal popup keeps what its
 * base set up.
 */
#include "app/config/app_info.hpp"
#include "app/screens/force_update_popup_parameters.hpp"
#include "app/screens/splash_screen.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/device.hpp"
#include "framework/popups/base_popup.hpp"

namespace Halvery::Vantrel::Screens {

REGISTER_COMPONENT(SplashScreen);

void SplashScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("loadingText", loadingText);
    bind("loadingAnimation", loadingAnimationParent);
    bind("pexoContainer", pexoContainer);
}

void SplashScreen::OnEnter() {
    // The callback runs before the resets below, so loading text or a login container that it sets
    // directly is cleared again.
    if (const auto parameters = GetParameters<Parameters>(); parameters && parameters->OnEnter) parameters->OnEnter();
    SetText(loadingText, "");
    // The animation's node shows in debug builds only.
    SetActive(loadingAnimationParent, AppInfo::IsDebugBuild);
    ShowPexoLogin(false);
}

void SplashScreen::ChangeLoadingText(const std::string& message) {
    SetText(loadingText, message);
    Log::Info("SplashScreen - {}", message);
}

/// Sends the player to the store for a newer version. Nothing closes it.
class ForceUpdatePopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("message", messageText);
        bind("download", downloadButton);
        bind.OnClick("download", &ForceUpdatePopup::OnDownload);
    }

    bool SendPopupEvents() const override { return true; }
    void OnBackButtonPressed() override {}

    void OnTamberUIInit() override {
        const bool isWeb = Device().Platform == RuntimePlatform::WebGLPlayer;
        // The default depends on the platform; an id given by the opener replaces it on either.
        std::string message = GetStringID(isWeb ? "WebGl" : "GenericMessage");
        if (const auto given = GetParameters<ForceUpdatePopupParameters>(); given && given->Message) {
            message = *given->Message;
        }
        SetTextForID(titleText, GetStringID("Title"));
        SetTextForID(messageText, message);
        // Without the button a web player can't click through to OnDownload, which chooses only
        // between the Android and iOS stores.
        SetActive(downloadButton, !isWeb);
    }

    void OnDownload() {
        OnCallToActionClicked();
        OpenUrl(AppInfo::IsAndroid ? AppInfo::StoreURLAndroid() : AppInfo::StoreURLiOS());
    }

    Ref<Label> titleText;
    Ref<Label> messageText;
    Ref<Node> downloadButton;
};

REGISTER_COMPONENT(ForceUpdatePopup);

/// Shows a fatal message. Nothing closes it.
class TerminalPopup : public BasePopup {
    void OnBackButtonPressed() override {}
    void Close() override {}

    void OnTamberUIInit() override {
        // The base runs first, so the title set below is the last one written.
        BasePopup::OnTamberUIInit();
        // The opener's title stands as given, also an empty one.
        if (const auto parameters = GetParameters<BasePopupParameters>()) SetText(titleText, parameters->Title);
    }
};

REGISTER_COMPONENT(TerminalPopup);

}  // namespace Halvery::Vantrel::Screens
