#pragma once

#include "engine/ui/scroll_view.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// A scroll view whose content can be moved under a drag or a fling without disturbing it.
class CustomScrollRect : public ScrollView {
public:
    Event<> OnBeginDragEvent;
    Event<> OnEndDragEvent;

    bool BeingDragged() const { return beingDragged; }
    void CustomSetNormalizedPosition(Axis axis, float value);
    void CustomSetVerticalNormalizedPosition(float value) { CustomSetNormalizedPosition(Axis::Vertical, value); }
    void CustomSetHorizontalNormalizedPosition(float value) { CustomSetNormalizedPosition(Axis::Horizontal, value); }

    void OnBeginDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    bool beingDragged = false;
};

/// Turns the pointer's doings on its node into events.
class DragHandler : public Component, public IDragHandler, public IPointerDownHandler, public IPointerUpHandler {
public:
    Event<PointerEvent> OnBeginDragCall, OnDragCall, OnEndDragCall, OnPointerDownCall, OnPointerUpCall;

    void OnBeginDrag(PointerEvent& event) override { OnBeginDragCall.Raise(event); }
    void OnDrag(PointerEvent& event) override { OnDragCall.Raise(event); }
    void OnEndDrag(PointerEvent& event) override { OnEndDragCall.Raise(event); }
    void OnPointerDown(PointerEvent& event) override { OnPointerDownCall.Raise(event); }
    void OnPointerUp(PointerEvent& event) override { OnPointerUpCall.Raise(event); }
};

}  // namespace Ostrell::Tamber
