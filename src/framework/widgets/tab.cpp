/*
 * Follows a toggle: each change shows or hides the page, runs the matching callback if the state
 * really changed, then refreshes the extra elements.
 */
#include "framework/widgets/tab.hpp"

#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {

void Tab::Bind(Binder& bind) {
    bind.Optional("tabObject", tabObject);
    bind.All("inactiveElement", inactiveElements);
    bind.All("activeElement", activeElements);
}

void Tab::Awake() {
    auto* toggle = GetComponent<Toggle>();
    if (!toggle) return;
    // `isActive` starts false, so the `Hide` for a toggle that is off returns early and would
    // leave the page visible.
    if (tabObject) tabObject->SetActive(false);
    toggle->OnValueChanged.Subscribe(this, &Tab::OnValueChange);
    OnValueChange(toggle->IsOn());
}

void Tab::SelectTab() {
    if (auto* toggle = GetComponent<Toggle>()) toggle->SetIsOn(true);
}

void Tab::OnValueChange(bool value) {
    if (value) {
        Show();
    } else {
        Hide();
    }
    RefreshExtraElements();
}

// Takes the callback by value, so that it can replace the tab's own callback while it runs.
void Tab::SetShown(bool shown, ValueChangeCallback callback) {
    if (std::exchange(isActive, shown) == shown) return;
    if (tabObject) tabObject->SetActive(shown);
    if (callback) callback(*this);
}

void Tab::RefreshExtraElements() {
    for (const Ref<Node>& element : inactiveElements) element->SetActive(!isActive);
    for (const Ref<Node>& element : activeElements) element->SetActive(isActive);
}

REGISTER_COMPONENT(Tab);

}  // namespace Ostrell::Tamber
