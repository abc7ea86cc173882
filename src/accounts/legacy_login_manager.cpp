/*
 * Runs one platform sign-in at a time for however many callers wait on it, and keeps the resulting
 * id in memory and in the save. An attempt ends in OnAuthenticationCompleted, either at once when
 * the platform is already signed in or through OnPlatformAnswer. That step raises the event and
 * then releases the waiting coroutines, which read the id and the cancel flag from the shared
 * members. Signing in changes only the id in memory: CheckPlayerAndPlatformPlayerLoggedIn must run
 * afterwards, with a player loaded, to store it. SignOut writes the emptied id itself.
 */
#include "accounts/legacy_login_manager.hpp"

#include "accounts/auth_analytics_helper.hpp"
#include "accounts/login_rewards_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/crash_reports.hpp"
#include "player/model/player.hpp"
#include "player/model/player_name_helper.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* Provider = AuthAnalyticsHelper::DEFAULT_PLATFORM_AUTH_PROVIDER;
constexpr std::size_t MaxNameLength = 8;

PlayerPtr LoadedPlayer() {
    return PlayerDataManager::IsReady() ? PlayerDataManager::Instance().Player() : nullptr;
}

void WarnOfInvalidPlayerState() {
    Log::Warning("{} userRejectedLogin accessed with invalid player state.", LegacyLoginManager::LogTag());
}

// Empty both when no player is loaded and when the player has no stored id; callers treat the two
// alike.
std::string StoredPlatformId() {
    const PlayerPtr player = LoadedPlayer();
    return player ? player->GKPlayerId : std::string();
}

}  // namespace

// Clearing the event drops earlier subscriptions, so listeners must subscribe after this call.
void LegacyLoginManager::Initialize(LoadingTextFn) {
    Analytics().SendCustomEvent("LegacyLoginManagerInitializeStart");
    AuthenticationCompleted.Clear();
    Provided<PlatformSignIn>().Initialize({.RequestServerAuthCode = true, .RequestIdToken = true, .DebugLog = true});
    state = ManagerStates::Initialized;
}

bool LegacyLoginManager::Authenticated() const {
    return !IsBlank(PlayerPlatformId);
}

// Profanity is replaced before the cut, so the filter sees whole words rather than the first 8
// characters. A filtered name of 12 characters keeps its first 8; a blank one is stored as it is.
void LegacyLoginManager::SetPlayerName(const std::string& name) {
    playerName = PlayerNameHelper::ReplaceProfanity(name);
    if (!IsBlank(playerName)) playerName = Utf8Substring(playerName, 0, MaxNameLength);
}

bool LegacyLoginManager::HasAvailableFirstTimeLoginReward() const {
    return LoginRewardsManager::Instance().RewardStatus() == LoginRewardStatus::Available;
}

bool LegacyLoginManager::validPlayerStatus() const {
    return LoadedPlayer() != nullptr;
}

// False can also mean that no player is loaded; the warning in the log is the only difference.
bool LegacyLoginManager::UserRejectedLogin() const {
    if (!validPlayerStatus()) {
        WarnOfInvalidPlayerState();
        return false;
    }
    return CurrentPlayer().GetUserFlag<bool>(LoginRejectedFlag);
}

void LegacyLoginManager::SetUserRejectedLogin(bool rejected) {
    if (!validPlayerStatus()) return WarnOfInvalidPlayerState();
    CurrentPlayer().SetUserFlag(LoginRejectedFlag, rejected);
}

auto LegacyLoginManager::AttemptAutomaticSignIn() -> Task<LegacyLoginResult> {
    Log::Info("{} AttemptAutomaticSignIn - PlayerPlatformId[{}]", LogTag(), PlayerPlatformId);
    return AttemptSignIn(SignInInteractivity::CanPromptOnce);
}

// The rejection is withdrawn before the platform answers, so it stays withdrawn even if this
// attempt fails or is cancelled.
auto LegacyLoginManager::AttemptUserRequestedSignIn() -> Task<LegacyLoginResult> {
    Log::Info("{} AttemptUserRequestedSignIn - PlayerPlatformId[{}]", LogTag(), PlayerPlatformId);
    SetUserRejectedLogin(false);
    return AttemptSignIn(SignInInteractivity::CanPromptAlways);
}

auto LegacyLoginManager::AttemptSignIn(SignInInteractivity interactivity) -> Task<LegacyLoginResult> {
    // An attempt made while another is waiting joins the same source, and one answer completes
    // both.
    if (!legacyLoginCompletionSource) legacyLoginCompletionSource.emplace();
    // The task must be taken before AuthenticatePGS. When the platform is already signed in, that
    // call finishes synchronously and empties the optional, so reading it afterwards would fail.
    const Task<> answered = legacyLoginCompletionSource->GetTask();
    didPlayerCancelAuthProvider = false;
    AuthenticatePGS(interactivity);
    co_await answered;
    co_return {PlayerPlatformId, didPlayerCancelAuthProvider};
}

void LegacyLoginManager::AuthenticatePGS(SignInInteractivity interactivity) {
    PlatformSignIn& platform = Provided<PlatformSignIn>();
    if (platform.IsAuthenticated()) {
        Log::Info("{} Already auth'd into GPG, just reading GPG data now", LogTag());
        // This path takes the id alone and leaves the player name as it was.
        PlayerPlatformId = platform.UserId();
        return OnAuthenticationCompleted();
    }

    // A player with a stored id is only being signed in again, so the start and success events are
    // kept for automatic first sign-ins. With an id of "A" in the save, a CanPromptOnce attempt
    // sends neither.
    const bool isAutomatic = interactivity == SignInInteractivity::CanPromptOnce && StoredPlatformId().empty();
    if (isAutomatic) AuthAnalyticsHelper::TrackAuthProviderLoginInitiated(Provider);
    Log::Info("{} Not auth'd to GPG, doing it now", LogTag());
    platform.Authenticate(
        interactivity, WhileAlive([this, isAutomatic](SignInStatus status) { OnPlatformAnswer(status, isAutomatic); }));
}

void LegacyLoginManager::OnPlatformAnswer(SignInStatus status, bool isAutomatic) {
    const std::string statusText = "SignInStatus was $" + ToString(status);
    switch (status) {
        // The request already running will bring its own answer. Completing here would release the
        // waiting callers with an id that is not settled yet.
        case SignInStatus::AlreadyInProgress: return;
        case SignInStatus::Success:
            PlayerPlatformId = Provided<PlatformSignIn>().UserId();
            SetPlayerName(Provided<PlatformSignIn>().DisplayName());
            if (isAutomatic) AuthAnalyticsHelper::TrackAuthProviderLoginSuccess(Provider);
            break;
        case SignInStatus::DeveloperError:
            PlayerPlatformId.clear();
            Log::Error("{} Google Authentication Issue. The application is misconfigured", LogTag());
            AuthAnalyticsHelper::TrackAuthProviderLoginFailed(Provider,
                                                              "Developer error, application was misconfigured");
            break;
        case SignInStatus::Canceled:
            PlayerPlatformId.clear();
            didPlayerCancelAuthProvider = true;
            AuthAnalyticsHelper::TrackAuthProviderLoginCancelled(Provider);
            break;
        case SignInStatus::Failed:
        case SignInStatus::NotAuthenticated:
            PlayerPlatformId.clear();
            AuthAnalyticsHelper::TrackAuthProviderLoginFailed(Provider, statusText);
            break;
        // A player who has signed in before stays signed in while the platform cannot be reached.
        case SignInStatus::UiSignInRequired:
        case SignInStatus::NetworkError:
        case SignInStatus::InternalError:
            // The id in memory is taken from the save, so Authenticated() is true here for a
            // player who has one and false for a player who has none.
            PlayerPlatformId = StoredPlatformId();
            Log::Info("{} Google Authentication Issue. Result = {}", LogTag(), status);
            AuthAnalyticsHelper::TrackAuthProviderLoginFailed(Provider, statusText);
            break;
        default:
            PlayerPlatformId = StoredPlatformId();
            Log::Error("{} Google Authentication Issue. Unknown State {}", LogTag(), status);
            AuthAnalyticsHelper::TrackAuthProviderLoginFailed(Provider, "Unknown error: " + statusText);
    }
    OnAuthenticationCompleted();
}

// Each path that settles the id must end here, or the coroutines waiting in AttemptSignIn never
// resume.
void LegacyLoginManager::OnAuthenticationCompleted() {
    Log::Info("{} OnAuthenticationCompleted - Authenticated[{}] PlayerPlatformId[{}]", LogTag(), Authenticated(),
              PlayerPlatformId);
    AuthenticationCompleted.Raise();
    // The source is taken out of the member before it is completed, so a resumed caller that
    // starts another attempt gets a fresh source instead of the finished one.
    if (const auto waiting = std::exchange(legacyLoginCompletionSource, std::nullopt)) waiting->SetResult();
}

void LegacyLoginManager::SignOut() {
    Log::Info("{} SignOut - Authenticated[{}] PlayerPlatformId[{}]", LogTag(), Authenticated(), PlayerPlatformId);
    AuthAnalyticsHelper::TrackAuthProviderLogoutInitiated(Provider);
    Provided<PlatformSignIn>().SignOut();
    // The id must be emptied before the save step, which copies whatever the member holds into the
    // player.
    PlayerPlatformId.clear();
    SavePlatformPlayerId();
    SetUserRejectedLogin(true);
    AuthAnalyticsHelper::TrackAuthProviderLogoutSuccess(Provider);
    OnAuthenticationCompleted();
}

void LegacyLoginManager::SavePlatformPlayerId() {
    const PlayerPtr player = LoadedPlayer();
    if (!player) return;
    // The exchange stores the new id and returns the old one for the comparison. With "A" stored
    // and "B" current, changed is true; with "B" stored it is false, and SaveGame is still called.
    const bool changed = std::exchange(player->GKPlayerId, PlayerPlatformId) != PlayerPlatformId;
    PlayerDataManager::Instance().SaveGame(changed);
}

void LegacyLoginManager::CheckPlayerAndPlatformPlayerLoggedIn() {
    Log::Info("{} Assigning platform player ID from platform login {}", LogTag(), PlayerPlatformId);
    CrashReports().SetTag("player.platform.id", PlayerPlatformId);
    if (!LoadedPlayer()) {
        Log::Warning("{} no player data or platform player ID, skipping login reward validation", LogTag());
    } else if (Authenticated()) {
        SavePlatformPlayerId();
    }
}

}  // namespace Halvery::Vantrel
