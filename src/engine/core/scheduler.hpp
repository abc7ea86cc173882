#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/task.hpp"

namespace Engine {

/// Resumes waiting tasks from the main loop, and knows every live coroutine so that none outlives the application.
class Scheduler {
public:
    enum class Phase { Frame, EndOfFrame };

    ~Scheduler() { DiscardAll(); }

    /// Finishes the returned task at the first run of `phase` in which `isReady` holds.
    Task<> Wait(Phase phase, std::function<bool()> isReady, CancellationToken token);
    void Run(Phase phase);

    /// Destroys every suspended coroutine without resuming it.
    void DiscardAll();

    void NoticeOwnerLost() { ownerLost = true; }
    void CancelLater(std::shared_ptr<Detail::TaskState> state);
    void Add(Detail::Coroutine& coroutine);
    void Remove(Detail::Coroutine& coroutine);

private:
    struct Waiting {
        std::weak_ptr<Detail::TaskState> State;
        std::function<bool()> IsReady;
        CancellationToken Token;
    };

    void UnwindUnwanted();
    static bool Poll(const Waiting& waiting);

    std::vector<Waiting> waits[2];
    std::vector<std::shared_ptr<Detail::TaskState>> broken;
    std::vector<Detail::Coroutine*> coroutines;
    bool ownerLost = false;
};

}  // namespace Engine
