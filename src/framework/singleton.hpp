#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/log.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

NAMED_ENUM(ManagerStates, Uninitialized, Initialized, InitializedWithErrors);

using LoadingTextFn = std::function<void(const std::string&)>;

/// A manager that takes part in start-up, which polls its state until it is no longer `Uninitialized`.
class IManager {
public:
    virtual ~IManager() = default;
    virtual ManagerStates CurrentState() const = 0;
    virtual void Initialize(LoadingTextFn updateLoadingScreenTextFn) = 0;
};

/// What all plain singletons share: a soft restart releases them in one sweep, in the order they were created.
class SingletonBase : public Object {
public:
    static void ReleaseAll();
    static Event<>& ReleaseCalled();

protected:
    using Slot = std::shared_ptr<SingletonBase>;

    virtual void OnRelease() {}
    /// Left out of the sweep: only its own `Release` ends it.
    virtual bool LivesForTheProcess() const { return false; }

    static void Install(Slot& slot, SingletonBase* created);
    /// Its tasks unwind and its subscriptions end.
    static void Release(Slot& slot);
};

/// A manager made on first use. A manager's constructor must not reach its own `Instance`.
template <class T>
class Singleton : public SingletonBase {
public:
    static T& Instance() {
        Slot& slot = Global<Holder>().Instance;
        if (!slot) Install(slot, new T());
        return static_cast<T&>(*slot);
    }

    static bool IsReady() { return Global<Holder>().Instance != nullptr; }
    static void Release() { SingletonBase::Release(Global<Holder>().Instance); }
    static std::string LogTag() { return "[" + SimpleTypeName(typeid(T)) + "]"; }

private:
    struct Holder {
        Slot Instance;
    };
};

/// A manager made on first use that a soft restart leaves as it is, with all it has learnt.
template <class T>
class ProcessSingleton : public Singleton<T> {
protected:
    bool LivesForTheProcess() const final { return true; }
};

}  // namespace Ostrell::Tamber
