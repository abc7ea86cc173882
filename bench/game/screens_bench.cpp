#include <numeric>

#include <benchmark/benchmark.h>

#include "driver/typical_session.hpp"
#include "engine/input/event_system.hpp"
#include "frame_timer.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr char Map[] = "PelkAdventureWorldsScreen";

/// Shown, done entering, and the input open.
bool TakesInput(const std::string& guiName) {
    if (!Driver::IsShown(guiName)) return false;
    const UIRoot& gui = *UI().GetActiveGUI(guiName);
    return !gui.IsEntering() && !gui.IsClosing() && Input().Enabled();
}

/// Each frame on the first map, as it idles and as its pages are turned.
void MapFrames(benchmark::State& state) {
    FrameTimer game;
    StartVeteran(game);
    game.Tap("MainMenuScreen/adventure");
    game.Wait(Map);
    for (auto _ : state) {
        game.Record([&] {
            game.Run(Seconds(2));
            for (const Ref<Node>& page : Driver::FindAll(std::string(Map) + "/pager/disc")) {
                game.Tap(page);
                game.Run(Seconds(1));
            }
        });
    }
    ReportFrames(state, game.TakeMicroseconds());
}
BENCHMARK(MapFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

/// From the tap on its button to the screen taking input and settled, every opening after the first: the processor time
/// of all those frames together, and of the longest of them.
void OpenAgain(benchmark::State& state, const MenuScreen& screen) {
    FrameTimer game;
    StartVeteran(game);
    const std::string button = fmt::format("MainMenuScreen/{}", screen.Button);
    const std::string guiName = screen.Gui;
    const auto open = [&] {
        game.Tap(button);
        game.RunUntil(guiName, [&] { return TakesInput(guiName); });
        // Lists fill and layouts settle over the first frames.
        game.Run(Seconds(0.25));
    };
    // The first opening may bring a popup over the screen: the back key closes that first.
    const auto close = [&] {
        for (int presses = 0; presses < 4 && Driver::IsShown(guiName); ++presses) {
            game.Back();
            game.Run(Seconds(0.5));
        }
        game.Wait("MainMenuScreen");
    };
    open();
    close();
    std::vector<double> totals;
    double longest = 0;
    for (auto _ : state) {
        game.Record(open);
        const std::vector<double> frames = game.TakeMicroseconds();
        totals.push_back(std::accumulate(frames.begin(), frames.end(), 0.0) / 1000);
        longest = std::max(longest, std::ranges::max(frames) / 1000);
        state.PauseTiming();
        close();
        state.ResumeTiming();
    }
    std::ranges::sort(totals);
    state.counters["all_frames_ms"] = totals[totals.size() / 2];
    state.counters["longest_frame_ms"] = longest;
}

[[maybe_unused]] const bool registered = [] {
    for (const MenuScreen& screen : MenuScreens) {
        benchmark::RegisterBenchmark(fmt::format("OpenAgain/{}", screen.Gui).c_str(), OpenAgain, screen)
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
}  // namespace Halvery::Vantrel
