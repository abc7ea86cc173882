// The start-up login of `AccountManager`, up to and from the point where the device has an account.

#include "accounts/account_manager.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth_analytics_helper.hpp"
#include "accounts/game_authentication_configuration.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/screens/login_retry_popup_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/core/text.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Authentication::AuthenticationTokenResult;
using Authentication::ErrorType;
using Location = AuthAnalyticsHelper::AuthLocationContext;
using Span = std::shared_ptr<TraceSpan>;

/// The game server's errors that mean a session token will never work again.
constexpr std::string_view JwtServerExceptions[] = {"InvalidTokenException", "InvalidSignatureException",
                                                    "ValidationException"};

// Gives null while the startup manager is not ready. EndSpan accepts null, so callers can pass the
// result on unchecked.
Span StartSpan(const Span& parent, const std::string& operation) {
    return StartupManager::IsReady() ? StartupManager::Instance().StartSpan(operation, operation, parent) : nullptr;
}

void EndSpan(const Span& span) {
    if (span && StartupManager::IsReady()) StartupManager::Instance().EndSpan(span);
}

// Passes the step's result through and ends the span once it is there. Both parameters are taken
// by value so that they live in the coroutine across the wait.
template <class T>
Task<T> EndSpanAfter(Span span, Task<T> step) {
    const T result = co_await step;
    EndSpan(span);
    co_return result;
}

// Takes a function rather than a task so that the span opens before the step starts; a finished
// argument would already have begun its work outside the span.
auto Traced(const Span& parent, const std::string& operation, auto startStep) {
    const Span span = StartSpan(parent, operation);
    return EndSpanAfter(span, startStep());
}

const char* TrueOrFalse(bool value) {
    return value ? "True" : "False";
}

// No error object and an object without errors both count as a clean load.
bool HasLoadingErrors() {
    const auto& errors = PlayerDataManager::Instance().PlayerLoadingErrors;
    return errors && errors->HasErrors();
}

/// True for a retry; cancelled when the popup is destroyed without an answer.
Task<bool> ShowLoginRetryPopup(LoginRetryPopupParameters parameters) {
    const TaskSource<bool> answer;
    // Succeeds at once, because the popup does not do the retrying: the caller starts over after a
    // true answer. A provider sign-in that worked gives the same answer.
    parameters.DoRetry = [] { return Finished(true); };
    parameters.RetrySucceeded = parameters.ProviderLoginSucceeded = [answer] { answer.SetResult(true); };
    parameters.CancelAction = [answer] { answer.SetResult(false); };
    UI().ActivateGUI(LoginRetryPopupParameters::GUIName, std::move(parameters));
    return answer.GetTask();
}

}  // namespace

// Entry point of the login. It resets what an earlier run left behind, keeps the text function and
// the parent span for the steps below, and drops the function at the end so that later calls no
// longer reach the loading screen.
Task<bool> AccountManager::StartLogin(LoadingTextFn updateLoadingScreenTextFn) {
    AuthAnalyticsHelper::TrackAuthFlowInitiatedEvent();
    restartRequested = false;
    _updateLoadingScreenTextFunction = std::move(updateLoadingScreenTextFn);
    _startLoginSpan = StartupManager::IsReady() ? StartupManager::Instance().GetLastActiveSpan() : nullptr;

    const bool loggedIn = co_await StartLoginWithLocalInfo();
    _updateLoadingScreenTextFunction = {};
    // Only success is reported here; failures are tracked where they happen, with their cause.
    if (loggedIn) AuthAnalyticsHelper::TrackAuthFlowSuccessEvent();
    co_return loggedIn;
}

void AccountManager::ShowLoadingText(const std::string& text) const {
    if (_updateLoadingScreenTextFunction) _updateLoadingScreenTextFunction(text);
}

// One attempt at logging in: a pending account switch, then the stored tokens, then the save on
// the device, then the branch that fits what was found. After a failure that can be overcome it
// calls itself to begin again, but only if the helper before the && returned true; a false ends
// the login.
Task<bool> AccountManager::StartLoginWithLocalInfo() {
    Log::Info("{} StartLogin begin", LogTag());
    // Cleared because a repeated attempt must not go on with IDs found by the one before.
    _locallySavedPlayerId = 0;
    localPlatformPlayerId.clear();
    ShowLoadingText(Localized("Auth_CheckingAccountData"));

    // Only a switch that signed in with its own token takes this short way. Otherwise the usual
    // steps follow, with the switch still pending.
    if (PendingAccountSwitchInfo && co_await ApplyPendingSwitch()) co_return co_await ContinueLoginWithToken();

    const AuthenticationTokenResult stored =
        co_await Traced(_startLoginSpan, "AuthenticationService.LoginWithStoredAuthenticationTokens",
                        [&] { return LoginWithStoredTokens(); });
    // Having no stored tokens is not a failure but the normal state of a new install, so the login
    // goes on to look for a local player.
    if (stored.IsError() && stored.ErrorType() != ErrorType::NoAuthTokensFound) {
        co_return co_await ReportStoredLoginFailure(stored) && co_await StartLoginWithLocalInfo();
    }

    Log::Info("{0} Passed login with auth tokens - IsAuthenticated[{1}] IsJwtValid[{2}] RefreshToken[{3}]", LogTag(),
              TrueOrFalse(service->IsAuthenticated()), TrueOrFalse(service->IsJwtValid()),
              TrueOrFalse(service->HasStoredRefreshToken()));
    Log::Info("{} Load any local player data", LogTag());
    // With a pending switch, ApplyPendingSwitch has already set the player and both IDs; loading
    // from the device here would put them at risk.
    if (!PendingAccountSwitchInfo && !co_await LoadLocalPlayer()) co_return false;
    if (HasLoadingErrors()) co_return co_await TakeServerCopyOfUnreadableSave() && co_await StartLoginWithLocalInfo();

    // An ID of 0 at this point means that no usable player was found on the device.
    const bool loggedIn = co_await Traced(_startLoginSpan, "AccountManager.ContinueLoginWithLocalState", [&] {
        return ContinueLoginWithLocalState(_locallySavedPlayerId, localPlatformPlayerId);
    });
    if (loggedIn)
        co_await Traced(_startLoginSpan, "AccountManager.GetAccountInfo", [&] { return GetAccountInfo(true); });
    // A restart requested during the last steps voids even a login that succeeded.
    co_return loggedIn && !restartRequested;
}

// Puts the target of the switch in place. True means that the target's own token has signed it in;
// false is not an error, but leaves the signing in to the usual steps.
Task<bool> AccountManager::ApplyPendingSwitch() {
    // A copy, so the values stay the same while the coroutine waits.
    const SwitchAccountInfo target = *PendingAccountSwitchInfo;
    Log::Info("{} Found pending login to switch to for legacy link flow for player {}", LogTag(),
              target.TargetPlayerId);
    _locallySavedPlayerId = target.TargetPlayerId;
    localPlatformPlayerId = target.TargetPlatformPlayerId;

    // A target without player data gets a new player under its ID, and the login goes on from
    // there.
    if (!target.TargetPlayer) {
        Log::Info("{} No player data found for switching during linking, using new player data", LogTag());
        const Span span = StartSpan(_startLoginSpan, "PlayerDataManager.CreateNewPlayer");
        PlayerDataManager::Instance().CreateNewPlayer(
            target.TargetPlayerId,
            "Attempting to switch account from linking, player data not set. Assuming we want to create new player "
            "data for that account now");
        EndSpan(span);
        co_return false;
    }

    Log::Info("{} Loading player data fetched for switching during linking", LogTag());
    const Span span = StartSpan(_startLoginSpan, "PlayerDataManager.ReplaceLocalPlayer");
    PlayerDataManager::Instance().ReplaceLocalPlayer(target.TargetPlayer);
    EndSpan(span);
    if (target.TargetJwtToken.empty()) co_return false;

    Log::Info("{} Pending switch included previously obtained JWT from linking, using now", LogTag());
    co_await service->LoginWithCustomAuthenticationTokens(target.TargetJwtToken, target.TargetRefreshToken);
    // The service's state decides, not the result of the call.
    co_return service->IsAuthenticated();
}

// Wraps the service call with logs of the token state before and after. Errors are handed back
// unhandled; StartLoginWithLocalInfo decides which of them matter.
Task<AuthenticationTokenResult> AccountManager::LoginWithStoredTokens() {
    Log::Info("{0} Attempt login with stored auth tokens- IsAuthenticated[{1}] IsJwtValid[{2}] RefreshToken[{3}]",
              LogTag(), TrueOrFalse(service->IsAuthenticated()), TrueOrFalse(service->IsJwtValid()),
              TrueOrFalse(service->HasStoredRefreshToken()));
    const AuthenticationTokenResult result = co_await service->LoginWithStoredAuthenticationTokens(true);
    if (!result.IsError()) co_return result;

    const std::optional<JwtPayload>& payload = service->JwtPayload();
    Log::Info(
        "{0} Failed to login with auth token. ErrorType[{1}] isJwtValid[{2}] hasJwtToken[{3}] isJwtExpired[{4}] "
        "hasRefreshToken[{5}]",
        LogTag(), result.ErrorType(), TrueOrFalse(service->IsJwtValid()), TrueOrFalse(!service->JwtToken().empty()),
        TrueOrFalse(payload && payload->IsExpired()), TrueOrFalse(service->HasStoredRefreshToken()));
    if (result.ErrorType() == ErrorType::NoAuthTokensFound) {
        Log::Info("{} No auth token; new user or install here", LogTag());
    }
    co_return result;
}

// True means that the login should start over, either because the player chose to retry or because
// a provider sign-in worked. Network trouble and unexpected errors share the plain retry prompt at
// the end and differ only in how they are logged; a failed token refresh gets its own prompt.
Task<bool> AccountManager::ReportStoredLoginFailure(AuthenticationTokenResult result) {
    AuthAnalyticsHelper::TrackAuthFlowFailedEvent("Local auth token failed - " + result.Error());
    if (result.IsNetworkError) {
        Log::Warning("{} Network problem authenticating with stored tokens, proposing retry", LogTag());
    } else if (result.ErrorType() == ErrorType::TokenRefreshFailed) {
        // The payload of the failed token still tells whether a provider was linked. That decides
        // between asking for a new sign-in and a message for anonymous accounts.
        const bool hasProvider = result.Payload() && result.Payload()->HasLegacy();
        Log::Info(
            "{0} Token refresh failed (expired or invalid); blocking or allowing relogin via auth provider. Has auth "
            "provider? {1}",
            LogTag(), TrueOrFalse(hasProvider));
        const std::string message =
            hasProvider
                ? Localized("Auth_ErrorReauthRequired", {{"provider", LegacyAuthHelper::GetDefaultAuthProviderName()}})
                : Localized("Auth_ErrorAnonInvalidRefreshToken");
        // The payload goes along because the provider sign-in takes the account's subject from it.
        return PromptRetryUntilCancelled(true, hasProvider, Localized("Auth_Error"), message, result.Payload());
    } else {
        Log::Error("{} Login failed with stored auth tokens. ErrorType[{}]", LogTag(), result.ErrorType());
    }
    return PromptRetry(Localized("Auth_ErrorLoggingInDetails", {{"error", result.Error()}}));
}

// False means that the login cannot go on: a restart was requested or loading threw. A missing or
// unusable save still returns true, with the ID left at 0 and the platform ID empty, so the login
// continues as if the device had no player.
Task<bool> AccountManager::LoadLocalPlayer() {
    try {
        // Validation needs a loaded player, so it runs only after the load has succeeded.
        const bool isUsable =
            co_await Traced(
                _startLoginSpan, "PlayerDataManager.LoadPlayer",
                [&] { return PlayerDataManager::Instance().LoadPlayer(_updateLoadingScreenTextFunction); }) &&
            co_await Traced(_startLoginSpan, "PlayerDataManager.ValidatePlayerAccount",
                            [] { return PlayerDataManager::Instance().ValidatePlayerAccount(); });
        // A restart may have been requested during either wait, and then the current player must
        // not be read.
        if (restartRequested) co_return false;
        if (isUsable) {
            _locallySavedPlayerId = CurrentPlayer().PlayerId;
            localPlatformPlayerId = CurrentPlayer().GKPlayerId;
            Log::Info("{} Found valid player data, player ID: {}", LogTag(), _locallySavedPlayerId);
        }
        co_return true;
    } catch (const std::exception& failure) {
        Log::Error("{} Exception parsing player data: {}", LogTag(), failure.what());
        co_return false;
    }
}

// Returns true only when the player has taken the server's copy and the loading errors are
// cleared, so the caller can begin again. Each way out with false ends the attempt.
Task<bool> AccountManager::TakeServerCopyOfUnreadableSave() {
    PlayerDataManager& players = PlayerDataManager::Instance();
    const auto unreadable = players.PlayerLoadingErrors;
    // Applies only to damage in the device's own save, with a session to fetch the other copy and
    // a file to put aside.
    if (!unreadable->IsPlayerBlobCorrupt || !unreadable->IsCorruptionLocal() || !service->IsAuthenticated() ||
        !PlayerDataManager::PlayerSaveFileExists()) {
        co_return false;
    }
    // Before anything can write over it: the restore order of the server, or the copy that the player takes.
    try {
        PlayerDataManager::KeepUnreadableSaveFile();
    } catch (const std::exception& failure) {
        // The steps below can overwrite the save, so without a kept copy the login stops here.
        Log::Error("{} Could not keep the save file that cannot be read: {}", LogTag(), failure.what());
        co_return false;
    }

    Log::Info("{} The save on the device cannot be read, looking for the server's copy", LogTag());
    // The ID comes from the session's token, as the save cannot supply it.
    const int playerId = co_await RetrievePlayerIdFromToken();
    if (restartRequested) {
        // The session is void and the device is being cleared for a new start: there is nothing left to report.
        players.PlayerLoadingErrors.reset();
        co_return false;
    }
    // An ID of 0 stands for a failed lookup. An empty state then leads to the same exit as a
    // server without a copy, after the errors have been put back.
    const ServerGameState server = playerId >= 1 ? co_await players.GetPlayerGameState(playerId) : ServerGameState{};
    // Reading the server's copy has replaced them; until the player takes that copy, they are still true.
    players.PlayerLoadingErrors = unreadable;
    if (!server.Player) co_return false;

    // The copy is tied to the session's player before it is offered.
    server.Player->PlayerId = playerId;
    const PlayerPtr picked = co_await players.SelectLocalOrServerSave(server.Player);
    // Null means that the server's copy was not taken; the loading errors stay set.
    if (!picked) co_return false;
    players.PlayerLoadingErrors.reset();
    Log::Info("{} Took the server's copy in place of the save that cannot be read", LogTag());
    co_return true;
}

// A session counts for more than a local ID, since ContinueLoginWithToken compares the two itself.
// Without a session, an ID of 42 leads to the path for a known player, and 0 to the path for a
// device with neither.
Task<bool> AccountManager::ContinueLoginWithLocalState(int localPlayerId, std::string platformPlayerId) {
    if (service->IsAuthenticated()) {
        Log::Info("{} Detected user is authenticated in Auth Service", LogTag());
        AuthAnalyticsHelper::SetLocationContext(Location::ReturningAutomaticSignIn);
        return ContinueLoginWithToken();
    }
    if (localPlayerId <= 0) {
        Log::Info("{} Detected not authenticated in Auth Service, and NO local player data found", LogTag());
        return HandleNoAccountAndNoPlayerId();
    }
    Log::Info("{} Detected not authenticated in Auth Service, and local player data WAS found", LogTag());
    return HandleNoAccountAndFoundPlayerId(localPlayerId, std::move(platformPlayerId));
}

// Needs an authenticated session. It asks the server for the session's player, loads that player
// and runs the closing steps. If this fails, it prompts and, on a retry, calls itself again,
// without going back to the stored tokens.
Task<bool> AccountManager::ContinueLoginWithToken() {
    Log::Info("{} ContinueLoginWithToken begin", LogTag());
    ShowLoadingText(Localized("Auth_CheckingPlayerData"));

    // The switch has already put its player in place, so neither the lookup nor the loading is
    // needed. An empty platform ID leaves the player's own one as it is.
    if (PendingAccountSwitchInfo && _locallySavedPlayerId >= 1) {
        const std::string& platformId = PendingAccountSwitchInfo->TargetPlatformPlayerId;
        if (!platformId.empty()) CurrentPlayer().GKPlayerId = platformId;
        Log::Info("{} Player data fetched is already up-to-date (from switching during linking)", LogTag());
        co_return co_await FinishWithPostAuthSteps();
    }

    const int playerId = co_await RetrievePlayerIdFromToken();
    // The order of the conditions matters: nothing is loaded for a failed lookup, which gives 0,
    // or once a restart has been requested.
    const bool isLoaded = playerId >= 1 && !restartRequested && co_await LoadPlayerOfSession(playerId);
    // Checked ahead of the outcome, so a restart neither finishes the login nor brings up a retry
    // prompt.
    if (restartRequested) co_return false;
    if (isLoaded) {
        PlayerDataManager::Instance().SetPlayerId(playerId);
        co_return co_await FinishWithPostAuthSteps();
    }

    AuthAnalyticsHelper::TrackAuthFlowFailedEvent(
        fmt::format("Unable to get local player data, player ID: {}", playerId));
    // Recorded loading errors end the login without a prompt and stay set.
    if (PlayerDataManager::Instance().PlayerLoadingErrors) co_return false;
    Log::Error("{} Problem getting player game state for player ID {}, proposing retry", LogTag(), playerId);
    co_return co_await PromptRetry(Localized("Auth_ErrorPlayerData", {{"playerId", std::to_string(playerId)}})) &&
        co_await ContinueLoginWithToken();
}

// Decides how the session's player is loaded. With 42 from the token and 17 on the device, the
// state of 42 is loaded; with 42 on both, the server's copy is checked against the local one. A
// device without a player holds 0 and so counts as different. The forced setting skips the
// comparison.
Task<bool> AccountManager::LoadPlayerOfSession(int playerId) {
    PlayerDataManager& players = PlayerDataManager::Instance();
    if (Config().ForceLoadServerPlayerGameState) {
        Log::Info("{} Retrieved player ID {} and now loading game state", LogTag(), playerId);
        return players.LoadOrCreatePlayerGameStateForPlayerId(playerId);
    }
    if (playerId != _locallySavedPlayerId) {
        Log::Info(
            "{0} Retrieved different player ID ({1}) than one found on disk ({2}), loading retrieved player ID's game "
            "state",
            LogTag(), playerId, _locallySavedPlayerId);
        return players.LoadOrCreatePlayerGameStateForPlayerId(playerId);
    }
    Log::Info(
        "{} Retrieved player ID that matches the one found on disk, checking server copy if its newer (and prompt user "
        "to pick one)",
        LogTag());
    return players.CheckServerSave();
}

// Asks the server which player a token belongs to; an empty argument stands for the session's own
// token. Failures give 0, so callers test for at least 1. They also have to look at
// restartRequested, because a rejected session triggers a logout and restart from in here.
Task<int> AccountManager::RetrievePlayerIdFromToken(std::string jwt) {
    const std::optional<JwtPayload>& payload = service->JwtPayload();
    Log::Info("{} cmd 'retrievePlayerIdFromToken' begin (account uuid: {})", LogTag(),
              payload ? payload->AccountUuid : "no JWT");

    // Filled in before the request, so the comparison after a failure recognises the session's own
    // token.
    if (jwt.empty()) jwt = service->JwtToken();
    ServiceRequest request("retrievePlayerIdFromToken");
    request.Parameters["token"] = jwt;
    const ServiceReply reply = co_await request.Run(true, true);

    if (!reply.Succeeded()) {
        Log::Error("{} cmd 'retrievePlayerIdFromToken' error: {}", LogTag(), reply.Error);
        // Another account's token says nothing about this device's player.
        if (jwt == service->JwtToken() && std::ranges::count(JwtServerExceptions, reply.Error) > 0) {
            // Only the listed errors scrap the session. Any other failure, such as a lost
            // connection, just gives 0 and leaves the token for another try.
            Log::Error("{} JWT deemed unusable on server, must scrap it and begin anew", LogTag());
            LogoutAccountAndRestartGame();
        }
        co_return 0;
    }
    const Json& data = reply.Data();
    // Guards ParsePlayerId below: a reply that is not an object, or whose "id" does not read as a
    // number, ends here with 0.
    if (!data.is_object() || !ParseInt(AsText(Member(data, "id")))) {
        Log::Error("{} cmd 'retrievePlayerIdFromToken' returned null data!", LogTag());
        co_return 0;
    }
    const int playerId = PlayerDataManager::ParsePlayerId(reply.Body);
    Log::Info("{0} cmd 'retrievePlayerIdFromToken' returned {1}", LogTag(), playerId);
    co_return playerId;
}

// The closing steps shared by the switch and the normal path; the player must already be in place.
// The completed flag is set last, after all else has been started.
Task<bool> AccountManager::FinishWithPostAuthSteps() {
    // Held so that the same player is used before and after the wait.
    const PlayerPtr player = PlayerDataManager::Instance().Player();
    // A player with a platform ID but no platform session gets an automatic sign-in. The login
    // does not wait for its outcome.
    if (!CurrentPlayer().GKPlayerId.empty() && !LegacyLoginManager::Instance().Authenticated()) {
        LegacyLoginManager::Instance().AttemptAutomaticSignIn();
    }
    // Dropped only now, so an attempt that failed earlier still finds the switch pending when it
    // is repeated.
    PendingAccountSwitchInfo.reset();
    co_await PlayerDataManager::RetrieveAndCachePlayerName(player);
    // Nothing below may happen for a login that a restart has voided, least of all setting the
    // completed flag.
    if (restartRequested) co_return false;

    LegacyLoginManager::Instance().CheckPlayerAndPlatformPlayerLoggedIn();
    AuthAnalyticsHelper::SetLocationContext(Location::None);
    AnalyticsManager::Instance().UpdateAnalyticsUserId(std::to_string(player->PlayerId));
    RefreshAuthTokensIfNeeded();
    authFlowCompleted = true;
    co_return true;
}

Task<bool> AccountManager::PromptRetry(std::string message) {
    return PromptRetryUntilCancelled(true, false, Localized("Auth_Error"), std::move(message), std::nullopt);
}

// True when the player retries or a provider sign-in has worked, false on cancelling. With a
// restart under way it returns false without showing anything.
Task<bool> AccountManager::PromptRetryUntilCancelled(bool mustSucceed, bool includeAuthProviderLoginButton,
                                                     std::string title, std::string message,
                                                     std::optional<JwtPayload> lastJwt) {
    if (restartRequested) co_return false;

    LoginRetryPopupParameters parameters;
    parameters.Title = std::move(title);
    parameters.Message = std::move(message);
    parameters.MustSucceed = mustSucceed;
    // Both flags share one value, so the popup shows either the retry button or the provider
    // button. The latter needs a payload to work with; without one, retrying is offered instead.
    parameters.HideRetryButton = parameters.IncludeAuthProviderLoginButton = includeAuthProviderLoginButton && lastJwt;
    parameters.DoProviderLogin = [self = Ref<AccountManager>(this), lastJwt] {
        return self->PerformLoginWithJwtLegacySubjectOrAuthProviderFlow(lastJwt);
    };
    const bool retry = co_await ShowLoginRetryPopup(std::move(parameters));
    // The caller may open the same popup again right away, so it continues a frame after the
    // answer.
    co_await NextFrame();
    co_return retry;
}

// Tries two routes: first a login with the subject held in the token, which needs no input here,
// then a platform sign-in requested from the player. Without a payload or a linked provider it
// gives up at once.
Task<bool> AccountManager::PerformLoginWithJwtLegacySubjectOrAuthProviderFlow(std::optional<JwtPayload> jwt) {
    if (!jwt || !jwt->HasLegacy()) co_return false;

    // The part after the first '|' is the one used: "a|123" gives "123". A subject without a
    // separator yields a single part, which skips the first route.
    const std::vector<std::string> subject =
        Split(jwt->LegacyAppleExists ? jwt->LegacyAppleSubject : jwt->LegacySubject, '|');
    if (subject.size() >= 2) {
        const auto result = co_await _legacyAuthHelper->LoginWithLegacyPlatform(subject[1], 0, true, false);
        if (!result.IsError()) co_return true;
    }
    const auto signIn = co_await LegacyLoginManager::Instance().AttemptUserRequestedSignIn();
    // An empty user ID means that the sign-in produced no user, so the provider login is not
    // attempted.
    co_return !signIn.PlatformUserId.empty() && co_await PerformLoginWithAuthProvider(AuthProvider::Legacy);
}

}  // namespace Halvery::Vantrel
