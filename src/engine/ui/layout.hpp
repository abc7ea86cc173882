#pragma once

#include <optional>
#include <vector>

#include "engine/core/named_enum.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

/// Indexes a `Vec2`.
NAMED_ENUM(Axis, Horizontal, Vertical);

inline float& Along(Vec2& vector, Axis axis) {
    return vector[static_cast<int>(axis)];
}
inline float Along(const Vec2& vector, Axis axis) {
    return vector[static_cast<int>(axis)];
}

/// Layout is redone once a frame, before drawing, and only where something changed.
namespace Layout {

/// Changes to the tree, to rectangles and to texts are noticed without this.
void Invalidate(Node& node);
/// Does all pending layout now.
void Flush();
/// The size a row or column would give the node.
float PreferredSize(const Node& node, Axis axis);

}  // namespace Layout

/// How a row or column treats this node.
class LayoutElement : public Component {
public:
    bool Ignored() const { return ignored; }
    void SetIgnored(bool value);
    std::optional<float> Preferred(Axis axis) const {
        return axis == Axis::Horizontal ? preferredWidth : preferredHeight;
    }
    void SetPreferred(Axis axis, std::optional<float> size);
    float Minimum(Axis axis) const { return axis == Axis::Horizontal ? minWidth : minHeight; }
    /// Its share of the room left over.
    float Flex() const { return flex; }

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override { Changed(); }
    void OnDisable() override { Changed(); }

private:
    void Changed();

    std::optional<float> preferredWidth, preferredHeight;
    float minWidth = 0, minHeight = 0;
    float flex = 0;
    bool ignored = false;
};

/// Sizes its node to its text, or to what its layout group holds.
class SizeFitter : public Component {
public:
    NESTED_NAMED_ENUM(Fit, None, Width, Height, Both);

    bool Fits(Axis axis) const {
        return fit == Fit::Both || fit == (axis == Axis::Horizontal ? Fit::Width : Fit::Height);
    }
    void SetFit(Fit value);

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override { Layout::Invalidate(GetNode()); }
    void OnResized() override { Layout::Invalidate(GetNode()); }

private:
    Fit fit = Fit::Both;
};

/// Places the shown children of its node. A group hugs them on each axis for which it has neither a size nor stretched
/// anchors.
class LayoutGroup : public Component {
public:
    Edges Padding() const { return padding; }
    void SetPadding(Edges value) { Change(padding, value); }
    /// Where the children gather, from (0, 0), the bottom left, to (1, 1).
    Vec2 Alignment() const { return alignment; }
    void SetAlignment(Vec2 value) { Change(alignment, value); }

    /// With the padding. Heights hold for the present widths.
    virtual float ContentSize(Axis axis) const = 0;
    float PreferredWidth() const { return ContentSize(Axis::Horizontal); }
    float PreferredHeight() const { return ContentSize(Axis::Vertical); }
    virtual void Arrange(Axis axis) = 0;
    std::vector<Node*> Members() const;

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override { Layout::Invalidate(GetNode()); }
    void OnResized() override { Layout::Invalidate(GetNode()); }
    void OnParentChanged() override { Layout::Invalidate(GetNode()); }
    void OnChildrenChanged() override { Layout::Invalidate(GetNode()); }
    void OnChildResized() override { Layout::Invalidate(GetNode()); }

    template <class T>
    void Change(T& field, const T& value) {
        if (std::exchange(field, value) != value) Layout::Invalidate(GetNode());
    }

    float PaddingSum(Axis axis) const;
    float Room(Axis axis) const { return Along(GetNode().Size(), axis) - PaddingSum(axis); }
    /// From the left or the top edge to something of that length, aligned.
    float AlignedStart(Axis axis, float length) const;
    /// `start` counts from the left or the top edge; the child shows `scale` times as long as `length`.
    void Place(Node& child, Axis axis, float start, float length, float scale = 1) const;
    /// Aligned at its own length, or filling the room when it has none or `stretch` asks for it.
    void PlaceAcross(Node& child, Axis axis, bool stretch, float scale) const;

private:
    Edges padding;
    Vec2 alignment{0.5f};
};

/// A row or a column. Children keep the sizes their templates give them; see docs/templates.md for those without.
class LinearLayout : public LayoutGroup {
public:
    Axis Direction() const { return direction; }
    float Spacing() const { return spacing; }
    void SetSpacing(float value) { Change(spacing, value); }
    void SetReversed(bool value) { Change(reversed, value); }

    float ContentSize(Axis axis) const override;
    void Arrange(Axis axis) override;

protected:
    explicit LinearLayout(Axis axis) : direction(axis) {}
    void Bind(Binder& bind) override;

private:
    void ArrangeAlong();
    void ArrangeAcross(Axis axis);
    float ScaleOf(const Node& child, Axis axis) const;

    Axis direction;
    float spacing = 0;
    bool stretch = false;
    bool equal = false;
    bool reversed = false;
    bool useScale = false;
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(Axis::Horizontal) {}
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(Axis::Vertical) {}
};

/// Lays its shown children over one another, each placed on both axes as a row places them across. It is as large as
/// the largest of its children, shown or hidden, so that showing another of them, as tabs do with their pages, leaves
/// its size and the layout around it as they were.
class StackLayout : public LayoutGroup {
public:
    float ContentSize(Axis axis) const override;
    void Arrange(Axis axis) override;
};

/// Gives every child the same cell, from the top left.
class GridLayout : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return cellSize; }
    void SetCellSize(Vec2 value) { Change(cellSize, value); }
    Vec2 Spacing() const { return spacing; }
    void SetSpacing(Vec2 value) { Change(spacing, value); }
    Constraint GetConstraint() const { return constraint; }
    void SetConstraint(Constraint value) { Change(constraint, value); }
    int ConstraintCount() const { return constraintCount; }
    void SetConstraintCount(int value) { Change(constraintCount, std::max(value, 1)); }
    /// The axis that fills first.
    Axis StartAxis() const { return startAxis; }
    void SetStartAxis(Axis value) { Change(startAxis, value); }

    float ContentSize(Axis axis) const override;
    void Arrange(Axis axis) override;

protected:
    void Bind(Binder& bind) override;

private:
    /// Columns and rows.
    glm::ivec2 Shape(int count) const;
    float Span(int cells, Axis axis) const;

    Vec2 cellSize{100};
    Vec2 spacing{0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    Axis startAxis = Axis::Horizontal;
};

}  // namespace Engine
