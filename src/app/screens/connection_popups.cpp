/*
 * Holds the popups for a missing connection and for server maintenance, with the component that
 * reacts to the connectivity manager's events. Maintenance goes from a warning with a countdown,
 * through a popup that covers the game, to the closing of that popup. The internet popup is opened
 * through InternetRequiredPopup::Show, repeats the server check when the player retries, and runs
 * the opener's callback once the check succeeds.
 */
#include "app/net/connectivity_manager.hpp"
#include "app/screens/internet_required_popup.hpp"
#include "app/startup/startup_manager.hpp"
#include "framework/popups/retry_popup.hpp"
#include "framework/utility/utility.hpp"
#include "home/screens/main_menu_screen_parameters.hpp"

namespace Halvery::Vantrel::Screens {

class InternetRequiredPopupScreen : public Screen {
public:
    struct Parameters : ScreenParameters {
        Action OnConnectionReestablished;
    };

private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("message", retryMessageText);
        bind("connecting", connectingMessage);
        bind("retry", retryButton);
        bind.OnClick("retry", &InternetRequiredPopupScreen::Retry);
    }

    bool SendPopupEvents() const override { return true; }
    // Left empty so that the back key does not close the popup; a successful Retry does.
    void OnBackButtonPressed() override {}

    void OnTamberUIInit() override {
        SetTextForID(titleText, GetStringID("Title"));
        SetTextForID(retryMessageText, "NoInternet_Message1");
        ShowConnecting(false);
    }

    // The two states exclude each other: either the message and the button, or the connecting
    // notice. Hiding the button during a check also keeps it from starting a second Retry
    // alongside the first.
    void ShowConnecting(bool connecting) {
        SetActive(retryMessageText, !connecting);
        SetActive(retryButton, !connecting);
        SetActive(connectingMessage, connecting);
    }

    Task<> Retry() {
        // Fetched before the wait and the closing, so the callback is still at hand after the
        // popup has gone.
        const auto parameters = GetParameters<Parameters>();
        OnCallToActionClicked();
        ShowConnecting(true);
        // A failed check brings the message and the button back for another try, and the callback
        // is not run.
        if (!co_await ConnectivityManager::Instance().ServerConnectionCheck(false)) co_return ShowConnecting(false);
        UI().DeactivateGUI(InternetRequiredPopup::GUIName);
        // Runs after the popup is closed, so the closing cannot affect a screen the callback
        // opens. The callback is optional, hence the test.
        if (parameters && parameters->OnConnectionReestablished) parameters->OnConnectionReestablished();
    }

    Ref<Label> titleText;
    Ref<Label> retryMessageText;
    Ref<Node> connectingMessage;
    Ref<Node> retryButton;
};

REGISTER_COMPONENT(InternetRequiredPopupScreen);

void InternetRequiredPopup::Show(Action onConnectionReestablished) {
    // A retry popup that is already up takes precedence. In that case the callback given here is
    // dropped without being run.
    if (UI().IsActive(RetryPopup::GUIName)) return;
    InternetRequiredPopupScreen::Parameters parameters;
    parameters.OnConnectionReestablished = std::move(onConnectionReestablished);
    UI().ActivateGUI(GUIName, std::move(parameters));
}

/// Covers the game for the length of the lock-out.
class MaintenanceModePopup : public Screen {
public:
    static constexpr const char* GUIName = "MaintenanceModePopup";

private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("title", titleText);
        bind("message", messageText);
    }

    bool SendPopupEvents() const override { return true; }
    // The popup binds no button and ignores the back key, so it stays until OnEndMaintenanceMode
    // closes it.
    void OnBackButtonPressed() override {}

    void OnTamberUIInit() override {
        SetTextForID(titleText, GetStringID("Title"));
        SetTextForID(messageText, GetStringID("DefaultMessage"));
    }

    Ref<Label> titleText;
    Ref<Label> messageText;
};

REGISTER_COMPONENT(MaintenanceModePopup);

class MaintenanceModeWarningPopup : public BasePopup {
public:
    static constexpr const char* GUIName = "MaintenanceModeWarningPopup";

    struct Parameters : BasePopupParameters {
        DateTime MaintenanceModeStartTime;
    };

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("timer", timerText);
        bind.OnClick("ok", &BasePopup::Close);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        // Must come before RefreshTimer, or the first countdown would be drawn from a start time
        // not yet set and could stand for a second.
        if (const auto parameters = GetParameters<Parameters>()) startTime = parameters->MaintenanceModeStartTime;
        RefreshTimer();
    }

    void Update() override { RefreshTimer(); }

    void RefreshTimer() {
        // Update calls this each frame, but the text changes at most once a second: a refresh at
        // 10.0 sets the next to 11.0, and a frame at 10.5 returns here. The initial zero lets the
        // first call through.
        if (nextTimerUpdate > Time().GameTime()) return;
        nextTimerUpdate = Time().GameTime() + Seconds(1);
        // The reference time comes from the connectivity manager, not from Time(), which only
        // paces the refresh.
        const TimeSpan left = startTime - ConnectivityManager::Instance().MaintenanceModeReferenceDateTime();
        // Clamped at zero, so a start that has passed shows no negative time. The cast drops the
        // fraction: 59.9 seconds show as 59.
        SetText(timerText, Utility::SecondsToColonString(static_cast<int>(std::max(0.0, TotalSeconds(left))), true));
    }

    Ref<Label> timerText;
    DateTime startTime;
    Seconds nextTimerUpdate{};
};

REGISTER_COMPONENT(MaintenanceModeWarningPopup);

/// Opens and closes the popups above as the connectivity manager reports. It lives beside the screen manager.
class ConnectivityReactions : public Component {
    void Awake() override {
        auto& connectivity = ConnectivityManager::Instance();
        connectivity.WarnMaintenanceMode.Subscribe(this, OnWarnMaintenanceMode);
        connectivity.BeginMaintenanceMode.Subscribe(this, OnBeginMaintenanceMode);
        connectivity.EndMaintenanceMode.Subscribe(this, OnEndMaintenanceMode);
        connectivity.ConnectionLost.Subscribe(this, OnConnectionLost);
    }

    static void OnWarnMaintenanceMode(const MaintenanceModeStatus& status) {
        MaintenanceModeWarningPopup::Parameters parameters;
        parameters.Message = Localized("UI_MaintenanceModeWarningPopup_DefaultMessage");
        // The status must carry a start time, since value() throws on an empty optional.
        parameters.MaintenanceModeStartTime = status.MaintenanceStart.value();
        UI().ActivateGUI(MaintenanceModeWarningPopup::GUIName, true, std::move(parameters));
    }

    static void OnBeginMaintenanceMode() {
        // The warning has served its purpose once maintenance begins. It may not be open, for
        // instance when maintenance starts without one, so it is closed only if found.
        if (UI().GetActiveGUI(MaintenanceModeWarningPopup::GUIName)) {
            UI().DeactivateGUI(MaintenanceModeWarningPopup::GUIName);
        }
        UI().ActivateGUI(MaintenanceModePopup::GUIName);
        // While the game is still starting up, the maintenance popup is all that is shown.
        if (!StartupManager::Instance().GameInitialized()) return;
        // Takes the player out of whatever screen was open and back to the main menu, with its
        // entry popups blocked.
        MainMenuScreenParameters parameters;
        parameters.BlockEntryPopups = true;
        UI().ActivateGUI("MainMenuScreen", true, parameters, FlowModeEnter::CLOSE_OTHERS);
    }

    static void OnEndMaintenanceMode() { UI().DeactivateGUI(MaintenanceModePopup::GUIName); }

    /// Offline play goes on undisturbed: a feature asks for the connection when it needs the server.
    static void OnConnectionLost() {
        if (UI().IsActive(InternetRequiredPopup::GUIName)) InternetRequiredPopup::Show();
    }
};

REGISTER_COMPONENT(ConnectivityReactions);

}  // namespace Halvery::Vantrel::Screens
