#pragma once

#include <chrono>
#include <functional>

#include "engine/core/clock.hpp"

namespace Engine {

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

/// Calls `next` for about `slice`, and at least once, while `more` says there is work left. Each call is given what is
/// left of `left`, the time that the work must fit into.
inline void WorkInSlice(Seconds slice, Seconds left, const std::function<bool()>& more,
                        const std::function<void(Seconds)>& next) {
    const auto start = std::chrono::steady_clock::now();
    for (bool first = true; more(); first = false) {
        const Seconds used = std::chrono::steady_clock::now() - start;
        if (!first && used >= slice) return;
        next(left - used);
    }
}

}  // namespace Engine
