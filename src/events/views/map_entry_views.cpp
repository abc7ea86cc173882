/*
 * Two world map widgets read PortalManager when they are enabled and set their look from it. One
 * shows or hides its button; the other picks an animator state and, for a running event, passes
 * the seconds left through ShowTimeLeft to Show. The time is a snapshot taken in OnEnable, so it
 * stays as it is until the view is enabled again.
 */
#include "app/net/time_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/label.hpp"
#include "events/portal_manager.hpp"
#include "framework/base_component.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::Vantrel {

/// The world map's way into the heroic trial, shown once events are unlocked.
class HeroicTrialButton : public BaseComponent {
    void Bind(Binder& bind) override {
        bind("open", button);
        bind.OnClick("open",
                     [] { UI().ActivateGUIWithInternet("HeroicTrialScreen", false, {}, FlowModeEnter::CLOSE_OTHERS); });
    }

    void OnEnable() override { SetActive(button, PortalManager::Instance().HasUnlockedEvents()); }

    Ref<Node> button;
};

REGISTER_COMPONENT(HeroicTrialButton);

/// A mirror that shows the adventure, or how long the running event has left.
class AdventureMirrorView : public BaseComponent {
    void Bind(Binder& bind) override {
        bind.Self(animator);
        bind("amount", amountText);
        bind("unit", unitText);
        bind.Attribute("normalColor", normalColor);
        bind.Attribute("midColor", midColor);
        bind.Attribute("lowColor", lowColor);
    }

    // An empty list is ruled out before front() is read. In the adventure state the labels are not
    // written, so they keep their earlier contents.
    void OnEnable() override {
        PortalManager& portals = PortalManager::Instance();
        const PortalEventList& running = portals.GetAllCurrentPortalEvents();
        if (running.empty() || !portals.HasUnlockedEvents()) return animator->Play("Adventure");
        animator->Play("Event");
        ShowTimeLeft(TimeManager::Instance().GetTimeIntervalSinceNow(running.front()->EndDate));
    }

    // The checks run from short to long, so each may assume that the earlier limits were passed.
    // Division drops the remainder: 7199 seconds shows 1 hour, 7200 shows 2 hours, and 259200
    // shows 3 days in midColor. A time that has run out still shows 1 minute, because the first
    // check also takes zero and negative values.
    void ShowTimeLeft(int seconds) {
        constexpr int Minute = TimeManager::SecondsIn1Minute;
        constexpr int Hour = TimeManager::SecondsIn1Hour;
        constexpr int Day = TimeManager::SecondsIn24Hours;
        if (seconds <= Minute) return Show(1, "Mirror_MinLeft", lowColor);
        if (seconds < Hour) return Show(seconds / Minute, "Mirror_MinsLeft", lowColor);
        if (seconds < 2 * Hour) return Show(1, "Mirror_HourLeft", lowColor);
        if (seconds < Day) return Show(seconds / Hour, "Mirror_HoursLeft", lowColor);
        if (seconds < 2 * Day) return Show(1, "Mirror_DayLeft", midColor);
        Show(seconds / Day, "Mirror_DaysLeft", seconds < 4 * Day ? midColor : normalColor);
    }

    void Show(int amount, std::string_view unitId, Color color) {
        SetText(amountText, amount);
        SetTextForID(unitText, unitId);
        SetColor(amountText, color);
        SetColor(unitText, color);
    }

    Ref<Animator> animator;
    Ref<Label> amountText, unitText;
    Color normalColor, midColor, lowColor;
};

REGISTER_COMPONENT(AdventureMirrorView);

}  // namespace Halvery::Vantrel
