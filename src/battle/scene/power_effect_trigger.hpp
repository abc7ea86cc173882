/*
 * Gives a view four animation events that ask for a power-effect state on the card or HUD of
 * either side. A deriving view implements the four calls and registers them by running
 * BindPowerEffectEvents while it binds.
 */
#pragma once

#include <string>

#include "engine/scene/binder.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::ThaumerCore::Battle {

/// A view whose clips ask the cards and HUDs to play power-effect states.
class IPowerEffectAnimationEventTrigger {
public:
    virtual ~IPowerEffectAnimationEventTrigger() = default;

    virtual void AnimationEventTriggerOwnCardPowerEffect(const std::string& name) = 0;
    virtual void AnimationEventTriggerRivalCardPowerEffect(const std::string& name) = 0;
    virtual void AnimationEventTriggerOwnHUDPowerEffect(const std::string& name) = 0;
    virtual void AnimationEventTriggerRivalHUDPowerEffect(const std::string& name) = 0;

protected:
    // Each event is bound under the name of its method, which clips must use exactly, and its text
    // is passed on as the state name. The calls are virtual, so they reach the deriving view's own
    // versions.
    void BindPowerEffectEvents(Binder& bind) {
        bind.Method("AnimationEventTriggerOwnCardPowerEffect",
                    [this](const Message& event) { AnimationEventTriggerOwnCardPowerEffect(event.Text); });
        bind.Method("AnimationEventTriggerRivalCardPowerEffect",
                    [this](const Message& event) { AnimationEventTriggerRivalCardPowerEffect(event.Text); });
        bind.Method("AnimationEventTriggerOwnHUDPowerEffect",
                    [this](const Message& event) { AnimationEventTriggerOwnHUDPowerEffect(event.Text); });
        bind.Method("AnimationEventTriggerRivalHUDPowerEffect",
                    [this](const Message& event) { AnimationEventTriggerRivalHUDPowerEffect(event.Text); });
    }
};

}  // namespace Halvery::ThaumerCore::Battle
