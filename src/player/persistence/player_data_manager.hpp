#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/net/service_request.hpp"
#include "framework/singleton.hpp"
#include "player/model/player_fwd.hpp"
#include "player/save/versioned_player_result.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(AccountStatus, Invalid = -1, Active, Suspended, Deleted);

/// Owns the one player, and loads and saves it on the device and on the server.
class PlayerDataManager : public Singleton<PlayerDataManager> {
public:
    using ServerResponseHandler = std::function<void(bool)>;

    static constexpr const char* ENABLE_SERVER_DATA_COMPRESSION_KEY = "EnableServerDataCompressionKey";
    static constexpr const char* NO_PREVIOUS_ID = "-";
    static constexpr const char* LAST_PLAYER_ID_KEY = "LastLoadedPlayerID";
    static constexpr const char* PLAYER_PREFS_KEY_SAVE = "Save";

    /// Why the last load of a saved text failed.
    std::optional<PlayerBlobVersioning::VersionedPlayerErrors> PlayerLoadingErrors;

    /// Null until one is loaded or created.
    const PlayerPtr& Player() const { return player; }
    Vantrel::AccountStatus AccountStatus() const { return accountStatus; }

    void Initialize();

    /// Adds the play time, writes the local file, and sends the save to the server when that is due or forced.
    void SaveGame(bool forceSavePlayerToServer = false, ServerResponseHandler onServerResponse = {});
    void ForceServerSave();
    bool SavePlayerLocal();
    Task<bool> LoadPlayer(LoadingTextFn updateLoadingScreenTextFn = {});
    void CreateNewPlayer(int playerId, const std::string& reason);
    bool ReplaceLocalPlayer(PlayerPtr replacement);
    void SetPlayerId(int playerId);
    void UpdateLastLoadedPlayerID(const std::optional<std::string>& forceValue = {});
    static std::string GetLastLoadedPlayerID();
    static std::string GetOrSetUUID();
    void DeletePlayerData(bool retainIntroVideoPlayedState);
    void DeletePlayerDataAndRestart(bool retainIntroVideoPlayedState);

    static std::string GetStarterDeck(ThaumerType thaumerType);
    static std::string GetStarterPortraitName(ThaumerType thaumerType);
    static ThaumerType GetThaumerTypeForIP(std::string_view ip);

    static std::string GenerateRandomName();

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
    PlayerPtr player;
    Vantrel::AccountStatus accountStatus = Vantrel::AccountStatus::Active;
};

/// The loaded player. Throws when there is none.
Player& CurrentPlayer();

}  // namespace Halvery::Vantrel
