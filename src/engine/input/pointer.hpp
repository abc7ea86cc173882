#pragma once

#include "engine/core/clock.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {

class Node;
struct InputEvent;

/// The pointer and its current press. Positions are in pixels from the bottom left of the window;
/// `engine/input/hit_test.hpp` converts them.
struct PointerEvent {
    int PointerId = 0;
    Vec2 Position{};
    /// How far it moved since the last report.
    Vec2 Delta{};
    Vec2 PressPosition{};
    /// Wheel notches; y is positive away from the player.
    Vec2 ScrollDelta{};

    /// The top-most node under the pointer, now and when it was pressed.
    Ref<Node> Hit;
    Ref<Node> PressHit;
    /// The nodes that took the press, would take its click, and take its drag. A handler may redirect them.
    Ref<Node> PressTarget;
    Ref<Node> ClickTarget;
    Ref<Node> DragTarget;

    bool EligibleForClick = false;
    bool Dragging = false;
    bool UseDragThreshold = true;
    int ClickCount = 0;
    Seconds ClickTime{};
};

// A component takes input by deriving from these. An event goes to the nearest node, from the one hit upwards, that has
// an enabled handler, and there to every such handler.

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEvent& event) = 0;
};

/// Goes to the node that took the press, wherever the pointer is by then.
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEvent& event) = 0;
};

struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEvent& event) = 0;
};

/// Goes to the node hit and to all of its ancestors.
struct IPointerHoverHandler {
    virtual ~IPointerHoverHandler() = default;
    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
};

struct IDragHandler {
    virtual ~IDragHandler() = default;
    /// At the press that may become a drag.
    virtual void OnPotentialDrag(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent& event) = 0;
    virtual void OnEndDrag(PointerEvent&) {}
};

struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEvent& event) = 0;
};

struct IWheelHandler {
    virtual ~IWheelHandler() = default;
    virtual void OnWheel(PointerEvent& event) = 0;
};

/// For the node that has the keyboard.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Keys and typed text. True keeps the key from the polls, so that Escape can leave a field without closing its
    /// popup.
    virtual bool OnKey(const InputEvent&) { return false; }
};

}  // namespace Engine
