/*
 * Holds the game's single player object and moves it between memory and the device. Saving turns
 * the player into text once, writes that text to an encoded file and may pass the same text on to
 * the server; loading tries the file first and then the older copy in the preferences.
 * `isLastSaveWritten` ties saving to WhenSaved: actions that depend on a written save wait in
 * `waitingForSave`, and a retry loop runs until a save succeeds or none of them is left. Reasons
 * for a failed load are left in `PlayerLoadingErrors` for the caller to examine.
 */
#include "player/persistence/player_data_manager.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/startup/app_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/storage/file_util.hpp"
#include "framework/storage/secure_player_prefs.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel {
namespace {

using PlayerBlobVersioning::VersionedPlayerErrors;

/// Between the tries of a save that something waits for.
constexpr Seconds SaveRetryDelay{5};

// Reading and writing share these flags and the password below. A change to either must keep the
// files already on players' devices readable.
constexpr FileFlags SAVE_FILE_FLAGS = FileFlags::Compressed | FileFlags::SimpleEncryption;
constexpr auto ENCRYPTION_METHOD = SecurePlayerPrefs::EncryptionMethod::Simple;

std::string SaveFilePassword() {
    return Settings::Get("SAVE_FILE_PASSWORD");
}

// Marks the damage as local, meaning the device's copy is at fault and not the server's. The text
// may be none when nothing could be read.
VersionedPlayerErrors LocalCorruption(std::optional<std::string> text) {
    VersionedPlayerErrors errors(std::move(text));
    errors.IsPlayerBlobCorrupt = true;
    errors.SetIsCorruptionLocal(true);
    return errors;
}

}  // namespace

void PlayerDataManager::Initialize() {
    player = nullptr;
    accountStatus = AccountStatus::Active;
    Event<>& maintenanceBegins = ConnectivityManager::Instance().BeginMaintenanceMode;
    // Unsubscribing first keeps a second Initialize from leaving two subscriptions, which would
    // save twice when maintenance begins.
    maintenanceBegins.Unsubscribe(this);
    maintenanceBegins.Subscribe(this, &PlayerDataManager::ForceServerSave);
}

// The result speaks of the local file alone; the server's answer goes to the handler. The handler
// is called with false when there is no player, and is not called when a server save is neither
// forced nor due.
bool PlayerDataManager::SaveGame(bool forceSavePlayerToServer, ServerResponseHandler onServerResponse) {
    Log::Info("Saving game");
    if (!player) {
        Log::Warning("{} There is no player to save", LogTag());
        if (onServerResponse) onServerResponse(false);
        return false;
    }
    const Seconds countedUntil = std::max(lastSaveTime, Seconds(TimeManager::Instance().PlayStartTime()));
    player->TotalPlayTime += std::max(1, static_cast<int>((Time().RealTime() - countedUntil).count()));

    // A large collection makes a long text: the server copy is sent the one written to the file.
    std::optional<std::string> text;
    // A failed write does not hold back the server save. `text` is still empty if the player data
    // was invalid, and then the server request builds its own.
    const bool savedLocally = SavePlayerLocal(text);
    if (forceSavePlayerToServer || IsServerSaveDue()) {
        SavePlayerToServer(forceSavePlayerToServer, std::move(onServerResponse), std::move(text));
    }
    Log::Info("{}", savedLocally ? "Game saved" : "Could not save game");
    if (savedLocally) lastSaveTime = Time().RealTime();
    return savedLocally;
}

void PlayerDataManager::WhenSaved(Action action) {
    // The flag describes the last attempt to save, not changes made since. Save first and call
    // this afterwards, or the action may run before the device holds the change.
    if (isLastSaveWritten) return action();
    // A weak pointer, so that a waiting action does not keep a replaced player alive.
    waitingForSave.emplace_back(player, std::move(action));
    // The exchange lets one retry loop run at a time; later callers just join the queue.
    if (!std::exchange(isSavingAgain, true)) SaveAgainUntilWritten();
}

Task<> PlayerDataManager::SaveAgainUntilWritten() {
    // No play time is added: each failed save has counted it already.
    do {
        co_await RealDelay(SaveRetryDelay);
        // Checked after the delay, because the player may have been replaced or removed meanwhile.
        // An ordinary save in that time empties the queue too, and the loop then ends without
        // writing again.
        std::erase_if(waitingForSave,
                      [this](const auto& waiting) { return !player || waiting.first.lock() != player; });
    } while (!waitingForSave.empty() && !SavePlayerLocal());
    isSavingAgain = false;
}

void PlayerDataManager::RunWhatWaitedForTheSave() {
    // The queue is moved out before the first action runs, so an action that calls WhenSaved
    // cannot disturb this loop. The player is compared for each action, since an earlier one may
    // have replaced it.
    for (auto& [of, action] : std::exchange(waitingForSave, {})) {
        if (of.lock() == player) action();
    }
}

// A date too far ahead makes a save due as well as one too far back, so a changed clock cannot
// block server saves for long. With a timeout of 300, intervals of -301 and 301 are due and 300 is
// not. A player never saved to the server is due at once.
bool PlayerDataManager::IsServerSaveDue() const {
    if (IsUnsetDate(player->LastServerSaveDate)) return true;
    const int timeout = GameSettings().ServerSaveTimeout;
    const int interval = TimeManager::Instance().GetTimeIntervalSinceNow(player->LastServerSaveDate);
    return interval < -timeout || interval > timeout;
}

void PlayerDataManager::ForceServerSave() {
    SaveGame(true);
}

bool PlayerDataManager::SavePlayerLocal() {
    std::optional<std::string> text;
    return SavePlayerLocal(text);
}

bool PlayerDataManager::SavePlayerLocal(std::optional<std::string>& text) {
    // Set before the checks, so each early return below leaves the save marked as unwritten and
    // WhenSaved goes on waiting.
    isLastSaveWritten = false;
    if (!Player::IsPlayerDataValid(player)) {
        Log::Error("{} SavePlayerLocal - Trying to save Player data but Player data is invalid!", LogTag());
        return false;
    }
    try {
        // Stored in the caller's variable before the write, so that SaveGame can still send it to
        // the server if the disk fails.
        text = player->GetSaveJSON();
        WritePlayerSaveFile(*text);
    } catch (const std::exception& failure) {
        Log::Error("{} SavePlayerLocal - Could not write the save file: {}", LogTag(), failure.what());
        TellOfUnsavedProgress();
        return false;
    }
    // Must precede RunWhatWaitedForTheSave, so that an action which calls WhenSaved again is run
    // at once instead of being queued.
    isLastSaveWritten = true;
    hasToldOfUnsavedProgress = false;
    // The old copy goes only after the file is written. Until then it may be the sole save on the
    // device, and LoadPlayer still falls back to it.
    if (SecurePlayerPrefs::HasKey(PLAYER_PREFS_KEY_SAVE)) SecurePlayerPrefs::DeleteKey(PLAYER_PREFS_KEY_SAVE);
    RunWhatWaitedForTheSave();
    return true;
}

// Leaves the flag unset while the interface is not ready, so a later failure can still tell the
// user.
void PlayerDataManager::TellOfUnsavedProgress() {
    // Every move saves, so a full disk would otherwise bring a popup with each one.
    if (hasToldOfUnsavedProgress || !UIManager::IsReady()) return;
    hasToldOfUnsavedProgress = true;
    GenericSmallPopupParameters parameters;
    parameters.Title = Localized("UI_SaveFailed_Title");
    parameters.Message = Localized("UI_SaveFailed_Message");
    parameters.CloseButtonEnabled = true;
    UI().ActivateGUI("GenericSmallPopup", std::move(parameters));
}

// False can mean two things: no player at all, or one that was loaded from the file with errors
// and stays in `player`. Callers need `PlayerLoadingErrors` to tell a damaged save from a device
// without one.
Task<bool> PlayerDataManager::LoadPlayer(LoadingTextFn updateLoadingScreenTextFn) {
    if (PlayerSaveFileExists()) {
        const std::optional<std::string> text = LoadPlayerSaveFile();
        if (text && !text->empty()) {
            AdoptSavedText(*text, updateLoadingScreenTextFn);
            UpdateLastLoadedPlayerID();
            const bool isUsable =
                Player::IsPlayerDataValid(player) && !(PlayerLoadingErrors && PlayerLoadingErrors->HasErrors());
            if (!isUsable) Log::Info("LoadPlayer - loaded player data that is invalid");
            co_return isUsable;
        }
        // LoadPlayerSaveFile has already noted its own reason when the file could not be read, and
        // that one is kept. This covers a file that was read but held nothing.
        if (!PlayerLoadingErrors) {
            PlayerLoadingErrors = LocalCorruption(std::nullopt);
            Log::Info("{} LoadPlayer - player save file is a null/empty string", LogTag());
        }
    }

    // Earlier versions kept the save among the preferences.
    player = nullptr;
    if (SecurePlayerPrefs::HasKey(PLAYER_PREFS_KEY_SAVE)) {
        AdoptSavedText(SecurePlayerPrefs::GetString(PLAYER_PREFS_KEY_SAVE, "", ENCRYPTION_METHOD),
                       updateLoadingScreenTextFn);
    }
    if (player) AnnouncePlayerId();
    co_return player != nullptr;
}

// The parser cannot know where the text came from, so corruption is marked as local here. Both
// results replace the former ones, and a text that loads without errors clears those of an earlier
// attempt.
void PlayerDataManager::AdoptSavedText(const std::string& text, const LoadingTextFn& updateLoadingScreenTextFn) {
    auto [loaded, errors] = Player::GetPlayerFromJSON(text, updateLoadingScreenTextFn);
    if (errors && errors->IsPlayerBlobCorrupt) errors->SetIsCorruptionLocal(true);
    player = std::move(loaded);
    PlayerLoadingErrors = std::move(errors);
}

namespace {

/// The save is a file of the data folder's own: what a link points at is not read, nor a pipe waited on.
bool IsPlainSaveFile() {
    // `symlink_status` looks at the link itself, not its target. The error code keeps a missing
    // file from throwing; the answer is then simply false.
    std::error_code missing;
    return std::filesystem::is_regular_file(
        std::filesystem::symlink_status(PlayerDataManager::SAVE_FILE_PATH(), missing));
}

}  // namespace

std::optional<std::string> PlayerDataManager::LoadPlayerSaveFile() {
    // Filled by ReadFile as it goes, so the corruption report can include whatever was decoded
    // before the failure.
    std::optional<std::string> readSoFar;
    if (!IsPlainSaveFile()) {
        Instance().PlayerLoadingErrors = LocalCorruption(std::nullopt);
        Log::Error("{} Could not read the save file: it is not a plain file", LogTag());
        return std::nullopt;
    }
    try {
        return FileUtil::ReadFile(SAVE_FILE_PATH(), readSoFar, SAVE_FILE_FLAGS, SaveFilePassword());
    } catch (const std::exception& failure) {
        Instance().PlayerLoadingErrors = LocalCorruption(std::move(readSoFar));
        Log::Error("{} Could not read the save file: {}", LogTag(), failure.what());
        return std::nullopt;
    }
}

void PlayerDataManager::WritePlayerSaveFile(std::string_view playerString) {
    FileUtil::WriteFile(SAVE_FILE_PATH(), playerString, SAVE_FILE_FLAGS, SaveFilePassword());
}

std::filesystem::path PlayerDataManager::SAVE_FILE_PATH() {
    return Device().DataDirectory() / "pdatafile";
}

// Meant to run before a new save overwrites the damaged one.
std::optional<std::filesystem::path> PlayerDataManager::KeepUnreadableSaveFile() {
    if (!IsPlainSaveFile()) {
        Log::Info("{} The save file is not a plain file, so there is nothing of it to keep", LogTag());
        return std::nullopt;
    }
    const std::string bytes = Files::Read(SAVE_FILE_PATH());
    // The name carries the first 16 hex digits of the content's SHA-256. The same bytes give the
    // same name, so repeated calls keep one copy, while different damaged files stay side by side.
    const auto kept =
        SAVE_FILE_PATH().replace_filename("pdatafile-unreadable-" + HexEncode(Sha256(bytes)).substr(0, 16));
    if (!std::filesystem::exists(kept)) Files::Replace(kept, bytes);
    Log::Info("{} The save file that cannot be read is kept as {}", LogTag(), kept.filename().string());
    return kept;
}

// A link whose target is gone still counts as existing. LoadPlayer then reports a damaged save
// instead of treating the device as new.
bool PlayerDataManager::PlayerSaveFileExists() {
    std::error_code missing;
    return std::filesystem::exists(std::filesystem::symlink_status(SAVE_FILE_PATH(), missing));
}

// Deleting a file that is not there is no error, but other failures throw. Of a link, only the
// link is removed.
void PlayerDataManager::DeletePlayerSaveFile() {
    std::filesystem::remove(SAVE_FILE_PATH());
}

// Changes memory and the install date, but does not write the save file. The id is set after the
// initialization so that it cannot be overwritten by it.
void PlayerDataManager::CreateNewPlayer(int playerId, const std::string& reason) {
    player = std::make_shared<Models::Player>();
    player->InitializeNewUserData();
    player->PlayerId = playerId;
    Log::Info("Creating new player object: {}", reason);
    StoreInstallDate();
}

// The replacement must not be null, as its id and install date are read at once. Saving empties
// the WhenSaved queue, and actions that waited for the former player are dropped.
bool PlayerDataManager::ReplaceLocalPlayer(PlayerPtr replacement) {
    player = std::move(replacement);
    AnnouncePlayerId();
    StoreInstallDate();
    SavePlayerLocal();
    return true;
}

// Throws when no player is loaded. The new id reaches the save file with the next save.
void PlayerDataManager::SetPlayerId(int playerId) {
    Log::Info("{} Setting player Id = {}", LogTag(), playerId);
    CurrentPlayer().PlayerId = playerId;
    AnnouncePlayerId();
    AppManager::UpdateCravelPlayerID();
}

void PlayerDataManager::AnnouncePlayerId() {
    AnalyticsManager::Instance().UpdateAnalyticsUserId(std::to_string(player->PlayerId));
    UpdateLastLoadedPlayerID();
}

void PlayerDataManager::StoreInstallDate() const {
    Prefs().SetString(Constants::InstallDate, player->InstallDate.Format("dddd, MMMM d, yyyy"));
    Prefs().Save();
}

// Without a player and without a forced value the remembered id stays as it was.
void PlayerDataManager::UpdateLastLoadedPlayerID(const std::optional<std::string>& forceValue) {
    if (!forceValue && !player) return;
    Prefs().SetString(LAST_PLAYER_ID_KEY, forceValue ? *forceValue : std::to_string(player->PlayerId));
}

void PlayerDataManager::DeletePlayerData(bool retainIntroVideoPlayedState) {
    player = nullptr;
    // The values that survive must be read before DeleteAll and written back after it. The
    // analytics id is always kept, the intro video state only on request.
    const int introVideoPlayed = Prefs().GetInt(Constants::IntroVideoPlayed);
    const std::string analyticsId = CorvexAnalyticProvider::GetCorvexAnalyticsId();
    Prefs().DeleteAll();
    if (retainIntroVideoPlayedState) Prefs().SetInt(Constants::IntroVideoPlayed, introVideoPlayed);
    CorvexAnalyticProvider::SaveCorvexAnalyticsId(analyticsId);
    DeletePlayerSaveFile();
    // The value is forced because `player` is already null, and a plain call would do nothing.
    UpdateLastLoadedPlayerID(NO_PREVIOUS_ID);
    Prefs().Save();
    accountStatus = AccountStatus::Active;
}

void PlayerDataManager::DeletePlayerDataAndRestart(bool retainIntroVideoPlayedState) {
    DeletePlayerData(retainIntroVideoPlayedState);
    StartupManager::Instance().RestartGame();
}

std::string PlayerDataManager::GetLastLoadedPlayerID() {
    return Prefs().GetString(LAST_PLAYER_ID_KEY, NO_PREVIOUS_ID);
}

// The id lasts until the preferences are wiped: after DeletePlayerData the next call creates a new
// one.
std::string PlayerDataManager::GetOrSetUUID() {
    if (!Prefs().HasKey(Constants::PLAYER_PREFS_KEY_UDID)) {
        Prefs().SetString(Constants::PLAYER_PREFS_KEY_UDID, NewGuid());
        Prefs().Save();
    }
    return Prefs().GetString(Constants::PLAYER_PREFS_KEY_UDID);
}

// An unknown type is logged and gives an empty name, so the portrait name built from it is just
// "Starter"; Attack gives "StarterFire".
std::string PlayerDataManager::GetStarterDeck(ThaumerType thaumerType) {
    switch (thaumerType) {
        case ThaumerType::Healing: return "Water";
        case ThaumerType::Attack: return "Fire";
        case ThaumerType::Item: return "Earth";
        default: Log::Error("Bad ThaumerType: {}", thaumerType); return {};
    }
}

std::string PlayerDataManager::GetStarterPortraitName(ThaumerType thaumerType) {
    return "Starter" + GetStarterDeck(thaumerType);
}

// An unknown IP shows the user an error but still answers Attack, so the caller always has a type
// to go on with.
ThaumerType PlayerDataManager::GetThaumerTypeForIP(std::string_view ip) {
    if (AlchemyCardIP::IsQUIB(ip)) return ThaumerType::Attack;
    if (AlchemyCardIP::IsORVY(ip)) return ThaumerType::Item;
    if (AlchemyCardIP::IsWENK(ip)) return ThaumerType::Healing;
    ErrorPopup::LogAndShow(
        fmt::format("{} There is no ThaumerType for IP = {}. Returning ThaumerType.Attack as default", LogTag(), ip));
    return ThaumerType::Attack;
}

// The reference does not keep the player alive. Fetch it again after a `co_await`, since the
// player may have been replaced or deleted meanwhile.
Player& CurrentPlayer() {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    if (!player) throw std::logic_error("No player is loaded");
    return *player;
}

}  // namespace Halvery::Vantrel
