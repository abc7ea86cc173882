/*
 * Turns drags, wheel steps and inertia into the vertical position of a content node. A drag moves
 * the content and leaves a velocity, on which Update coasts once the drag has ended; when that
 * movement dies down, Update brings the content back between its limits. Listeners hear of
 * movement through OnScroll. The debug menu writes typed numbers straight into the tuning values.
 */
#include "cards/views/vertical_scroll.hpp"

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"

namespace Halvery::Zelvora {
namespace {

// A ScrollDelta.y of 1 lowers the position by 90 and -1 raises it by 90, before the limits apply.
constexpr float WheelStep = 90;

}  // namespace

REGISTER_COMPONENT(VerticalScroll);

void VerticalScroll::Bind(Binder& bind) {
    bind("content", content);
    bind.Attribute("sensitivity", sensitivity);
    bind.Attribute("maxSpeed", maxSpeed);
    bind.Attribute("deceleration", deceleration);
    bind.Attribute("deltaThreshold", deltaThreshold);
    bind.Attribute("marginSize", marginSize);
    bind.Attribute("recenterSpeed", recenterSpeed);
    bind("debugMenu", debugMenu);
    bind("debugButton", debugButton);
    bind.All("debugField", debugFields);
    bind.OnClick("debugButton", &VerticalScroll::ToggleDebugMenu);
    bind.OnClick("debugApply", &VerticalScroll::ApplyDebugChanges);
    // SetPosition reuses this x, which keeps the content in its column.
    if (content) contentOrigPos = content->AnchoredPosition();
}

// The top must not exceed the bottom, as std::clamp requires. Nothing moves here; content left
// outside is brought back later.
void VerticalScroll::SetMovementLimits(float top, float bottom) {
    topYLimit = top;
    bottomYLimit = bottom;
}

void VerticalScroll::ResetPositionIntoLimits() {
    const float inside = std::clamp(Position(), topYLimit, bottomYLimit);
    if (inside == Position()) return;
    SetPosition(inside);
    // Without this the old velocity would carry the content out again.
    velocity = {};
}

float VerticalScroll::ApplyPositionDelta(bool constrained, float delta) {
    const float target = Position() + delta;
    const float overshoot = std::max(target - bottomYLimit, topYLimit - target);
    // Resistance grows with the overshoot. With a limit of 100, a margin of 50 and the content at
    // 100, a delta of 20 overshoots by 20 and is scaled by 0.6, so it moves 12. Past the whole
    // margin, or without one, nothing moves.
    if (constrained && overshoot > 0) delta *= marginSize > 0 ? 1 - std::min(overshoot / marginSize, 1.0f) : 0;
    SetPosition(Position() + delta);
    return delta;
}

void VerticalScroll::OnDrag(PointerEvent& event) {
    if (!dragging) return;
    // Pointer movement is in screen pixels, and the canvas scale turns it into content units.
    const Vec2 delta = event.Delta / Canvas::Of(GetNode())->ScaleFactor();
    ApplyPositionDelta(true, delta.y * sensitivity);
    // Units per second; a frame without duration would divide by zero.
    velocity = Time().DeltaTime() > 0 ? delta / Time().DeltaTime() : Vec2{};
    OnScroll.Raise();
}

void VerticalScroll::OnWheel(PointerEvent& event) {
    const float before = Position();
    SetPosition(std::clamp(before - event.ScrollDelta.y * WheelStep, topYLimit, bottomYLimit));
    // The listeners read the direction from the velocity; a wheel step leaves nothing to coast on.
    velocity = {0, Position() - before};
    OnScroll.Raise();
    velocity = {};
}

void VerticalScroll::Update() {
    if (dragging) return;
    const float time = Time().DeltaTime();
    const auto isSmall = [this](float movement) { return movement * movement < deltaThreshold; };

    // The clamp lets a very long frame stop the content but not reverse it.
    velocity -= velocity * Clamp01(deceleration * time);
    if (glm::length(velocity) > maxSpeed) velocity = glm::normalize(velocity) * maxSpeed;
    velocity.x = 0;
    float moved = ApplyPositionDelta(true, velocity.y * time);
    // The threshold is compared with a square, so 15 treats movements below about 3.87 units as
    // rest.
    if (isSmall(moved)) {
        velocity = {};
        const float wayBack = std::clamp(Position(), topYLimit, bottomYLimit) - Position();
        // Unconstrained, because the resistance would also hold back a return that is still
        // outside the limits. At a speed of 100, a frame of 0.02 seconds returns at most 2 units.
        moved = ApplyPositionDelta(false, std::clamp(wayBack, -recenterSpeed * time, recenterSpeed * time));
        if (isSmall(moved)) ResetPositionIntoLimits();
    }
    if (moved * moved > deltaThreshold) OnScroll.Raise();
}

// The order is that of the debug fields, matched by index. The last pointer leads into the shared
// settings, so changing it reaches beyond this component.
std::array<float*, 7> VerticalScroll::TunableValues() {
    return {&sensitivity,
            &maxSpeed,
            &deceleration,
            &deltaThreshold,
            &marginSize,
            &recenterSpeed,
            &GameDataManager::Instance().Settings().TapHoldDuration};
}

void VerticalScroll::ToggleDebugMenu() {
    debugMenu->SetActive(!debugMenu->ActiveSelf());
    SetText(debugButton->Caption(), debugMenu->ActiveSelf() ? "Hide Debug Options" : "Show Debug Options");
}

void VerticalScroll::ApplyDebugChanges() {
    const auto values = TunableValues();
    // Surplus fields or values are ignored, text that is no number leaves its value alone, and
    // negatives become 0.
    for (std::size_t i = 0; i < std::min(values.size(), debugFields.size()); ++i) {
        if (const auto value = ParseFloat(debugFields[i]->Text()))
            *values[i] = std::max(0.0f, static_cast<float>(*value));
    }
}

}  // namespace Halvery::Zelvora
