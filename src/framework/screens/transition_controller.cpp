#include "framework/screens/transition_controller.hpp"

#include "engine/animation/animator.hpp"
#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {

/// Plays the states "Enter" and "Exit" of the animator beside it.
class AnimatorTransitionController : public TransitionController {
public:
    float Enter() override { return Play("Enter"); }
    float Exit() override { return Play("Exit"); }

private:
    void Bind(Binder& bind) override { bind.Self(animator); }

    float Play(std::string_view state) {
        animator->Play(state, 0, 0);
        return animator->CurrentState().Length();
    }

    Ref<Animator> animator;
};

REGISTER_COMPONENT(AnimatorTransitionController);

}  // namespace Ostrell::Tamber
