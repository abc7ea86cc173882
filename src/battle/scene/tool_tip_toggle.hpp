#pragma once

#include <string>

#include "framework/widgets/tool_tip_view.hpp"

namespace Halvery::ThaumerCore::Battle {

/// A view's own tooltip, which one tap on the view opens and the next one closes.
class ToolTipToggle : public Object {
public:
    /// Call it on a click.
    /// A size of zero is the tooltip's own.
    void Toggle(Node& pointedObject, std::string text, ToolTipView::Pointing direction, Node* parent, Vec2 size = {},
                float offset = 0);
    void Close();

private:
    Ref<ToolTipView> toolTip;
    /// Any press closes a tooltip, so by the time that press has become a click the tooltip is gone.
    bool closedByOwnPress = false;
};

}  // namespace Halvery::ThaumerCore::Battle
