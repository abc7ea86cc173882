/*
 * Lets the player pick a portal event. PortalLobbyPopup joins the running and the upcoming events
 * into one list, and the data list turns them into slots. Only the slot of a running event reacts
 * to a tap, which stores that event as PortalManager's SelectedPortal and swaps the lobby for the
 * portal screen. The list is rebuilt on every OnTamberUIInit, so a slot shows the state found at
 * that moment.
 */
#include "app/analytics/analytics_manager.hpp"
#include "engine/ui/button.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "events/views/event_looks.hpp"
#include "framework/lists/data_list.hpp"
#include "framework/screens/screen.hpp"
#include "home/screens/way_back.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

constexpr const char* LobbyName = "PortalLobbyPopup";

}  // namespace

/// A running event, which a tap opens, or one that is still to come.
class PortalEventSlotView : public BaseComponent {
public:
    void Populate(const PortalEventPtr& shown) {
        event = shown;
        PortalManager& portals = PortalManager::Instance();
        // Whatever is not among the upcoming events is taken as running; the lobby passes no other
        // kinds.
        const bool isRunning = std::ranges::count(portals.UpcomingPortals(), event) == 0;
        SetText(eventNameText, event->DisplayName);
        SetText(durationText, isRunning ? "Ends in " + TimeUntilText(event->EndDate)
                                        : "Starts in " + TimeUntilText(event->StartDate));
        button->SetInteractable(isRunning);

        // Progress is looked up just for a running event, while one still to come shows the boss
        // of tier 1. The difficulty has to be set before the portrait, which is drawn from the
        // opponent.
        const int tier = isRunning ? portals.GetPortalProgressInfo(event->SaveName).PortalCurrentTier : 1;
        event->Opponent->SetDifficulty(event->GetTier(tier).BossDifficulty);
        AssetUtility::SetPortraitImage(eventImage, *event->Opponent, true, true);
        ShowEventBackground(*backgroundImage, *event);
    }

private:
    void Bind(Binder& bind) override {
        bind("name", eventNameText);
        bind("duration", durationText);
        bind("boss", eventImage);
        bind("scenery", backgroundImage);
        bind("open", button);
        bind.OnClick("open", &PortalEventSlotView::Open);
    }

    void Open() {
        PortalScreenParameters parameters;
        // The selection goes to the manager as well as into the parameters, because the pass popup
        // and the card lookups of other popups read SelectedPortal.
        parameters.SelectedPortalEvent = PortalManager::Instance().SelectedPortal = event;
        parameters.ShowStory = true;
        UI().ActivateGUI(PortalScreenParameters::GUIName, parameters);
        UI().DeactivateGUI(LobbyName, FlowModeExit::RESTORE_LAST);
        Analytics().SendClickEventsIconEvent(
            AnalyticsVocabulary::ClickEventsIconParameterValue_SelectEventsPopup,
            AnalyticsVocabulary::ClickEventsIconContextParameterValue_MultipleActiveEvents, event->SaveName);
    }

    Ref<Label> eventNameText, durationText;
    Ref<Image> eventImage, backgroundImage;
    Ref<Button> button;
    PortalEventPtr event;
};

REGISTER_COMPONENT(PortalEventSlotView);

class PortalEventItemList : public DataList<PortalEventSlotView, PortalEventPtr> {};

REGISTER_COMPONENT(PortalEventItemList);

class PortalLobbyPopup : public Screen {
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("events", portalEventItemList);
    }

    void OnTamberUIInit() override {
        PortalManager& portals = PortalManager::Instance();
        PortalEventList events = portals.GetAllCurrentPortalEvents();
        // Appends to a copy, so the manager's list of running events stays unchanged and the
        // running ones come first.
        std::ranges::copy(portals.GetAllUpcomingPortalEvents(), std::back_inserter(events));
        portalEventItemList->Clear();
        portalEventItemList->Populate(std::move(events));
        portalEventItemList->ScrollTo(0);
    }

    void OnBackButtonPressed() override { ReturnToLastScreen(GetGUIName()); }

    Ref<PortalEventItemList> portalEventItemList;
};

REGISTER_COMPONENT(PortalLobbyPopup);

}  // namespace Halvery::Vantrel::Screens
