/*
 * Opens a pooled tooltip on one click and closes it on the next, remembering whether the press
 * behind that click has already closed it.
 */
#include "battle/scene/tool_tip_toggle.hpp"

#include "engine/input/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/pools/pool_manager.hpp"

namespace Halvery::ThaumerCore::Battle {

void ToolTipToggle::Toggle(Node& pointedObject, std::string text, ToolTipView::Pointing direction, Node* parent,
                           Vec2 size, float offset) {
    // Reading the flag also clears it, so it swallows one click only. Close then finds no tooltip
    // and does nothing.
    if (std::exchange(closedByOwnPress, false) || toolTip) return Close();
    toolTip = TakeFromPool<ToolTipView>(PoolType::ToolTipView, parent);
    toolTip->OnClosed.Subscribe(this, [this, owner = Ref<Node>(pointedObject)] {
        std::exchange(toolTip, {})->OnClosed.Unsubscribe(this);
        // A press outside the owner leaves the flag false, so the next click on the owner opens
        // the tooltip at once.
        closedByOwnPress = owner && Input().PointerHeld() && ContainsPixel(*owner, Input().PointerPosition());
    });
    toolTip->Initialize(pointedObject, std::move(text), direction, size, offset, -1, parent);
}

void ToolTipToggle::Close() {
    if (toolTip) toolTip->Release();
}

}  // namespace Halvery::ThaumerCore::Battle
