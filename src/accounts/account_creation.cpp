// How `AccountManager` gives an account to a device that has none, with or without a player.

#include "accounts/account_manager.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth_analytics_helper.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/net/service_request.hpp"
#include "engine/platform/device.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace Models::ServiceResponseData {

// The answer to `saveAccountUuid`, as `LinkAccountUuidToPlayerId` reads it. `Success` alone
// decides that method's result; the other members only go to the log, the linked pair on success,
// the error and the conflicting pair otherwise.
struct SaveAccountUuidResponseData {
    bool Success = false;
    std::string LinkedAccountUuid;
    int LinkedPlayerId = 0;
    std::string Error;
    std::string ConflictingAccountUuid;
    int ConflictingPlayerId = 0;

    std::string ConflictingIdentifiersToString() const {
        return fmt::format("Conflicting Account UUID: {}, Conflicting Player ID: {}", ConflictingAccountUuid,
                           ConflictingPlayerId);
    }

    // Ties each member to its key in the server's JSON. A member can be renamed freely, but the
    // strings must stay as the server writes them.
    void Fields(auto& field) {
        field("success", Success);
        field("linkedAccountUuid", LinkedAccountUuid);
        field("linkedPlayerId", LinkedPlayerId);
        field("error", Error);
        field("conflictingAccountUuid", ConflictingAccountUuid);
        field("conflictingPlayerId", ConflictingPlayerId);
    }
};

}  // namespace Models::ServiceResponseData

namespace {

using Authentication::AuthenticationTokenResult;
using Models::ServiceResponseData::SaveAccountUuidResponseData;

/// An error while the server is reachable, else a warning.
void LogCommandError(std::string line) {
    const auto level = ConnectivityManager::Instance().IsConnectedToServer() ? Log::Level::Error : Log::Level::Warning;
    Log::Write(level, line);
}

std::string UpgradeFailureMessage(const std::string& error) {
    return Localized("Auth_ErrorAccountUpgradeDetails",
                     {{"email", GameSettings().SupportData.Email}, {"error", error}});
}

// Shows the error without a retry. Nothing waits for an answer here, so the caller has to end the
// login itself, as `HandleNoAccountAndFoundPlayerId` does by returning false.
void ShowTerminalPopup(const std::string& serverError) {
    BasePopupParameters parameters;
    parameters.Title = Localized("Auth_Error");
    parameters.Message = UpgradeFailureMessage(fmt::format("<font=\"LiberationSans SDF\">{}</font>", serverError));
    parameters.CustomPopupName = "AccountPlatformAuthErrorPopup";
    UI().ActivateGUI("TerminalPopup", parameters);
}

}  // namespace

// Looks for a returning player through the platform's sign-in first, and makes a new account only
// when that finds none. Each failure ends in `OfferNewLogin`, so false means that the player
// declined a retry or that a later step gave up.
Task<bool> AccountManager::HandleNoAccountAndNoPlayerId() {
    Log::Info("{} HandleNoAccountAndNoPlayerId begin", LogTag());
    ShowLoadingText("");
    AuthAnalyticsHelper::SetLocationContext(AuthAnalyticsHelper::AuthLocationContext::NewInstallLaunch);
    const std::string platformId = (co_await LegacyLoginManager::Instance().AttemptAutomaticSignIn()).PlatformUserId;

    if (platformId.empty()) {
        Log::Info("{} legacy flow, no platform player ID found", LogTag());
    } else {
        Log::Info("{} legacy flow, platform player ID found {}", LogTag(), platformId);
        const auto known = co_await _legacyAuthHelper->FindPlayerIdFromPlatformPlayerId(platformId);
        // Going on without an answer would give a returning player a new account.
        if (!known.Error.empty()) co_return co_await OfferNewLogin(known.Error);
        // Player ids start at 1, so an answer of 0 without an error means that the server knows no
        // player for this platform id, and a new account may follow.
        if (known.PlayerId >= 1) {
            Log::Info("{} legacy flow, matching player ID found {}", LogTag(), known.PlayerId);
            co_return co_await HandleNoAccountAndFoundPlayerId(known.PlayerId, platformId);
        }
        Log::Info("{} legacy flow, no matching player ID found", LogTag());
    }

    // An empty platform id gives an anonymous account. An id that matched no player, say "abc"
    // with player id 0, still logs in through the legacy platform, so that the account belongs to
    // that id.
    const AuthProvider provider = platformId.empty() ? AuthProvider::Anonymous : AuthProvider::Legacy;
    // `providerLoginError` holds a fresh reason here, because every path of
    // `PerformLoginWithAuthProvider` that returns false goes through its `fail`.
    if (!co_await PerformLoginWithAuthProvider(provider)) co_return co_await OfferNewLogin(providerLoginError);
    // A provider that reports no error is not enough: the service must also count as
    // authenticated, or the login goes on to the failure path below.
    if (service->IsAuthenticated()) {
        Log::Info("{} Authentication successful with {}", LogTag(), provider);
        co_return co_await ContinueLoginWithToken();
    }

    Log::Info("{} Authentication method {} did not complete successfully or was cancelled", LogTag(), provider);
    // The token's `nbf` and `exp` are logged beside the device's time, which shows a clock outside
    // the token's period, a case in which a newly issued token can still be refused.
    if (const auto& payload = service->JwtPayload()) {
        Log::Info("{} did obtain JWT, but may have been invalid: nbf: {}, now: {}, exp: {}", LogTag(), payload->nbf,
                  Time().UtcNow().UnixSeconds(), payload->exp);
    }
    LegacyLoginManager::Instance().SignOut();
    co_return co_await OfferNewLogin(Authentication::ErrorStrings::Unauthorized);
}

// Declining the prompt gives false without a new login; accepting gives the result of the login
// started over. The error is taken by value, so the coroutine owns it while it is suspended.
Task<bool> AccountManager::OfferNewLogin(std::string error) {
    co_return co_await PromptRetry(Localized("Auth_ErrorLoggingInDetails", {{"error", error}})) &&
        co_await StartLoginWithLocalInfo();
}

// Runs one provider's login. True means only that the provider reported no error, so callers still
// check `IsAuthenticated`; false leaves the reason in `providerLoginError`.
Task<bool> AccountManager::PerformLoginWithAuthProvider(AuthProvider provider) {
    // Returns false so that it can stand after `||`, where it runs only on failure: `co_return ok
    // || fail(reason)` reports, stores the reason and returns in one expression.
    const auto fail = [this](std::string reason) {
        AuthAnalyticsHelper::TrackAuthFlowFailedEvent(reason);
        providerLoginError = std::move(reason);
        return false;
    };

    switch (provider) {
        case AuthProvider::Anonymous: {
            ShowLoadingText("Creating New Account");
            // No separate login follows this registration. The two calls that pass false get
            // tokens back and hand them to `LoginWithCustomAuthenticationTokens` later.
            const AuthenticationTokenResult result = co_await service->RegisterAsAnonymous(AnalyticsId(), true);
            if (result.IsError()) {
                Log::Error("{} Error creating new (anonymous) account", LogTag());
                co_return fail("Unable to create anonymous account");
            }
            Log::Info("{} successfully registered new anonymous account: {}", LogTag(), result.AccountUuid());
            co_return true;
        }
        case AuthProvider::Apple:
        case AuthProvider::Google:
            co_return co_await ConnectWithOAuth(provider, AuthFlowContext::RegisterLogin) ||
                fail("OAuth connect failed " + ToString(provider));
        case AuthProvider::Legacy: {
            // The id of the current platform sign-in wins. The target of a pending account switch
            // is used only when that one is empty.
            std::string platformId = LegacyLoginManager::Instance().PlayerPlatformId;
            if (platformId.empty() && PendingAccountSwitchInfo) {
                platformId = PendingAccountSwitchInfo->TargetPlatformPlayerId;
            }
            // The player id is 0 because no player is known on this path; the upgrade and
            // reconnect paths pass the real one.
            const auto result = co_await _legacyAuthHelper->LoginWithLegacyPlatform(platformId, 0, true, false);
            co_return !result.IsError() || fail("Legacy auth failed: " + result.Error());
        }
        default:
            Log::Error("{} Unimplemented auth provider selected", LogTag());
            // The result of `fail` is dropped here because the sign-out still has to run before
            // the method returns.
            fail("Unhandled auth provider: " + ToString(provider));
            LegacyLoginManager::Instance().SignOut();
            co_return false;
    }
}

// Moves an existing player to an account and picks the next step from the outcome. Success
// continues the login, a link that cannot be reached ends in the terminal popup, and any other
// error offers a retry. A player already linked is first reconnected by platform id or, without
// one, plays on under a new account.
Task<bool> AccountManager::HandleNoAccountAndFoundPlayerId(int playerId, std::string platformPlayerId) {
    AccountUpgradeResult outcome = co_await UpgradePlayerToNewAccount(playerId, platformPlayerId);
    if (outcome.AlreadyHasAccountUuidLinked && platformPlayerId.empty() && !restartRequested) {
        co_return co_await PlayOnUnderNewAccount(playerId);
    }
    // The reconnection replaces the outcome, so from here on the flag means that the linked
    // account could not be reached. After an outage it is false, which leads to the retry below
    // instead of the popup.
    if (outcome.AlreadyHasAccountUuidLinked) outcome = co_await ReconnectToExistingAccount(playerId, platformPlayerId);
    // Checked after the awaited calls and before their outcome is used, so a requested restart
    // brings up no popup and continues no login.
    if (restartRequested) co_return false;

    if (outcome.Success) co_return co_await ContinueLoginWithToken();
    if (outcome.AlreadyHasAccountUuidLinked) {
        ShowTerminalPopup(outcome.Error);
        co_return false;
    }
    // The retry runs this method again with the same ids. If an account was already obtained for
    // this player, `UpgradePlayerToNewAccount` reuses it instead of registering another.
    co_return co_await PromptRetry(UpgradeFailureMessage(outcome.Error)) &&
        co_await HandleNoAccountAndFoundPlayerId(playerId, platformPlayerId);
}

// Registers an account, fetches its player id, puts that id on the local save, and only then logs
// in. Until the save is rewritten, giving up leaves the device's save under its old id.
Task<bool> AccountManager::PlayOnUnderNewAccount(int playerId) {
    Log::Warning(
        "{} The device holds no tokens for the account of player {}, and no platform id to reach it with: its "
        "save plays on as a new account's player",
        LogTag(), playerId);
    const AuthenticationTokenResult tokens = co_await service->RegisterAsAnonymous(AnalyticsId(), false);
    if (tokens.IsError()) {
        Log::Error("{} Error creating new (anonymous) account: {}", LogTag(), tokens.Error());
        co_return co_await PromptRetry(UpgradeFailureMessage(tokens.Error())) &&
            co_await HandleNoAccountAndFoundPlayerId(playerId, {});
    }

    int newPlayerId = 0;
    // An id below 1 means that none was obtained. Every pass asks with the same tokens, so
    // repeated retries do not register more accounts.
    while ((newPlayerId = co_await RetrievePlayerIdFromToken(tokens.JwtToken())) < 1) {
        if (restartRequested) co_return false;
        const std::string error = Localized("Auth_ErrorPlayerData", {{"playerId", std::to_string(playerId)}});
        if (!co_await PromptRetry(error)) co_return false;
    }
    // The save takes its new id before the device keeps the new tokens: a start in between finds a save that is
    // still its own, never a session of another player that would replace it.
    PlayerDataManager& players = PlayerDataManager::Instance();
    players.SetPlayerId(newPlayerId);
    players.SavePlayerLocal();
    _locallySavedPlayerId = newPlayerId;

    const AuthenticationTokenResult login =
        co_await service->LoginWithCustomAuthenticationTokens(tokens.JwtToken(), tokens.RefreshToken);
    // The save already carries the new id at this point, so a retry starts from the local
    // information. Going back to `HandleNoAccountAndFoundPlayerId` would use the old player id,
    // which the save no longer has.
    if (login.IsError() || !service->IsAuthenticated()) {
        Log::Error("{} Error logging into new upgraded account: {}", LogTag(), login.Error());
        co_return co_await PromptRetry(UpgradeFailureMessage(login.Error())) && co_await StartLoginWithLocalInfo();
    }
    co_await players.RestorePlayerAsync(players.Player());
    Log::Info("{} Player {} plays on as player {}", LogTag(), playerId, newPlayerId);
    // The token's player id is already fetched and the player restored, so this goes straight to
    // the final steps and not through `ContinueLoginWithToken` like the other successes.
    co_return co_await FinishWithPostAuthSteps();
}

// Logs in to the account that the server already links to the player. The result is a success, a
// plain error that can be retried, or an error with the flag still set, which the caller treats as
// final. The number in the message tells the final cases apart: 2 for no platform id, 1 for a
// login that did not authenticate.
auto AccountManager::ReconnectToExistingAccount(int playerId, std::string platformPlayerId)
    -> Task<AccountUpgradeResult> {
    if (platformPlayerId.empty()) {
        Log::Error(
            "{} Edge case: Player data already has account UUID, but no platform player id. Will definitely need CS "
            "support to move account data around.",
            LogTag());
        // `HandleNoAccountAndFoundPlayerId` gets here only while a restart is requested, since it
        // otherwise sends an empty platform id to `PlayOnUnderNewAccount`. It then returns before
        // showing this error.
        co_return {.Error = fmt::format("Server error (2): [{}]", playerId), .AlreadyHasAccountUuidLinked = true};
    }

    const auto login = co_await _legacyAuthHelper->LoginWithLegacyPlatform(platformPlayerId, playerId, true, false);
    // The service's state decides, not the login's result; the error is looked at only when there
    // is no valid session.
    if (service->IsAuthenticated()) co_return {.Success = true};
    // An outage is no verdict on the account, so it must not end the run.
    if (login.ErrorType() == Authentication::ErrorType::OtherServerError) co_return {.Error = login.Error()};

    Log::Error(
        "{} Tried to reconnect to auth with platform player id, but failed to get valid JWT. Auth response likely "
        "busted: ",
        LogTag());
    co_return {.Error = fmt::format("Server error (1): [{}, {}]", playerId, platformPlayerId),
               .AlreadyHasAccountUuidLinked = true};
}

// Obtains an account for the player, links the two on the server, and logs in. It asks the server
// first whether the player has an account, unless one obtained by an earlier attempt is still held
// for the same player.
auto AccountManager::UpgradePlayerToNewAccount(int playerId, std::string platformPlayerId)
    -> Task<AccountUpgradeResult> {
    Log::Info("{} HandleNoAccountAndFoundPlayerId begin (upgrade to account UUID)", LogTag());
    ShowLoadingText(Localized("Auth_CheckingPlayerDetails"));

    // The server may already have recorded this account, whose only tokens are here: asking would lock the player out.
    if (_transientMigrationAuthentication && _transientMigrationAuthentication->PlayerId == playerId) {
        Log::Info("{} reusing previously authenticated transient account", LogTag());
        co_return co_await AdoptTransientAccount(*_transientMigrationAuthentication);
    }

    const AccountCheck check = co_await CheckAlreadyUpgraded(playerId, platformPlayerId);
    // A failed check is not a "no": going on could register a second account for a player who has
    // one. The flag stays false, so the caller offers a retry.
    if (check.Failure) co_return {.Error = *check.Failure};
    Log::Info("{} the player id {} {} have an Account UUID", LogTag(), playerId,
              check.HasAccount ? "does" : "does not");
    if (check.HasAccount) co_return {.AlreadyHasAccountUuidLinked = true};

    const AuthenticationTokenResult tokens = co_await ObtainTransientAccount(playerId, platformPlayerId);
    if (tokens.IsError()) co_return {.Error = tokens.Error()};
    // Stored before the link is attempted. If the server records the link but its reply is lost,
    // the next attempt finds these tokens here. The player id is kept with them, so an account
    // obtained for player 7 is not used for player 8.
    _transientMigrationAuthentication = TransientAccount{playerId, tokens};
    co_return co_await AdoptTransientAccount(*_transientMigrationAuthentication);
}

// Only fetches tokens. Both branches pass false as the last or the deciding login argument, and
// the session begins in `AdoptTransientAccount`, once the link is made.
Task<AuthenticationTokenResult> AccountManager::ObtainTransientAccount(int playerId, std::string platformPlayerId) {
    if (platformPlayerId.empty()) {
        Log::Info("{} no Account UUID or legacy platform player ID, so creating anonymous account", LogTag());
        // Registers under the player's own id, such as "42" for player 42, where the other
        // anonymous registrations pass `AnalyticsId()`.
        const auto result = co_await service->RegisterAsAnonymous(std::to_string(playerId), false);
        if (result.IsError()) {
            Log::Error("{} Error creating new (anonymous) account: {}", LogTag(), result.Error());
        } else {
            Log::Info("{} successfully registered transient anonymous account", LogTag());
        }
        co_return result;
    }

    Log::Info("{} legacy platform login account upgrade needs re-auth", LogTag());
    const auto result = co_await _legacyAuthHelper->LoginWithLegacyPlatform(platformPlayerId, playerId, false, false);
    if (result.IsError()) {
        Log::Error("{} Error connecting (has player ID) with JWT from legacy platform ({}) account: {}", LogTag(),
                   Device().PlatformName(), result.Error());
    } else {
        Log::Info("{} successfully connected (has player ID) with JWT from legacy platform ({})", LogTag(),
                  Device().PlatformName());
    }
    co_return result;
}

// Links first and logs in second, so a refused link returns before the device takes on the
// account. The account is passed by value because the stored one, from which it is copied, is
// reset before this coroutine ends.
auto AccountManager::AdoptTransientAccount(TransientAccount account) -> Task<AccountUpgradeResult> {
    const std::string uuid = account.Tokens.AccountUuid();
    Log::Info("{} received the transient account's JWT", LogTag());
    Log::Info("{} using authenticated transient account: {}", LogTag(), uuid);
    if (!co_await LinkAccountUuidToPlayerId(uuid, account.PlayerId)) {
        co_return {.Error = Localized("Auth_ErrorLinkDetails",
                                      {{"accountUuid", uuid}, {"playerId", std::to_string(account.PlayerId)}})};
    }

    const AuthenticationTokenResult login =
        co_await service->LoginWithCustomAuthenticationTokens(account.Tokens.JwtToken(), account.Tokens.RefreshToken);
    if (login.IsError()) {
        Log::Error("{} Error logging into new upgraded account: {}", LogTag(), login.Error());
        co_return {.Error = login.Error()};
    }
    if (!service->IsAuthenticated()) {
        Log::Error("{} Somehow still not authenticated after the account upgrade!!!", LogTag());
        co_return {.Error = Localized("Auth_ErrorUpgradeAuthDetails", {{"accountUuid", uuid}})};
    }
    Log::Info("{} Account upgrade and authentication successful!", LogTag());
    // Dropped only after a complete success. The error returns above keep it, so that a retry
    // links and logs in with the same account.
    _transientMigrationAuthentication.reset();
    co_return {.Success = true};
}

// Asks by platform id first, when there is one. A yes or a failure is final, but a no is not: the
// account may be linked to the player id alone, so that is asked as well.
auto AccountManager::CheckAlreadyUpgraded(int playerId, std::string platformPlayerId) -> Task<AccountCheck> {
    if (!platformPlayerId.empty()) {
        Log::Info("{} legacy account has platform player ID, checking if account already upgraded", LogTag());
        const AccountCheck check = co_await HasAccountUuidFromPlatformPlayerId(platformPlayerId);
        if (check.HasAccount || check.Failure) co_return check;
    }
    Log::Info("{} checking if account already upgraded", LogTag());
    co_return co_await HasAccountUuidFromPlayerId(playerId);
}

// Not a coroutine: it logs at once and returns the inner task. The id must not be empty, or the
// request would ask about player 0; `CheckAlreadyUpgraded` sees to that.
auto AccountManager::HasAccountUuidFromPlatformPlayerId(std::string platformPlayerId) -> Task<AccountCheck> {
    Log::Info("{} begin checking platform player ID {} has an account UUID", LogTag(), platformPlayerId);
    return HasAccountUuid(0, std::move(platformPlayerId));
}

auto AccountManager::HasAccountUuidFromPlayerId(int playerId) -> Task<AccountCheck> {
    Log::Info("{} begin checking game player ID {} has an account UUID", LogTag(), playerId);
    return HasAccountUuid(playerId, {});
}

// Sends one of the two ids, the platform id if it is not empty. The result is either an answer or
// a `Failure`, so that callers can tell "no account" from "not known".
auto AccountManager::HasAccountUuid(int playerId, std::string platformPlayerId) -> Task<AccountCheck> {
    ServiceRequest request("hasAccountUuid");
    if (platformPlayerId.empty()) {
        request.Parameters["playerId"] = playerId;
    } else {
        request.Parameters["platformPlayerId"] = platformPlayerId;
    }
    const ServiceReply reply = co_await request.Run(true, false);
    if (!reply.Succeeded()) {
        LogCommandError(fmt::format("{} cmd 'hasAccountUuid' Error: {}", AccountManager::LogTag(), reply.Error));
    }
    // The data decides, not the reply's status: a readable boolean is taken as the answer even
    // when an error was logged above.
    if (const std::optional<bool> answer = TryBool(reply.Data())) co_return {.HasAccount = *answer};
    co_return {.Failure = reply.Error};
}

// True only when the server's reply can be read and says that the link was made.
Task<bool> AccountManager::LinkAccountUuidToPlayerId(std::string accountUuid, int playerId) {
    Log::Info("{} begin linking account UUID {} to player ID {}", LogTag(), accountUuid, playerId);
    ServiceRequest request("saveAccountUuid");
    request.Parameters["accountUuid"] = accountUuid;
    request.Parameters["playerId"] = playerId;
    const ServiceReply reply = co_await request.Run(true, true);
    if (!reply.Succeeded()) {
        LogCommandError(fmt::format("{} cmd 'saveAccountUuid' Error: {}", AccountManager::LogTag(), reply.Error));
    }

    const auto data = TryFromJson<SaveAccountUuidResponseData>(reply.Data());
    // An unreadable reply counts as not linked, although the server may have recorded the link.
    // The caller still holds the account's tokens and can send the same pair again.
    if (!data) co_return false;
    if (data->Success) {
        Log::Info("{} Successfully linked <{}> : <{}>", LogTag(), data->LinkedAccountUuid, data->LinkedPlayerId);
    } else {
        Log::Error("{} cmd 'saveAccountUuid' received error response: {}, {}", LogTag(), data->Error,
                   data->ConflictingIdentifiersToString());
    }
    co_return data->Success;
}

}  // namespace Halvery::Vantrel
