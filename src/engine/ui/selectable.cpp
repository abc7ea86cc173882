/*
 * Reduces interaction flags to one state and shows that state through tint and scale. The event
 * handlers set a flag and call `Restate`, which starts a transition only when the state differs
 * from the one shown. `DoStateTransition` hands the tint to `CrossFade` and the size to `ScaleTo`;
 * each applies its value at once or starts a routine in place of the previous one. Disabling
 * returns both to neutral, and enabling applies the current state without animation.
 */
#include "engine/ui/selectable.hpp"

#include "engine/input/event_system.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {
namespace {

/// A control wider than this is a backdrop, which would look wrong moving or darkening under the pointer.
constexpr float LargestPressable = 700;
constexpr float PressDepth = 14, DeepestPress = 0.08f;
constexpr float SpringTime = 0.09f;

void CollectGraphics(const Node& node, std::vector<Ref<Graphic>>& graphics) {
    if (auto* graphic = node.GetComponent<Graphic>()) graphics.emplace_back(graphic);
    for (const auto& child : node.Children()) {
        // A control nested in this one tints its own graphics, so its whole branch is left out.
        if (!child->GetComponent<Selectable>()) CollectGraphics(*child, graphics);
    }
}

void SetTints(const std::vector<Ref<Graphic>>& graphics, Color tint) {
    for (const auto& graphic : graphics) {
        if (graphic) graphic->SetTint(tint);
    }
}

}  // namespace

Color StateColors::Of(SelectionState state) const {
    switch (state) {
        case SelectionState::Normal: return Normal;
        case SelectionState::Highlighted: return Highlighted;
        case SelectionState::Pressed: return Pressed;
        case SelectionState::Selected: return Selected;
        case SelectionState::Disabled: return Disabled;
    }
    return Color::White;
}

void Selectable::Bind(Binder& bind) {
    bind.Attribute("interactable", interactable);
    bind.Attribute("transition", transition);
    bind.Attribute("clickSound", audible);
    bind.Attribute("normalTint", colors.Normal);
    bind.Attribute("highlightedTint", colors.Highlighted);
    bind.Attribute("pressedTint", colors.Pressed);
    bind.Attribute("selectedTint", colors.Selected);
    bind.Attribute("disabledTint", colors.Disabled);
    bind.Attribute("tintTime", colors.FadeDuration);
    face = GetNode().FindChild("face");
    if (face) disabledLook = face->FindChild("disabled");
}

void Selectable::CopyState(const Component& original) {
    interactable = static_cast<const Selectable&>(original).interactable;
}

void Selectable::OnEnable() {
    // Goes round `Restate`, which would do nothing if the state were unchanged, although
    // `OnDisable` has removed its look.
    shownState = State();
    DoStateTransition(shownState, true);
}

void Selectable::OnDisable() {
    hovered = pressed = selected = false;
    ScaleTo(1, true);
    // The empty list makes `CrossFade` turn the graphics tinted so far back to white and hold on
    // to none.
    CrossFade({}, Color::White, true);
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // `interactable` is already false here, so a `Restate` coming from `OnDeselect` finds the
    // control disabled.
    if (!value && selected) Input().Select(nullptr);
    Restate();
}

bool Selectable::IsInteractable() const {
    return interactable && Engine::IsInteractable(GetNode());
}

SelectionState Selectable::State() const {
    if (!interactable) return SelectionState::Disabled;
    // A press shows only while the pointer is over the control: sliding off releases the look, and
    // sliding back restores it. A control locked by a group above isn't highlighted, but doesn't
    // count as disabled either.
    if (pressed && hovered) return SelectionState::Pressed;
    if (hovered && IsInteractable()) return SelectionState::Highlighted;
    return selected ? SelectionState::Selected : SelectionState::Normal;
}

void Selectable::SetColors(const StateColors& value) {
    colors = value;
    // The state hasn't changed, so `Restate` would not pick up the new colours.
    if (IsActiveAndEnabled()) DoStateTransition(shownState, true);
}

void Selectable::Select() {
    Input().Select(&GetNode());
}

void Selectable::OnPointerDown(PointerEvent&) {
    if (!IsInteractable()) return;
    // `Pressed` needs both flags, and this way it doesn't depend on an enter event having come
    // first.
    pressed = hovered = true;
    Select();
    Restate();
}

void Selectable::OnPointerUp(PointerEvent&) {
    pressed = false;
    Restate();
}

void Selectable::OnPointerEnter(PointerEvent&) {
    hovered = true;
    Restate();
}

void Selectable::OnPointerExit(PointerEvent&) {
    hovered = false;
    Restate();
}

void Selectable::OnSelect() {
    selected = true;
    Restate();
}

void Selectable::OnDeselect() {
    selected = false;
    Restate();
}

void Selectable::Restate() {
    if (!IsActiveAndEnabled()) return;
    const SelectionState state = State();
    if (std::exchange(shownState, state) != state) DoStateTransition(state, false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Stands before the early return, so it also works for large controls and those without a
    // transition.
    if (disabledLook) disabledLook->SetActive(state == SelectionState::Disabled);
    const float extent = std::max({GetNode().Width(), GetNode().Height(), 1.0f});
    if (transition == Transition::None || (extent > LargestPressable && !face)) return;

    const Color target = colors.Of(state);
    std::vector<Ref<Graphic>> graphics;
    // Going from white to white needs no graphics. Any other change collects them afresh, which
    // takes in children added since the last one.
    if (target != Color::White || tint != Color::White) CollectGraphics(GetNode(), graphics);
    CrossFade(std::move(graphics), target, instant);

    if (transition != Transition::Press) return;
    const float depth = std::min(PressDepth / extent, DeepestPress);
    const bool lifted = state == SelectionState::Highlighted && face;
    // A control 350 across has depth 14 / 350 = 0.04: pressed it scales to 0.96, highlighted with
    // a face to 1.02. At 100 across, 0.14 is capped to 0.08.
    ScaleTo(state == SelectionState::Pressed ? 1 - depth : lifted ? 1 + depth / 2 : 1, instant);
}

void Selectable::CrossFade(std::vector<Ref<Graphic>> graphics, Color target, bool instant) {
    fading.Stop();
    // The old graphics turn white before the new ones are painted, so one that has left the
    // control keeps no tint.
    SetTints(std::exchange(tinted, std::move(graphics)), Color::White);
    if (instant || colors.FadeDuration <= Seconds(0)) tint = target;
    SetTints(tinted, tint);
    if (tint != target) fading = Fade(target);
}

Routine Selectable::Fade(Color target) {
    // Starts from the tint on show, so an interrupted fade goes on without a jump.
    const Color from = tint;
    for (float progress = 0; progress < 1;) {
        co_await NextFrame();
        progress += Time().UnscaledDeltaTime() / static_cast<float>(colors.FadeDuration.count());
        // Ends on the exact target, because `CrossFade` and `DoStateTransition` compare tints for
        // equality.
        tint = progress < 1 ? Lerp(from, target, progress) : target;
        SetTints(tinted, tint);
    }
}

void Selectable::ScaleTo(float target, bool instant) {
    springing.Stop();
    if (scaleFactor == target) return;
    if (instant) {
        ApplyScale(target);
    } else {
        springing = Spring(target);
    }
}

Routine Selectable::Spring(float target) {
    const float from = scaleFactor;
    for (float progress = 0; progress < 1;) {
        co_await NextFrame();
        progress += Time().UnscaledDeltaTime() / SpringTime;
        // Fast at first, then slowing: at half the time, 0.5 * 1.5 = 0.75 of the way is done.
        ApplyScale(progress < 1 ? Lerp(from, target, progress * (2 - progress)) : target);
    }
}

void Selectable::ApplyScale(float factor) {
    scaleFactor = factor;
    // Growth counts from zero, so a factor of 0.96 becomes -0.04 and 1 becomes none.
    pressOffset.Set(face ? *face : GetNode(), {.Growth = Vec2(factor - 1)});
}

void Selectable::PlayClickSound() const {
    const Action& click = Global<ControlSounds>().Click;
    if (audible && click) click();
}

}  // namespace Engine
