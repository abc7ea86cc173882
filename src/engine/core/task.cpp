/*
 * Carries a coroutine from its registration with the scheduler to its end. To wait, it enters
 * itself in the waiter list of another task's state; finishing that state resumes it, and it then
 * goes on, rethrows the failure or unwinds with Cancelled. The delays at the end are conditions
 * that the scheduler polls.
 */
#include "engine/core/task.hpp"

#include <utility>

#include "engine/core/scheduler.hpp"

namespace Engine {
namespace Detail {

TaskState::~TaskState() {
    if (Failure && !Observed) Guarded([&] { std::rethrow_exception(Failure); });
}

// Done is set first, so a resumed waiter that awaits this state again goes straight on. Resume
// takes the waiter off the list, which is what ends the loop.
void TaskState::Finish() {
    Done = true;
    while (!Waiters.empty()) Waiters.front()->Resume();
}

void TaskState::Fail(std::exception_ptr failure) {
    if (Done) return;
    Failure = std::move(failure);
    Finish();
}

void TaskState::ThrowIfFailed() {
    if (!Failure) return;
    Observed = true;
    std::rethrow_exception(Failure);
}

Coroutine::Coroutine(const Object* self, bool isRoutine, std::shared_ptr<TaskState> state) : result(std::move(state)) {
    if (self) {
        pin = self->weak_from_this().lock();
        owner = self->GetLifetime();
        if (isRoutine) routineEpoch = owner->RoutineEpoch;
    }
    result->Producer = this;
    Global<Scheduler>().Add(*this);
}

Coroutine::~Coroutine() {
    // Finish would otherwise resume a destroyed frame through the pointer left in the waiter list.
    StopWaiting();
    result->Producer = nullptr;
    Global<Scheduler>().Remove(*this);
}

bool Coroutine::IsUnwanted() const {
    if (stopped) return true;
    if (!owner) return false;
    // A plain coroutine outlives its object's destruction and stops only at abandonment; a routine
    // also stops at destruction or when the epoch it started in has passed.
    return owner->Abandoned || (routineEpoch && (owner->Destroyed || *routineEpoch != owner->RoutineEpoch));
}

void Coroutine::Stop() {
    stopped = true;
    Global<Scheduler>().NoticeOwnerLost();
}

bool Coroutine::WaitFor(const std::shared_ptr<TaskState>& state) {
    // On false the coroutine does not suspend, and AfterWait runs at once, where an unwanted one
    // throws Cancelled.
    if (state->Done || IsUnwanted()) return false;
    awaited = state;
    state->Waiters.push_back(this);
    return true;
}

void Coroutine::AfterWait(TaskState& state) {
    if (IsUnwanted()) throw Cancelled{};
    state.ThrowIfFailed();
}

void Coroutine::StopWaiting() {
    if (awaited) std::erase(awaited->Waiters, this);
    awaited.reset();
}

void Coroutine::Resume() {
    // Must come before the resumption, which may start another wait or destroy this object.
    StopWaiting();
    handle.resume();
}

void Coroutine::Discard() {
    handle.destroy();
}

std::suspend_never Coroutine::final_suspend() noexcept {
    // The waiters run while this frame still exists; it is destroyed only after they return.
    result->Finish();
    return {};
}

void Coroutine::unhandled_exception() {
    try {
        throw;
    } catch (const MissingObject&) {
        const bool outlivedOwner = owner && owner->Destroyed;
        result->Failure = outlivedOwner ? std::make_exception_ptr(Cancelled{}) : std::current_exception();
    } catch (...) {
        result->Failure = std::current_exception();
    }
}

Promised::~Promised() {
    // Matters only if someone besides this object still holds the state. The failure is left to
    // the scheduler's next run, so no waiter resumes inside a destructor.
    if (!State->Done && State.use_count() > 1 && Globals::Exist()) Global<Scheduler>().CancelLater(State);
}

const std::shared_ptr<TaskResult<void>>& FinishedState() {
    static const auto finished = [] {
        auto state = std::make_shared<TaskResult<void>>();
        state->Done = true;
        return state;
    }();
    return finished;
}

}  // namespace Detail

namespace {

Task<> WaitForFrames(std::function<bool()> isReady, CancellationToken token) {
    return Global<Scheduler>().Wait(Scheduler::Phase::Frame, std::move(isReady), std::move(token));
}

Task<> WaitOn(Seconds (Clock::*clock)() const, Seconds duration, CancellationToken token) {
    // Frame lengths are summed in floating point: a delay of whole frames must not run one over.
    constexpr Seconds Tolerance{1e-6};
    const Seconds due = (Time().*clock)() + duration - Tolerance;
    // The frame test makes even a delay of zero last until a later frame.
    return WaitForFrames(
        [clock, due, frame = Time().Frame()] { return Time().Frame() > frame && (Time().*clock)() >= due; },
        std::move(token));
}

}  // namespace

Task<> NextFrame(CancellationToken token) {
    return DelayFrames(1, std::move(token));
}

Task<> DelayFrames(int frames, CancellationToken token) {
    return WaitForFrames([due = Time().Frame() + frames] { return Time().Frame() >= due; }, std::move(token));
}

Task<> EndOfFrame() {
    return Global<Scheduler>().Wait(Scheduler::Phase::EndOfFrame, [] { return true; }, {});
}

Task<> Delay(Seconds duration, CancellationToken token) {
    return WaitOn(&Clock::GameTime, duration, std::move(token));
}

Task<> RealDelay(Seconds duration, CancellationToken token) {
    return WaitOn(&Clock::RealTime, duration, std::move(token));
}

Task<> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    // A cancelled token skips the test, and the scheduler then fails the task.
    if (!token.IsCancelled() && condition()) return {};
    return WaitForFrames(std::move(condition), std::move(token));
}

Task<> WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return WaitUntil(std::not_fn(std::move(condition)), std::move(token));
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    std::exception_ptr firstFailure;
    for (const Task<>& task : tasks) {
        try {
            // The tasks are already running, so awaiting them in turn costs no extra time. The
            // first failure is thus the first in the list, not in time.
            co_await task;
        } catch (...) {
            if (firstFailure) {
                ReportFailure();
            } else {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace Engine
