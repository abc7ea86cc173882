#pragma once

#include "engine/input/pointer.hpp"
#include "engine/ui/layout.hpp"

namespace Engine {

/// Shows where a scroll view stands, and moves it when pressed. It lies along its longer side.
class Scrollbar : public Component, public IPointerDownHandler, public IDragHandler {
public:
    /// The normalised position asked for.
    Event<float> OnMoved;

    Axis Direction() const { return GetNode().Width() > GetNode().Height() ? Axis::Horizontal : Axis::Vertical; }
    /// `share` is the part of the content that is in view.
    void Show(float position, float share);

    void OnPointerDown(PointerEvent& event) override;
    void OnPotentialDrag(PointerEvent& event) override { event.UseDragThreshold = false; }
    void OnDrag(PointerEvent& event) override;

protected:
    void Bind(Binder& bind) override;

private:
    float FractionAt(Vec2 pixel) const;

    Ref<Node> handle;
    float start = 0, length = 1;
    float grab = 0;
};

/// Moves its content, a child of its viewport, by drag, inertia and wheel.
class ScrollView : public Component, public IDragHandler, public IWheelHandler {
public:
    NESTED_NAMED_ENUM(Movement, Elastic, Clamped, Unrestricted);
    NESTED_NAMED_ENUM(Direction, Vertical, Horizontal, Both, None);

    /// The normalised position, at most once a frame and never inside a setter.
    Event<Vec2> OnValueChanged;

    Node& Content() const { return *content; }
    void SetContent(Node& node) { content = node; }
    Node& Viewport() const { return *content->Parent(); }
    bool Scrolls(Axis axis) const {
        return direction == Direction::Both ||
               direction == (axis == Axis::Horizontal ? Direction::Horizontal : Direction::Vertical);
    }
    void SetDirection(Direction value) { direction = value; }

    /// (0, 1) shows the top left, (1, 0) the bottom right. Content that fits stands at the top left, or in the middle
    /// with `centerShort`.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    void SetNormalizedPosition(Axis axis, float position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float position) { SetNormalizedPosition(Axis::Horizontal, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalizedPosition(Axis::Vertical, position); }
    /// Scrolls no further than it takes to show the whole of a node in the content.
    void Reveal(const Node& node);

    /// In the viewport's units per second.
    Vec2 Velocity() const { return velocity; }
    void SetVelocity(Vec2 value) { velocity = value; }
    void StopMovement() { velocity = {}; }
    /// How far a wheel notch scrolls.
    float Sensitivity() const { return sensitivity; }
    void SetSensitivity(float value) { sensitivity = value; }

    void OnPotentialDrag(PointerEvent&) override { StopMovement(); }
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override { dragging = false; }
    void OnWheel(PointerEvent& event) override;

    /// Once a frame, after layout.
    static void AdvanceAll();

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Moves the place from which a drag in progress is measured.
    void ShiftDragStart(Vec2 offset);

private:
    /// In the viewport's space, and no smaller than the viewport.
    Rect ContentBounds() const;
    /// What would bring the content back in range after it had moved by `shift`.
    Vec2 Correction(Vec2 shift = {}) const;
    Vec2 AxisMask() const { return {Scrolls(Axis::Horizontal), Scrolls(Axis::Vertical)}; }
    void Advance(float elapsed);
    void Coast(float elapsed);
    void Report();

    Ref<Node> content;
    Ref<Scrollbar> scrollbar;
    Direction direction = Direction::Vertical;
    Movement movement = Movement::Elastic;
    float sensitivity = 70;
    bool inertia = true;
    bool centerShort = false;
    bool dragging = false;
    Vec2 velocity{};
    Vec2 pointerStart{}, contentStart{}, lastPosition{};
    Rect reportedBounds, reportedView;
};

}  // namespace Engine
