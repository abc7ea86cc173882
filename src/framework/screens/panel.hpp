#pragma once

#include "engine/core/named_enum.hpp"
#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Engine {
class CanvasGroup;
}

namespace Ostrell::Tamber {

class TamberUICanvas;
class UIRoot;

NAMED_ENUM(PanelSortLayer, Minus3, Minus2, Minus1, Default, Plus1, Plus2, Plus3, Plus4, Total);

/// A direct child of a GUI's root that is drawn on the canvas of its sort layer.
class Panel : public Component {
public:
    PanelSortLayer SortLayer = PanelSortLayer::Default;

    void Init(UIRoot& owner);
    UIRoot* TamberUI() const { return tamberUI.Get(); }
    /// The canvas that holds it.
    TamberUICanvas* GetCanvas() const;

    /// Without input the panel still covers what lies below it.
    void SetTakesInput(bool value);
    /// On its way out, the panel still covers what lies below it, and none of its own controls can be pressed a
    /// second time.
    void SetLeaving(bool value);
    void SetVisible(bool value);

private:
    void Bind(Binder& bind) override;
    void Awake() override { PrepareCanvasGroup(); }
    void PrepareCanvasGroup();

    Ref<CanvasGroup> canvasGroup;
    Ref<UIRoot> tamberUI;
    Ref<Node> inputBlocker;
    Ref<Node> leavingCover;
};

}  // namespace Ostrell::Tamber
