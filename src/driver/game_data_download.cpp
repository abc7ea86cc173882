/*
 * Fetches the game data by sending the start-up requests to a back end in the same process and
 * stepping the application until each has its answer. The HTTP client is provided first, ahead of
 * the calls that may send a request. A failed request ends in a throw, so neither the data nor the
 * combos are initialized without it.
 */
#include "driver/game_data_download.hpp"

#include <stdexcept>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "cards/combos/combo_manager.hpp"
#include "driver/in_process_http_client.hpp"
#include "engine/application.hpp"
#include "engine/platform/provided.hpp"

namespace Halvery::Vantrel {
namespace {

/// Each answer comes a frame after its request: one that has not come by then never will.
constexpr int PatienceInFrames = 100'000;

bool Succeeds(Application& application, const Task<bool>& task) {
    for (int frame = 0; !task.IsDone() && frame < PatienceInFrames; ++frame) application.Step(Seconds(1.0 / 60));
    return task.IsDone() && task.Result();
}

}  // namespace

void DownloadGameData(Application& application, Server::Backend& backend) {
    Provide<HttpClient>(std::make_shared<InProcessHttpClient>(backend));
    AnalyticsManager::Instance().Initialize();
    GameDataManager& data = GameDataManager::Instance();
    // The operators short-circuit: a request starts once the one before it has succeeded.
    if (!Succeeds(application, ConnectivityManager::Instance().ServerConnectionCheck(true)) ||
        !Succeeds(application, data.GetGameDataMethod()) || !Succeeds(application, data.GetGameData())) {
        throw std::runtime_error("The game data could not be downloaded");
    }
    data.Initialize();
    ComboManager::Instance().Initialize();
}

}  // namespace Halvery::Vantrel
