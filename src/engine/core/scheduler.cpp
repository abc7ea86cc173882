/*
 * Keeps waits for each phase and polls them when that phase runs. A wait whose condition holds is
 * finished, which resumes its coroutines on the spot, so new waits, cancellations and ended
 * coroutines can arrive in the middle of a run. Coroutines register and unregister themselves, and
 * the list of them owns nothing.
 */
#include "engine/core/scheduler.hpp"

#include <algorithm>
#include <utility>

namespace Engine {

Task<> Scheduler::Wait(Phase phase, std::function<bool()> isReady, CancellationToken token) {
    auto state = std::make_shared<Detail::TaskResult<void>>();
    // The queue holds the state weakly: once nobody holds or awaits the task, Poll drops the entry
    // without asking its condition.
    waits[static_cast<int>(phase)].push_back({state, std::move(isReady), std::move(token)});
    return Task<>(std::move(state));
}

void Scheduler::Run(Phase phase) {
    for (const auto& state : std::exchange(broken, {})) state->Fail(std::make_exception_ptr(Cancelled{}));

    auto& queue = waits[static_cast<int>(phase)];
    std::vector<Waiting> pending;
    for (Waiting& waiting : std::exchange(queue, {})) {
        // A condition usually reads its coroutine's object, so it must not be asked once that is abandoned.
        UnwindUnwanted();
        if (!Poll(waiting)) pending.push_back(std::move(waiting));
    }
    UnwindUnwanted();
    // Waits added during the run landed in the emptied queue. The older ones go back in front of
    // them, so the order of asking is kept.
    queue.insert(queue.begin(), std::move_iterator(pending.begin()), std::move_iterator(pending.end()));
}

bool Scheduler::Poll(const Waiting& waiting) {
    const auto state = waiting.State.lock();
    if (!state) return true;
    try {
        waiting.Token.ThrowIfCancelled();
        if (!waiting.IsReady()) return false;
    } catch (...) {
        state->Failure = std::current_exception();
    }
    state->Finish();
    return true;
}

void Scheduler::UnwindUnwanted() {
    // Resuming one coroutine may end others, so each search starts afresh.
    while (ownerLost) {
        const auto unwanted = std::ranges::find_if(coroutines, [](const Detail::Coroutine* coroutine) {
            return coroutine->IsWaiting() && coroutine->IsUnwanted();
        });
        if (unwanted == coroutines.end()) {
            ownerLost = false;
        } else {
            (*unwanted)->Resume();
        }
    }
}

void Scheduler::DiscardAll() {
    while (!coroutines.empty()) coroutines.back()->Discard();
    for (auto& queue : waits) std::exchange(queue, {});
    broken.clear();
}

void Scheduler::CancelLater(std::shared_ptr<Detail::TaskState> state) {
    broken.push_back(std::move(state));
}

void Scheduler::Add(Detail::Coroutine& coroutine) {
    coroutines.push_back(&coroutine);
}

void Scheduler::Remove(Detail::Coroutine& coroutine) {
    // Most coroutines end soon after they start.
    const auto found = std::find(coroutines.rbegin(), coroutines.rend(), &coroutine);
    coroutines.erase(std::next(found).base());
}

}  // namespace Engine
