#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/object.hpp"

namespace Engine {

template <class T = void>
class Task;

namespace Detail {

class Coroutine;

/// What a task's handles share: its outcome and who waits for it.
struct TaskState {
    bool Done = false;
    bool Observed = false;
    std::exception_ptr Failure;
    std::vector<Coroutine*> Waiters;
    /// The coroutine that will finish this state, while it runs.
    Coroutine* Producer = nullptr;

    ~TaskState();
    /// Resumes the waiters before it returns.
    void Finish();
    void Fail(std::exception_ptr failure);
    void ThrowIfFailed();
};

template <class T>
struct TaskResult : TaskState {
    std::optional<T> Value;
};

template <>
struct TaskResult<void> : TaskState {};

/// The part of a promise that does not depend on the result type.
class Coroutine {
public:
    Coroutine(const Object* owner, bool isRoutine, std::shared_ptr<TaskState> result);
    ~Coroutine();

    bool IsUnwanted() const;
    void Stop();
    /// False when there is nothing to wait for.
    bool WaitFor(const std::shared_ptr<TaskState>& state);
    void AfterWait(TaskState& state);
    void Resume();
    void Discard();

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept;
    void unhandled_exception();

    template <class T>
    auto await_transform(const Task<T>& task) {
        struct Awaiter {
            Coroutine& Self;
            std::shared_ptr<TaskResult<T>> State;

            bool await_ready() const { return false; }
            bool await_suspend(std::coroutine_handle<>) { return Self.WaitFor(State); }
            T await_resume() {
                Self.AfterWait(*State);
                if constexpr (std::is_copy_constructible_v<T>) {
                    return *State->Value;
                } else if constexpr (!std::is_void_v<T>) {
                    return std::move(*State->Value);
                }
            }
        };
        return Awaiter{*this, task.state};
    }

    bool IsWaiting() const { return awaited != nullptr; }

protected:
    std::coroutine_handle<> handle;
    std::shared_ptr<TaskState> result;

private:
    void StopWaiting();

    std::shared_ptr<const Object> pin;
    std::shared_ptr<Lifetime> owner;
    std::shared_ptr<TaskState> awaited;
    std::optional<unsigned> routineEpoch;
    bool stopped = false;
};

template <class T>
struct Returns : Coroutine {
    using Coroutine::Coroutine;
    void return_value(T value) { static_cast<TaskResult<T>&>(*result).Value.emplace(std::move(value)); }
};

template <>
struct Returns<void> : Coroutine {
    using Coroutine::Coroutine;
    void return_void() {}
};

template <class T>
concept OwnerParameter = std::is_lvalue_reference_v<T> && std::derived_from<std::remove_cvref_t<T>, Object>;

template <class T>
inline constexpr bool IsView = std::is_reference_v<T> || std::is_pointer_v<T> || std::same_as<T, std::string_view>;
template <class T, std::size_t N>
inline constexpr bool IsView<std::span<T, N>> = true;

template <class... Parameters>
inline constexpr bool SafeParameters = true;
template <class First, class... Rest>
inline constexpr bool SafeParameters<First, Rest...> =
    (OwnerParameter<First> || !IsView<First>) && (!IsView<Rest> && ...);

template <class Handle, class T, bool IsRoutine, bool HasOwner>
struct Promise : Returns<T> {
    Promise() : Returns<T>(nullptr, IsRoutine, std::make_shared<TaskResult<T>>()) {}
    Promise(const Object& self, const auto&...)
        requires HasOwner
        : Returns<T>(&self, IsRoutine, std::make_shared<TaskResult<T>>()) {}

    Handle get_return_object() {
        this->handle = std::coroutine_handle<Promise>::from_promise(*this);
        return Handle(std::static_pointer_cast<TaskResult<T>>(this->result));
    }
};

template <class... Parameters>
inline constexpr bool HasOwner = false;
template <class First, class... Rest>
inline constexpr bool HasOwner<First, Rest...> = OwnerParameter<First>;

/// Fails a source's task with `Cancelled` when the last copy of the source goes without an answer.
struct Promised {
    std::shared_ptr<TaskState> State;
    ~Promised();
};

const std::shared_ptr<TaskResult<void>>& FinishedState();

}  // namespace Detail

/// An eager coroutine on the main loop: it runs until its first real wait, and goes on whether or not it is awaited.
/// A member coroutine keeps its object's memory. It goes on after the object is destroyed, ending quietly at the first
/// missing object, and unwinds with `Cancelled` once the object is abandoned. A failure nobody awaits is logged.
template <class T>
class Task {
public:
    /// A task that has already finished.
    Task()
        requires std::is_void_v<T>
        : state(Detail::FinishedState()) {}
    explicit Task(std::shared_ptr<Detail::TaskResult<T>> shared) : state(std::move(shared)) {}

    bool IsDone() const { return state->Done; }
    bool HasFailed() const { return state->Failure != nullptr; }

    /// The result of a finished task; throws what it failed with.
    T Result() const {
        if (!state->Done) throw std::logic_error("The task has not finished");
        state->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>) return *state->Value;
    }

    /// Unwinds the coroutine with `Cancelled` instead of its next resumption.
    void Stop() const {
        if (state->Producer) state->Producer->Stop();
    }

private:
    friend class Detail::Coroutine;
    std::shared_ptr<Detail::TaskResult<T>> state;
};

/// A member coroutine for work that only animates: it also ends when its object is hidden or destroyed.
class Routine : public Task<> {
public:
    using Task::Task;
};

/// A task that is finished by hand; copies share it. Waiters resume inside `SetResult`, and later calls are ignored.
template <class T = void>
class TaskSource {
public:
    TaskSource() : promised(std::make_shared<Detail::Promised>(std::make_shared<Detail::TaskResult<T>>())) {}

    Task<T> GetTask() const { return Task<T>(State()); }
    bool IsDone() const { return promised->State->Done; }

    template <class... Value>
    void SetResult(Value&&... value) const {
        const auto state = State();
        if (state->Done) return;
        if constexpr (!std::is_void_v<T>) state->Value.emplace(std::forward<Value>(value)...);
        state->Finish();
    }
    void SetFailure(std::exception_ptr failure) const { State()->Fail(std::move(failure)); }
    void Cancel() const { SetFailure(std::make_exception_ptr(Cancelled{})); }

private:
    auto State() const { return std::static_pointer_cast<Detail::TaskResult<T>>(promised->State); }

    std::shared_ptr<Detail::Promised> promised;
};

template <class T>
Task<T> Finished(T value) {
    TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}

/// Makes a wait throw `Cancelled`. The default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    /// Cancelled when the object is destroyed.
    static CancellationToken OnDestroy(const Object& object) { return CancellationToken(object.GetLifetime()); }

    bool IsCancelled() const { return lifetime && lifetime->Destroyed; }
    void ThrowIfCancelled() const {
        if (IsCancelled()) throw Cancelled{};
    }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<Lifetime> watched) : lifetime(std::move(watched)) {}

    std::shared_ptr<Lifetime> lifetime;
};

class CancellationSource {
public:
    CancellationToken Token() const { return CancellationToken(lifetime); }
    bool IsCancelled() const { return lifetime->Destroyed; }
    void Cancel() { lifetime->Destroyed = true; }
    /// Cancels the tokens handed out so far and gives a fresh one.
    CancellationToken Restart() {
        Cancel();
        *this = {};
        return Token();
    }

private:
    std::shared_ptr<Lifetime> lifetime = std::make_shared<Lifetime>();
};

/// Never resumes in the frame that asked.
Task<> NextFrame(CancellationToken token = {});
Task<> DelayFrames(int frames, CancellationToken token = {});
/// After this frame's layout and drawing.
Task<> EndOfFrame();
/// In game time, which the time scale stretches.
Task<> Delay(Seconds duration, CancellationToken token = {});
Task<> RealDelay(Seconds duration, CancellationToken token = {});
/// Tests at once, then every frame for as long as somebody holds or awaits the task.
Task<> WaitUntil(std::function<bool()> condition, CancellationToken token = {});
Task<> WaitWhile(std::function<bool()> condition, CancellationToken token = {});
/// Waits for all, then throws the first failure, if any.
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace Engine

template <class T, class... Parameters>
struct std::coroutine_traits<Engine::Task<T>, Parameters...> {
    static_assert(Engine::Detail::SafeParameters<Parameters...>,
                  "A coroutine takes its parameters by value and is a free function or a member of an Object: "
                  "references, pointers, views and a lambda's captures would dangle after its first wait");
    using promise_type = Engine::Detail::Promise<Engine::Task<T>, T, false, Engine::Detail::HasOwner<Parameters...>>;
};

template <class... Parameters>
struct std::coroutine_traits<Engine::Routine, Parameters...> {
    static_assert(Engine::Detail::SafeParameters<Parameters...> && Engine::Detail::HasOwner<Parameters...>,
                  "A routine takes its parameters by value and is a member of an Object");
    using promise_type = Engine::Detail::Promise<Engine::Routine, void, true, true>;
};
