/*
 * Measures the processor time of single frames and reduces it to a few counters. While Record runs
 * its function, each call of the overriding Step adds one sample; at other times Step just plays
 * the frame. A benchmark then takes the list out of the timer and passes it to ReportFrames.
 */
#include "frame_timer.hpp"

#include <algorithm>
#include <ctime>

namespace Halvery::Vantrel {
namespace {

// Counts this thread's work alone, without waiting: 2 s and 500000 ns give 2000500.
double ThreadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Rounds to the nearest rank: of 200 values, 0.99 gives 197.01 and so entry 197. The list is
// reordered, which does no harm to later calls, but it must not be empty.
double Percentile(std::vector<double>& values, double share) {
    const auto rank = static_cast<std::ptrdiff_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    std::ranges::nth_element(values, values.begin() + rank);
    return values[rank];
}

}  // namespace

void FrameTimer::Step() {
    if (!recording) return Driver::Step();
    const double start = ThreadMicroseconds();
    Driver::Step();
    frames.push_back(ThreadMicroseconds() - start);
}

void FrameTimer::Record(const std::function<void()>& play) {
    recording = true;
    play();
    recording = false;
}

void ReportFrames(benchmark::State& state, std::vector<double> microseconds) {
    // Has to come first, because Percentile subtracts one from the unsigned size.
    if (microseconds.empty()) return state.SkipWithError("No frame was stepped");
    state.counters["frames"] = static_cast<double>(microseconds.size());
    state.counters["p50_us"] = Percentile(microseconds, 0.5);
    state.counters["p99_us"] = Percentile(microseconds, 0.99);
    state.counters["max_us"] = std::ranges::max(microseconds);
}

void StartVeteran(Driver& game) {
    game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json"));
    game.Wait("MainMenuScreen");
}

}  // namespace Halvery::Vantrel
