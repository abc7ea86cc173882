#pragma once

#include <vector>

#include "framework/screens/panel.hpp"
#include "framework/singleton.hpp"

namespace Ostrell::Tamber {

/// The full-screen canvas of one sort layer.
class TamberUICanvas : public Component {
public:
    static TamberUICanvas& Create(std::string name, Node& parent);
    void Init(float depth, PanelSortLayer layer);

    void AddPanel(Panel& panel);
    /// Puts the panel back under its GUI's root, if it is on this canvas.
    void RemovePanel(Panel& panel);
    /// Forgets a panel that is moving straight to another canvas.
    void Forget(Panel& panel);
    bool Empty() const;

    PanelSortLayer SortLayer() const { return sortLayer; }
    float Depth() const;
    int GetTotalCameraDepth() const { return 1; }

private:
    void Bind(Binder& bind) override;

    Ref<Node> safeAreaTransform;
    std::vector<Ref<Panel>> panels;
    PanelSortLayer sortLayer = PanelSortLayer::Default;
};

/// Owns the eight canvases, and keeps those without panels switched off.
class CanvasManager : public Singleton<CanvasManager> {
public:
    static constexpr char CANVAS_NAME_PREFIX[] = "_Canvas";

    void Init();
    float GetNextCanvasDepth() const;
    /// Takes the panel off any other canvas, without hiding it on the way.
    void AddPanelToCanvas(Panel& panel);
    void RemovePanelFromCanvas(Panel& panel);
    void UpdateCanvases();
    static TamberUICanvas* GetParentCanvas(const Ref<Node>& node);

    void SetCanvasScalerValues(std::optional<float> match) { matchWidthOrHeight = match.value_or(1); }
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }

private:
    std::vector<Ref<TamberUICanvas>> canvases;
    float matchWidthOrHeight = 1;
};

}  // namespace Ostrell::Tamber
