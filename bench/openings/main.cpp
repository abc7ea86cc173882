// Times the frames of a screen's first opening, in a fresh process, and of its second, drawing every frame as a window
// does: art painted, glyphs laid out and painted, the triangle list filled and each texture copied out as for the
// graphics card. Only the card's own work is left out. Each opening runs from the tap that asks for it until the screen
// has settled and takes input; each is measured on the processor time of the game's thread.
//
//   bench_openings [--only NAME] [--idle SECONDS...] [--runs N]
//
// Each opening is measured after a pause on the menu (3 s unless given) and with no pause, the tap coming in the first
// frame in which the menu takes input.
//
// Each screen is opened from a fresh install (the veteran's save on a device that has kept nothing yet) and from a
// warm one (the same player after an earlier session that opened every screen).
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <numeric>

#include <CLI/CLI.hpp>
#include <spawn.h>
#include <sys/wait.h>

#include "../common/child_process.hpp"
#include "../common/program.hpp"
#include "driver/typical_session.hpp"
#include "engine/core/work_slice.hpp"
#include "engine/render/display.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/painted_art.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/render/texture_uploads.hpp"
#include "engine/ui/canvas.hpp"

extern char** environ;

namespace Halvery::Vantrel {
namespace {

using Bench::LoadAverage;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char Battle[] = "battle";

using TypicalSession::MainMenu;
using TypicalSession::Map;
using TypicalSession::Results;

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The processor's side of a graphics card: each texture is copied out when first drawn and again, in the rows that
/// changed, when it changed, as a window does before the card takes over.
struct CopiedTextures {
    using Copy = std::vector<Pixel>;

    static Copy Make(glm::ivec2 size) { return Copy(std::size_t(size.x) * std::size_t(size.y)); }
    static void Fill(Copy& copy, const Bitmap& pixels, Texture::Rows rows) {
        std::copy(pixels.Row(rows.First), pixels.Row(rows.End),
                  copy.begin() + (pixels.Row(rows.First) - pixels.Row(0)));
    }
};

/// The driver, drawing every frame and keeping the processor time of each while recording.
class DrawingDriver : public Driver {
public:
    using Driver::Driver;

    /// Draws from now on; called again after each start, as a start makes a new application. Work within a frame is
    /// measured as a window measures it, on the steady clock: what the game paints ahead in a frame depends on it.
    void Draw() {
        Global<WorkClock>() = WorkClock();
        uploads.Clear();
        Global<Display>().SetUploader([this](const TexturePtr& texture) {
            if (texture) uploads.Uploaded(texture);
        });
        DrawEachFrame([this] {
            DrawCanvases(frame);
            uploads.Prune();
            for (const DrawList::Batch& batch : frame.Batches()) {
                if (batch.Source) uploads.Uploaded(batch.Source);
            }
        });
    }

    void Step() override {
        const double start = ThreadMilliseconds();
        Driver::Step();
        if (recording) frames.push_back(ThreadMilliseconds() - start);
    }

    std::vector<double> Record(const std::function<void()>& play) {
        recording = true;
        play();
        recording = false;
        return std::exchange(frames, {});
    }

private:
    DrawList frame;
    CopiedTextures card;
    TextureUploads<CopiedTextures> uploads{card};
    std::vector<double> frames;
    bool recording = false;
};

struct Opening {
    std::vector<double> Frames;

    double Longest() const { return Frames.empty() ? 0 : std::ranges::max(Frames); }
    double Sum() const { return std::accumulate(Frames.begin(), Frames.end(), 0.0); }
};

/// Turns a profiler's recording on or off around a first opening: with `OPENINGS_PERF=CONTROL,ACK` naming the fifos
/// of `perf record --control=fifo:CONTROL,ACK -D -1`, only the opening is recorded.
void TellProfiler(const char* command) {
    const char* fifos = std::getenv("OPENINGS_PERF");
    if (!fifos) return;
    const std::string names = fifos;
    const std::size_t comma = names.find(',');
    if (comma == std::string::npos) throw DriverError("OPENINGS_PERF names two fifos: CONTROL,ACK");
    if (std::FILE* control = std::fopen(names.substr(0, comma).c_str(), "w")) {
        std::fprintf(control, "%s\n", command);
        std::fclose(control);
    }
    if (std::FILE* ack = std::fopen(names.substr(comma + 1).c_str(), "r")) {
        char reply[16];
        std::fgets(reply, sizeof reply, ack);
        std::fclose(ack);
    }
}

Opening OpenFromMenu(DrawingDriver& game, const MenuScreen& screen) {
    return {game.Record([&] { TypicalSession::OpenFromMenu(game, screen); })};
}

/// From the tap on the battle button to the first hand taking input; then from the frame that shows the results to
/// their taking input. The battle's own frames between are kept apart.
struct BattleOpenings {
    Opening Battle, Play, Results;
};

BattleOpenings FightOnce(DrawingDriver& game) {
    TypicalSession::ChooseOpponent(game);
    BattleOpenings openings;
    openings.Battle.Frames = game.Record([&] { TypicalSession::StartBattle(game); });
    openings.Play.Frames = game.Record([&] { TypicalSession::PlayToResults(game); });
    // The frame that first showed the results belongs to their opening.
    openings.Results.Frames = {openings.Play.Frames.back()};
    openings.Play.Frames.pop_back();
    const std::vector<double> rest = game.Record([&] { TypicalSession::SettleResults(game); });
    openings.Results.Frames.insert(openings.Results.Frames.end(), rest.begin(), rest.end());
    return openings;
}

fs::path VeteranSave() {
    return Files::InstallDirectory() / "saves" / "veteran.json";
}

/// The paintings made since `from`, painted again and timed: the costliest first. Those that the build did not keep
/// were painted in the opening.
void PrintCosts(std::size_t from) {
    const auto& made = Global<SpriteCache>().Made();
    std::vector<std::pair<double, std::string>> costs;
    for (std::size_t i = from; i < made.size(); ++i) {
        const double start = ThreadMilliseconds();
        const Bitmap picture = Sprite::Find(made[i].Name).Paint(made[i].Size);
        if (picture.Width() != made[i].Size.x) throw DriverError("A painting came out at another size");
        const bool kept = Global<PaintedArt>().Holds(*Sprite::Find(made[i].Name).GetRecipe(), made[i].Size);
        costs.emplace_back(ThreadMilliseconds() - start, fmt::format("{} {}x{}{}", made[i].Name, made[i].Size.x,
                                                                     made[i].Size.y, kept ? "" : " (painted)"));
    }
    std::ranges::sort(costs, std::greater{});
    for (std::size_t i = 0; i < std::min<std::size_t>(costs.size(), 12); ++i)
        fmt::print(stderr, "  {:8.1f} ms  {}\n", costs[i].first, costs[i].second);
}

void PrintOpening(const std::string& name, const Opening& first, const Opening& second) {
    fmt::print("opening {} {:.2f} {:.2f} {} {:.2f} {:.2f} {}\n", name, first.Longest(), first.Sum(),
               first.Frames.size(), second.Longest(), second.Sum(), second.Frames.size());
}

/// In a process of its own: starts the game, idles on the main menu for `idle` once it has settled (or taps as soon as
/// it takes input, for none), and opens the screen twice.
void Measure(const std::string& name, const fs::path& dataDirectory, bool fresh, Seconds idle) {
    DrawingDriver game({.DataDirectory = dataDirectory});
    if (fresh) {
        game.StartFrom(Driver::ReadSave(VeteranSave()));
    } else {
        game.Start();
    }
    game.Draw();
    if (idle > Seconds()) {
        game.Wait(MainMenu);
    } else {
        // The tap comes in the first frame in which the menu would take it, its entry fade still playing.
        const auto screen = std::ranges::find(MenuScreens, name == Battle ? Map : name, &MenuScreen::Gui);
        if (screen == std::end(MenuScreens)) throw DriverError("No such screen: " + name);
        game.RunUntil("the main menu to take a tap", [&] { return TypicalSession::MenuTakesTap(screen->Button); });
    }
    const Opening waiting{game.Record([&] { game.Run(idle); })};
    fmt::print("idle {:.2f} {:.2f} {}\n", waiting.Longest(), waiting.Sum(), waiting.Frames.size());
    if (name == Battle) {
        game.Tap(fmt::format("{}/adventure", MainMenu));
        game.Wait(Map);
        const std::size_t madeBefore = Global<SpriteCache>().Made().size();
        const BattleOpenings first = FightOnce(game);
        if (std::getenv("OPENINGS_COSTS")) PrintCosts(madeBefore);
        TypicalSession::LeaveResults(game);
        const BattleOpenings second = FightOnce(game);
        PrintOpening("BattleScreen", first.Battle, second.Battle);
        PrintOpening("BattlePlay", first.Play, second.Play);
        PrintOpening(Results, first.Results, second.Results);
    } else {
        const auto screen = std::ranges::find(MenuScreens, name, &MenuScreen::Gui);
        if (screen == std::end(MenuScreens)) throw DriverError("No such screen: " + name);
        const std::size_t madeBefore = Global<SpriteCache>().Made().size();
        TellProfiler("enable");
        const Opening first = OpenFromMenu(game, *screen);
        TellProfiler("disable");
        if (std::getenv("OPENINGS_COSTS")) PrintCosts(madeBefore);
        TypicalSession::BackToMenu(game, name);
        const Opening second = OpenFromMenu(game, *screen);
        PrintOpening(name, first, second);
    }
    std::fflush(stdout);
    game.Quit();
}

/// A device on which the veteran played a session that opened every screen of the menu and fought a battle.
void PrepareWarm(const fs::path& dataDirectory) {
    DrawingDriver game({.DataDirectory = dataDirectory});
    game.StartFrom(Driver::ReadSave(VeteranSave()));
    game.Draw();
    game.Wait(MainMenu);
    TypicalSession::Play(game);
    game.Quit();
    // The next start keeps what this session's start made.
    game.Start();
    game.Draw();
    game.Wait(MainMenu);
    game.Quit();
}

// The measuring side: a process for each screen and install.

std::vector<std::string> RunChild(std::vector<std::string> arguments) {
    const std::string failure = fmt::format("{} {} failed", arguments[1], arguments[2]);
    return Bench::ReadUntilEnd(Bench::StartWithOutput(std::move(arguments)), failure);
}

/// One opening's figures in one process.
struct Figures {
    double FirstMax = 0, FirstSum = 0, FirstCount = 0, SecondMax = 0, SecondSum = 0, SecondCount = 0, IdleMax = 0;
};

/// Of each opening that the runs printed, in the order first printed: the median of each figure over the runs.
std::vector<std::pair<std::string, Figures>> Medians(const std::vector<std::vector<std::string>>& runs) {
    std::vector<std::pair<std::string, std::vector<Figures>>> seen;
    for (const std::vector<std::string>& lines : runs) {
        double idleLongest = 0;
        for (const std::string& line : lines) {
            char opened[128];
            Figures figures;
            double idleSum = 0;
            int firstCount = 0, secondCount = 0, idleCount = 0;
            if (std::sscanf(line.c_str(), "idle %lf %lf %d", &idleLongest, &idleSum, &idleCount) == 3) continue;
            if (std::sscanf(line.c_str(), "opening %127s %lf %lf %d %lf %lf %d", opened, &figures.FirstMax,
                            &figures.FirstSum, &firstCount, &figures.SecondMax, &figures.SecondSum, &secondCount) != 7)
                continue;
            figures.FirstCount = firstCount;
            figures.SecondCount = secondCount;
            figures.IdleMax = idleLongest;
            auto known = std::ranges::find(seen, std::string(opened), &decltype(seen)::value_type::first);
            if (known == seen.end()) known = seen.insert(seen.end(), {opened, {}});
            known->second.push_back(figures);
        }
    }
    std::vector<std::pair<std::string, Figures>> medians;
    for (const auto& [name, all] : seen) {
        const auto median = [&](double Figures::* figure) {
            std::vector<double> values;
            for (const Figures& figures : all) values.push_back(figures.*figure);
            return Bench::Median(values);
        };
        medians.emplace_back(
            name, Figures{median(&Figures::FirstMax), median(&Figures::FirstSum), median(&Figures::FirstCount),
                          median(&Figures::SecondMax), median(&Figures::SecondSum), median(&Figures::SecondCount),
                          median(&Figures::IdleMax)});
    }
    return medians;
}

void MeasureAll(const std::string& only, const std::vector<double>& idles, int runs) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    TemporaryDirectory work;
    const fs::path warm = work.Path() / "warm";
    RunChild({self.string(), "--prepare", warm.string()});
    std::vector<std::string> names{Battle};
    for (const MenuScreen& screen : MenuScreens) names.emplace_back(screen.Gui);
    fmt::print(
        "longest frame and sum of frames, ms of the game thread's processor time, median of {} runs; idle: seconds on "
        "the menu before the tap (0: the tap comes as soon as the menu takes input)\n",
        runs);
    fmt::print("{:<26} {:<5} {:>4} {:>5} | {:>8} {:>8} {:>4} | {:>8} {:>8} {:>4} | {:>6} {:>8} {:>6} | {:>6}\n",
               "screen", "from", "idle", "load", "1st max", "1st sum", "n", "2nd max", "2nd sum", "n", "ratio",
               "idle max", "beyond", "ok");
    for (const std::string& name : names) {
        if (!only.empty() && name != only && !(only == Results && name == Battle)) continue;
        for (const double idle : idles) {
            for (const bool fresh : {true, false}) {
                const double load = LoadAverage();
                std::vector<std::vector<std::string>> lines;
                for (int run = 0; run < runs; ++run) {
                    const fs::path data = work.Path() / (fresh ? "fresh" : "copy");
                    fs::remove_all(data);
                    if (!fresh) fs::copy(warm, data, fs::copy_options::recursive);
                    try {
                        lines.push_back(RunChild({self.string(), "--measure", name, data.string(),
                                                  fresh ? "fresh" : "warm", fmt::format("{}", idle)}));
                    } catch (const std::exception& failure) {
                        fmt::print("{:<26} {:<5} {:4} {:5.1f} | {}\n", name, fresh ? "fresh" : "warm", idle, load,
                                   failure.what());
                    }
                }
                for (const auto& [opened, figures] : Medians(lines)) {
                    const double ratio = figures.FirstSum / std::max(figures.SecondSum, 1e-3);
                    // What the first opening paints beyond the second.
                    const double beyond = figures.FirstSum - figures.SecondSum;
                    const bool ok = figures.FirstMax <= 33 && ratio <= 3 && figures.IdleMax <= 33;
                    fmt::print(
                        "{:<26} {:<5} {:4} {:5.1f} | {:8.1f} {:8.1f} {:4} | {:8.1f} {:8.1f} {:4} | {:6.2f} {:8.1f} "
                        "{:6.1f} | {:>6}\n",
                        opened, fresh ? "fresh" : "warm", idle, load, figures.FirstMax, figures.FirstSum,
                        figures.FirstCount, figures.SecondMax, figures.SecondSum, figures.SecondCount, ratio,
                        figures.IdleMax, beyond, ok ? "yes" : "no");
                }
                std::fflush(stdout);
            }
        }
    }
    fmt::print("load average at the end {:.1f}\n", LoadAverage());
}

}  // namespace
}  // namespace Halvery::Vantrel

int main(int argc, char** argv) {
    CLI::App command("Times the frames of each screen's first and second opening, drawn as a window draws them.");
    std::string only;
    std::vector<double> idles{3, 0};
    int runs = 1;
    std::vector<std::string> measure;
    std::filesystem::path prepare;
    command.add_option("--only", only, "One screen's GUI name, or \"battle\" for the battle and its results");
    command
        .add_option("--idle", idles,
                    "Seconds on the main menu before the tap, one case each (0: no pause on the menu); 3 and 0 unless "
                    "given")
        ->check(CLI::NonNegativeNumber);
    command.add_option("--runs", runs, "Processes for each case, of which the median is shown")
        ->check(CLI::PositiveNumber);
    command.add_option("--measure", measure, "NAME DIR fresh|warm SECONDS: one process's openings (used by itself)")
        ->expected(4);
    command.add_option("--prepare", prepare, "Prepares a warm install there (used by itself)")->type_name("DIR");
    return Halvery::Vantrel::Bench::RunProgram(command, argc, argv, "bench_openings", [&] {
        if (!prepare.empty()) {
            Halvery::Vantrel::PrepareWarm(prepare);
        } else if (!measure.empty()) {
            Halvery::Vantrel::Measure(measure[0], measure[1], measure[2] == "fresh",
                                      Engine::Seconds(std::stod(measure[3])));
        } else {
            Halvery::Vantrel::MeasureAll(only, idles, runs);
        }
    });
}
