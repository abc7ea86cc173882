/*
 * Passes the events of a GUI's root on to overridable hooks and reports popup events to analytics.
 * Awake subscribes the hooks before it calls OnAwake, so derived classes do their own setup there.
 * Initialisation stores the parameters, runs the hook and then reports the view.
 */
#include "framework/screens/screen.hpp"

#include "framework/services.hpp"

namespace Ostrell::Tamber {

void Screen::Bind(Binder& bind) {
    bind.Self(uiRoot);
    bind.OnOptionalClick("back", [this] { uiRoot->DispatchBackButtonPressed(); });
    bind.OnOptionalClick("home", &Screen::OnHomeButtonPressed);
}

void Screen::Awake() {
    uiRoot->InitEvent.Subscribe(this, &Screen::OnTamberUIInitInternal);
    uiRoot->EnterEvent.Subscribe(this, &Screen::OnEnter);
    uiRoot->AboutToBeClosedEvent.Subscribe(this, &Screen::OnAboutToBeClosed);
    uiRoot->ExitEvent.Subscribe(this, &Screen::OnExit);
    uiRoot->BackButtonPressedEvent.Subscribe(this, &Screen::OnBackButtonPressed);
    uiRoot->DestroyEvent.Subscribe(this, &Screen::OnUIDestroy);
    uiRoot->FocusEvent.Subscribe(this, &Screen::OnFocus);
    uiRoot->EnterAnimationEndedEvent.Subscribe(this, &Screen::OnEnterAnimationEnded);
    uiRoot->ExitAnimationEndedEvent.Subscribe(this, &Screen::OnExitAnimationEnded);
    uiRoot->AnyGUIDeactivatedEvent.Subscribe(this, &Screen::OnAnyGUIDeactivated);
    OnAwake();
}

// "Shop" with "Title" gives "UI_Shop_Title"; without a suffix it is "UI_Shop", with no trailing
// underscore.
std::string Screen::GetStringID(std::string_view guiName, std::string_view suffix) {
    return suffix.empty() ? fmt::format("UI_{}", guiName) : fmt::format("UI_{}_{}", guiName, suffix);
}

void Screen::SetPopupEventRewardParameters(std::string type, int amount, std::optional<std::string> popupName) {
    rewardType = std::move(type);
    rewardAmount = amount;
    customPopupName = std::move(popupName);
}

void Screen::OnHomeButtonPressed() {
    // The screen starts its own close first, so one with DestroyOnClose is already unregistered
    // when CLOSE_OTHERS goes through the rest.
    Deactivate();
    UI().ActivateGUI("MainMenuScreen", FlowModeEnter::CLOSE_OTHERS);
}

void Screen::OnTamberUIInitInternal(const AnyParameters& parameters) {
    // Stored before the hook because GetParameters reads it there. The event goes last so that it
    // carries a name or reward the hook has set.
    screenParameters = parameters;
    OnTamberUIInit();
    SendPopupEvent("PopupView");
}

void Screen::SendPopupEvent(const std::string& eventName) const {
    const auto& analytics = Global<FrameworkServices>().Analytics;
    // Nothing is sent without an analytics service, or for a screen that leaves SendPopupEvents at
    // its default of false.
    if (analytics && SendPopupEvents()) analytics->SendPopupEvent(eventName, PopupName(), rewardType, rewardAmount);
}

}  // namespace Ostrell::Tamber
