// Times whole processes in a real window: a bare SDL window to its first frame against the game to a main menu that
// takes input (and, for comparison, to the end of the menu's entry fade), each from the moment it was started, with
// the peak memory of both; then what the game costs while it is shown and while it is minimised. Run it under a
// display, such as `xvfb-run -a`.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../common/child_process.hpp"
#include "../common/program.hpp"
#include "app/game.hpp"
#include "backend/backend.hpp"
#include "backend/loopback_server.hpp"
#include "driver/driver.hpp"
#include "driver/typical_session.hpp"
#include "engine/application.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/input/event_system.hpp"
#include "engine/main_loop.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/provided.hpp"
#include "engine/render/window.hpp"
#include "engine/scene/scenes.hpp"
#include "framework/driving/gui_driver.hpp"
#include "framework/screens/ui_manager.hpp"

extern char** environ;

namespace Halvery::Vantrel {
namespace {

using Bench::LoadAverage;
using Bench::Median;

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr char LogoScene[] = "LogoScene";
using TypicalSession::MainMenu;

std::int64_t Nanoseconds(SteadyClock::duration duration) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

// The game's side.

std::atomic<long> framesStepped = 0;

void TellFrames(int) {
    // Only what a signal handler may do: format by hand and write.
    char text[32] = "frames ";
    char digits[20];
    int count = 0;
    for (long frames = framesStepped.load(); count == 0 || frames > 0; frames /= 10)
        digits[count++] = char('0' + frames % 10);
    int length = 7;
    while (count > 0) text[length++] = digits[--count];
    text[length++] = '\n';
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, text, length);
}

/// A tap on its main button would press it now: the menu is up, no longer hidden behind the splash, and nothing
/// covers the button or holds presses back. Its entry fade need not be over, as the menu answers taps during it. Only
/// a frame that is drawn counts: while the start-up loads, most frames are stepped without being shown.
bool MainMenuTakesInput() {
    return Application::Current().IsFrameDrawn() && TypicalSession::MenuTakesTap("adventure");
}

/// And its entry fade is over.
bool MainMenuHasEntered() {
    return MainMenuTakesInput() && !UI().GetActiveGUI(MainMenu)->IsEntering();
}

Task<> CountFrames() {
    for (;;) {
        co_await NextFrame();
        ++framesStepped;
    }
}

/// Prints when the main menu first took input and when it had entered, each at the end of the frame that showed it,
/// and how long the logo was up.
Task<> ReportStartUp(bool stay) {
    Scheduler& scheduler = Global<Scheduler>();
    const auto logoLoaded = [] { return Global<Scenes>().Find(LogoScene) != nullptr; };
    co_await scheduler.Wait(Scheduler::Phase::Frame, logoLoaded, {});
    const auto logoShown = SteadyClock::now();
    co_await scheduler.Wait(Scheduler::Phase::Frame, [&] { return !logoLoaded(); }, {});
    const auto logoGone = SteadyClock::now();
    const long framesBeforeLogoWentOut = framesStepped.load();
    co_await scheduler.Wait(Scheduler::Phase::EndOfFrame, MainMenuTakesInput, {});
    const auto takesInput = SteadyClock::now();
    co_await scheduler.Wait(Scheduler::Phase::EndOfFrame, MainMenuHasEntered, {});
    fmt::print("menu {} {} {} {} {}\n", Nanoseconds(takesInput.time_since_epoch()),
               Nanoseconds(SteadyClock::now().time_since_epoch()), Nanoseconds(logoShown.time_since_epoch()),
               Nanoseconds(logoGone - logoShown), framesStepped.load() - framesBeforeLogoWentOut);
    std::fflush(stdout);
    if (!stay) Application::Current().RequestQuit();
}

/// As the game's own program starts, with its own back end on loopback.
void Play(const fs::path& dataDirectory, bool stay) {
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
    CountFrames();
    ReportStartUp(stay);
    if (stay) std::signal(SIGUSR1, TellFrames);
    RunMainLoop(application, window);
}

// The measuring side.

struct Child {
    pid_t Id = 0;
    std::FILE* Output = nullptr;
    SteadyClock::time_point Started;

    /// The next line that starts with `word`.
    std::string ReadLine(std::string_view word) const {
        for (char line[512]; std::fgets(line, sizeof line, Output);) {
            if (std::string_view(line).starts_with(word)) return line;
        }
        throw std::runtime_error(fmt::format("The measured program ended before saying \"{}\"", word));
    }

    /// Its peak resident memory, in megabytes.
    double Finish() {
        std::fclose(Output);
        int status = 0;
        rusage usage{};
        wait4(Id, &status, 0, &usage);
        if (!WIFEXITED(status) && !WIFSIGNALED(status)) throw std::runtime_error("The measured program went astray");
        return static_cast<double>(usage.ru_maxrss) / 1024;
    }
};

Child Spawn(std::vector<std::string> arguments) {
    Child child;
    child.Started = SteadyClock::now();
    const Bench::ChildProcess started = Bench::StartWithOutput(std::move(arguments));
    child.Id = started.Id;
    child.Output = started.Output;
    return child;
}

fs::path Self() {
    return fs::read_symlink("/proc/self/exe");
}

struct StartUp {
    double Milliseconds = 0;
    /// Until the menu's entry fade was over as well.
    double EnteredMilliseconds = 0;
    double LogoMilliseconds = 0;
    double BeforeLogoMilliseconds = 0;
    long Frames = 0;
    double PeakMegabytes = 0;
};

double SinceStart(const Child& child, std::int64_t nanoseconds) {
    return static_cast<double>(nanoseconds - Nanoseconds(child.Started.time_since_epoch())) / 1e6;
}

StartUp BareWindow() {
    Child child = Spawn({(Self().parent_path() / "bench_bare_window").string()});
    long long shown = 0;
    if (std::sscanf(child.ReadLine("shown").c_str(), "shown %lld", &shown) != 1)
        throw std::runtime_error("bare window failed");
    StartUp result{.Milliseconds = SinceStart(child, shown)};
    result.PeakMegabytes = child.Finish();
    return result;
}

Child StartGameProcess(const fs::path& dataDirectory, bool stay, StartUp& result) {
    std::vector<std::string> arguments{Self().string(), "--play", dataDirectory.string()};
    if (stay) arguments.emplace_back("--stay");
    Child child = Spawn(std::move(arguments));
    long long menu = 0;
    long long entered = 0;
    long long logoShown = 0;
    long long logo = 0;
    if (std::sscanf(child.ReadLine("menu").c_str(), "menu %lld %lld %lld %lld %ld", &menu, &entered, &logoShown, &logo,
                    &result.Frames) != 5)
        throw std::runtime_error("The game did not reach its main menu");
    result.Milliseconds = SinceStart(child, menu);
    result.EnteredMilliseconds = SinceStart(child, entered);
    result.BeforeLogoMilliseconds = SinceStart(child, logoShown);
    result.LogoMilliseconds = static_cast<double>(logo) / 1e6;
    return child;
}

StartUp GameToMenu(const fs::path& dataDirectory) {
    StartUp result;
    Child child = StartGameProcess(dataDirectory, false, result);
    result.PeakMegabytes = child.Finish();
    return result;
}

/// A veteran's save on the device and on the back end, with the game data cached, as after earlier play.
void Prepare(const fs::path& dataDirectory) {
    Driver game({.DataDirectory = dataDirectory, .RealDate = true});
    game.StartFrom(Driver::ReadSave(Files::InstallDirectory() / "saves" / "veteran.json"));
    game.Wait(MainMenu);
    game.Quit();
}

/// Processor time of the process, user and system.
Seconds ProcessorTime(pid_t process) {
    const std::string stat = Files::Read(fmt::format("/proc/{}/stat", process));
    // The name in parentheses may hold spaces; the fields after it are plain numbers.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int skipped = 0; skipped < 11; ++skipped) fields >> field;
    long user = 0;
    long system = 0;
    fields >> user >> system;
    return Seconds(static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

struct Watch {
    double ProcessorShare = 0;
    long Frames = 0;
};

long FramesSoFar(const Child& child) {
    kill(child.Id, SIGUSR1);
    long frames = 0;
    if (std::sscanf(child.ReadLine("frames").c_str(), "frames %ld", &frames) != 1)
        throw std::runtime_error("No frame count");
    return frames;
}

Watch Observe(const Child& child, Seconds duration) {
    const Seconds busyBefore = ProcessorTime(child.Id);
    const long framesBefore = FramesSoFar(child);
    std::this_thread::sleep_for(duration);
    return {.ProcessorShare = (ProcessorTime(child.Id) - busyBefore) / duration,
            .Frames = FramesSoFar(child) - framesBefore};
}

void RunXdotool(const std::string& arguments) {
    if (std::system(("xdotool " + arguments).c_str()) != 0)
        throw std::runtime_error("xdotool " + arguments + " failed");
}

/// Without a window manager, iconifying is what one would do: the window is unmapped, and mapped again to restore it.
void MinimisedAndShown(const fs::path& dataDirectory) {
    StartUp start;
    Child child = StartGameProcess(dataDirectory, true, start);
    std::this_thread::sleep_for(1s);
    const std::string window = fmt::format("$(xdotool search --sync --pid {} | head -n 1)", child.Id);
    const Watch shown = Observe(child, 3s);
    RunXdotool("windowunmap --sync " + window);
    std::this_thread::sleep_for(0.5s);
    const Watch minimised = Observe(child, 3s);
    RunXdotool("windowmap --sync " + window);
    std::this_thread::sleep_for(0.5s);
    const Watch restored = Observe(child, 3s);
    kill(child.Id, SIGKILL);
    child.Finish();
    const auto line = [](const char* state, const Watch& watch) {
        fmt::print("{:<10} {:6.1f} % of a core, {:4} frames in 3 s\n", state, 100 * watch.ProcessorShare, watch.Frames);
    };
    line("shown", shown);
    line("minimised", minimised);
    line("restored", restored);
}

void Measure(int runs, fs::path dataDirectory) {
    std::optional<TemporaryDirectory> temporary;
    if (dataDirectory.empty()) dataDirectory = temporary.emplace().Path();
    if (!fs::exists(dataDirectory / "server")) {
        Prepare(dataDirectory);
        GameToMenu(dataDirectory);  // The first real start fills what the game keeps from one start to the next.
    }
    std::vector<double> bare, bareMemory, game, entered, beforeLogo, logo, gameMemory, frames;
    for (int run = 0; run < runs; ++run) {
        const StartUp window = BareWindow();
        bare.push_back(window.Milliseconds);
        bareMemory.push_back(window.PeakMegabytes);
        const StartUp menu = GameToMenu(dataDirectory);
        game.push_back(menu.Milliseconds - menu.LogoMilliseconds);
        entered.push_back(menu.EnteredMilliseconds - menu.LogoMilliseconds);
        logo.push_back(menu.LogoMilliseconds);
        beforeLogo.push_back(menu.BeforeLogoMilliseconds);
        gameMemory.push_back(menu.PeakMegabytes);
        frames.push_back(static_cast<double>(menu.Frames));
    }
    fmt::print("load average {:.1f}, median of {} runs\n", LoadAverage(), runs);
    fmt::print("bare window to its first frame    {:8.1f} ms, peak {:6.1f} MB\n", Median(bare), Median(bareMemory));
    fmt::print(
        "game to a menu that takes input   {:8.1f} ms, peak {:6.1f} MB (logo's {:.0f} ms left out; {:.0f} ms before "
        "it, "
        "{:.0f} frames after it)\n",
        Median(game), Median(gameMemory), Median(logo), Median(beforeLogo), Median(frames));
    fmt::print("game to the end of the menu's entry fade {:8.1f} ms, {:.2f} times the bare window's\n", Median(entered),
               Median(entered) / Median(bare));
    fmt::print("start-up {:.2f} times the bare window's (at most 3); memory {:+.1f} MB above it (at most 120)\n",
               Median(game) / Median(bare), Median(gameMemory) - Median(bareMemory));
    MinimisedAndShown(dataDirectory);
}

}  // namespace
}  // namespace Halvery::Vantrel

int main(int argc, char** argv) {
    CLI::App command("Times the game's start-up, memory and minimised frames against a bare SDL window.");
    int runs = 5;
    std::filesystem::path play;
    std::filesystem::path dataDirectory;
    bool stay = false;
    command.add_option("--runs", runs, "Starts of each to take the median of")->check(CLI::PositiveNumber);
    command.add_option("--data-dir", dataDirectory, "Keeps the game's data there, prepared on the first run")
        ->type_name("DIR");
    command.add_option("--play", play, "Plays the game in that data directory (used by the benchmark itself)")
        ->type_name("DIR");
    command.add_flag("--stay", stay, "Goes on after the main menu (with --play)");
    return Halvery::Vantrel::Bench::RunProgram(command, argc, argv, "bench_startup", [&] {
        if (!play.empty()) {
            Halvery::Vantrel::Play(play, stay);
        } else {
            Halvery::Vantrel::Measure(runs, dataDirectory);
        }
    });
}
