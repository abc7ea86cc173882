#pragma once

#include <functional>
#include <vector>

#include "engine/ui/toggle.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Shows its page, `tabObject="#id"`, while the toggle on its node is on. Its nodes with the ids "activeElement" and
/// "inactiveElement" show in the state they name.
class Tab : public Component {
public:
    using ValueChangeCallback = std::function<void(Tab&)>;

    ValueChangeCallback OnShowCallback;
    ValueChangeCallback OnHideCallback;

    bool IsActive() const { return isActive; }
    const Ref<Node>& TabObject() const { return tabObject; }

    /// Switches the toggle on.
    void SelectTab();
    void Show() { SetShown(true, OnShowCallback); }
    void Hide() { SetShown(false, OnHideCallback); }
    void RefreshExtraElements();
    virtual void OnValueChange(bool value);

protected:
    void Bind(Binder& bind) override;
    void Awake() override;

private:
    void SetShown(bool shown, ValueChangeCallback callback);

    Ref<Node> tabObject;
    std::vector<Ref<Node>> inactiveElements, activeElements;
    bool isActive = false;
};

}  // namespace Ostrell::Tamber
