/*
 * Forwards named animation events to code: each component binds one method name and raises its own
 * event when that name is called, dropping the message, so listeners learn only that the moment
 * came.
 */
#include "framework/animation/animation_event_relays.hpp"

#include "engine/scene/binder.hpp"

namespace Halvery::Vantrel {

void ApprenticeBehaviourEventListener::Bind(Binder& bind) {
    // Clips call this by its name, so the string has to match theirs.
    bind.Method("GlassesOver", [this](const Message&) { OnGlassesOver.Raise(); });
}

void ApprenticeWalkingEventListener::Bind(Binder& bind) {
    bind.Method("StepOver", [this](const Message&) { OnStepOver.Raise(); });
}

void AnimationEventTrigger::Bind(Binder& bind) {
    bind.Method("AnimationEvent", [this](const Message&) { OnAnimationEvent.Raise(); });
}

void List::Bind(Binder& bind) {
    bind.Method("AnimationOver", [this](const Message&) { OnAnimationOver.Raise(); });
}

REGISTER_COMPONENT(ApprenticeBehaviourEventListener);
REGISTER_COMPONENT(ApprenticeWalkingEventListener);
REGISTER_COMPONENT(AnimationEventTrigger);
REGISTER_COMPONENT(List);

}  // namespace Halvery::Vantrel
