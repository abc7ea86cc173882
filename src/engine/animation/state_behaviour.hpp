#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/markup.hpp"

namespace Engine {

class Animator;
struct AnimatorStateInfo;

/// Code attached to an animator state, written as an element inside it. Each animator has instances of its own.
class StateBehaviour {
public:
    using Factory = std::unique_ptr<StateBehaviour> (*)();

    struct Registration {
        Registration(std::string_view name, Factory make);
    };

    virtual ~StateBehaviour() = default;

    static Factory Find(std::string_view name);

    virtual void Read(const Markup& element) = 0;
    virtual void OnStateEnter(Animator& animator) {}
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state) {}
    virtual void OnStateExit(Animator& animator) {}
};

}  // namespace Engine

/// Goes in the class's .cpp, inside its namespace.
#define REGISTER_STATE_BEHAVIOUR(Class)                                      \
    static const ::Engine::StateBehaviour::Registration Class##Registration( \
        #Class, []() -> std::unique_ptr<::Engine::StateBehaviour> { return std::make_unique<Class>(); })
