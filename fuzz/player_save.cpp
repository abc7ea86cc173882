#include <cstddef>
#include <cstdint>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "backend/backend.hpp"
#include "cards/combos/combo_manager.hpp"
#include "driver/in_process_http_client.hpp"
#include "engine/application.hpp"
#include "engine/core/files.hpp"
#include "engine/platform/device.hpp"
#include "player/model/player.hpp"

namespace {

using namespace Halvery::Vantrel;

/// The game with the real game data downloaded from a back end in this process, and nobody logged in.
class LoadedGame {
public:
    LoadedGame() {
        Engine::Log::SetSink([](Engine::Log::Level, std::string_view) {});
        Engine::Device().SetDataDirectory(dataDirectory.Path());
        Engine::Provide<Engine::HttpClient>(std::make_shared<InProcessHttpClient>(backend));
        AnalyticsManager::Instance().Initialize();
        GameDataManager& data = GameDataManager::Instance();
        if (!Await(ConnectivityManager::Instance().ServerConnectionCheck(true)) || !Await(data.GetGameDataMethod()) ||
            !Await(data.GetGameData())) {
            throw std::runtime_error("The game data could not be downloaded");
        }
        data.Initialize();
        ComboManager::Instance().Initialize();
    }

private:
    template <class T>
    T Await(const Engine::Task<T>& task) {
        for (int frame = 0; !task.IsDone() && frame < 100'000; ++frame) application.Step(Engine::Seconds(1.0 / 60));
        return task.Result();
    }

    Engine::TemporaryDirectory dataDirectory;
    Server::Backend backend{{.Seed = 1}};
    Engine::Application application;
};

}  // namespace

// A local save's text, loaded as the game loads it: read, upgraded from its version, and repaired. A player that
// loads must survive the game saving it and loading it again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LoadedGame game;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PlayerPtr player = Player::GetPlayerFromJSON(text).Player;
    if (!player) return 0;
    Player::IsPlayerDataValid(player);
    if (!Player::GetPlayerFromJSON(player->GetSaveJSON()).Player) __builtin_trap();
    return 0;
}
