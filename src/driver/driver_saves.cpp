#include "app/data/constants.hpp"
#include "app/startup/game_manager.hpp"
#include "driver/driver.hpp"
#include "engine/platform/preferences.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

std::string Driver::PlayerJson() {
    return CurrentPlayer().GetSaveJSON();
}

JsonObject Driver::ReadSave(const std::filesystem::path& file) {
    const auto save = ParseJson(Files::Read(file));
    if (!save || !save->is_object()) throw DriverError(file.string() + " is not a JSON save");
    return save->get_object();
}

void Driver::StartFrom(JsonObject save) {
    Launch();
    InstallSave(std::move(save));
    Kill();
    Launch();
}

void Driver::InstallSave(JsonObject save) {
    Prefs().SetInt(Constants::IntroVideoPlayed, 1);
    RunUntil("the login", [] {
        return GameManager::IsReady() && GameManager::Instance().CurrentState() == ManagerStates::Initialized;
    });

    const Player& loggedIn = CurrentPlayer();
    save["pvpPlayerId"] = loggedIn.PlayerId;
    save["gkPlayerId"] = loggedIn.GKPlayerId;
    const std::string text = WriteJson(save);
    PlayerDataManager::WritePlayerSaveFile(text);
    // A back end in another process learns of it at the game's next server save.
    if (backend) backend->SetSave(loggedIn.PlayerId, text);
}

}  // namespace Halvery::Vantrel
