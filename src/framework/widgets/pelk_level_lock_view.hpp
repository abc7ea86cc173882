#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/base_component.hpp"

namespace Engine {

class Animator;

}  // namespace Engine

namespace Halvery::Zelvora::Views {

/// The padlock over a feature that opens at a later level. Nodes with the id "whenLocked" show only while it is
/// locked, and those with "whenUnlocked" only while it is not.
class PelkLevelLockView : public BaseComponent {
public:
    using UnlockCallback = std::function<void(const std::string&)>;

    void ShowLocked(int unlockLevel);
    /// Hides the whole view.
    void ShowUnlocked();
    /// Bursts the lock open, then hands the parameter to the callback.
    void Unlock(UnlockCallback callback = {}, std::string parameter = {});
    void SetLockObjects(bool isLocked);
    void OpenAnimationCallbackTrigger();

private:
    void Bind(Binder& bind) override;

    Ref<Label> levelText;
    std::vector<Ref<Node>> lockEnableObjects;
    std::vector<Ref<Node>> lockDisableObjects;
    Ref<Animator> animator;
    std::string lockedAnimation = "Locked";
    std::string unlockAnimation = "Unlock";
    UnlockCallback finishUnlockCallback;
    std::string unlockParameter;
};

}  // namespace Halvery::Zelvora::Views

namespace Halvery::Vantrel {

using Zelvora::Views::PelkLevelLockView;

}  // namespace Halvery::Vantrel
