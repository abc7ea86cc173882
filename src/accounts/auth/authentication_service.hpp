#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "accounts/auth/account_info.hpp"
#include "accounts/auth/account_linking_handler.hpp"
#include "accounts/auth/configuration.hpp"
#include "accounts/auth/email_handler.hpp"
#include "accounts/auth/legacy_handler.hpp"
#include "accounts/auth/oauth_handler.hpp"
#include "accounts/auth/plexaro_handler.hpp"
#include "accounts/auth/token_refresh_scheduler.hpp"
#include "engine/scene/component.hpp"

namespace Halvery::Authentication {

/// Paths below the service's base address.
namespace Endpoints {
inline constexpr char Account[] = "Account";
inline constexpr char AnonymousRegistration[] = "Anonymous/Account";
inline constexpr char EmailRegistration[] = "EmailRegistration";
inline constexpr char ResendEmailVerification[] = "EmailVerificationRetry";
inline constexpr char RequestResetPassword[] = "ForgotPassword";
inline constexpr char ChangePassword[] = "Password";
inline constexpr char Login[] = "Login";
inline constexpr char LoginWithOAuthCallbackToken[] = "OAuthCallbackToken";
inline constexpr char TokenRefresh[] = "Refresh";
inline constexpr char AccountLinking[] = "Link";
}  // namespace Endpoints

/// The face of the authentication library: holds the session, keeps it fresh, and offers every login, link and account
/// request. It knows nothing of the game. An expected failure is a result, never an exception.
class AuthenticationService : public Component {
public:
    using TokenTask = Task<AuthenticationTokenResult>;
    using ProviderTask = Task<AuthenticationProviderResult>;
    using PasswordTask = Task<AuthenticationPasswordResult>;
    using Portal = std::shared_ptr<::Plexaro::IPlexaro>;
    // Declared with the results, which the handlers' headers need before this class.
    using AuthProvider = Authentication::AuthProvider;
    using OAuthLoginFlowType = Authentication::OAuthLoginFlowType;

    static constexpr char PrefsKeyAuthJwt[] = "auth_jwt";
    static constexpr char PrefsKeyAuthRefreshToken[] = "auth_refresh";

    /// These three are raised for failures too.
    Event<AuthenticationProviderResult> AccountAuthenticated;
    Event<AuthenticationProviderResult> AccountLinked;
    Event<AuthenticationProviderResult> AccountUnlinked;
    Event<AuthenticationResult> AccountTokenRefreshed;
    Event<std::string> AccountTokenChanged;
    Event<> AccountLoggedOut;
    Event<std::string> OAuthCallbackTokenChanged;
    Event<EmailPasswordResetEventData> EmailPasswordResetEvent;
    Event<> AuthTokenExpired;

    /// The configuration given to the component before it wakes; the one in force when set.
    std::shared_ptr<const AuthenticationConfiguration> ConfigurationFile;

    const IAuthenticationConfiguration& Configuration() const { return *configuration; }
    std::shared_ptr<const IAuthenticationConfiguration> SharedConfiguration() const { return configuration; }
    void SetConfiguration(std::shared_ptr<const IAuthenticationConfiguration> value);
    /// The platform's identifier of the device, taken when the first service woke.
    static const std::string& GetDeviceId();
    /// Seconds to add to the device's clock to get the server's.
    static double ServerTimeOffset();
    static void SetServerTimeOffset(double seconds);
    /// In seconds since 1970.
    static double ServerTimeNow();

    Authentication::AccountLinkingHandler& AccountLinkingHandler() { return accountLinkingHandler; }
    Authentication::OAuthHandler& OAuthHandler() { return oauthHandler; }
    Authentication::OAuthContext& OAuthContext() { return oauthHandler.OAuthContext; }

    // The session

    const std::string& JwtToken() const { return jwtToken; }
    const std::optional<Authentication::JwtPayload>& JwtPayload() const { return jwtPayload; }
    const std::string& RefreshToken() const { return refreshToken; }
    bool IsJwtValid() const { return jwtPayload && !jwtPayload->IsExpired(); }
    bool IsAuthenticated() const { return !jwtToken.empty() && IsJwtValid(); }
    bool HasRefreshableTokens() const { return !jwtToken.empty() && !refreshToken.empty(); }
    static bool HasStoredRefreshToken();
    Headers AuthenticationHeaders() const { return BearerHeaders(jwtToken); }

    /// Both can answer an error and yet leave the service authenticated, when only the refresh has failed.
    TokenTask LoginWithStoredAuthenticationTokens(bool forceTokenRefresh);
    TokenTask LoginWithCustomAuthenticationTokens(std::string jwt, std::string refresh, bool forceTokenRefresh = false,
                                                  std::string analyticsId = {});
    Task<AuthenticationResult> RefreshAuthenticationTokens(std::string analyticsId = {});
    /// Also refreshes a token that was issued for another analytics id.
    Task<AuthenticationResult> RefreshExpiredAuthenticationTokens(bool includeNearExpiringTokens,
                                                                  std::string analyticsId = {});
    void SaveCurrentAuthenticationTokens() const;
    /// Goes back to an earlier session without asking the service.
    void RestoreSession(std::string jwt, std::string refresh);
    void Logout();

    // The account

    TokenTask RegisterAsAnonymous(std::string analyticsId, bool saveAndUseTokensOnSuccess);
    /// None after any failure.
    Task<std::optional<AccountInfo>> GetAccountInfo(bool attemptTokenRefresh, std::string analyticsId = {});
    Task<AuthenticationResult> DeleteAccount();

    // Logins

    /// The outcome arrives through `AccountAuthenticated`.
    OAuthLoginFlowType LoginWithOAuth(AuthProvider provider, const std::string& analyticsId);
    void CancelLoginWithOAuthFlow() { oauthHandler.CancelLoginWithOAuthFlow(); }
    TokenTask LoginWithOAuthProviderJwt(AuthProvider provider, std::string platformJwt, std::string analyticsId,
                                        bool saveAndUseTokensOnSuccess);
    PasswordTask RegisterWithEmail(std::string email, std::string password, std::string analyticsId);
    Task<AuthenticationProviderResult> LoginWithEmail(std::string email, std::string password, std::string analyticsId);
    Task<AuthenticationResult> ResendVerificationEmail(std::string email);
    /// Without a period, the mailed link is looked for only when the application regains focus.
    Task<AuthenticationResult> RequestPasswordResetEmail(std::string email, std::chrono::seconds linkCheckPeriod = {});
    void CancelPasswordResetFlow() { emailHandler.CancelPasswordResetFlow(); }
    PasswordTask ChangeEmailPassword(std::string password);
    TokenTask LoginWithPlexaroWeb(Portal portal, std::string analyticsId, bool showRegistrationBoxIfNeeded,
                                  bool saveAndUseTokensOnSuccess);
    TokenTask LoginWithGenericLegacyCredentials(LegacyLoginParameters parameters, std::string analyticsId,
                                                bool saveAndUseTokensOnSuccess, bool loginOnly);
    TokenTask LoginWithLegacySignInWithAppleCredentials(LegacyLoginParameters parameters, std::string analyticsId,
                                                        bool saveAndUseTokensOnSuccess, bool loginOnly);

    // Links

    /// The outcome arrives through `AccountLinked`, unless no flow has started.
    OAuthLoginFlowType LinkAccountToOAuth(AuthProvider provider, const std::string& analyticsId);
    PasswordTask LinkAccountToEmail(std::string analyticsId, std::string email, std::string password);
    ProviderTask LinkAccountToOAuthProviderJwt(AuthProvider provider, std::string platformJwt, std::string analyticsId);
    ProviderTask LinkAccountToPlexaro(Portal portal, std::string analyticsId, bool showRegistrationBoxIfNeeded);
    ProviderTask LinkAccountToGenericLegacyId(LegacyLoginParameters parameters, std::string analyticsId);
    ProviderTask LinkAccountToLegacySignInWithAppleId(LegacyLoginParameters parameters, std::string analyticsId);
    ProviderTask UnlinkAccount(AuthProvider provider);

    // For the handlers

    static Headers BearerHeaders(const std::string& jwt);
    static std::string GenerateCallbackTokenString();
    static void LogServerError(std::string_view source, std::string_view message);
    std::string GetEndpointUrlForPath(std::string_view path) const;
    Task<WebResponse> Request(std::string method, std::string_view path, JsonObject body = {},
                              Headers headers = {}) const;
    /// Asks whether the web page that was given this token has been completed.
    Task<WebResponse> RequestCallbackOutcome(const std::string& callbackToken) const;
    void CheckServerError(std::string_view source, std::string_view message, bool isAuthTokenExpired) const;
    /// Reports a failed reply and copies it into the result. True when the reply is a success.
    bool Accept(const WebResponse& response, std::string_view source, AuthenticationResult& result) const;
    /// Adopts the tokens of a successful login, or only puts them into the result.
    AuthenticationTokenResult FinishLogin(const JsonObject& body, AuthenticationTokenResult result,
                                          bool saveAndUseTokens);
    TokenTask SendLogin(AuthProvider provider, std::string path, JsonObject body, std::string errorSource,
                        bool saveAndUseTokens);
    void OnAccountAuthenticated(const JsonObject& body, const AuthenticationProviderResult& result);
    void OnAccountLinked(const AuthenticationProviderResult& result) const { AccountLinked.Raise(result); }
    void OnAccountUnlinked(const AuthenticationProviderResult& result) const { AccountUnlinked.Raise(result); }
    /// With the callback token that the running flow holds now.
    void OnOAuthCallbackTokenChanged() const {
        OAuthCallbackTokenChanged.Raise(oauthHandler.OAuthContext.OAuthCallbackToken);
    }
    void OnEmailResetPasswordEvent(const EmailPasswordResetEventData& data) const {
        EmailPasswordResetEvent.Raise(data);
    }
    void OnAuthTokenExpired() const { AuthTokenExpired.Raise(); }
    void OnJwtAndRefreshTokenRenewed(const JsonObject& body, const AuthenticationResult& result);
    /// Takes the session from a reply that holds "Jwt"; false, and nothing changed, for any other reply.
    bool AssignAuthenticationTokens(const JsonObject& body);

protected:
    void Awake() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    void SetTokens(std::string jwt, std::string refresh);
    void ReplaceSession(std::string jwt, std::string refresh);
    void OnTokensChanged();

    std::shared_ptr<const IAuthenticationConfiguration> configuration = std::make_shared<AuthenticationConfiguration>();
    std::string jwtToken;
    std::optional<Authentication::JwtPayload> jwtPayload;
    std::string refreshToken;
    /// Changes when the session ends or gives way to another, but not when it is renewed.
    unsigned sessionNumber = 0;

    EmailHandler emailHandler{*this};
    Authentication::OAuthHandler oauthHandler{*this};
    PlexaroHandler plexaroHandler{*this};
    LegacyHandler legacyHandler{*this};
    Authentication::AccountLinkingHandler accountLinkingHandler{*this};
    TokenRefreshScheduler refreshScheduler;
};

}  // namespace Halvery::Authentication
