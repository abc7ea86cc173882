#pragma once

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

// Each turns one event of the animator beside it into an event for code.
namespace Halvery::Vantrel {

class ApprenticeBehaviourEventListener : public Component {
public:
    Event<> OnGlassesOver;

protected:
    void Bind(Binder& bind) override;
};

class ApprenticeWalkingEventListener : public Component {
public:
    Event<> OnStepOver;

protected:
    void Bind(Binder& bind) override;
};

class AnimationEventTrigger : public Component {
public:
    Event<> OnAnimationEvent;

protected:
    void Bind(Binder& bind) override;
};

class List : public Component {
public:
    Event<> OnAnimationOver;

protected:
    void Bind(Binder& bind) override;
};

}  // namespace Halvery::Vantrel
