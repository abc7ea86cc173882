/*
 * Maps a value in a range to the horizontal anchors of a handle and an optional fill, and pointer
 * positions back to values; every change ends in `Set`, which rounds, clamps, places the parts and
 * then notifies.
 */
#include "engine/ui/slider.hpp"

#include "engine/input/hit_test.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {

void Slider::Bind(Binder& bind) {
    Selectable::Bind(bind);
    bind("handle", handle);
    bind.Optional("fill", fill);
    bind.Attribute("min", minValue);
    bind.Attribute("max", maxValue);
    bind.Attribute("value", value);
    bind.Attribute("wholeNumbers", wholeNumbers);
    // Places the handle for the bound value without raising an event.
    Set(value, false);
}

void Slider::SetRange(float min, float max) {
    minValue = min;
    maxValue = max;
    SetValue(value);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers = whole;
    SetValue(value);
}

void Slider::Set(float wanted, bool notify) {
    // `std::clamp` needs ordered bounds; a maximum below the minimum therefore yields the minimum.
    wanted = std::clamp(wholeNumbers ? std::round(wanted) : wanted, minValue, std::max(minValue, maxValue));
    const bool changed = std::exchange(value, wanted) != wanted;
    // Done even for an unchanged value, as the range may have changed: 5 moves from 0.5 to 0.25
    // when 0 to 10 becomes 0 to 20.
    const float at = NormalizedValue();
    if (handle) handle->SetAnchors({at, handle->AnchorMin().y}, {at, handle->AnchorMax().y});
    if (fill) fill->SetAnchorMax({at, fill->AnchorMax().y});
    if (changed && notify) OnValueChanged.Raise(wanted);
}

void Slider::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    const bool onHandle = ContainsPixel(*handle, event.Position);
    // Keeps the handle from jumping when it is gripped off its centre.
    grabOffset = onHandle ? PointerIn(*handle->Parent(), event.Position).x - handle->LocalPosition().x : 0;
    if (!onHandle) OnDrag(event);
}

void Slider::OnDrag(PointerEvent& event) {
    if (!IsInteractable()) return;
    const Node& track = *handle->Parent();
    const float x = PointerIn(track, event.Position).x - grabOffset;
    SetValue(Lerp(minValue, maxValue, InverseLerp(track.LocalRect().X, track.LocalRect().Max().x, x)));
}

REGISTER_COMPONENT(Slider);

}  // namespace Engine
