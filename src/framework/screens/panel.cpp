#include "framework/screens/panel.hpp"

#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/screens/canvas_manager.hpp"
#include "framework/screens/ui_root.hpp"

namespace Ostrell::Tamber {

REGISTER_COMPONENT(Panel);

void Panel::Bind(Binder& bind) {
    bind.Attribute("layer", SortLayer);
    if (SortLayer < PanelSortLayer::Minus3 || SortLayer >= PanelSortLayer::Total) {
        bind.Complain("there is no canvas for that layer");
        SortLayer = PanelSortLayer::Default;
    }
}

void Panel::Init(UIRoot& owner) {
    tamberUI = owner;
    PrepareCanvasGroup();
}

void Panel::PrepareCanvasGroup() {
    if (canvasGroup) return;
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = GetNode().AddComponent<CanvasGroup>();
    canvasGroup->SetInteractable(true);
    canvasGroup->SetBlocksRaycasts(true);
    canvasGroup->SetIgnoreParentGroups(false);
    canvasGroup->SetAlpha(1);
}

TamberUICanvas* Panel::GetCanvas() const {
    return CanvasManager::GetParentCanvas(GetNode());
}

void Panel::SetTakesInput(bool value) {
    if (!inputBlocker && !value) inputBlocker = Template::Find("InputBlocker").Instantiate(&GetNode());
    if (!inputBlocker) return;
    inputBlocker->SetAsLastSibling();
    inputBlocker->SetActive(!value);
}

void Panel::SetLeaving(bool value) {
    // Over the panel's own content only, so that a GUI opening above on the same canvas takes taps at once. A panel
    // that never took a tap, such as a toast, covers nothing on its way out either.
    const auto takesTaps = [this] {
        return std::ranges::any_of(GetNode().GetComponentsInChildren<Graphic>(),
                                   [](const Ref<Graphic>& graphic) { return graphic->RaycastTarget(); });
    };
    if (!leavingCover && value && takesTaps()) leavingCover = Template::Find("LeavingCover").Instantiate(&GetNode());
    if (!leavingCover) return;
    leavingCover->SetAsLastSibling();
    leavingCover->SetActive(value);
}

void Panel::SetVisible(bool value) {
    // Scale, because a transition owns the group's opacity.
    GetNode().SetLocalScale(value ? 1.0f : 0.0f);
}

}  // namespace Ostrell::Tamber
