#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "accounts/auth/account_info.hpp"
#include "accounts/legacy_auth_helper.hpp"
#include "framework/component_singleton.hpp"

namespace Engine {

class TraceSpan;

}  // namespace Engine

namespace Halvery::Vantrel {

class GameAuthenticationConfiguration;

/// Decides which account and which player a run uses, and is where the rest of the game reads the session. It lives
/// for the whole process, on one node with the `AuthenticationService`, which it adds when the node has none.
class AccountManager : public ComponentSingleton<AccountManager> {
public:
    using AccountInfo = Authentication::AccountInfo;
    using AuthProvider = Authentication::AuthProvider;
    using AuthenticationResult = Authentication::AuthenticationResult;
    using JwtPayload = Authentication::JwtPayload;
    using LegacyLinkResult = LegacyAuthHelper::LegacyLinkResult;
    using SwitchAccountInfo = LegacyAuthHelper::SwitchAccountInfo;

    enum class AccountLinkConflictResolution { CancelLinking, SwitchToOther, ReplaceWithCurrent };
    NESTED_NAMED_ENUM(AuthFlowContext, RegisterLogin, Linking);

    struct AccountUpgradeResult {
        bool Success = false;
        std::string Error;
        /// The server already records an account for the player; nothing was changed.
        bool AlreadyHasAccountUuidLinked = false;
    };

    static constexpr std::chrono::milliseconds PopupAnimateOutDuration{250};

    /// After each fetch, and with none after a logout. A soft restart drops the subscribers.
    Event<std::optional<AccountInfo>> AccountInfoCached;
    Event<std::string> JwtChanged;

    std::optional<AccountInfo> CachedAccountInfo;
    /// Carries a switch to another player across the restart that it needs.
    std::optional<SwitchAccountInfo> PendingAccountSwitchInfo;

    Authentication::AuthenticationService& AuthenticationService() const;
    static GameAuthenticationConfiguration& Config();
    static bool IsLinkingDisabled() { return false; }
    bool IsAuthenticated() const;
    /// Empty unless it is valid now.
    std::string JwtToken() const;
    std::string AnalyticsId() const;
    bool AuthFlowCompleted() const { return authFlowCompleted; }
    bool HasPendingLegacyLoginSwitch() const { return PendingAccountSwitchInfo.has_value(); }

    Task<std::optional<AccountInfo>> GetAccountInfo(bool forceFetch = false);
    Task<AuthenticationResult> RefreshAuthTokensIfNeeded();
    void LogoutAccountAndRestartGame(bool retainIntroVideoPlayedState = false);
    void OnAppSoftRestart();

    /// True once a player with a server id is loaded and the session is valid.
    Task<bool> StartLogin(LoadingTextFn updateLoadingScreenTextFn = {});
    /// Of the session, unless another token is given; 0 when the server names no player.
    Task<int> RetrievePlayerIdFromToken(std::string jwt = {});
    Task<bool> PerformLoginWithJwtLegacySubjectOrAuthProviderFlow(std::optional<JwtPayload> jwt);

    /// Asks the platform for its player unless one is given.
    Task<LegacyLinkResult> LinkLegacyAccount(std::string preparedPlatformPlayerId = {});
    Task<LegacyLinkResult> SwitchAccountAndRestart(SwitchAccountInfo info);
    Task<LegacyLinkResult> ForceLinkToCurrentPlayer(SwitchAccountInfo info);
    Task<bool> ConnectWithOAuth(AuthProvider provider, AuthFlowContext context);
    Task<bool> LinkGoogleAccount() { return LinkOAuthAccount(AuthProvider::Google); }
    Task<bool> LinkAppleAccount() { return LinkOAuthAccount(AuthProvider::Apple); }
    Task<AuthenticationResult> UnlinkGoogleAccount() { return UnlinkOAuthAccount(AuthProvider::Google); }
    Task<AuthenticationResult> UnlinkAppleAccount() { return UnlinkOAuthAccount(AuthProvider::Apple); }
    Task<AuthenticationResult> UnlinkLegacyAccount();

protected:
    void Initialize() override;

    virtual Task<bool> StartLoginWithLocalInfo();
    virtual Task<bool> ContinueLoginWithLocalState(int localPlayerId, std::string platformPlayerId);
    virtual Task<bool> PerformLoginWithAuthProvider(AuthProvider provider);
    virtual Task<bool> HandleNoAccountAndNoPlayerId();
    virtual Task<bool> HandleNoAccountAndFoundPlayerId(int playerId, std::string platformPlayerId);

private:
    struct AccountCheck {
        bool HasAccount = false;
        /// Set, perhaps to the empty text, when the server gave no answer.
        std::optional<std::string> Failure;
    };

    /// The account made or reached for a player who has none, until the device is logged into it.
    struct TransientAccount {
        int PlayerId = 0;
        Authentication::AuthenticationTokenResult Tokens;
    };

    void FollowServerTime();
    void OnLoggedOut();
    void ShowLoadingText(const std::string& text) const;

    /// True when the switch brought a session along.
    Task<bool> ApplyPendingSwitch();
    Task<Authentication::AuthenticationTokenResult> LoginWithStoredTokens();
    /// True when the player wants to try again.
    Task<bool> ReportStoredLoginFailure(Authentication::AuthenticationTokenResult result);
    /// False when the login cannot go on.
    Task<bool> LoadLocalPlayer();
    /// Offers the server's copy in place of a save on the device that cannot be read; true when it was taken.
    Task<bool> TakeServerCopyOfUnreadableSave();
    Task<bool> ContinueLoginWithToken();
    Task<bool> LoadPlayerOfSession(int playerId);
    Task<bool> FinishWithPostAuthSteps();
    Task<bool> PromptRetryUntilCancelled(bool mustSucceed, bool includeAuthProviderLoginButton, std::string title,
                                         std::string message, std::optional<JwtPayload> lastJwt);
    Task<bool> PromptRetry(std::string message);
    Task<bool> OfferNewLogin(std::string error);

    /// `AlreadyHasAccountUuidLinked` stays set when only customer support can help.
    /// For a player whose account the device can no longer reach: its save goes on as a new account's player, and the
    /// server keeps the old player as it is.
    Task<bool> PlayOnUnderNewAccount(int playerId);
    Task<AccountUpgradeResult> ReconnectToExistingAccount(int playerId, std::string platformPlayerId);
    Task<AccountUpgradeResult> UpgradePlayerToNewAccount(int playerId, std::string platformPlayerId);
    Task<Authentication::AuthenticationTokenResult> ObtainTransientAccount(int playerId, std::string platformPlayerId);
    Task<AccountUpgradeResult> AdoptTransientAccount(TransientAccount account);
    Task<AccountCheck> CheckAlreadyUpgraded(int playerId, std::string platformPlayerId);
    Task<AccountCheck> HasAccountUuidFromPlatformPlayerId(std::string platformPlayerId);
    Task<AccountCheck> HasAccountUuidFromPlayerId(int playerId);
    Task<AccountCheck> HasAccountUuid(int playerId, std::string platformPlayerId);
    Task<bool> LinkAccountUuidToPlayerId(std::string accountUuid, int playerId);

    Task<LegacyLinkResult> ResolveLinkConflict(LegacyLinkResult conflict);
    /// Answers the error, if any.
    Task<std::string> LoginWithTargetTokens(SwitchAccountInfo info, bool isSwitch);
    Task<bool> LinkOAuthAccount(AuthProvider provider);
    Task<AuthenticationResult> UnlinkOAuthAccount(AuthProvider provider);

    Ref<Authentication::AuthenticationService> service;
    std::shared_ptr<LegacyAuthHelper> _legacyAuthHelper;
    std::optional<TransientAccount> _transientMigrationAuthentication;
    int _locallySavedPlayerId = 0;
    std::string localPlatformPlayerId;
    /// Why the last `PerformLoginWithAuthProvider` failed.
    std::string providerLoginError;
    std::string _interimAnalyticsId;
    LoadingTextFn _updateLoadingScreenTextFunction;
    std::shared_ptr<TraceSpan> _startLoginSpan;
    bool authFlowCompleted = false;
    /// The running login must take no further step: the restart brings a new one.
    bool restartRequested = false;
};

}  // namespace Halvery::Vantrel
