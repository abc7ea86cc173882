/*
 * Fills the events button with a time and handles the main menu's click on it. Init reads the
 * running and upcoming events from PortalManager and writes the label once, so it has to be called
 * again to refresh the time. The click handler is static and asks the manager anew, so it does not
 * depend on what the label shows.
 */
#include "events/views/portals_button.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/time_manager.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "events/views/event_looks.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel {
namespace {

void ShowNoEventRunning() {
    GenericSmallPopupParameters popup;
    popup.CloseButtonEnabled = true;
    if (const auto next = PortalManager::Instance().GetNextPortalEvent()) {
        popup.Message = Localized("UI_NextEventInTimeLeft", {{"time", TimeUntilText(next->StartDate)}});
    } else {
        popup.Message = Localized("UI_NoEvents");
    }
    UI().ActivateGUI("GenericSmallPopup", popup);
}

}  // namespace

REGISTER_COMPONENT(PortalsButton);

void PortalsButton::Bind(Binder& bind) {
    bind.Self(button);
    bind("nextEvent", nextEvent);
    bind("time", timeText);
}

// A running event takes precedence over an upcoming one. The event to close is dereferenced
// without a check, relying on the list of running events not being empty.
void PortalsButton::Init() {
    auto& portals = PortalManager::Instance();
    button->SetInteractable(true);
    if (!portals.GetAllCurrentPortalEvents().empty()) {
        SetActive(nextEvent, false);
        SetTextForID(timeText, "UICommon_TimeLeft",
                     {{"time", TimeUntilText(portals.GetNextPortalEventToClose()->EndDate)}});
        return;
    }
    const auto next = portals.GetNextPortalEvent();
    SetActive(nextEvent, next != nullptr);
    SetText(timeText, next ? TimeUntilText(next->StartDate) : "COMING SOON");
}

// The branches go from the strictest condition down: locked, then the lobby unless "SkipEventHub"
// is enabled, then no event, then the first running one. Each branch reports its own context to
// analytics.
void PortalsButton::OpenEventsFromMainMenu() {
    auto& portals = PortalManager::Instance();
    const SettingsData& settings = GameSettings();
    const auto report = [](const char* context, const std::string& eventsId = {}) {
        Analytics().SendClickEventsIconEvent("main_menu", context, eventsId);
    };
    if (!portals.HasUnlockedEvents()) {
        ShowSmallPopup(Localized("LTE_Locked", {{"level", std::to_string(settings.EventsUnlockLevel)}}));
        report("FeatureLocked");
    } else if (!settings.IsHiddenFeatureEnabled("SkipEventHub")) {
        UI().ActivateGUI("PortalLobbyPopup", FlowModeEnter::DISABLE_OTHERS);
        report("MultipleActiveEvents");
    } else if (const auto running = portals.GetAllCurrentPortalEvents(); running.empty()) {
        ShowNoEventRunning();
        report("NoActiveEvent");
    } else {
        PortalScreenParameters parameters;
        // Sets the manager's selection and the screen's parameter in one statement, before the
        // screen is activated, so both hold the same event. The list declared in the condition
        // above is still in scope here and is known not to be empty.
        parameters.SelectedPortalEvent = portals.SelectedPortal = running.front();
        parameters.ShowStory = true;
        UI().ActivateGUI(PortalScreenParameters::GUIName, parameters, FlowModeEnter::DISABLE_OTHERS);
        report("SingleActiveEvent", running.front()->SaveName);
    }
}

}  // namespace Halvery::Vantrel
