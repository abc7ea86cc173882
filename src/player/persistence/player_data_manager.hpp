#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/net/service_request.hpp"
#include "framework/singleton.hpp"
#include "player/model/player_fwd.hpp"
#include "player/save/versioned_player_result.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(AccountStatus, Invalid = -1, Active, Suspended, Deleted);

/// What the server holds of a player, or why that is not known.
struct ServerGameState {
    /// Null when the server has no save, and after an error.
    PlayerPtr Player;
    AccountStatus Status = AccountStatus::Invalid;
    /// Empty after a success.
    std::string Error;
};

/// Owns the one player, and loads and saves it on the device and on the server.
class PlayerDataManager : public Singleton<PlayerDataManager> {
public:
    using ServerResponseHandler = std::function<void(bool)>;
    using GameStateHandler = std::function<void(PlayerPtr, Vantrel::AccountStatus)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    static constexpr const char* ENABLE_SERVER_DATA_COMPRESSION_KEY = "EnableServerDataCompressionKey";
    static constexpr const char* NO_PREVIOUS_ID = "-";
    static constexpr const char* LAST_PLAYER_ID_KEY = "LastLoadedPlayerID";
    static constexpr const char* PLAYER_PREFS_KEY_SAVE = "Save";
    /// The user flag that says the server has accepted a name of the player's own choosing.
    static constexpr const char* PlayerNameSet = "PlayerNameSet";

    /// Why the last load of a saved text failed.
    std::optional<PlayerBlobVersioning::VersionedPlayerErrors> PlayerLoadingErrors;

    /// Null until one is loaded or created.
    const PlayerPtr& Player() const { return player; }
    Vantrel::AccountStatus AccountStatus() const { return accountStatus; }
    /// The real time of the last successful local save.
    Seconds LastSaveTime() const { return lastSaveTime; }

    void Initialize();

    // On the device

    /// Adds the play time, writes the local file, and sends the save to the server when that is due or forced. True
    /// when the local file was written.
    bool SaveGame(bool forceSavePlayerToServer = false, ServerResponseHandler onServerResponse = {});
    /// For what the game may only let go of once the device holds it: runs `action` at once when the last save was
    /// written, or else after the next save that is, which is tried again every few seconds until then. Dropped when
    /// another player takes this one's place first, since that player's file does not hold it.
    void WhenSaved(Action action);
    void ForceServerSave();
    bool SavePlayerLocal();
    Task<bool> LoadPlayer(LoadingTextFn updateLoadingScreenTextFn = {});
    /// None when the file cannot be decoded, which `PlayerLoadingErrors` then tells.
    static std::optional<std::string> LoadPlayerSaveFile();
    /// Throws when it fails, leaving the old file whole.
    static void WritePlayerSaveFile(std::string_view playerString);
    static std::filesystem::path SAVE_FILE_PATH();
    /// Copies the save file beside it under a name of its own, which no save replaces. Nothing is copied, and none
    /// answered, when the save is not a plain file (a link or a pipe). Throws when it cannot.
    static std::optional<std::filesystem::path> KeepUnreadableSaveFile();
    /// Also for a save that is a link or a pipe, which then cannot be read.
    static bool PlayerSaveFileExists();
    static void DeletePlayerSaveFile();
    void CreateNewPlayer(int playerId, const std::string& reason);
    bool ReplaceLocalPlayer(PlayerPtr replacement);
    void SetPlayerId(int playerId);
    void UpdateLastLoadedPlayerID(const std::optional<std::string>& forceValue = {});
    static std::string GetLastLoadedPlayerID();
    static std::string GetOrSetUUID();
    void DeletePlayerData(bool retainIntroVideoPlayedState);
    void DeletePlayerDataAndRestart(bool retainIntroVideoPlayedState);

    // On the server

    /// True when the request was sent; the handler learns whether the server took the save. `saveText` is the
    /// player's text as it stands, which the request builds when it is not given.
    bool SavePlayerToServer(bool forceUpdate, ServerResponseHandler onServerResponse = {},
                            std::optional<std::string> saveText = {});
    /// Obeys the server's order to restore its copy. When that restarts the game, the task is cancelled.
    Task<ServerGameState> GetPlayerGameState(int playerId);
    Task<> GetPlayerGameState(int playerId, GameStateHandler onGameStateParsed, ErrorHandler onError);
    Task<bool> HandleForceRestore(PlayerPtr restored);
    /// For a login under another id than the device's player has.
    Task<bool> LoadOrCreatePlayerGameStateForPlayerId(int playerId);
    /// For a login under the same id: lets the user choose when the server's copy has been played for longer.
    Task<bool> CheckServerSave();
    /// Without a current player, the device's save is one that could not be read; keeping it answers null.
    Task<PlayerPtr> SelectLocalOrServerSave(PlayerPtr serverPlayer);
    /// Makes it both the device's and the server's copy.
    Task<> RestorePlayerAsync(PlayerPtr restored);
    /// From the whole reply of "retrievePlayerIdFromToken"; 0 when its hash is wrong.
    static int ParsePlayerId(const JsonObject& reply);

    // Classes and names

    static std::string GetStarterDeck(ThaumerType thaumerType);
    static std::string GetStarterPortraitName(ThaumerType thaumerType);
    static ThaumerType GetThaumerTypeForIP(std::string_view ip);

    static std::string GenerateRandomName();
    static Task<std::optional<std::string>> RetrievePlayerName(int playerId);
    static Task<> RetrieveAndCachePlayerName(PlayerPtr named);
    Task<> SetPlayerNameAndValidateUniqueness(std::string playerName, Action onComplete, ErrorHandler onError = {});

    // The account

    /// Both are true when play may go on.
    Task<bool> ValidatePlayerAccount();
    Task<bool> CheckLocalAccountStatusAndPromptUser();
    void UpdateLocalAccountStatus(Vantrel::AccountStatus status, bool allowActivation);
    Task<> DeleteAccountOnServer(JsonObject parameters = {});
    void ContactCustomerSupport(const std::optional<std::string>& subject = {},
                                const std::optional<std::string>& message = {});
    std::optional<ServiceRequest> GetSavePVPStatsRequest();
    void SavePVPStatsToServer();

private:
    /// Leaves in `text` the save's text, once built, also when the file could not be written.
    bool SavePlayerLocal(std::optional<std::string>& text);
    /// Once, until a save succeeds again.
    void TellOfUnsavedProgress();
    void RunWhatWaitedForTheSave();
    Task<> SaveAgainUntilWritten();
    void AdoptSavedText(const std::string& text, const LoadingTextFn& updateLoadingScreenTextFn);
    void AnnouncePlayerId();
    void StoreInstallDate() const;
    bool IsServerSaveDue() const;
    Task<bool> ForceSaveAndWait();
    ServerGameState ReadServerCopy(const Json& data);

    PlayerPtr player;
    Vantrel::AccountStatus accountStatus = Vantrel::AccountStatus::Active;
    Seconds lastSaveTime{};
    std::optional<TaskSource<bool>> newGameChosen;
    bool hasToldOfUnsavedProgress = false;
    bool isLastSaveWritten = true;
    bool isSavingAgain = false;
    /// Each with the player whose save it waits for.
    std::vector<std::pair<PlayerPtr::weak_type, Action>> waitingForSave;
};

/// The loaded player. Throws when there is none.
Player& CurrentPlayer();

}  // namespace Halvery::Vantrel
