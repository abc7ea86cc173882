#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"

namespace Engine {

using Action = std::function<void()>;

/// Names one subscription, for removing it alone.
enum class Subscription : unsigned { None };

/// The bookkeeping that every `Event` shares. A copy of an event starts without handlers.
class EventBase {
public:
    EventBase() = default;
    EventBase(const EventBase&) {}
    EventBase& operator=(const EventBase&) { return *this; }

    /// Removes all of that owner's handlers.
    void Unsubscribe(const Object* owner);
    void Unsubscribe(Subscription subscription);
    void Clear() { handlers.clear(); }
    bool HasSubscribers() const;

protected:
    struct Handler {
        Subscription Id;
        std::shared_ptr<Lifetime> Owner;
        std::function<void(void*)> Call;
    };

    Subscription Add(const Object& owner, std::function<void(void*)> call);
    void Dispatch(void* arguments) const;

private:
    std::vector<std::shared_ptr<Handler>> handlers;
    unsigned lastId = 0;
};

/// Handlers run in the order added, over a snapshot, and end with their owner. A failing one is logged.
template <class... Args>
class Event : public EventBase {
public:
    /// `handler` is a callable or a method of `owner`. It takes the event's arguments or none, and may return a task.
    template <std::derived_from<Object> Owner, class F>
    Subscription Subscribe(Owner* owner, F handler) {
        return Add(*owner, [owner, handler = std::move(handler)](void* packed) mutable {
            std::apply(
                [&](const Args&... arguments) {
                    if constexpr (std::is_member_function_pointer_v<F>) {
                        if constexpr (std::is_invocable_v<F, Owner*, const Args&...>) {
                            (owner->*handler)(arguments...);
                        } else {
                            (owner->*handler)();
                        }
                    } else if constexpr (std::is_invocable_v<F&, const Args&...>) {
                        handler(arguments...);
                    } else {
                        handler();
                    }
                },
                *static_cast<std::tuple<const Args&...>*>(packed));
            static_cast<void>(owner);
        });
    }

    void Raise(const Args&... arguments) const {
        std::tuple<const Args&...> packed(arguments...);
        Dispatch(&packed);
    }
};

}  // namespace Engine
