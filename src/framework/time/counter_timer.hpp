/*
 * Adds up the deltas given to `Update`, holds the total at the length and notes whether the latest
 * update reached it. `Reset` assigns a fresh timer, which clears both time and flag.
 */
#pragma once

#include <algorithm>

#include "engine/core/math.hpp"

namespace Ostrell::Tamber {

/// Counts the seconds it is given up to its length.
class CounterTimer {
public:
    explicit CounterTimer(float seconds = 1) : length(seconds) {}

    void Update(float delta) {
        // Must be worked out before `time` changes, or `delta` would count twice.
        finished = time + delta >= length;
        time = std::min(time + delta, length);
    }

    void Reset() { Reset(length); }
    void Reset(float newLength) { *this = CounterTimer(newLength); }

    bool Finished() const { return finished; }
    float CurrentTime() const { return time; }
    float Length() const { return length; }
    // A zero length counts as complete, which avoids dividing zero by zero.
    float NormalizedTime() const { return length == 0 ? 1 : Engine::Clamp01(time / length); }

private:
    float length;
    float time = 0;
    bool finished = false;
};

}  // namespace Ostrell::Tamber
