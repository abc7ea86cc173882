#pragma once

#include <limits>
#include <string>
#include <vector>

#include "engine/animation/tween.hpp"
#include "engine/input/event_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::EventSystems {

/// While enabled, lets one pointer press at a time, with a pause between presses.
class TimeLimitedPointerInputModule : public Component, public PressModule {
public:
    static constexpr int NO_POINTER = std::numeric_limits<int>::min();

    bool ShouldProcessPointerPress(bool pressed) const { return pressed && AcceptsPress(); }
    /// A press that nothing took neither holds the module nor starts the pause.
    void RegisterPointerPress(const Ref<Node>& pressed, int id);
    void RegisterPointerRelease(const PointerEvent& event);

    void Press(PointerEvent& event) override;
    void Release(PointerEvent& event) override;
    bool AcceptsPress() const override;

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int pointerPressedId = NO_POINTER;
    Seconds minTimeBetweenPointerInputs{0.15};
    Seconds lastPointerInputTime{};
};

}  // namespace Halvery::EventSystems

namespace Halvery::Vantrel {

/// Gives the control on its node a sound of its own in place of the usual click.
class ClickSound : public Component, public IPointerClickHandler {
public:
    /// The name of a `SoundId`.
    void SetSound(std::string name) { sound = std::move(name); }
    void OnPointerClick(PointerEvent& event) override;

protected:
    void Bind(Binder& bind) override;
    void Awake() override;

private:
    std::string sound = "ButtonClick";
    Ref<Selectable> selectable;
};

/// Lets the control on its node answer a tap while it cannot be used, so that it can say why.
class DisabledClickHandler : public Component, public IPointerClickHandler {
public:
    Event<> ClickedWhileDisabled;

    void OnPointerClick(PointerEvent& event) override;

protected:
    void Bind(Binder& bind) override;

private:
    Ref<Selectable> selectable;
};

/// Shows the graphics named "onElements" while the toggle on its node is on, and "offElements" while it is off.
class MultiGraphicToggle : public Component {
public:
    Ref<Toggle> GetToggle() const { return toggle; }
    void RefreshGraphics(bool isOn);

    /// The distinct `T`s among its graphics and under its node.
    template <class T>
    std::vector<Ref<T>> GetAll() const {
        std::vector<Ref<T>> all;
        const auto add = [&](const Ref<T>& found) {
            if (found && !std::ranges::count(all, found)) all.push_back(found);
        };
        for (const auto& graphic : onElements) add(graphic.As<T>());
        for (const auto& graphic : offElements) add(graphic.As<T>());
        std::ranges::for_each(GetNode().GetComponentsInChildren<T>(), add);
        return all;
    }

protected:
    void Bind(Binder& bind) override;
    void Awake() override;

private:
    std::vector<Ref<Graphic>> onElements, offElements;
    Ref<Toggle> toggle;
};

/// The graphics, by their ids in `targetGraphics`, that a `MultiGraphicsButton` tints.
class MultiTargetGraphics : public Component {
public:
    const std::vector<Ref<Graphic>>& GetTargetGraphics() const { return targetGraphics; }

protected:
    void Bind(Binder& bind) override;

private:
    std::vector<Ref<Graphic>> targetGraphics;
};

class MultiGraphicsButton : public Button {
public:
    /// Looks the graphics up afresh; false when there are none.
    bool GetGraphics();
    void DoStateTransition(SelectionState state, bool instant) override;

private:
    std::vector<Ref<Graphic>> graphics;
};

/// Slides its item aside, and back again, at each click.
class MoveHorizontallyAnim : public Component {
public:
    void OnClickButton();

protected:
    void Bind(Binder& bind) override;
    void Awake() override;

private:
    Ref<Node> item;
    float pointX = 0;
    Seconds moveTime{0.3};
    Vec3 origin{};
    bool isShown = true;
    Tween slide;
};

}  // namespace Halvery::Vantrel

namespace Halvery::DEVEzaduv::Views {

/// A title that shows for a second and then fades away.
class FadingTitleView : public Component {
public:
    void ShowTitle();

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void Start() override;

private:
    Ref<CanvasGroup> titleCanvasGroup;
    bool showOnEnable = false;
    bool showOnStart = false;
    Sequence showSequence;
};

}  // namespace Halvery::DEVEzaduv::Views
