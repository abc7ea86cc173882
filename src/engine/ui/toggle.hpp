#pragma once

#include "engine/ui/selectable.hpp"

namespace Engine {

class Toggle;

/// Keeps at most one of its toggles on. The toggles directly under its node belong to it; others join with
/// `group="#id"`.
class ToggleGroup : public Component {
public:
    /// Whether a tap may switch off the one that is on.
    bool AllowSwitchOff() const { return allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true) { SwitchOffOthers(nullptr, notify); }

protected:
    void Bind(Binder& bind) override;

private:
    friend class Toggle;
    void SwitchOffOthers(const Toggle* kept, bool notify);

    std::vector<Ref<Toggle>> toggles;
    bool allowSwitchOff = false;
};

/// Shows the nodes with the id "whenOn" while it is on, and those with "whenOff" while it is off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Raised on a real change only, also from code. In a group, the one switched off hears first.
    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    ToggleGroup* Group() const { return group.Get(); }
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(PointerEvent& event) override;

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;
    void OnEnable() override;
    void OnParentChanged() override { JoinParentGroup(); }

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void Join(ToggleGroup* value);
    void JoinParentGroup();
    void ShowValue();

    Ref<ToggleGroup> group;
    std::vector<Ref<Node>> whenOn, whenOff;
    bool groupChosen = false;
    bool isOn = false;
};

}  // namespace Engine
