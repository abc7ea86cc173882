/*
 * Moves the player's save between device and server, and settles which copy stays when the two
 * differ. Downloads run through GetPlayerGameState, which has ReadServerCopy parse the reply and
 * HandleForceRestore apply it when the server demands that. Uploads run through
 * SavePlayerToServer, which ForceSaveAndWait turns into an awaitable task.
 * LoadOrCreatePlayerGameStateForPlayerId and CheckServerSave build on both directions. A
 * ServerGameState with neither Error nor Player is treated as "the server has no save", and
 * PlayerLoadingErrors keeps what the latest parse found.
 */
#include "accounts/screens/choose_account_popup_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/screens/force_update_popup_parameters.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/storage/file_util.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "protocol/signing.hpp"

namespace Halvery::Vantrel {
namespace {

using PlayerBlobVersioning::VersionedPlayerErrors;

// A missing preference reads as 1, so compression stays on until the key holds some other value.
bool IsCompressionOn() {
    return Prefs().GetInt(PlayerDataManager::ENABLE_SERVER_DATA_COMPRESSION_KEY, 1) == 1;
}

bool IsGameRunning() {
    return StartupManager::IsReady() && StartupManager::Instance().GameInitialized();
}

// Takes the text separately from the player, so a save text made earlier can be uploaded while the
// id and play time still come from the player.
ServiceRequest SaveRequest(const Player& player, bool forceUpdate, std::string text) {
    ServiceRequest request("updatePlayerGameState");
    request.Parameters["playerId"] = player.PlayerId;
    request.Parameters["totalPlayTime"] = player.TotalPlayTime;
    request.Parameters["optedOut"] = player.HasOptedOutTracking;
    request.Parameters["corvexSessionId"] = Analytics().SessionID();
    request.Parameters["playerData"] = IsCompressionOn() ? ZipUnZipUtil::Compress(text) : std::move(text);
    if (IsCompressionOn()) request.Parameters["compressData"] = 1;
    if (forceUpdate) request.Parameters["forceUpdate"] = 1;
    return request;
}

// Only success = 1 counts as stored. An error, null data or another value gives false, and the
// caller then leaves LastServerSaveDate alone.
bool WasSaveAccepted(const ServiceReply& reply) {
    if (!reply.Error.empty() || reply.Data().is_null()) {
        Log::Error("updatePlayerGameState returned null data or error. Error {}", reply.Error);
        return false;
    }
    if (AsInt(Member(reply.Data(), "success")) == 1) return true;
    if (const Json* refusal = FindMember(reply.Data(), "error")) {
        Log::Warning("Server won't save player, {}", AsText(*refusal));
    }
    return false;
}

/// Stops start-up, which reports the errors itself; a running game reports them here.
std::string RefuseServerCopy(const VersionedPlayerErrors& errors) {
    if (StartupManager::IsReady()) StartupManager::Instance().CancelInitialization();
    // A copy from a newer version is not treated as damaged: it is not uploaded, and a running
    // game asks the player to update instead.
    if (!errors.IsPlayerBlobVersionIncompatible) {
        if (IsGameRunning()) errors.UploadBlobToPlayerService();
        return "Cannot use corrupted player data";
    }
    if (IsGameRunning()) {
        ForceUpdatePopupParameters parameters;
        parameters.Message = "UI_ForceUpdatePopup_BlobUpgradeMessage";
        UI().ActivateGUI("ForceUpdatePopup", parameters);
    }
    return "Older client cannot load newer version of player data";
}

}  // namespace

// The returned true means only that the request was started; whether the server stored the save is
// known when onServerResponse runs. An invalid player or an exception gives false both ways. A
// given saveText is uploaded in place of the player's own JSON.
bool PlayerDataManager::SavePlayerToServer(bool forceUpdate, ServerResponseHandler onServerResponse,
                                           std::optional<std::string> saveText) {
    // The handler may be empty, so it is tested here once for all the paths below.
    const auto report = [handler = std::move(onServerResponse)](bool saved) {
        if (handler) handler(saved);
    };
    if (player)
        Log::Info("SavePlayerToServer - playerId = {}, totalPlayTime = {}", player->PlayerId, player->TotalPlayTime);
    if (!Player::IsPlayerDataValid(player)) {
        Log::Error("{} SavePlayerToServer - Attempted to save an invalid player to the server", LogTag());
        report(false);
        return false;
    }
    try {
        // GetSaveJSON runs only when no text was given, and inside the try, so a failure to
        // serialize is also reported as false.
        ServiceRequest request =
            SaveRequest(*player, forceUpdate, saveText ? std::move(*saveText) : player->GetSaveJSON());
        // By the time of the reply another player may be current, or none.
        request.OnCompleted(this, [sent = player, report](const ServiceReply& reply) {
            const bool saved = WasSaveAccepted(reply);
            if (saved) {
                // The text just sent still holds the previous date; this one can only appear in a
                // save text made later.
                sent->LastServerSaveDate = TimeManager::Instance().GetCurrentTime();
                Log::Info("Player Saved in Server - playerId = {}, totalPlayTime = {}", sent->PlayerId,
                          sent->TotalPlayTime);
            }
            report(saved);
        });
        request.Run(true, false);
        return true;
    } catch (const std::exception& failure) {
        report(false);
        Log::Error("{} SavePlayerToServer triggered and Exception! {}", LogTag(), failure.what());
        return false;
    }
}

// The handler also runs when the player is invalid or sending throws, so the waiting coroutine
// resumes then too and the returned bool can be ignored. The lambda keeps its own copy of outcome
// because this method has returned before a later reply arrives.
Task<bool> PlayerDataManager::ForceSaveAndWait() {
    const TaskSource<bool> outcome;
    SavePlayerToServer(true, [outcome](bool saved) { outcome.SetResult(saved); });
    return outcome.GetTask();
}

Task<ServerGameState> PlayerDataManager::GetPlayerGameState(int playerId) {
    Log::Info("{} get player {} game state begin", LogTag(), playerId);
    // 0 stands for "no player"; ParsePlayerId returns it on failure.
    if (playerId == 0) {
        const std::string error = "Trying to call getPlayerGameState but Player Id is null!";
        Log::Error("{}", error);
        co_return ServerGameState{.Error = error};
    }
    ServiceRequest request("getPlayerGameState");
    request.Parameters["playerId"] = playerId;
    request.Parameters["totalPlayTime"] = 0;
    if (IsCompressionOn()) request.Parameters["compressData"] = 1;
    const ServiceReply reply = co_await request.Run(true, true);

    if (!reply.Succeeded()) {
        const std::string error = "[ServerGameState] cmd 'getPlayerGameState' Error: " + reply.Error;
        // Failing while offline is expected, so only a failure with a working connection is logged
        // as an error.
        if (ConnectivityManager::Instance().IsConnectedToServer()) {
            Log::Error("{}", error);
        } else {
            Log::Warning("{}", error);
        }
        co_return ServerGameState{.Error = error};
    }
    // An answer without data is not a failure: the empty state is what leads
    // LoadOrCreatePlayerGameStateForPlayerId to create a new player.
    if (!reply.Error.empty() || reply.Data().is_null()) {
        Log::Info("getPlayerGameState - Returned Null!");
        co_return ServerGameState{};
    }

    const ServerGameState state = ReadServerCopy(reply.Data());
    if (!state.Player || AsInt(Member(reply.Data(), "forceRestore")) == 0) co_return state;
    // Under the id inside the copy, the forced write could hit another player's save.
    state.Player->PlayerId = playerId;
    const bool restored = co_await HandleForceRestore(state.Player);
    // During start-up a confirmed restore can simply be returned. A game already running restarts
    // instead, as does a start-up whose restore was not confirmed, and the throw keeps the caller
    // from going on with the state.
    if (restored && !IsGameRunning()) co_return state;
    StartupManager::Instance().RestartGame();
    throw Cancelled{};
}

// onGameStateParsed also runs when the server has no save, then with a null player, so the handler
// must check for it.
Task<> PlayerDataManager::GetPlayerGameState(int playerId, GameStateHandler onGameStateParsed, ErrorHandler onError) {
    const ServerGameState state = co_await GetPlayerGameState(playerId);
    if (state.Error.empty()) {
        if (onGameStateParsed) onGameStateParsed(state.Player, state.Status);
    } else if (onError) {
        onError(state.Error);
    }
}

ServerGameState PlayerDataManager::ReadServerCopy(const Json& data) {
    std::optional<std::string> text = TryText(Member(data, "playerData"));
    try {
        if (!text) throw std::runtime_error("the reply has no playerData");
        // The presence of the key decides, not its value.
        if (FindMember(data, "compressData")) text = ZipUnZipUtil::Decompress(*text);
    } catch (const std::exception& failure) {
        // The text may be absent here, which is kept apart from an empty one. After a failed
        // decompression it is still the text as received, since the assignment never took place.
        PlayerLoadingErrors.emplace(std::move(text)).IsPlayerBlobCorrupt = true;
        Log::Error("{} Exception parsing player data: {}", LogTag(), failure.what());
        return {.Error = "Could not read player data, possibly corrupt"};
    }
    auto [serverPlayer, errors] = Player::GetPlayerFromJSON(*text);
    PlayerLoadingErrors = errors;
    if (errors && errors->HasErrors()) return {.Error = RefuseServerCopy(*errors)};
    return {.Player = serverPlayer, .Status = Vantrel::AccountStatus{AsInt(Member(data, "accountStatus"))}};
}

// The local player is replaced before the request, so the restored data stays even if the request
// fails. The result tells only whether the request that resets forceRestore succeeded. No
// playerData is sent, as the server's copy is the one being restored.
Task<bool> PlayerDataManager::HandleForceRestore(PlayerPtr restored) {
    if (!restored) co_return false;
    Log::Info("{} Restoring player data from server", LogTag());
    ReplaceLocalPlayer(restored);

    ServiceRequest request("updatePlayerGameState");
    request.Parameters["playerId"] = restored->PlayerId;
    request.Parameters["forceUpdate"] = 1;
    request.Parameters["forceRestore"] = 0;
    const ServiceReply reply = co_await request.Run(true, false);
    if (!reply.Succeeded()) Log::Error("{} Encountered error updating restore flag: {}", LogTag(), reply.Error);
    co_return reply.Succeeded();
}

Task<bool> PlayerDataManager::LoadOrCreatePlayerGameStateForPlayerId(int playerId) {
    Log::Info("{} begin loading/creating for player ID {}", LogTag(), playerId);
    // Remembered so that the caller's setting can be put back, rather than plain true, once
    // loading and any first save are done.
    const bool wasValidating = ServiceRequest::ValidateAccountOnResponses();
    ServiceRequest::SetValidateAccountOnResponses(false);

    const ServerGameState state = co_await GetPlayerGameState(playerId);
    bool succeeded = state.Error.empty();
    if (!succeeded) {
        Log::Warning("{} Failed to load player game state for player ID {} due to error: {}", LogTag(), playerId,
                     state.Error);
    } else if (state.Player) {
        Log::Info("{} getPlayerGameState - Found data to replace local player with!", LogTag());
        state.Player->PlayerId = playerId;
        ReplaceLocalPlayer(state.Player);
        UpdateLocalAccountStatus(state.Status, true);
    } else {
        Log::Info("{} getPlayerGameState - Returned Null! - Creating new player data for {}", LogTag(), playerId);
        CreateNewPlayer(playerId, "Fetched player data, server had no player data, so creating new player data now");
        UpdateLocalAccountStatus(AccountStatus::Active, true);
        SavePlayerLocal();
        // For a new player, success means that the server has accepted the first save, not just
        // that the player exists locally.
        succeeded = co_await ForceSaveAndWait();
    }

    ServiceRequest::SetValidateAccountOnResponses(wasValidating);
    co_await CheckLocalAccountStatusAndPromptUser();
    co_return succeeded;
}

Task<bool> PlayerDataManager::CheckServerSave() {
    const ServerGameState state = co_await GetPlayerGameState(CurrentPlayer().PlayerId);
    if (!state.Error.empty()) {
        Log::Warning("{} Server player game state check ran into error, should restart - {}", LogTag(), state.Error);
        co_return false;
    }
    const Models::Player& local = CurrentPlayer();
    const PlayerPtr& remote = state.Player;
    // Equal play time keeps the local save: 500 s on both sides with the same id asks nothing,
    // while 501 s on the server, or another id, opens the popup.
    if (remote && (remote->TotalPlayTime > local.TotalPlayTime || remote->PlayerId != local.PlayerId)) {
        Log::Info("{} The local save (player {}, {} s) is out of date or not the server's (player {}, {} s)", LogTag(),
                  local.PlayerId, local.TotalPlayTime, remote->PlayerId, remote->TotalPlayTime);
        co_await SelectLocalOrServerSave(remote);
    } else {
        Log::Info("{} Server player game state check done - OK", LogTag());
    }
    co_return true;
}

Task<PlayerPtr> PlayerDataManager::SelectLocalOrServerSave(PlayerPtr serverPlayer) {
    const TaskSource<PlayerPtr> choice;
    ChooseAccountPopupParameters parameters;
    parameters.LocalPlayer = player;
    parameters.ServerPlayer = std::move(serverPlayer);
    // Null only when the device's save could not be read and the player keeps it: there is no way back.
    parameters.PlayerSelected = [choice](PlayerPtr picked) { choice.SetResult(std::move(picked)); };
    UI().ActivateGUI("ChooseAccountPopup", std::move(parameters));

    const PlayerPtr picked = co_await choice.GetTask();
    // Picking the local save goes through here as well, because the forced upload is what replaces
    // the server's copy.
    if (picked) co_await RestorePlayerAsync(picked);
    co_return picked;
}

Task<> PlayerDataManager::RestorePlayerAsync(PlayerPtr restored) {
    // The id that is logged in, whatever the copy says: the forced write must not hit another player's save.
    if (player) restored->PlayerId = player->PlayerId;
    // Must come before the upload, which sends whichever player is current.
    ReplaceLocalPlayer(std::move(restored));
    co_await ForceSaveAndWait();
}

// Accepts the id only if the reply's hash matches the one computed from the configured text, the
// id and the timestamp. Otherwise it returns 0, which GetPlayerGameState refuses.
int PlayerDataManager::ParsePlayerId(const JsonObject& reply) {
    const Json& data = Member(reply, "data");
    const std::optional<int> id = ParseInt(AsText(Member(data, "id")));
    const std::int64_t timestamp = AsInt64(Member(data, "timestamp"));
    if (id && AsText(Member(data, "hash")) == Protocol::PlayerIdHash(Settings::Get("PLAYER_ID_TEXT"), *id, timestamp))
        return *id;
    Log::Error("{} Failed to parse a valid player ID", LogTag());
    return 0;
}

}  // namespace Halvery::Vantrel
