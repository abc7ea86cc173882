/*
 * Replaces the logged-in player's save with a given one, on the device and on the back end.
 * StartFrom launches the game to log in and learn the player's ids, installs the save under them,
 * ends the game and launches it again on the new data. Both copies are written from the same text.
 */
#include "app/data/constants.hpp"
#include "app/net/service_request.hpp"
#include "app/startup/game_manager.hpp"
#include "driver/driver.hpp"
#include "engine/platform/preferences.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

std::string Driver::PlayerJson() {
    return CurrentPlayer().GetSaveJSON();
}

// Throws unless the file holds a JSON object at its top level; an array or a bare value is
// refused.
JsonObject Driver::ReadSave(const std::filesystem::path& file) {
    const auto save = ParseJson(Files::Read(file));
    if (!save || !save->is_object()) throw DriverError(file.string() + " is not a JSON save");
    return save->get_object();
}

void Driver::StartFrom(JsonObject save) {
    Launch();
    InstallSave(std::move(save));
    // Quit would let the game act on its closing, and it could then save the old player over the
    // new file.
    Kill();
    Launch();
}

void Driver::InstallSave(JsonObject save) {
    // Set before the wait, so that the intro video does not stand in the way of the login.
    Prefs().SetInt(Constants::IntroVideoPlayed, 1);
    RunUntil("the login", [] {
        return GameManager::IsReady() && GameManager::Instance().CurrentState() == ManagerStates::Initialized;
    });

    const Player& loggedIn = CurrentPlayer();
    // The save may come from another player, so its ids are overwritten with those of this login.
    save["pvpPlayerId"] = loggedIn.PlayerId;
    save["gkPlayerId"] = loggedIn.GKPlayerId;
    const std::string text = WriteJson(save);
    if (backend) {
        backend->SetSave(loggedIn.PlayerId, text);
    } else {
        UploadSave(loggedIn.PlayerId, text, AsInt(Member(save, "totalPlayTime")));
    }
    // Last, so that the running game has no frame left in which to save its own player over it.
    PlayerDataManager::WritePlayerSaveFile(text);
}

/// A back end in another process left with its own copy would offer it at the next login.
void Driver::UploadSave(int playerId, const std::string& text, int playTime) {
    ServiceRequest upload("updatePlayerGameState");
    upload.Parameters["playerId"] = playerId;
    upload.Parameters["totalPlayTime"] = playTime;
    upload.Parameters["playerData"] = text;
    upload.Parameters["forceUpdate"] = 1;
    const Task<ServiceReply> sent = upload.Run(true, false);
    RunUntil("the back end to take the save", [&] { return sent.IsDone(); });
    const ServiceReply reply = sent.Result();
    // A request can fail on its way or be answered without a success of 1; the message carries the
    // error or the reply accordingly.
    if (!reply.Succeeded() || AsInt(Member(reply.Data(), "success")) != 1) {
        throw DriverError(fmt::format("The back end refused the save: {}",
                                      reply.Succeeded() ? WriteJson(reply.Data()) : reply.Error));
    }
}

}  // namespace Halvery::Vantrel
