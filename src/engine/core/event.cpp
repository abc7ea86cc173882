/*
 * Keeps a list of type-erased handlers, each tied to its owner's lifetime record, and clears out
 * those of destroyed owners whenever another is added.
 */
#include "engine/core/event.hpp"

#include <algorithm>

namespace Engine {

Subscription EventBase::Add(const Object& owner, std::function<void(void*)> call) {
    std::erase_if(handlers, [](const auto& handler) { return handler->Owner->Destroyed; });
    // Counting starts at 1, which leaves 0 for `Subscription::None`.
    const Subscription id{++lastId};
    handlers.push_back(std::make_shared<Handler>(id, owner.GetLifetime(), std::move(call)));
    return id;
}

void EventBase::Unsubscribe(const Object* owner) {
    std::erase_if(handlers, [&](const auto& handler) { return handler->Owner == owner->GetLifetime(); });
}

void EventBase::Unsubscribe(Subscription subscription) {
    std::erase_if(handlers, [&](const auto& handler) { return handler->Id == subscription; });
}

bool EventBase::HasSubscribers() const {
    return std::ranges::any_of(handlers, [](const auto& handler) { return !handler->Owner->Destroyed; });
}

void EventBase::Dispatch(void* arguments) const {
    // A handler may change the list, or destroy the event itself.
    for (const auto& handler : std::vector(handlers)) {
        // The owner is checked right before each call, so one destroyed by an earlier handler is
        // skipped; a handler merely unsubscribed meanwhile still runs from the snapshot.
        if (!handler->Owner->Destroyed) Guarded([&] { handler->Call(arguments); }, handler->Owner.get());
    }
}

}  // namespace Engine
