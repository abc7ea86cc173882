#include <cstddef>
#include <cstdint>

#include "backend/backend.hpp"
#include "driver/game_data_download.hpp"
#include "engine/application.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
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
        DownloadGameData(application, backend);
    }

private:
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
