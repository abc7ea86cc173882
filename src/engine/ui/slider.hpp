#pragma once

#include "engine/ui/selectable.hpp"

namespace Engine {

/// Runs from left to right. Its "handle" travels across the handle's parent, and an optional "fill" follows it.
class Slider : public Selectable, public IDragHandler {
public:
    Slider() { transition = Transition::Tint; }

    /// Raised on a real change only, also from code.
    Event<float> OnValueChanged;

    float Value() const { return value; }
    void SetValue(float wanted) { Set(wanted, true); }
    void SetValueWithoutNotify(float wanted) { Set(wanted, false); }
    float NormalizedValue() const { return InverseLerp(minValue, maxValue, value); }
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);

    void OnPointerDown(PointerEvent& event) override;
    void OnPotentialDrag(PointerEvent& event) override { event.UseDragThreshold = false; }
    void OnDrag(PointerEvent& event) override;

protected:
    void Bind(Binder& bind) override;

private:
    void Set(float wanted, bool notify);

    Ref<Node> handle, fill;
    float value = 0, minValue = 0, maxValue = 1;
    float grabOffset = 0;
    bool wholeNumbers = false;
};

}  // namespace Engine
