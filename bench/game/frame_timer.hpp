#pragma once

#include <functional>
#include <vector>

#include <benchmark/benchmark.h>

#include "driver/driver.hpp"

namespace Halvery::Vantrel {

/// Plays the game and keeps the processor time of every frame stepped while recording. Nothing is drawn.
class FrameTimer : public Driver {
public:
    using Driver::Driver;

    void Step() override;
    /// Keeps the frames that `play` steps.
    void Record(const std::function<void()>& play);
    std::vector<double> TakeMicroseconds() { return std::exchange(frames, {}); }

private:
    std::vector<double> frames;
    bool recording = false;
};

/// The median, 99th percentile and longest of these frames, and their number, as the benchmark's counters.
void ReportFrames(benchmark::State& state, std::vector<double> microseconds);

/// A fresh game from the veteran's save, at its main menu.
void StartVeteran(Driver& game);

}  // namespace Halvery::Vantrel
