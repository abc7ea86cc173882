/*
 * Runs an on/off control, shows the nodes that match its state and lets a group keep its toggles
 * exclusive. Taps and calls from code meet in Set, which switches off the rest of the group, then
 * shows the nodes, then raises the event. Toggle and group point at each other, and Join keeps
 * both sides in step.
 */
#include "engine/ui/toggle.hpp"

#include "engine/scene/binder.hpp"

namespace Engine {

void ToggleGroup::Bind(Binder& bind) {
    bind.Attribute("allowSwitchOff", allowSwitchOff);
}

Toggle* ToggleGroup::ActiveToggle() const {
    const auto found =
        std::ranges::find_if(toggles, [](const Ref<Toggle>& toggle) { return toggle && toggle->IsOn(); });
    return found == toggles.end() ? nullptr : found->Get();
}

void ToggleGroup::SwitchOffOthers(const Toggle* kept, bool notify) {
    // Loops over a copy, because a handler raised by Set may move a toggle into or out of this
    // group and so change the list.
    for (const auto& toggle : std::vector(toggles)) {
        if (toggle && toggle.Get() != kept) toggle->Set(false, notify);
    }
}

void Toggle::Bind(Binder& bind) {
    Selectable::Bind(bind);
    bind.Attribute("on", isOn);
    bind.All("whenOn", whenOn);
    bind.All("whenOff", whenOff);
    // The attribute's presence alone counts as a choice: even if no group is found, the parent's
    // group is not joined.
    if (std::string authored; bind.Attribute("group", authored)) {
        Ref<ToggleGroup> chosen;
        bind("group", chosen);
        SetGroup(chosen.Get());
    }
    JoinParentGroup();
    ShowValue();
}

void Toggle::CopyState(const Component& original) {
    Selectable::CopyState(original);
    // A copy that already sits in a group starts off, so that it does not compete with the
    // original.
    isOn = static_cast<const Toggle&>(original).isOn && !group;
    ShowValue();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinParentGroup();
}

void Toggle::SetGroup(ToggleGroup* value) {
    groupChosen = true;
    Join(value);
}

void Toggle::JoinParentGroup() {
    const Node* parent = GetNode().Parent();
    if (!groupChosen) Join(parent ? parent->GetComponent<ToggleGroup>() : nullptr);
}

void Toggle::Join(ToggleGroup* value) {
    if (group.Get() == value) return;
    if (group)
        std::erase_if(group->toggles, [this](const Ref<Toggle>& member) { return !member || member.Get() == this; });
    group = value;
    if (!group) return;
    group->toggles.emplace_back(this);
    if (isOn) group->SwitchOffOthers(this, true);
}

void Toggle::Set(bool value, bool notify) {
    // isOn changes first, so handlers of the toggles switched off below already see this one on.
    if (std::exchange(isOn, value) == value) return;
    if (value && group) group->SwitchOffOthers(this, notify);
    ShowValue();
    if (notify) OnValueChanged.Raise(value);
}

void Toggle::ShowValue() {
    for (const auto& node : whenOn) node->SetActive(isOn);
    for (const auto& node : whenOff) node->SetActive(!isOn);
}

void Toggle::OnPointerClick(PointerEvent&) {
    if (!IsInteractable() || (isOn && group && !group->AllowSwitchOff())) return;
    SetIsOn(!isOn);
    PlayClickSound();
}

REGISTER_COMPONENT(Toggle);
REGISTER_COMPONENT(ToggleGroup);

}  // namespace Engine
