/*
 * Switches a lock display between locked, hidden and unlocking. `Unlock` only stores its callback
 * and starts the animation; `OpenAnimationCallbackTrigger`, bound by name, delivers the callback
 * later.
 */
#include "framework/widgets/pelk_level_lock_view.hpp"

#include "engine/animation/animator.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"

namespace Halvery::Zelvora::Views {

REGISTER_COMPONENT(PelkLevelLockView);

void PelkLevelLockView::Bind(Binder& bind) {
    bind("level", levelText);
    bind.All("whenLocked", lockEnableObjects);
    bind.All("whenUnlocked", lockDisableObjects);
    bind.Self(animator);
    bind.Attribute("lockedAnimation", lockedAnimation);
    bind.Attribute("unlockAnimation", unlockAnimation);
    bind.Method("OpenAnimationCallbackTrigger", &PelkLevelLockView::OpenAnimationCallbackTrigger);
}

void PelkLevelLockView::SetLockObjects(bool isLocked) {
    for (const Ref<Node>& node : lockEnableObjects) node->SetActive(isLocked);
    for (const Ref<Node>& node : lockDisableObjects) node->SetActive(!isLocked);
}

void PelkLevelLockView::ShowLocked(int unlockLevel) {
    SetActive(true);
    SetTextForID(levelText, "UI_ChooseAccountElement_Level", {{"level", std::to_string(unlockLevel)}});
    SetLockObjects(true);
    animator->Play(lockedAnimation);
}

void PelkLevelLockView::ShowUnlocked() {
    SetLockObjects(false);
    SetActive(false);
}

void PelkLevelLockView::Unlock(UnlockCallback callback, std::string parameter) {
    finishUnlockCallback = std::move(callback);
    unlockParameter = std::move(parameter);
    // The view may have been hidden by `ShowUnlocked`, so it is activated before the animation
    // plays.
    SetActive(true);
    SetLockObjects(false);
    animator->Play(unlockAnimation);
}

void PelkLevelLockView::OpenAnimationCallbackTrigger() {
    // Empties the stored callback before calling it, so a second trigger does nothing and the
    // callback may itself call `Unlock`. It gets a copy of the parameter, because such a call
    // would overwrite the member while it is being read.
    if (const UnlockCallback callback = std::exchange(finishUnlockCallback, {})) callback(std::string(unlockParameter));
}

}  // namespace Halvery::Zelvora::Views
