/*
 * Moves the content while a drag or fling goes on, and tells listeners when a drag begins and
 * ends.
 */
#include "framework/lists/custom_scroll_rect.hpp"

namespace Ostrell::Tamber {

void CustomScrollRect::CustomSetNormalizedPosition(Axis axis, float value) {
    const Vec2 speed = Velocity();
    const Vec2 before = Content().AnchoredPosition();
    SetNormalizedPosition(axis, value);
    // Without this shift, the next drag event would reckon from the old start and undo the move.
    ShiftDragStart(Content().AnchoredPosition() - before);
    SetVelocity(speed);
}

void CustomScrollRect::OnBeginDrag(PointerEvent& event) {
    ScrollView::OnBeginDrag(event);
    OnBeginDragEvent.Raise();
    beingDragged = true;
}

void CustomScrollRect::OnEndDrag(PointerEvent& event) {
    ScrollView::OnEndDrag(event);
    OnEndDragEvent.Raise();
    beingDragged = false;
}

void CustomScrollRect::OnDisable() {
    ScrollView::OnDisable();
    // A view disabled in mid-drag may get no end event.
    beingDragged = false;
}

REGISTER_COMPONENT(CustomScrollRect);
REGISTER_COMPONENT(DragHandler);

}  // namespace Ostrell::Tamber
