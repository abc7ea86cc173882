#include "framework/screens/hud_element.hpp"

#include <algorithm>

#include "engine/core/global.hpp"
#include "engine/scene/binder.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Ostrell::Tamber {
namespace {

struct InputHolders {
    std::vector<Ref<UIRoot>> Guis;
    Event<> Changed;

    bool Any() const {
        return std::ranges::any_of(Guis, [](const Ref<UIRoot>& gui) { return static_cast<bool>(gui); });
    }
};

}  // namespace

REGISTER_COMPONENT(HudElement);

void HudElement::HoldInput(UIRoot& holder) {
    auto& holders = Global<InputHolders>();
    std::erase(holders.Guis, nullptr);
    if (std::ranges::count(holders.Guis, Ref<UIRoot>(holder)) == 0) holders.Guis.emplace_back(holder);
    holders.Changed.Raise();
}

void HudElement::ReleaseInput(UIRoot& holder) {
    auto& holders = Global<InputHolders>();
    std::erase(holders.Guis, Ref<UIRoot>(holder));
    std::erase(holders.Guis, nullptr);
    holders.Changed.Raise();
}

void HudElement::Bind(Binder& bind) {
    bind.Self(panel);
    bind.All("hiddenOverPopups", hiddenOverPopups);
}

void HudElement::Awake() {
    originalLayer = panel->SortLayer;
    MovedPanel.Subscribe(this, [this](bool onOwnLayer) {
        for (const auto& node : hiddenOverPopups) node->SetActive(onOwnLayer);
    });
    Global<InputHolders>().Changed.Subscribe(this, &HudElement::RefreshInput);
}

void HudElement::OnEnable() {
    UI().RegisterHudElement(*this);
    RefreshInput();
}

void HudElement::RefreshInput() {
    panel->SetPassesTaps(Global<InputHolders>().Any());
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
