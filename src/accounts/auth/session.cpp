// The session of `AuthenticationService`: its tokens, their storage and their renewal.

#include "accounts/auth/authentication_service.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/preferences.hpp"

namespace Halvery::Authentication {
namespace {

struct ServerClock {
    double Offset = 0;
};

/// Older versions kept the tokens among the plain preferences.
std::string ReadStoredToken(std::string_view key) {
    if (std::string token = Secrets().Read(key).value_or(""); !token.empty()) return token;

    std::string token = Prefs().GetString(key);
    if (!token.empty()) {
        Secrets().Write(key, token);
        Secrets().Flush();
        Prefs().DeleteKey(key);
        Prefs().Save();
    }
    return token;
}

}  // namespace

double AuthenticationService::ServerTimeOffset() {
    return Global<ServerClock>().Offset;
}

void AuthenticationService::SetServerTimeOffset(double seconds) {
    Global<ServerClock>().Offset = seconds;
}

double AuthenticationService::ServerTimeNow() {
    return TotalSeconds(Time().UtcNow() - DateTime::UnixEpoch()) + ServerTimeOffset();
}

bool AuthenticationService::HasStoredRefreshToken() {
    return !ReadStoredToken(PrefsKeyAuthRefreshToken).empty();
}

void AuthenticationService::SetTokens(std::string jwt, std::string refresh) {
    if (jwt != jwtToken) jwtPayload = JwtPayload::FromJwtTokenString(jwt);
    jwtToken = std::move(jwt);
    refreshToken = std::move(refresh);
}

void AuthenticationService::ReplaceSession(std::string jwt, std::string refresh) {
    if (jwt != jwtToken || refresh != refreshToken) ++sessionNumber;
    SetTokens(std::move(jwt), std::move(refresh));
}

void AuthenticationService::RestoreSession(std::string jwt, std::string refresh) {
    ReplaceSession(std::move(jwt), std::move(refresh));
    SaveCurrentAuthenticationTokens();
    OnTokensChanged();
}

void AuthenticationService::SaveCurrentAuthenticationTokens() const {
    Secrets().Write(PrefsKeyAuthJwt, jwtToken);
    Secrets().Write(PrefsKeyAuthRefreshToken, refreshToken);
    Secrets().Flush();
}

bool AuthenticationService::AssignAuthenticationTokens(const JsonObject& body) {
    if (!body.contains("Jwt")) return false;
    const std::string refresh = TextOf(body, "RefreshToken");
    SetTokens(TextOf(body, "Jwt"), refresh.empty() ? refreshToken : refresh);
    return true;
}

void AuthenticationService::OnAccountAuthenticated(const JsonObject& body, const AuthenticationProviderResult& result) {
    if (AssignAuthenticationTokens(body)) {
        SaveCurrentAuthenticationTokens();
        ++sessionNumber;
    }
    AccountAuthenticated.Raise(result);
}

void AuthenticationService::OnJwtAndRefreshTokenRenewed(const JsonObject& body, const AuthenticationResult& result) {
    if (AssignAuthenticationTokens(body)) SaveCurrentAuthenticationTokens();
    if (!result.IsError()) AccountTokenRefreshed.Raise(result);
}

void AuthenticationService::OnTokensChanged() {
    refreshScheduler.ScheduleRefresh(
        TokenRefreshScheduler::GetSuggestedRefreshWaitTime(*this),
        [self = Ref<AuthenticationService>(this)] { return self->RefreshAuthenticationTokens(); });
    AccountTokenChanged.Raise(jwtToken);
}

auto AuthenticationService::LoginWithStoredAuthenticationTokens(bool forceTokenRefresh) -> TokenTask {
    const std::string storedJwt = ReadStoredToken(PrefsKeyAuthJwt);
    const std::string storedRefresh = ReadStoredToken(PrefsKeyAuthRefreshToken);
    if (storedJwt.empty()) return LoginWithCustomAuthenticationTokens(jwtToken, refreshToken, forceTokenRefresh);
    return LoginWithCustomAuthenticationTokens(storedJwt, storedRefresh, forceTokenRefresh);
}

auto AuthenticationService::LoginWithCustomAuthenticationTokens(std::string jwt, std::string refresh,
                                                                bool forceTokenRefresh, std::string analyticsId)
    -> TokenTask {
    ReplaceSession(std::move(jwt), std::move(refresh));
    AuthenticationTokenResult result(AuthProvider::SavedJwt);

    if (HasRefreshableTokens()) {
        const AuthenticationResult refreshed =
            co_await (forceTokenRefresh ? RefreshAuthenticationTokens(analyticsId)
                                        : RefreshExpiredAuthenticationTokens(true, analyticsId));
        if (refreshed.IsError()) {
            Log::Error("Login with explicit tokens had error refreshing tokens: {}", refreshed.Error());
            result.SetError(ErrorStrings::TokenRefreshFailed);
            result.IsNetworkError = refreshed.IsNetworkError;
        }
    }
    result.SetJwtToken(jwtToken);
    result.RefreshToken = refreshToken;

    if (IsAuthenticated()) {
        SaveCurrentAuthenticationTokens();
        AccountAuthenticated.Raise(result);
    } else {
        if (!result.IsError()) result.SetError(ErrorStrings::NoAuthTokensFound);
        if (!result.IsNetworkError) ReplaceSession({}, {});
        Log::Info("Login with explicit tokens had error: {}", result.Error());
    }
    co_return result;
}

Task<AuthenticationResult> AuthenticationService::RefreshAuthenticationTokens(std::string analyticsId) {
    AuthenticationResult result;
    if (!HasRefreshableTokens()) {
        result.SetError("No tokens found to be refreshed");
        LogServerError("Authentication token refresh error", result.Error());
        co_return result;
    }

    const unsigned sentFor = sessionNumber;
    const WebResponse response = co_await Request(
        "POST", Endpoints::TokenRefresh, {{"RefreshToken", refreshToken}, {"AnalyticsId", TextOrNull(analyticsId)}},
        AuthenticationHeaders());
    if (sentFor != sessionNumber) {
        // Keeping these tokens would bring back the account that the player has just left.
        result.SetError("The session has changed during its refresh");
        co_return result;
    }
    if (!Accept(response, "Server error on refreshing authentication tokens", result)) co_return result;
    OnJwtAndRefreshTokenRenewed(response.Body, result);
    co_return result;
}

Task<AuthenticationResult> AuthenticationService::RefreshExpiredAuthenticationTokens(bool includeNearExpiringTokens,
                                                                                     std::string analyticsId) {
    const bool isDue =
        !IsJwtValid() ||
        (includeNearExpiringTokens && jwtPayload->IsExpired(-configuration->EarlyRefreshWindowSeconds())) ||
        (!analyticsId.empty() && analyticsId != jwtPayload->AnalyticsId);
    return isDue ? RefreshAuthenticationTokens(std::move(analyticsId)) : Finished(AuthenticationResult());
}

void AuthenticationService::Logout() {
    Secrets().Remove(PrefsKeyAuthJwt);
    Secrets().Remove(PrefsKeyAuthRefreshToken);
    Secrets().Flush();
    ReplaceSession({}, {});
    emailHandler.CancelPasswordResetFlow();
    oauthHandler.CancelLoginWithOAuthFlow();
    AccountLoggedOut.Raise();
}

}  // namespace Halvery::Authentication
