/*
 * Measures how the time to save and to load a player grows with the number of cards owned.
 * Collector prepares the shared managers with game data, a new player and a first save. The
 * benchmarks then call PlayerDataManager directly and keep the Collector only so that its
 * application and back end stay alive.
 */
#include <benchmark/benchmark.h>

#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "backend/backend.hpp"
#include "cards/model/card_info.hpp"
#include "driver/game_data_download.hpp"
#include "engine/application.hpp"
#include "engine/core/log_capture.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

/// The real game data, and a player who owns that many cards and whose server copy is not due.
class Collector {
public:
    explicit Collector(std::int64_t librarySize) {
        // Comes first, since the cards added below are made from this data.
        DownloadGameData(application, backend);

        PlayerDataManager::Instance().CreateNewPlayer(1, "benchmark");
        Player& player = CurrentPlayer();
        player.SetInitialThaumerType(ThaumerType::Attack);
        player.LastServerSaveDate = TimeManager::Instance().GetCurrentTime();
        // Walks the card names as often as needed. With 300 names, 500 cards take a full walk and
        // 200 cards of a second, where the inner check stops the adding.
        while (std::ssize(player.Library) < librarySize) {
            for (const auto& [name, info] : GameDataManager::Instance().AlchemyCardData()) {
                if (std::ssize(player.Library) < librarySize) player.AddCardToLibrary(MakeCard(name), "debugtool");
            }
        }
        // Leaves a save behind, which LoadPlayer reads.
        PlayerDataManager::Instance().SaveGame();
    }

private:
    // Members are built in this order, so the log is already captured when the application starts,
    // and the application is destroyed first.
    Server::Backend backend;
    LogCapture quiet;
    Application application;
};

void SaveGame(benchmark::State& state) {
    const Collector collector(state.range(0));
    for (auto _ : state) PlayerDataManager::Instance().SaveGame();
    // Gives the library size to Complexity(), which fits a growth curve over the three sizes.
    state.SetComplexityN(state.range(0));
}

void LoadPlayer(benchmark::State& state) {
    const Collector collector(state.range(0));
    for (auto _ : state) {
        // Ends the run on a failed load, which would otherwise be timed like a good one.
        if (!PlayerDataManager::Instance().LoadPlayer().Result()) return state.SkipWithError("The save did not load");
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(SaveGame)->Arg(500)->Arg(2000)->Arg(8000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(LoadPlayer)->Arg(500)->Arg(2000)->Arg(8000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Halvery::Vantrel
