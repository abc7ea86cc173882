#include "driver/driver.hpp"

#include <algorithm>
#include <thread>

#include "app/game.hpp"
#include "driver/in_process_http_client.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/provided.hpp"
#include "engine/render/display.hpp"
#include "framework/pools/extendable_pool.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr char InProcessAddress[] = "http://127.0.0.1/";
/// Keeps the virtual time of a data directory between runs, so that it never goes back.
constexpr char ClockFile[] = "driver_clock";

DateTime FirstStart(const DriverOptions& options) {
    if (options.RealDate || !options.ServerUrl.empty()) return Clock().UtcNow();
    const auto file = options.DataDirectory / ClockFile;
    const auto stored = Files::TryRead(file);
    if (!stored) return DateTime(2031, 5, 14, 12);
    const auto seconds = ParseLong(Trim(*stored));
    if (!seconds) throw DriverError(fmt::format("{} is damaged: it should hold the seconds since 1970", file.string()));
    return DateTime::FromUnixSeconds(*seconds);
}

}  // namespace

Driver::Driver(DriverOptions driverOptions) : options(std::move(driverOptions)), log(options.Echo) {
    log.CountAsError("Missing String ID");
    // A sound asked for by a name that no sound has; the few ids that are declared without a sound only warn.
    log.CountAsError("No SoundId matching");
    if (options.DataDirectory.empty()) options.DataDirectory = temporary.emplace().Path();
    lock.emplace(options.DataDirectory);
    Files::RequireRoom(options.DataDirectory);
    startTime = FirstStart(options);
    if (!options.ServerUrl.empty()) return;
    backend.emplace(Server::BackendOptions{
        .DataDirectory = temporary ? std::filesystem::path() : options.DataDirectory / "server",
        .Clock =
            [this] {
                return std::chrono::system_clock::time_point(std::chrono::milliseconds(Now().UnixMilliseconds()));
            },
        .Seed = options.Seed});
}

Driver::~Driver() {
    Guarded([this] { Kill(); });
}

DateTime Driver::Now() const {
    return application ? startTime + Time().RealTime() : startTime;
}

void Driver::Start() {
    if (!options.SaveFile.empty() && starts == 0) return StartFrom(ReadSave(options.SaveFile));
    Launch();
}

void Driver::Launch() {
    application.emplace();
    SeedRandom(options.Seed + 1000 * static_cast<std::uint64_t>(starts++));
    Device().SetDataDirectory(options.DataDirectory);
    Global<Display>().Resize(options.Size);
    Time().SetDeviceClock([this] { return Now(); }, TimeSpan::zero());
    Global<WorkClock>().Now = [] { return Time().RealTime(); };
    if (backend) {
        Provide<HttpClient>(options.MakeNetwork ? options.MakeNetwork(*backend)
                                                : std::make_shared<InProcessHttpClient>(*backend));
    }
    StartGame(backend ? InProcessAddress : options.ServerUrl, backend ? "" : options.ServerKey);
}

void Driver::Quit() {
    if (!application) return;
    application->Quit();
    Kill();
    CheckLog();
}

void Driver::Kill() {
    if (!application) return;
    const DateTime end = Now() + std::chrono::seconds(1);
    application.reset();
    startTime = end;
    if (!temporary) Files::Replace(options.DataDirectory / ClockFile, std::to_string(end.UnixSeconds()));
}

void Driver::Restart() {
    Quit();
    Start();
}

void Driver::Away(Seconds duration) {
    if (!application) {
        startTime = startTime + duration;
        return;
    }
    application->SetFocused(false);
    application->SetPaused(true);
    Time().Skip(duration);
    application->SetPaused(false);
    application->SetFocused(true);
    Step();
}

void Driver::Step() {
    if (!application) throw DriverError("The game is not running");
    // Real replies take real time, which the virtual clock's time-outs must not outrun.
    if (!backend) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    GuiDriver::Step();
    CheckLog();
}

void Driver::Monkey(int inputs, std::uint64_t seed) {
    // The server refuses the codes that random input types into the migration form, and a purchase that a killed
    // run left open has no transaction of its own when it is claimed: the game logs both as errors.
    for (const std::string_view expected : {"Migration Failed", "returned an different transactionUuid"}) {
        if (std::ranges::find(allowedErrors, expected) == allowedErrors.end()) AllowError(std::string(expected));
    }
    GuiDriver::Monkey(inputs, seed);
}

void Driver::CheckLog() {
    for (const std::string& line : log.TakeErrors()) {
        if (std::ranges::none_of(allowedErrors, [&](const std::string& text) { return Contains(line, text); })) {
            throw DriverError(fmt::format("The game logged an error: {}\nThe log ends:\n{}", line, log.Tail(12)));
        }
    }
}

}  // namespace Halvery::Vantrel
