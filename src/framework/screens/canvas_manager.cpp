/*
 * Keeps one canvas per sort layer and moves panels between their GUI's node and the safe area node
 * of the matching canvas. Init has to run before a panel is placed, because placement looks the
 * canvas up by its layer's number. Placing and removing both end in UpdateCanvases, which only
 * switches canvases off; AddPanelToCanvas switches one on.
 */
#include "framework/screens/canvas_manager.hpp"

#include <algorithm>

#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Ostrell::Tamber {

REGISTER_COMPONENT(TamberUICanvas);

TamberUICanvas& TamberUICanvas::Create(std::string name, Node& parent) {
    auto& canvas = Template::Find("TamberUICanvas").Instantiate<TamberUICanvas>(&parent);
    canvas.GetNode().SetName(std::move(name));
    return canvas;
}

void TamberUICanvas::Bind(Binder& bind) {
    bind("SafeArea", safeAreaTransform);
}

void TamberUICanvas::Init(float depth, PanelSortLayer layer) {
    sortLayer = layer;
    Canvas& canvas = *GetComponent<Canvas>();
    canvas.SetMatch(CanvasManager::Instance().MatchWidthOrHeight());
    canvas.SetDepth(static_cast<int>(depth));
}

float TamberUICanvas::Depth() const {
    return static_cast<float>(GetComponent<Canvas>()->Depth());
}

void TamberUICanvas::AddPanel(Panel& panel) {
    panels.emplace_back(panel);
    panel.GetNode().SetParent(safeAreaTransform.Get());
}

void TamberUICanvas::RemovePanel(Panel& panel) {
    // The panel is reparented only if this canvas held it, so RemovePanelFromCanvas can ask all
    // canvases in turn.
    if (std::erase(panels, Ref<Panel>(panel)) > 0) panel.GetNode().SetParent(&panel.TamberUI()->GetNode());
}

void TamberUICanvas::Forget(Panel& panel) {
    std::erase(panels, Ref<Panel>(panel));
}

// References that have become null do not count, so a canvas whose panels were destroyed is empty
// too.
bool TamberUICanvas::Empty() const {
    return std::ranges::none_of(panels, [](const auto& panel) { return static_cast<bool>(panel); });
}

void CanvasManager::Init() {
    canvases.clear();
    // Canvases are added in layer order, so a layer's value is also its index: Minus3 is 0,
    // Default is 3 and Plus4 is 7.
    for (int layer = 0; layer < static_cast<int>(PanelSortLayer::Total); ++layer) {
        auto& canvas = TamberUICanvas::Create(fmt::format("{}_{}", CANVAS_NAME_PREFIX, layer), UI().GetNode());
        canvas.Init(GetNextCanvasDepth(), static_cast<PanelSortLayer>(layer));
        canvases.emplace_back(canvas);
    }
    UpdateCanvases();
}

// Builds on the last canvas in the list: an initial depth of 10 gives the eight canvases depths 10
// to 17, so higher layers have higher depths.
float CanvasManager::GetNextCanvasDepth() const {
    return canvases.empty() ? UI().InitialDepth() : canvases.back()->Depth() + 1;
}

void CanvasManager::AddPanelToCanvas(Panel& panel) {
    for (const auto& canvas : canvases) canvas->Forget(panel);
    // The lookup throws if Init has not run or the layer is Total or beyond.
    TamberUICanvas& canvas = *canvases.at(static_cast<std::size_t>(panel.SortLayer));
    canvas.GetNode().SetActive(true);
    canvas.AddPanel(panel);
    UpdateCanvases();
}

void CanvasManager::RemovePanelFromCanvas(Panel& panel) {
    // Its sort layer may have been reset since it was placed.
    for (const auto& canvas : canvases) canvas->RemovePanel(panel);
    UpdateCanvases();
}

void CanvasManager::UpdateCanvases() {
    for (const auto& canvas : canvases) {
        if (canvas->Empty() && canvas->SortLayer() != PanelSortLayer::Default) canvas->GetNode().SetActive(false);
    }
}

TamberUICanvas* CanvasManager::GetParentCanvas(const Ref<Node>& node) {
    return node ? node->GetComponentInParent<TamberUICanvas>() : nullptr;
}

}  // namespace Ostrell::Tamber
