#include "framework/screens/hud_element.hpp"

#include "engine/scene/binder.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Ostrell::Tamber {

REGISTER_COMPONENT(HudElement);

void HudElement::Bind(Binder& bind) {
    bind.Self(panel);
}

void HudElement::Awake() {
    originalLayer = panel->SortLayer;
}

void HudElement::OnEnable() {
    UI().RegisterHudElement(*this);
}

void HudElement::OnDisable() {
    if (UIManager::IsReady()) UI().UnregisterHudElement(*this);
    panel->SortLayer = originalLayer;
    MovedPanel.Raise(true);
}

void HudElement::MoveHudLayer(bool toOriginal) {
    const PanelSortLayer target = toOriginal ? originalLayer : PanelSortLayer::Plus4;
    if (panel->SortLayer == target) return;
    panel->SortLayer = target;
    // The panel of a GUI that is being destroyed has left the canvases, and would outlive it there.
    if (panel->GetCanvas()) UI().AddPanelToCanvas(*panel);
    MovedPanel.Raise(toOriginal);
}

}  // namespace Ostrell::Tamber
