#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

namespace Engine {

/// Thrown when a `Ref` is followed to nothing.
class MissingObject : public std::runtime_error {
public:
    explicit MissingObject(const std::type_info& pointerType);
};

/// Unwinds a task that is no longer wanted. Not a `std::exception`, so handlers for failures let it pass.
struct Cancelled {};

/// What outlives an `Object`, to tell references and tasks what became of it.
struct Lifetime {
    bool Destroyed = false;
    /// Its tasks must stop: the manager was released, the scene unloaded, or the memory is gone.
    bool Abandoned = false;
    /// Counts the times the object was hidden or told to stop its routines.
    unsigned RoutineEpoch = 0;
};

std::string TypeName(const std::type_info& type);
/// Without its namespaces.
std::string SimpleTypeName(const std::type_info& type);

/// Logs the exception being handled, unless it only says that the work has outlived its owner.
void ReportFailure(const Lifetime* owner = nullptr);

/// Runs a hook or handler so that its failure is logged and the frame goes on.
template <class F>
void Guarded(F&& action, const Lifetime* owner = nullptr) {
    try {
        action();
    } catch (...) {
        ReportFailure(owner);
    }
}

/// The base of everything that can be referred to weakly and can own tasks. Held by `std::shared_ptr`.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    /// A copy is another object: references to the original do not follow it.
    Object(const Object&) : enable_shared_from_this() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    bool IsDestroyed() const { return lifetime && lifetime->Destroyed; }
    const std::shared_ptr<Lifetime>& GetLifetime() const;

    /// References read as missing from now on; tasks go on.
    void MarkDestroyed();
    /// As `MarkDestroyed`, and the object's tasks unwind with `Cancelled`.
    void Abandon();
    void StopAllRoutines();

    /// Wraps a callback that captures `this`: it does nothing once this object is destroyed.
    template <class F>
    auto WhileAlive(F callback) const {
        return [life = GetLifetime(), callback = std::move(callback)](auto&&... arguments) {
            if (!life->Destroyed) callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    /// Wraps a callback that captures `this` and must run even after its screen has closed. Like a task, it ends
    /// quietly at a missing object and is dropped once this object is abandoned. Do not store it in this object.
    template <class F>
    auto KeepAlive(F callback) const {
        return
            [pin = weak_from_this().lock(), life = GetLifetime(), callback = std::move(callback)](auto&&... arguments) {
                if (life->Abandoned) return;
                Guarded([&] { callback(std::forward<decltype(arguments)>(arguments)...); }, life.get());
            };
    }

protected:
    template <class Self>
    static std::shared_ptr<Self> Shared(Self* self) {
        return std::static_pointer_cast<Self>(self->shared_from_this());
    }

private:
    mutable std::shared_ptr<Lifetime> lifetime;
};

/// A weak reference: false once its object is destroyed, and throwing `MissingObject` when followed to nothing.
/// `T` may be incomplete wherever the reference is only stored or copied.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <std::derived_from<T> U>
    Ref(U* object) : pointer(object), lifetime(object ? object->GetLifetime() : nullptr) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U& object) : Ref(&object) {}
    template <std::derived_from<T> U>
    Ref(const std::shared_ptr<U>& object) : Ref(object.get()) {}
    template <class U>
        requires(!std::same_as<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) : pointer(other.Get()), lifetime(other.lifetime) {}

    /// Null when missing. Do not keep the pointer beyond the current call.
    T* Get() const { return pointer && !lifetime->Destroyed ? pointer : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (T* object = Get()) return *object;
        throw MissingObject(typeid(Ref));
    }

    /// Missing when the object is not a `U`.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }

private:
    template <class>
    friend class Ref;

    T* pointer = nullptr;
    std::shared_ptr<Lifetime> lifetime;
};

/// Keeps an object's memory until the frame ends, for one that may be let go from inside its own method.
void KeepUntilFrameEnd(std::shared_ptr<Object> object);
void ReleaseKeptObjects();

}  // namespace Engine
