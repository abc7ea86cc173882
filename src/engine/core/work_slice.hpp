#pragma once

#include <chrono>
#include <functional>

#include "engine/core/clock.hpp"
#include "engine/core/global.hpp"

namespace Engine {

/// What measures work within a frame, which the application's clock does not see: `Global<WorkClock>()`.
/// A run that must repeat frame for frame puts a clock of its own here.
struct WorkClock {
    std::function<Seconds()> Now = [] { return Seconds(std::chrono::steady_clock::now().time_since_epoch()); };
};

inline Seconds WorkTime() {
    return Global<WorkClock>().Now();
}

/// How long the next piece of some work will likely take, judging by the pieces done so far.
struct WorkPace {
    Seconds Spent{};
    double Done = 0;

    /// `amount` is the next piece's size, in the unit of those done; `firstGuess` stands until one is done.
    Seconds Likely(double amount, Seconds firstGuess) const { return Done > 0 ? Spent / Done * amount : firstGuess; }
    void Add(Seconds spent, double amount) {
        Spent += spent;
        Done += amount;
    }
};

/// Calls `next` for about `slice` of the work clock, and at least once, while `more` says there is work left. Each
/// call is given what is left of `left`, the time that the work must fit into.
inline void WorkInSlice(Seconds slice, Seconds left, const std::function<bool()>& more,
                        const std::function<void(Seconds)>& next) {
    const Seconds start = WorkTime();
    for (bool first = true; more(); first = false) {
        const Seconds used = WorkTime() - start;
        if (!first && used >= slice) return;
        next(left - used);
    }
}

}  // namespace Engine
