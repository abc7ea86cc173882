// The frame intervals, from one present to the next, around a screen's first and second opening in a real window:
// the game starts as its own program does, a click on the main menu's button opens the screen, the back key closes it,
// and a second click opens it again. Clicks and keys come through the display server, from xdotool. Run it under a
// display, such as `xvfb-run -a -s "-screen 0 1280x1024x24"`.
//
// The first click comes after the menu has stood still for a few seconds, or as soon as the menu takes input, in the
// first frame drawn in which its button would take a tap; the second always after a pause.
//
//   bench_window_openings [--only GUI] [--tap still|at-once] [--runs N]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>

#include <CLI/CLI.hpp>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../common/child_process.hpp"
#include "../common/program.hpp"
#include "app/game.hpp"
#include "backend/backend.hpp"
#include "backend/loopback_server.hpp"
#include "driver/typical_session.hpp"
#include "engine/application.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/input/event_system.hpp"
#include "engine/main_loop.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/provided.hpp"
#include "engine/render/display.hpp"
#include "engine/render/window.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/screens/ui_manager.hpp"

extern char** environ;

namespace Halvery::Vantrel {
namespace {

using Bench::LoadAverage;

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

using TypicalSession::MainMenu;
// Before each click: long enough for the game's work while the menu stands still.
constexpr Seconds StillOnTheMenu{3};
constexpr Seconds AfterOpening{1};

/// Runs xdotool on this process's window, without waiting for it: the frame goes on.
void Xdotool(const std::string& command) {
    const std::string line =
        fmt::format("xdotool {} --window $(xdotool search --pid {} | head -n 1) {}",
                    command.substr(0, command.find(' ')), getpid(), command.substr(command.find(' ') + 1));
    std::vector<std::string> arguments{"/bin/sh", "-c", line};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("Cannot run xdotool");
}

/// Clicks the middle of the node, in window pixels from the top left.
void Click(const std::string& path) {
    const Node* node = GuiDriver::Find(path);
    if (!node) throw std::runtime_error("Nothing to click at " + path);
    const Vec2 middle = PixelRect(*node).Center();
    Xdotool(fmt::format("mousemove {:.0f} {:.0f} click 1", middle.x, Global<Display>().Height() - middle.y));
}

bool TakesInput(const std::string& guiName) {
    if (!UIManager::IsReady() || !UI().IsActive(guiName)) return false;
    const UIRoot& gui = *UI().GetActiveGUI(guiName);
    return !gui.IsEntering() && !gui.IsClosing() && Input().Enabled();
}

bool MenuAlone() {
    return TakesInput(MainMenu) &&
           std::ranges::count_if(UI().GetActiveGUIs(), [](const auto& gui) { return UI().IsActive(gui.first); }) == 1;
}

/// The intervals between presents, in milliseconds, from the click until the screen took input and a second more.
Task<std::vector<double>> Open(MenuScreen screen) {
    Scheduler& scheduler = Global<Scheduler>();
    std::vector<double> intervals;
    auto last = SteadyClock::now();
    const auto frame = [&] {
        const auto now = SteadyClock::now();
        intervals.push_back(std::chrono::duration<double, std::milli>(now - std::exchange(last, now)).count());
    };
    co_await scheduler.Wait(Scheduler::Phase::EndOfFrame, [] { return true; }, {});
    last = SteadyClock::now();
    Click(fmt::format("{}/{}", MainMenu, screen.Button));
    const auto limit = SteadyClock::now() + 30s;
    while (!TakesInput(screen.Gui)) {
        if (SteadyClock::now() > limit) throw std::runtime_error(fmt::format("{} did not open", screen.Gui));
        co_await scheduler.Wait(Scheduler::Phase::EndOfFrame, [] { return true; }, {});
        frame();
    }
    for (const auto end = SteadyClock::now() + AfterOpening; SteadyClock::now() < end;) {
        co_await scheduler.Wait(Scheduler::Phase::EndOfFrame, [] { return true; }, {});
        frame();
    }
    co_return intervals;
}

Task<> BackToMenu() {
    for (int presses = 0; presses < 6 && !MenuAlone(); ++presses) {
        Xdotool("key Escape");
        co_await RealDelay(Seconds(1));
    }
    if (!MenuAlone()) throw std::runtime_error("The back key did not bring the main menu back");
}

std::string Figures(const std::vector<double>& intervals) {
    return fmt::format("{:.1f} {:.1f} {}", std::ranges::max(intervals),
                       std::accumulate(intervals.begin(), intervals.end(), 0.0), intervals.size());
}

Task<> OpenTwiceAndPrint(MenuScreen screen, bool atOnce) {
    if (atOnce) {
        co_await Global<Scheduler>().Wait(
            Scheduler::Phase::EndOfFrame,
            [&] { return Application::Current().IsFrameDrawn() && TypicalSession::MenuTakesTap(screen.Button); }, {});
    } else {
        co_await Global<Scheduler>().Wait(Scheduler::Phase::Frame, MenuAlone, {});
        co_await RealDelay(StillOnTheMenu);
    }
    const std::vector<double> first = co_await Open(screen);
    co_await BackToMenu();
    co_await RealDelay(StillOnTheMenu);
    const std::vector<double> second = co_await Open(screen);
    fmt::print("opening {} {} {}\n", screen.Gui, Figures(first), Figures(second));
    std::fflush(stdout);
    co_await BackToMenu();
}

Task<> OpenTwice(MenuScreen screen, bool atOnce) {
    try {
        co_await OpenTwiceAndPrint(screen, atOnce);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench_window_openings: %s\n", failure.what());
        std::_Exit(1);
    }
    Application::Current().RequestQuit();
}

/// As the game's own program starts, with its own back end on loopback.
void Play(const fs::path& dataDirectory, const MenuScreen& screen, bool atOnce) {
    const DirectoryLock lock(dataDirectory);
    Window window({.Title = "Vantrel"});
    Server::Backend backend(Server::BackendOptions{.DataDirectory = dataDirectory / "server"});
    Server::LoopbackServer server(backend);
    Application application;
    Device().SetDataDirectory(dataDirectory);
    Provide<Browser>(Browser::CreateSystem());
    WantSound();
    window.Poll();
    StartGame(server.Url(), server.AccessKey());
    Task<> opening = OpenTwice(screen, atOnce);
    RunMainLoop(application, window);
}

// The measuring side.

std::vector<std::string> RunChild(std::vector<std::string> arguments) {
    const std::string failure = arguments[3] + " failed";
    return Bench::ReadUntilEnd(Bench::StartWithOutput(std::move(arguments)), failure);
}

/// The veteran's save on the device and on the back end, as the start-up benchmark prepares it.
void Prepare(const fs::path& dataDirectory) {
    Driver game({.DataDirectory = dataDirectory, .RealDate = true});
    game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json"));
    game.Wait(MainMenu);
    game.Quit();
}

constexpr char Still[] = "still";
constexpr char AtOnce[] = "at-once";

void MeasureAll(const std::string& only, const std::vector<std::string>& taps, int runs) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    TemporaryDirectory work;
    const fs::path base = work.Path() / "base", warm = work.Path() / "warm", data = work.Path() / "data";
    Prepare(base);
    fs::copy(base, warm, fs::copy_options::recursive);
    const auto measure = [&](const fs::path& from, const MenuScreen& screen, const std::string& tap) {
        fs::remove_all(data);
        fs::copy(from, data, fs::copy_options::recursive);
        return RunChild({self.string(), "--play", data.string(), screen.Gui, tap});
    };
    std::vector<MenuScreen> screens;
    std::ranges::copy_if(MenuScreens, std::back_inserter(screens),
                         [&](const MenuScreen& screen) { return only.empty() || screen.Gui == only; });
    // A session on the warm device opens each screen, as a player who has been everywhere did.
    for (const MenuScreen& screen : screens) {
        RunChild({self.string(), "--play", warm.string(), screen.Gui, Still});
    }
    fmt::print(
        "intervals between presents, ms: longest, sum and count, from the click until a second after the screen "
        "took input, median of {} runs; first tap: after the menu stood still for {:.0f} s, or at once when it takes "
        "input\n",
        runs, StillOnTheMenu.count());
    fmt::print("{:<26} {:<5} {:<7} {:>5} | {:>8} {:>8} {:>4} | {:>8} {:>8} {:>4}\n", "screen", "from", "tap", "load",
               "1st max", "1st sum", "n", "2nd max", "2nd sum", "n");
    for (const MenuScreen& screen : screens) {
        for (const std::string& tap : taps) {
            for (const bool fresh : {true, false}) {
                const double load = LoadAverage();
                std::array<std::vector<double>, 6> figures;
                for (int run = 0; run < runs; ++run) {
                    try {
                        for (const std::string& line : measure(fresh ? base : warm, screen, tap)) {
                            char name[128];
                            std::array<double, 6> read{};
                            int firstCount = 0, secondCount = 0;
                            if (std::sscanf(line.c_str(), "opening %127s %lf %lf %d %lf %lf %d", name, &read[0],
                                            &read[1], &firstCount, &read[3], &read[4], &secondCount) != 7)
                                continue;
                            read[2] = firstCount;
                            read[5] = secondCount;
                            for (std::size_t i = 0; i < read.size(); ++i) figures[i].push_back(read[i]);
                        }
                    } catch (const std::exception& failure) {
                        fmt::print("{:<26} {:<5} {:<7} {:5.1f} | {}\n", screen.Gui, fresh ? "fresh" : "warm", tap, load,
                                   failure.what());
                    }
                }
                if (figures[0].empty()) continue;
                std::array<double, 6> median{};
                for (std::size_t i = 0; i < median.size(); ++i) median[i] = Bench::Median(figures[i]);
                fmt::print("{:<26} {:<5} {:<7} {:5.1f} | {:8.1f} {:8.1f} {:4} | {:8.1f} {:8.1f} {:4}\n", screen.Gui,
                           fresh ? "fresh" : "warm", tap, load, median[0], median[1], median[2], median[3], median[4],
                           median[5]);
                std::fflush(stdout);
            }
        }
    }
    fmt::print("load average at the end {:.1f}\n", LoadAverage());
}

}  // namespace
}  // namespace Halvery::Vantrel

int main(int argc, char** argv) {
    CLI::App command("Times the frame intervals of each screen's first and second opening in a real window.");
    std::string only;
    std::vector<std::string> taps{Halvery::Vantrel::Still, Halvery::Vantrel::AtOnce};
    int runs = 1;
    std::vector<std::string> play;
    command.add_option("--only", only, "One screen's GUI name");
    command.add_option("--tap", taps, "When the first tap comes: still (after a pause on the menu), at-once, or both")
        ->check(CLI::IsMember({Halvery::Vantrel::Still, Halvery::Vantrel::AtOnce}));
    command.add_option("--runs", runs, "Processes for each case, of which the median is shown")
        ->check(CLI::PositiveNumber);
    command
        .add_option("--play", play,
                    "DIR GUI still|at-once: plays in that data directory (used by the benchmark itself)")
        ->expected(3);
    return Halvery::Vantrel::Bench::RunProgram(command, argc, argv, "bench_window_openings", [&] {
        if (!play.empty()) {
            const auto screen =
                std::ranges::find(Halvery::Vantrel::MenuScreens, play[1], &Halvery::Vantrel::MenuScreen::Gui);
            if (screen == std::end(Halvery::Vantrel::MenuScreens))
                throw std::runtime_error("No such screen: " + play[1]);
            Halvery::Vantrel::Play(play[0], *screen, play[2] == Halvery::Vantrel::AtOnce);
        } else {
            Halvery::Vantrel::MeasureAll(only, taps, runs);
        }
    });
}
