// How `AccountManager` links login providers, and what happens when one belongs to another player.

#include "accounts/account_manager.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth_analytics_helper.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/screens/choose_account_popup_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "engine/core/text.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Resolution = AccountManager::AccountLinkConflictResolution;

constexpr const char* Provider = AuthAnalyticsHelper::DEFAULT_PLATFORM_AUTH_PROVIDER;

// Used for log lines only. A missing player gives "?", so a null pointer never gets dereferenced
// while a message is built.
std::string IdOf(const PlayerPtr& player) {
    return player ? std::to_string(player->PlayerId) : "?";
}

// The leading space belongs to the mark, so the logs read "legacy Apple account" or "legacy
// account" without a doubled space.
std::string AppleMark() {
    return LegacyAuthHelper::IsApple() ? " Apple" : "";
}

std::string SubjectOf(const AccountManager::SwitchAccountInfo& info) {
    return info.LegacyLoginParameters ? info.LegacyLoginParameters->SubjectId : "";
}

// Turns the popup's callback into something a coroutine can await: the popup is opened, the task
// is handed back at once, and it completes when `PlayerSelected` runs. The callback outlives this
// call, so it captures `answer` and `current` by value.
Task<Resolution> AskWhichPlayerKeepsTheLink(const PlayerPtr& current, const PlayerPtr& other) {
    const TaskSource<Resolution> answer;
    ChooseAccountPopupParameters parameters;
    parameters.Title = Localized("ChooseAccount_AccountConflict_Title");
    parameters.Message = Localized("ChooseAccount_AccountConflict_Message");
    parameters.ConfirmButtonText = Localized("ChooseAccount_AccountConflict_Button");
    parameters.ShowBackButton = true;
    parameters.ShowPlayerId = true;
    parameters.LocalPlayer = current;
    parameters.ServerPlayer = other;
    parameters.PlayerSelected = [answer, current](const PlayerPtr& chosen) {
        // This test has to come before the comparison. With no current player, a null choice would
        // equal `current` and a cancel would be taken for `ReplaceWithCurrent`.
        if (!chosen) return answer.SetResult(Resolution::CancelLinking);
        answer.SetResult(chosen == current ? Resolution::ReplaceWithCurrent : Resolution::SwitchToOther);
    };
    UI().ActivateGUI(ChooseAccountPopupParameters::GUIName, true, std::move(parameters));
    return answer.GetTask();
}

}  // namespace

// Makes one link attempt and sorts its outcome into conflict, success, cancel or error. Cancel and
// error are only logged here; the caller reads them from the returned result.
auto AccountManager::LinkLegacyAccount(std::string preparedPlatformPlayerId) -> Task<LegacyLinkResult> {
    AuthAnalyticsHelper::TrackAuthProviderLoginInitiated(Provider);
    const LegacyLinkResult result = co_await _legacyAuthHelper->LinkWithLegacyPlatform(preparedPlatformPlayerId);
    // Handled ahead of the other outcomes, because the player's choice decides the final result.
    // The conflict path sends its own analytics and does its own follow-up, so nothing below may
    // run as well.
    if (result.IsProviderAlreadyLinkedToOtherAccount()) co_return co_await ResolveLinkConflict(result);

    if (result.Succeeded()) {
        Log::Info("{} Link legacy succeeded!", LogTag());
        AuthAnalyticsHelper::TrackAuthProviderLoginSuccess(Provider);
        LegacyLoginManager::Instance().CheckPlayerAndPlatformPlayerLoggedIn();
        co_await service->RefreshAuthenticationTokens();
    } else if (result.DidUserCancel) {
        Log::Info("{} Link legacy - user cancelled auth provider flow", LogTag());
    } else {
        Log::Error("{} Link legacy platform error - {}", LogTag(), result.Error);
    }
    co_return result;
}

// Precondition: `conflict.SwitchAccountInfo` is set, as it is dereferenced without a test. The
// parameter is taken by value, so it stays valid while the popup waits for an answer and can be
// edited and returned on a cancel.
auto AccountManager::ResolveLinkConflict(LegacyLinkResult conflict) -> Task<LegacyLinkResult> {
    Log::Info(
        "{} Link legacy attempt found auth provider already used, check with player to switch, override or go back",
        LogTag());
    const SwitchAccountInfo other = *conflict.SwitchAccountInfo;
    const PlayerPtr current = PlayerDataManager::Instance().Player();

    switch (co_await AskWhichPlayerKeepsTheLink(current, other.TargetPlayer)) {
        case Resolution::SwitchToOther:
            Log::Info("{} User chose to switch to player account: {}", LogTag(), IdOf(other.TargetPlayer));
            // The attempt opened by `LinkLegacyAccount` is closed as failed, with the player's
            // choice as the reason, because it did not end in a plain link. The replace case does
            // the same.
            AuthAnalyticsHelper::TrackAuthProviderLoginFailed(Provider,
                                                              AuthAnalyticsHelper::Values::ERROR_USER_SWITCHED_ACCOUNT);
            co_return co_await SwitchAccountAndRestart(other);
        case Resolution::ReplaceWithCurrent:
            Log::Info("{} User chose to link current player account ({}) and unlink from other player account ({}",
                      LogTag(), IdOf(current), IdOf(other.TargetPlayer));
            AuthAnalyticsHelper::TrackAuthProviderLoginFailed(Provider,
                                                              AuthAnalyticsHelper::Values::ERROR_USER_REPLACED_ACCOUNT);
            // When the conflict brought no JWT, this leads back into `LinkLegacyAccount`, which
            // reports a fresh initiated attempt with an outcome of its own.
            co_return co_await ForceLinkToCurrentPlayer(other);
        case Resolution::CancelLinking: break;
    }
    Log::Info("{} User chose NOT to switch or replace account", LogTag());
    // The conflict result itself goes back to the caller, now marked as cancelled, so that a
    // deliberate "no" can be told from a platform error.
    conflict.Error = "User canceled link (not switching or replacing account)";
    conflict.DidUserCancel = true;
    AuthAnalyticsHelper::TrackAuthProviderLoginCancelled(Provider);
    co_return conflict;
}

// Logs the device into the other account with the tokens that the link attempt returned.
// `isSwitch` changes only the log wording; undoing a failed login is left to the caller.
Task<std::string> AccountManager::LoginWithTargetTokens(SwitchAccountInfo info, bool isSwitch) {
    if (isSwitch) {
        Log::Info("{} (Switch Account) Have JWT from link attempt, switching to it now", LogTag());
    } else {
        Log::Info("{} (Force Link Self) Have JWT from link attempt, switching to it now", LogTag());
    }
    const auto login =
        co_await service->LoginWithCustomAuthenticationTokens(info.TargetJwtToken, info.TargetRefreshToken);
    if (login.IsError() && isSwitch) {
        Log::Error("{} (Switch Account) Error using previously obtained JWT/Refresh token: {}", LogTag(),
                   login.Error());
    } else if (login.IsError()) {
        Log::Error("{} (Force Link Self) Error using previously obtained JWT/Refresh token: {}", LogTag(),
                   login.Error());
    }
    co_return login.Error();
}

// Moves the device to the other player. Local data is deleted only after the login or the removal
// has succeeded, so a failure returns with the current player still in place.
auto AccountManager::SwitchAccountAndRestart(SwitchAccountInfo info) -> Task<LegacyLinkResult> {
    Log::Info("{} Switching to legacy{} account {} and then restarting", LogTag(), AppleMark(), SubjectOf(info));
    // The old value is kept because a failed switch has to put it back; until then the flow counts
    // as not completed.
    const bool hadCompleted = std::exchange(authFlowCompleted, false);
    PendingAccountSwitchInfo = info;

    std::string error;
    if (!IsBlank(info.TargetJwtToken)) {
        // Both tokens must be read before the login below, which can replace them; afterwards
        // there would be nothing left to restore.
        const std::string ownJwt = service->JwtToken();
        const std::string ownRefreshToken = service->RefreshToken();
        error = co_await LoginWithTargetTokens(info, true);
        // The player who stays must keep their session: an anonymous account has no other way in.
        if (!error.empty()) service->RestoreSession(ownJwt, ownRefreshToken);
    } else if (co_await _legacyAuthHelper->RemoveConflictingAuthAccountFromPlayerGameState(info.TargetPlayerId)) {
        // Without a token there is no session to move into, so the device just leaves its own.
        // This happens only once the removal has succeeded, so a refusal leaves the player logged
        // in.
        service->Logout();
    } else {
        error = "Could not remove conflicting Account UUID";
    }

    if (!error.empty()) {
        // Undoes both early changes. A pending switch left behind would be applied by a later
        // login, although this one failed.
        PendingAccountSwitchInfo.reset();
        authFlowCompleted = hadCompleted;
        co_return {.Error = error};
    }
    // The cached info describes the account just left, so it must not be served for the new one.
    CachedAccountInfo.reset();
    AnalyticsManager::Instance().UpdateAnalyticsUserId(std::to_string(info.TargetPlayerId));
    PlayerDataManager::Instance().DeletePlayerDataAndRestart(true);
    co_return {};
}

// Keeps the current player and takes the login from the other one. With a JWT the whole account
// moves over and the device logs into it; without one, only the platform id is released and then
// linked afresh.
auto AccountManager::ForceLinkToCurrentPlayer(SwitchAccountInfo info) -> Task<LegacyLinkResult> {
    const bool moveAccount = !info.TargetJwtToken.empty();
    Log::Info(
        "{0} Force linking this player to legacy{1} account {2} and discarding {3} (moving account UUID to self: {4})",
        LogTag(), AppleMark(), SubjectOf(info), info.TargetPlayerId, moveAccount);
    // The server has to release the id first; linking while the other player still holds it would
    // meet the same conflict again.
    bool isCleared = co_await _legacyAuthHelper->RemoveConflictingPlatformPlayerId(info.TargetPlayerId, moveAccount);
    // If only the reply was lost, this player now belongs to the other account and the session to nobody.
    if (!isCleared && moveAccount) {
        // Asks the server which player the token names now. If the current player is 7 and the
        // other 9, an answer of 7 proves the move went through, while 9 leaves `isCleared` false.
        isCleared = co_await RetrievePlayerIdFromToken(info.TargetJwtToken) == CurrentPlayer().PlayerId;
    }
    if (!isCleared) co_return {.Error = "Could not remove conflicting Platform Player ID"};

    LegacyLinkResult result;
    if (moveAccount) {
        result.Error = co_await LoginWithTargetTokens(info, false);
        if (!result.Succeeded()) co_return result;
        // This branch skips `LinkLegacyAccount`, so the platform id is recorded on the player
        // here, and only after the login has worked.
        CurrentPlayer().GKPlayerId = info.TargetPlatformPlayerId;
    } else {
        // Passing the known id saves asking the platform for it again. A new conflict here would
        // open the popup once more.
        result = co_await LinkLegacyAccount(info.TargetPlatformPlayerId);
    }
    PlayerDataManager::Instance().SaveGame(true);
    co_return result;
}

// Runs one OAuth flow and turns the service's event into a bool. The subscription is made before
// the flow starts, so an outcome raised early is not missed.
Task<bool> AccountManager::ConnectWithOAuth(AuthProvider provider, AuthFlowContext context) {
    using Authentication::OAuthLoginFlowType;
    Log::Info("{} ConnectWithOAuth begin with {} for {}", LogTag(), provider, context);
    const bool isLinking = context == AuthFlowContext::Linking;
    const TaskSource<bool> outcome;
    const Object listener;
    const auto onOutcome = [outcome, provider](const Authentication::AuthenticationProviderResult& result) {
        if (!result.IsError()) return outcome.SetResult(true);
        Log::Warning(
            "{} Encountered error during OAuth, but likely user resuming game before finishing OAuth provider's flow: "
            "{}",
            LogTag(), result.Error());
        // A browser flow is checked again at the next return to the game; the device's own sign-in answers only once.
        if (provider == AuthProvider::Google) outcome.SetResult(false);
    };
    (isLinking ? service->AccountLinked : service->AccountAuthenticated).Subscribe(&listener, onOutcome);
    // Waits 250 ms so that the popup can finish animating out before the provider's flow appears.
    co_await Delay(PopupAnimateOutDuration);

    const OAuthLoginFlowType flow = isLinking ? service->LinkAccountToOAuth(provider, AnalyticsId())
                                              : service->LoginWithOAuth(provider, AnalyticsId());
    Log::Info("{} OAuth {} connect ({}) was started, flow type is {}", LogTag(), context, provider, flow);
    // `None` means that no flow was started. The short circuit then answers false instead of
    // waiting for an outcome that no flow would deliver.
    co_return flow != OAuthLoginFlowType::None&& co_await outcome.GetTask();
}

// The tokens are refreshed whether or not the link worked, and the answer depends on the link
// alone.
Task<bool> AccountManager::LinkOAuthAccount(AuthProvider provider) {
    const bool linked = co_await ConnectWithOAuth(provider, AuthFlowContext::Linking);
    co_await service->RefreshAuthenticationTokens();
    co_return linked;
}

auto AccountManager::UnlinkOAuthAccount(AuthProvider provider) -> Task<AuthenticationResult> {
    co_await service->RefreshAuthenticationTokens();
    co_return co_await service->UnlinkAccount(provider);
}

// The local sign-out waits for the unlink to succeed; after an error the platform login stays as
// it was.
auto AccountManager::UnlinkLegacyAccount() -> Task<AuthenticationResult> {
    co_await service->RefreshAuthenticationTokens();
    const AuthenticationResult result = co_await _legacyAuthHelper->UnlinkFromLegacyPlatform();
    if (!result.IsError()) LegacyLoginManager::Instance().SignOut();
    co_return result;
}

}  // namespace Halvery::Vantrel
