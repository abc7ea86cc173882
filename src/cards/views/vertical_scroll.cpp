#include "cards/views/vertical_scroll.hpp"

#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"

namespace Halvery::Zelvora {
namespace {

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
    if (content) contentOrigPos = content->AnchoredPosition();
}

void VerticalScroll::SetMovementLimits(float top, float bottom) {
    topYLimit = top;
    bottomYLimit = bottom;
}

void VerticalScroll::ResetPositionIntoLimits() {
    const float inside = std::clamp(Position(), topYLimit, bottomYLimit);
    if (inside == Position()) return;
    SetPosition(inside);
    velocity = 0;
}

float VerticalScroll::ApplyPositionDelta(bool constrained, float delta) {
    const float target = Position() + delta;
    const float overshoot = std::max(target - bottomYLimit, topYLimit - target);
    if (constrained && overshoot > 0) delta *= marginSize > 0 ? 1 - std::min(overshoot / marginSize, 1.0f) : 0;
    SetPosition(Position() + delta);
    return delta;
}

void VerticalScroll::OnDrag(PointerEvent& event) {
    if (!dragging) return;
    const float delta = event.Delta.y / Canvas::Of(GetNode())->ScaleFactor();
    ApplyPositionDelta(true, delta * sensitivity);
    velocity = Time().DeltaTime() > 0 ? delta / Time().DeltaTime() : 0;
    lastDragFrame = Time().Frame();
    OnScroll.Raise();
}

void VerticalScroll::OnWheel(PointerEvent& event) {
    const float before = Position();
    SetPosition(std::clamp(before - event.ScrollDelta.y * WheelStep, topYLimit, bottomYLimit));
    // The listeners read the direction from the velocity; a wheel step leaves nothing to coast on.
    velocity = Position() - before;
    OnScroll.Raise();
    velocity = 0;
}

void VerticalScroll::Update() {
    if (dragging) {
        // A pointer that has come to rest must not fling when it is lifted.
        if (Time().Frame() > lastDragFrame + 2) velocity = 0;
        return;
    }
    const float time = Time().DeltaTime();
    const auto isSmall = [this](float movement) { return movement * movement < deltaThreshold; };

    velocity = std::clamp(velocity - velocity * Clamp01(deceleration * time), -maxSpeed, maxSpeed);
    float moved = ApplyPositionDelta(true, velocity * time);
    if (isSmall(moved)) {
        velocity = 0;
        const float wayBack = std::clamp(Position(), topYLimit, bottomYLimit) - Position();
        moved = ApplyPositionDelta(false, std::clamp(wayBack, -recenterSpeed * time, recenterSpeed * time));
        if (isSmall(moved)) ResetPositionIntoLimits();
    }
    if (moved * moved > deltaThreshold) OnScroll.Raise();
}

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
    for (std::size_t i = 0; i < std::min(values.size(), debugFields.size()); ++i) {
        if (const auto value = ParseFloat(debugFields[i]->Text()))
            *values[i] = std::max(0.0f, static_cast<float>(*value));
    }
}

}  // namespace Halvery::Zelvora
