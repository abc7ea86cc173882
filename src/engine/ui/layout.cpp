/*
 * Sizes and places UI nodes from the layout components they carry. A change reaches
 * Layout::Invalidate, which queues the outermost node whose layout covers the changed one, and
 * Layout::Flush later rebuilds what was queued. Sizes are gathered upwards through PreferredSize
 * and ContentSize, then handed down through Arrange, Place and SetLength. A rebuild finishes the
 * horizontal axis for the whole subtree before it starts the vertical one, because the height of
 * text depends on its width. The queue and the root under rebuild are shared global state.
 */
#include "engine/ui/layout.hpp"

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"

namespace Engine {
namespace {

/// Layouts that keep resizing one another are left for the next frame after this many rounds.
constexpr int MostRounds = 16;

// Roots may hold one node several times and may outlast their nodes; Flush sorts out both.
struct PendingLayout {
    std::vector<Ref<Node>> Roots;
    /// What a rebuild does to its own nodes is no reason for another.
    const Node* Rebuilding = nullptr;
};

// Null for a disabled component as well as for a missing one, so switching a component off takes
// it out of the layout.
template <class T>
T* Working(const Node& node) {
    T* component = node.GetComponent<T>();
    return component && component->Enabled() ? component : nullptr;
}

bool IsIgnored(const Node& node) {
    const auto* element = Working<LayoutElement>(node);
    return element && element->Ignored();
}

bool IsPlacedByParent(const Node& node) {
    return node.Parent() && Working<LayoutGroup>(*node.Parent()) && !IsIgnored(node);
}

bool IsStretched(const Node& node, Axis axis) {
    return Along(node.AnchorMin(), axis) != Along(node.AnchorMax(), axis);
}

// A stretched node has no size of its own even if one was authored, since its length then follows
// its parent.
bool HasOwnSize(const Node& node, Axis axis) {
    return node.HasAuthoredSize(static_cast<int>(axis)) && !IsStretched(node, axis);
}

bool HasFitter(const Node& node, Axis axis) {
    const auto* fitter = Working<SizeFitter>(node);
    return fitter && fitter->Fits(axis);
}

// A label's width is asked for without a limit, its height at the node's present width, so the
// width must be settled first. Rounding up (41.2 becomes 42) keeps the text from getting less room
// than it measured.
std::optional<float> ContentSizeOf(const Node& node, Axis axis) {
    if (const auto* group = Working<LayoutGroup>(node)) return group->ContentSize(axis);
    const auto* label = node.GetComponent<Label>();
    if (!label) return std::nullopt;
    return std::ceil(axis == Axis::Horizontal ? label->PreferredSize().x : label->PreferredSize(node.Width()).y);
}

// An element with a preferred size and no flex yields 0, which stops even a stretched node from
// growing. An element that sets only a minimum falls through to the anchors, where a stretched
// node without group or label counts as 1.
float FlexOf(const Node& node, Axis axis) {
    if (const auto* element = Working<LayoutElement>(node);
        element && (element->Flex() > 0 || element->Preferred(axis))) {
        return element->Flex();
    }
    return IsStretched(node, axis) && !Working<LayoutGroup>(node) && !node.GetComponent<Label>() ? 1 : 0;
}

void SetLength(Node& node, Axis axis, float length) {
    Vec2 size = node.Size();
    // The exchange writes the new length into `size` and returns the old one. Differences up to
    // 0.001 are dropped, so rounding noise does not resize the node and set off further layout.
    if (std::abs(std::exchange(Along(size, axis), length) - length) > 0.001f) node.SetSize(size);
}

// Works from the top down: a group reads its room from its own size, so its parent must have sized
// it before it arranges its members.
void ArrangeBelow(Node& node, Axis axis) {
    auto* group = Working<LayoutGroup>(node);
    if (!group) return;
    group->Arrange(axis);
    for (Node* member : group->Members()) ArrangeBelow(*member, axis);
}

void Rebuild(Node& root) {
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        // No group above sizes the root, so it takes its preferred size here, before its members
        // are arranged within it.
        const bool hugs = Working<LayoutGroup>(root) && !HasOwnSize(root, axis) && !IsStretched(root, axis);
        if (hugs || HasFitter(root, axis)) SetLength(root, axis, Layout::PreferredSize(root, axis));
        ArrangeBelow(root, axis);
    }
}

// Climbs for as long as the parent's group places the node. An ignored node starts a layout of its
// own.
Node& LayoutRoot(Node& node) {
    return IsPlacedByParent(node) ? LayoutRoot(*node.Parent()) : node;
}

// Words may come in any order, and an axis that is not named stays centred: "top-left" gives (0,
// 1), "right" gives (1, 0.5). An unknown word rejects the whole text.
std::optional<Vec2> ParseAlignment(std::string_view text) {
    Vec2 alignment(0.5f);
    for (const std::string& word : Split(text, '-')) {
        if (word == "left" || word == "right") {
            alignment.x = word == "right";
        } else if (word == "top" || word == "bottom") {
            alignment.y = word == "top";
        } else if (word != "center") {
            return std::nullopt;
        }
    }
    return alignment;
}

}  // namespace

void Layout::Invalidate(Node& node) {
    if (!node.ActiveInHierarchy()) return;
    auto& pending = Global<PendingLayout>();
    Node& root = LayoutRoot(node);
    // Resizing members during a rebuild leads back to the root being rebuilt, and queueing it
    // again would never settle. Other roots touched on the way are still queued.
    if (&root == pending.Rebuilding || (!Working<LayoutGroup>(root) && !Working<SizeFitter>(root))) return;
    // Catches just the common case of repeated changes under one root; Flush drops the remaining
    // duplicates.
    if (pending.Roots.empty() || pending.Roots.back().Get() != &root) pending.Roots.emplace_back(root);
}

void Layout::Flush() {
    auto& pending = Global<PendingLayout>();
    // A flush asked for from within a rebuild does nothing; the outer one goes on with whatever is
    // queued.
    if (pending.Rebuilding) return;
    for (int round = 0; round < MostRounds && !pending.Roots.empty(); ++round) {
        std::unordered_set<const Node*> done;
        // The queue is emptied before the loop, so roots queued by these rebuilds wait for the
        // next round instead of changing the list being walked.
        for (const Ref<Node>& node : std::exchange(pending.Roots, {})) {
            if (!node || !node->ActiveInHierarchy()) continue;
            // The tree may have changed since the node was queued, so its root is looked up again.
            Node& root = LayoutRoot(*node);
            if (!done.insert(&root).second) continue;
            pending.Rebuilding = &root;
            Guarded([&] { Rebuild(root); });
            pending.Rebuilding = nullptr;
        }
    }
}

// An element's preferred size comes first, then the content if the node has no size of its own or
// has a fitter, then the present size, with 0 for a stretched node. The minimum applies last:
// preferred 80 with minimum 100 gives 100.
float Layout::PreferredSize(const Node& node, Axis axis) {
    const auto* element = Working<LayoutElement>(node);
    std::optional<float> size = element ? element->Preferred(axis) : std::nullopt;
    if (!size && (!HasOwnSize(node, axis) || HasFitter(node, axis))) size = ContentSizeOf(node, axis);
    const float own = IsStretched(node, axis) ? 0 : Along(node.Size(), axis);
    return std::max(size.value_or(own), element ? element->Minimum(axis) : 0);
}

void LayoutElement::Bind(Binder& bind) {
    bind.Attribute("preferredWidth", preferredWidth);
    bind.Attribute("preferredHeight", preferredHeight);
    bind.Attribute("minWidth", minWidth);
    bind.Attribute("minHeight", minHeight);
    bind.Attribute("flex", flex);
    bind.Attribute("ignore", ignored);
}

void LayoutElement::SetIgnored(bool value) {
    ignored = value;
    Changed();
}

void LayoutElement::SetPreferred(Axis axis, std::optional<float> size) {
    (axis == Axis::Horizontal ? preferredWidth : preferredHeight) = size;
    Changed();
}

void LayoutElement::Changed() {
    Layout::Invalidate(GetNode());
    // A node that is ignored is its own root, so invalidating it would not reach the group it has
    // just left or must make room in.
    if (Node* parent = GetNode().Parent()) Layout::Invalidate(*parent);
}

void SizeFitter::Bind(Binder& bind) {
    bind.Attribute("fit", fit);
}

void SizeFitter::SetFit(Fit value) {
    fit = value;
    Layout::Invalidate(GetNode());
}

void LayoutGroup::Bind(Binder& bind) {
    bind.Attribute("padding", padding);
    // A value that does not parse is reported and leaves the alignment as it was.
    if (std::string text; bind.Attribute("align", text)) {
        const auto parsed = ParseAlignment(text);
        if (!parsed) bind.Complain(fmt::format("align=\"{}\" is not a valid value", text));
        alignment = parsed.value_or(alignment);
    }
}

std::vector<Node*> LayoutGroup::Members() const {
    std::vector<Node*> members;
    members.reserve(GetNode().Children().size());
    for (const auto& child : GetNode().Children()) {
        if (child->ActiveSelf() && !IsIgnored(*child)) members.push_back(child.get());
    }
    return members;
}

float LayoutGroup::PaddingSum(Axis axis) const {
    return axis == Axis::Horizontal ? padding.Left + padding.Right : padding.Top + padding.Bottom;
}

// The vertical share is turned round because alignment counts from the bottom and `start` from the
// top. With room 200, length 100 and alignment 0.5, the start lies 50 past the padding. Content
// longer than the room makes `spare` negative, so centred content sticks out equally at both ends.
float LayoutGroup::AlignedStart(Axis axis, float length) const {
    const float spare = Room(axis) - length;
    return axis == Axis::Horizontal ? padding.Left + spare * alignment.x : padding.Top + spare * (1 - alignment.y);
}

// Converts a distance from the edge into the position of the child's pivot. With the area starting
// at -100, start 10, length 50, scale 1 and pivot 0.5, x becomes -65. Vertically the distance is
// taken down from the top edge.
void LayoutGroup::Place(Node& child, Axis axis, float start, float length, float scale) const {
    SetLength(child, axis, length);
    const Rect area = GetNode().LocalRect();
    Vec3 position = child.LocalPosition();
    if (axis == Axis::Horizontal) {
        position.x = area.X + start + length * scale * child.Pivot().x;
    } else {
        position.y = area.Max().y - start - length * scale * (1 - child.Pivot().y);
    }
    if (position != child.LocalPosition()) child.SetLocalPosition(position);
}

void LayoutGroup::PlaceAcross(Node& child, Axis axis, bool stretch, float scale) const {
    const auto* element = Working<LayoutElement>(child);
    const bool sized = HasOwnSize(child, axis) || HasFitter(child, axis) || (element && element->Preferred(axis));
    const bool fills = stretch || !sized;
    const float length = fills ? Room(axis) : Layout::PreferredSize(child, axis);
    // A child that fills the room is measured without its scale, so that its length matches the
    // room exactly.
    if (fills) scale = 1;
    Place(child, axis, AlignedStart(axis, length * scale), length, scale);
}

void LinearLayout::Bind(Binder& bind) {
    LayoutGroup::Bind(bind);
    bind.Attribute("gap", spacing);
    bind.Attribute("stretch", stretch);
    bind.Attribute("equal", equal);
    bind.Attribute("reverse", reversed);
    bind.Attribute("useScale", useScale);
}

float LinearLayout::ScaleOf(const Node& child, Axis axis) const {
    return useScale ? std::abs(Along(Vec2(child.LocalScale()), axis)) : 1;
}

// Members of 30 and 50 with a gap of 10 need 90 along the direction, or 110 when `equal` gives
// both the larger length. Across it, the largest counts. The early return for an empty group also
// avoids subtracting a gap.
float LinearLayout::ContentSize(Axis axis) const {
    const auto members = Members();
    float sum = 0, largest = 0;
    for (const Node* child : members) {
        const float length = Layout::PreferredSize(*child, axis) * ScaleOf(*child, axis);
        sum += length;
        largest = std::max(largest, length);
    }
    if (axis != direction || members.empty()) return largest + PaddingSum(axis);
    const auto count = static_cast<float>(members.size());
    return (equal ? largest * count : sum) + spacing * (count - 1) + PaddingSum(axis);
}

void LinearLayout::Arrange(Axis axis) {
    if (axis == direction) {
        ArrangeAlong();
    } else {
        ArrangeAcross(axis);
    }
}

void LinearLayout::ArrangeAlong() {
    struct Slot {
        Node* Child;
        float Length, Flex, Scale;
        /// Text can make do with less room than it asks for.
        bool Yields;
    };
    std::vector<Slot> slots;
    // Each member adds its length and one gap, so starting at minus one gap leaves gaps only
    // between members.
    float used = -spacing, totalFlex = 0, yielding = 0;
    for (Node* child : Members()) {
        // With `equal` every member flexes by 1 from length 0, so the room is split evenly and
        // nothing is left to squeeze.
        const float flex = equal ? 1 : FlexOf(*child, direction);
        const float length = flex > 0 ? 0 : Layout::PreferredSize(*child, direction);
        const bool yields = !HasOwnSize(*child, direction) && child->GetComponent<Label>();
        const Slot& slot = slots.emplace_back(child, length, flex, flex > 0 ? 1 : ScaleOf(*child, direction), yields);
        if (yields) yielding += length;
        used += slot.Length * slot.Scale + spacing;
        totalFlex += flex;
    }
    if (reversed) std::ranges::reverse(slots);

    // With room 320, a gap of 20 and two members flexing 1 and 3, `spare` is 300 and they get 75
    // and 225.
    const float spare = totalFlex > 0 ? std::max(Room(direction) - used, 0.0f) : 0;
    // The part of their length that yielding labels give up. With room 200, 230 used and 120 of it
    // yielding, it is about 0.25, so each keeps three quarters. The 0.01 keeps rounding errors
    // from shrinking text that fits.
    const float squeeze =
        Room(direction) > 0 && yielding > 0 ? Clamp01((used - Room(direction) - 0.01f) / yielding) : 0;
    float start = AlignedStart(direction, used + spare - squeeze * yielding);
    for (const Slot& slot : slots) {
        const float length =
            slot.Flex > 0 ? spare * slot.Flex / totalFlex : slot.Length * (slot.Yields ? 1 - squeeze : 1);
        Place(*slot.Child, direction, start, length, slot.Scale);
        start += length * slot.Scale + spacing;
    }
}

void LinearLayout::ArrangeAcross(Axis axis) {
    for (Node* child : Members()) PlaceAcross(*child, axis, stretch, ScaleOf(*child, axis));
}

float StackLayout::ContentSize(Axis axis) const {
    float largest = 0;
    for (const auto& child : GetNode().Children()) {
        if (!IsIgnored(*child)) largest = std::max(largest, Layout::PreferredSize(*child, axis));
    }
    return largest + PaddingSum(axis);
}

void StackLayout::Arrange(Axis axis) {
    for (Node* child : Members()) PlaceAcross(*child, axis, false, 1);
}

void GridLayout::Bind(Binder& bind) {
    LayoutGroup::Bind(bind);
    bind.Attribute("cell", cellSize);
    bind.Attribute("gap", spacing);
    // Both attributes fill the same count, so `rows` wins when both are given. `startAxis` is read
    // last so that it can override the axis chosen by `rows`.
    if (bind.Attribute("columns", constraintCount)) constraint = Constraint::FixedColumnCount;
    if (bind.Attribute("rows", constraintCount)) {
        constraint = Constraint::FixedRowCount;
        startAxis = Axis::Vertical;
    }
    constraintCount = std::max(constraintCount, 1);
    bind.Attribute("startAxis", startAxis);
}

// Fixes the number of cells along one axis and derives the other, rounding up: 7 members at 3 a
// line need 3 lines. Returning early for 0 keeps the upper bound of the clamp at 1 or more.
glm::ivec2 GridLayout::Shape(int count) const {
    if (count == 0) return {0, 0};
    const Axis limited = constraint == Constraint::Flexible        ? startAxis
                         : constraint == Constraint::FixedRowCount ? Axis::Vertical
                                                                   : Axis::Horizontal;
    int limit = constraintCount;
    if (constraint == Constraint::Flexible) {
        const float step = std::max(Along(cellSize + spacing, limited), 1.0f);
        // The last cell needs no gap after it, so one gap is added to the room. With room 320,
        // cells of 100 and a gap of 10, 330.01 / 110 gives 3 cells; the 0.01 guards an exact fit
        // against rounding.
        limit = static_cast<int>((Room(limited) + Along(spacing, limited) + 0.01f) / step);
    }
    limit = std::clamp(limit, 1, count);
    const int lines = (count + limit - 1) / limit;
    return limited == Axis::Horizontal ? glm::ivec2(limit, lines) : glm::ivec2(lines, limit);
}

float GridLayout::Span(int cells, Axis axis) const {
    return cells == 0 ? 0 : static_cast<float>(cells) * Along(cellSize + spacing, axis) - Along(spacing, axis);
}

float GridLayout::ContentSize(Axis axis) const {
    return Span(Shape(static_cast<int>(Members().size()))[static_cast<int>(axis)], axis) + PaddingSum(axis);
}

void GridLayout::Arrange(Axis axis) {
    const auto members = Members();
    const glm::ivec2 shape = Shape(static_cast<int>(members.size()));
    const int perLine = shape[static_cast<int>(startAxis)];
    const float start = AlignedStart(axis, Span(shape[static_cast<int>(axis)], axis));
    for (int i = 0; Node * child : members) {
        const int cell = axis == startAxis ? i % perLine : i / perLine;
        Place(*child, axis, start + static_cast<float>(cell) * Along(cellSize + spacing, axis), Along(cellSize, axis));
        ++i;
    }
}

REGISTER_COMPONENT(LayoutElement);
REGISTER_COMPONENT(SizeFitter);
REGISTER_COMPONENT(HorizontalLayout);
REGISTER_COMPONENT(VerticalLayout);
REGISTER_COMPONENT(StackLayout);
REGISTER_COMPONENT(GridLayout);

}  // namespace Engine
