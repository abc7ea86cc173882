#pragma once

#include "framework/screens/panel.hpp"

namespace Ostrell::Tamber {

/// Lifts the panel it sits on above the popups that ask for it.
class HudElement : public Component {
public:
    void MoveHudLayer(bool toOriginal);

    /// True when the panel is back on its own layer.
    Event<bool> MovedPanel;

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Panel> panel;
    PanelSortLayer originalLayer = PanelSortLayer::Default;
};

}  // namespace Ostrell::Tamber
