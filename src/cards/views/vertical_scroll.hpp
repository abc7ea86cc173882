#pragma once

#include "engine/input/pointer.hpp"
#include "framework/base_component.hpp"

namespace Engine {
class InputField;
}

namespace Halvery::Zelvora {

/// Moves its content up and down with inertia, resists being dragged past its limits and springs back.
class VerticalScroll : public BaseComponent, public IDragHandler, public IWheelHandler {
public:
    Event<> OnScroll;

    Node& Content() const { return *content; }
    Vec2 ContentOrigPos() const { return contentOrigPos; }
    float CurrentVelocity() const { return velocity.y; }

    /// The position grows as the list moves up, so `top` is the smaller.
    void SetMovementLimits(float top, float bottom);
    void ResetPositionIntoLimits();
    /// Gives the movement that was applied.
    float ApplyPositionDelta(bool constrained, float delta);

    void ToggleDebugMenu();
    void ApplyDebugChanges();

    void OnBeginDrag(PointerEvent&) override { dragging = true; }
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent&) override { dragging = false; }
    void OnWheel(PointerEvent& event) override;

private:
    void Bind(Binder& bind) override;
    void Update() override;
    float Position() const { return content->AnchoredPosition().y; }
    void SetPosition(float y) { content->SetAnchoredPosition({contentOrigPos.x, y}); }
    std::array<float*, 7> TunableValues();

    Ref<Node> content;
    Ref<Node> debugMenu;
    Ref<Button> debugButton;
    std::vector<Ref<InputField>> debugFields;
    float sensitivity = 1;
    float maxSpeed = 100;
    float deceleration = 0.135f;
    /// Compared with the square of a frame's movement.
    float deltaThreshold = 15;
    float marginSize = 0;
    float recenterSpeed = 100;
    Vec2 contentOrigPos{};
    Vec2 velocity{};
    float topYLimit = 0;
    float bottomYLimit = 0;
    bool dragging = false;
};

}  // namespace Halvery::Zelvora
