#pragma once

#include <vector>

#include "engine/animation/pose_offset.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/input/pointer.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class Graphic;

/// How the game gives the controls a voice: `Global<ControlSounds>()`.
struct ControlSounds {
    /// Runs after a click's handlers, so that it can keep quiet when one of them has played a sound.
    Action Click;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct StateColors {
    Color Normal, Highlighted, Pressed{0.84f, 0.84f, 0.84f}, Selected, Disabled{0.66f, 0.64f, 0.72f};
    Seconds FadeDuration{0.08};

    /// White for an unknown state.
    Color Of(SelectionState state) const;
};

/// The base of the controls: whether it can be used, and how it answers the pointer.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerHoverHandler,
                   public ISelectHandler {
public:
    /// `Press` sinks the control and tints it, `Tint` only tints it.
    NESTED_NAMED_ENUM(Transition, None, Tint, Press);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Also asks the groups above it. Those lock a control without greying it.
    bool IsInteractable() const;
    SelectionState State() const;
    const StateColors& Colors() const { return colors; }
    void SetColors(const StateColors& value);
    /// Whether its clicks make the usual sound.
    void SetAudible(bool value) { audible = value; }
    /// Gives it the keyboard.
    void Select();

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void DoStateTransition(SelectionState state, bool instant);
    /// In real time. Sets the graphics' tint, which leaves their colour alone.
    void CrossFade(std::vector<Ref<Graphic>> graphics, Color target, bool instant);
    void PlayClickSound() const;

    Transition transition = Transition::Press;

private:
    void Restate();
    void ScaleTo(float target, bool instant);
    void ApplyScale(float factor);
    Routine Fade(Color target);
    Routine Spring(float target);

    StateColors colors;
    /// What sinks when pressed; the node itself unless the template says otherwise.
    Ref<Node> face;
    Ref<Node> disabledLook;
    std::vector<Ref<Graphic>> tinted;
    Color tint;
    Task<> fading, springing;
    PoseOffset pressOffset;
    float scaleFactor = 1;
    SelectionState shownState = SelectionState::Normal;
    bool interactable = true;
    bool audible = true;
    bool hovered = false, pressed = false, selected = false;
};

}  // namespace Engine
