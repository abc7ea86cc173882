/*
 * Times signed commands posted over HTTP to a server in the same process, and the first manifest
 * asked of a back end directly. Command, Save and StartUpBatch build their bodies with SignedBody
 * and hand them to Measure, which owns the database directory, the server and the connection, and
 * takes its percentiles from its own clock. FirstManifest goes past the server and calls Handle on
 * a new back end in each round. Bodies are built and signed before the timed loops, so that work
 * is in none of the figures.
 */
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "backend/backend.hpp"
#include "backend/loopback_server.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/json.hpp"
#include "engine/core/random.hpp"
#include "protocol/signing.hpp"

namespace {

using namespace Engine;

constexpr int Requests = 1000;
constexpr int PlayerId = 1001;
constexpr std::size_t SaveSize = 200 * 1024;

std::string SignedBody(std::string_view command, JsonObject parameters) {
    parameters["cmd"] = command;
    parameters["playerId"] = PlayerId;
    parameters["_signResponse"] = "1";
    // The signature is computed over the parameters as they stand here, so whatever it has to
    // cover must be set above this line. `_sig` is added afterwards and is not part of what was
    // signed.
    const std::string signature = Protocol::Signature(Protocol::SharedSecrets::FromSettings().SigningSalt, parameters);
    parameters["_sig"] = signature;
    return WriteJson(parameters);
}

// Appends whole entries until the text has at least SaveSize (204800) bytes, so the result runs
// over by less than one entry and the closing characters. The generator is taken by reference and
// moves on, which is why a second call gives a different save.
std::string LargeSave(Random& random) {
    std::string save = R"({"library":[)";
    while (save.size() < SaveSize) {
        save += fmt::format(R"({{"CardName":"Card{}","CardLevel":{},"AcquireDate":{}}},)", random.Range(0, 200),
                            random.Range(1, 11), random.Range(0, 1 << 30));
    }
    // Each entry above ends with a comma; the empty object after the last one keeps the array
    // valid JSON.
    return save + "{}]}";
}

// The write callback for curl, which may call it several times for one reply, so it appends.
// Returning anything but the number of bytes received would make curl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* reply) {
    static_cast<std::string*>(reply)->append(data, size * count);
    return size * count;
}

/// Posts the bodies in turn to a server with its database on disk, and reports the slowest hundredth's edge.
void Measure(benchmark::State& state, const std::vector<std::string>& bodies) {
    // Declared first and so destroyed last: the connection closes before the server goes, then the
    // back end, and the database's directory is removed at the end.
    const TemporaryDirectory directory;
    Server::Backend backend({.DataDirectory = directory.Path()});
    const Server::LoopbackServer server(backend);

    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
    // Appending to a list that already has an entry returns the same head, so the pointer that
    // `headers` owns stays right and the result can be dropped.
    curl_slist_append(headers.get(), fmt::format("{}: {}", Protocol::AccessKeyHeader, server.AccessKey()).c_str());
    std::string reply;
    curl_easy_setopt(curl.get(), CURLOPT_URL, (server.Url() + "server/UserService.php").c_str());
    // The asterisk matches every host, so a proxy set in the environment does not come between the
    // client and the loopback server.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);

    std::vector<double> milliseconds;
    for (auto _ : state) {
        reply.clear();
        // The number of samples so far picks the body: two bodies alternate as 0, 1, 0, 1.
        // `bodies` must not be empty. Curl keeps the pointer and does not copy the text, so the
        // vector has to outlive the request.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, bodies[milliseconds.size() % bodies.size()].c_str());
        const auto start = std::chrono::steady_clock::now();
        curl_easy_perform(curl.get());
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // A request that fails in transport leaves the reply empty, so it ends the run here as
        // well, before any percentile is taken.
        if (!reply.starts_with(R"({"_success":1)")) return state.SkipWithError("The command failed");
    }
    std::ranges::sort(milliseconds);
    state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
    // With 1000 samples these are the sorted entries 500 and 990, which leaves nine slower ones
    // above the second.
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
}

void Command(benchmark::State& state, const char* name) {
    Measure(state, {SignedBody(name, {})});
}

// The fixed seed gives the same two bodies in each run, so figures can be compared. The flag and
// the form of the data both follow `compressed`, and compression happens here, outside the timing.
void Save(benchmark::State& state, bool compressed) {
    // Two different saves, since SQLite skips the pages that a write leaves as they are.
    Random random(1);
    std::vector<std::string> bodies;
    for (const std::string& save : {LargeSave(random), LargeSave(random)}) {
        bodies.push_back(
            SignedBody("updatePlayerGameState", {{"totalPlayTime", 1},
                                                 {"compressData", compressed},
                                                 {"playerData", compressed ? Base64Encode(Deflate(save)) : save}}));
    }
    Measure(state, bodies);
}

/// The batch that the game sends as its managers start: standings, the arena and its own profile.
void StartUpBatch(benchmark::State& state) {
    JsonArray members;
    for (const char* name : {"getWeeklyLeaderboardLeagueRanks", "getWeeklyPlayerScore", "getWeeklyLeaderboardTimeLeft",
                             "getCurrentArenaSeason", "getArenaSeasonRanks", "getHeroicPlayerScore",
                             "getHeroicLeagueRanks", "getHeroicTimeLeft", "getAsynchPVPValues", "getArenaPlayerData"}) {
        // The inner requests carry no signature of their own; the batch is signed once as a whole.
        members.push_back(JsonObject{{"cmd", name}, {"playerId", PlayerId}});
    }
    members.push_back(JsonObject{{"cmd", "savePlayerStats"},
                                 {"playerId", PlayerId},
                                 {"playerName", "Wren"},
                                 {"playerLevel", 30},
                                 {"thaumerType", 2},
                                 {"deckStr", "Lizard,Crab,Camel,Emok,Vines,Turtle"}});
    Measure(state, {SignedBody("batchRequest", {{"requests", members}})});
}

/// The first manifest that a back end on its own database gives, with its content read when asked for or before.
void FirstManifest(benchmark::State& state, bool prepared) {
    // One directory serves all rounds, so the first round alone starts with it empty. What is new
    // each time is the back end object.
    const TemporaryDirectory directory;
    const Server::Request request{.Method = "POST",
                                  .Target = "/server/UserService.php",
                                  .Headers = {{"Content-Type", "application/json"}},
                                  .Body = SignedBody("getGameDataManifest", {})};
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = std::make_unique<Server::Backend>(Server::BackendOptions{.DataDirectory = directory.Path()});
        // Runs while the clock is paused: the prepared variant measures what is left for the
        // request itself.
        if (prepared) backend->Prepare();
        state.ResumeTiming();
        if (!backend->Handle(request).Body.starts_with(R"({"_success":1)")) state.SkipWithError("The command failed");
        state.PauseTiming();
        backend.reset();
        state.ResumeTiming();
    }
}

// The fixed count gives the 99th percentile 1000 samples to rest on. Real time is used because
// processor time would leave out the waits for the socket and the disk.
void Repeat(benchmark::internal::Benchmark* each) {
    each->Iterations(Requests)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Command, ServerTime, "getServerTime")->Apply(Repeat);
BENCHMARK_CAPTURE(Command, WeeklyScore, "getWeeklyPlayerScore")->Apply(Repeat);
BENCHMARK_CAPTURE(Command, Matches, "getPVPMatches")->Apply(Repeat);
BENCHMARK_CAPTURE(Save, Compressed200KB, true)->Apply(Repeat);
BENCHMARK_CAPTURE(Save, Plain200KB, false)->Apply(Repeat);
BENCHMARK(StartUpBatch)->Apply(Repeat);
BENCHMARK_CAPTURE(FirstManifest, ReadWhenAsked, false)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstManifest, Prepared, true)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
