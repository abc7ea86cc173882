/*
 * Runs a GUI whose panels are drawn outside its own node, so activity and closing state have to be
 * passed on to them one by one. `Awake` gathers the panels and hands them to the manager's
 * canvases, and `PlacePanels` remembers where they are. `OnEnter` and `Close` set the closing
 * state, raise their event and then share `RunTransition`, which ends with the matching animation
 * event.
 */
#include "framework/screens/ui_root.hpp"

#include "engine/scene/binder.hpp"
#include "framework/screens/panel.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Ostrell::Tamber {

REGISTER_COMPONENT(UIRoot);

void UIRoot::Bind(Binder& bind) {
    bind.Attribute("alwaysVisible", AlwaysVisible);
    bind.Attribute("restorePanelsOnHide", RestorePanelsOnHide);
    bind.Attribute("precreate", Precreate);
    bind.Attribute("destroyOnClose", DestroyOnClose);
    bind.Attribute("picturedByHand", PicturedByHand);
    bind.Method("DispatchBackButtonPressed", &UIRoot::DispatchBackButtonPressed);
}

void UIRoot::Awake() {
    // Has to come before `PlacePanels`: once on the canvases, the panels can no longer be found as
    // children.
    panels = GetNode().GetComponentsInChildren<Panel>(Inactive::Include);
    for (const auto& panel : panels) {
        if (panel->GetNode().Parent() != &GetNode()) Log::Error("Panel is not child of GUI! ({})", Name());
        panel->Init(*this);
    }
    transitionController = GetComponent<TransitionController>();
    PlacePanels(true);
}

void UIRoot::PlacePanels(bool onCanvases) {
    // A repeated request stops here, so `Destroy` after a hide that already took the panels back
    // does not remove them twice.
    if (std::exchange(panelsInManager, onCanvases) == onCanvases) return;
    for (const auto& panel : panels) {
        if (!panel) continue;
        if (onCanvases) {
            UI().AddPanelToCanvas(*panel);
        } else {
            UI().RemovePanelFromCanvas(*panel);
        }
    }
}

void UIRoot::SetActive(bool active) {
    if (IsActive() == active) return;
    GetNode().SetActive(active);
    for (const auto& panel : panels) {
        if (panel) panel->GetNode().SetActive(active);
    }
    if (RestorePanelsOnHide) PlacePanels(active);
}

void UIRoot::SetClosing(bool value) {
    closing = value;
    for (const auto& panel : panels) {
        if (panel) panel->SetLeaving(value);
    }
}

void UIRoot::Initialize(const AnyParameters& parameters) {
    InitEvent.Raise(parameters);
    initialized = true;
}

Task<> UIRoot::OnEnter(bool allowTransition) {
    SetClosing(false);
    EnterEvent.Raise();
    // Counted, because a second opening may start while the first still waits: 1, 2, 1, 0, and
    // `IsEntering` holds until the last one ends.
    ++entering;
    co_await RunTransition(allowTransition, TransitionController::TransitionType::Enter);
    --entering;
}

Task<> UIRoot::Close(bool allowTransition) {
    // Stays set after the exit has played; `OnEnter` clears it.
    SetClosing(true);
    AboutToBeClosedEvent.Raise();
    co_await RunTransition(allowTransition, TransitionController::TransitionType::Exit);
}

Task<> UIRoot::RunTransition(bool allowTransition, TransitionController::TransitionType type) {
    const bool isEnter = type == TransitionController::TransitionType::Enter;
    if (allowTransition && transitionController) {
        const float length = isEnter ? transitionController->Enter() : transitionController->Exit();
        // The controller answers in seconds: 0.25 becomes 250 ms.
        co_await Delay(std::chrono::milliseconds(static_cast<int>(length * 1000)));
        co_await NextFrame();
    }
    (isEnter ? EnterAnimationEndedEvent : ExitAnimationEndedEvent).Raise();
}

void UIRoot::Destroy() {
    DestroyEvent.Raise();
    PlacePanels(false);
    GetNode().Destroy();
}

void UIRoot::DispatchBackButtonPressed() {
    BackButtonPressedEvent.Raise();
}

}  // namespace Ostrell::Tamber
