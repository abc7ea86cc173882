#pragma once

#include "framework/screens/panel.hpp"

namespace Ostrell::Tamber {

/// Lifts the panel it sits on above the popups that ask for it.
class HudElement : public Component {
public:
    void MoveHudLayer(bool toOriginal);
    void SetPassesTaps(bool value) { panel->SetPassesTaps(value); }
    /// The GUI whose panel it lifts.
    UIRoot* Owner() const { return panel ? panel->TamberUI() : nullptr; }

    /// True when the panel is back on its own layer.
    Event<bool> MovedPanel;

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Panel> panel;
    /// Nodes that only make sense while no popup is open, such as the buttons that lead elsewhere.
    std::vector<Ref<Node>> hiddenOverPopups;
    PanelSortLayer originalLayer = PanelSortLayer::Default;
};

}  // namespace Ostrell::Tamber
