#include "accounts/auth/oauth_handler.hpp"

#include "accounts/auth/android_google_sign_in.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/browser.hpp"

namespace Halvery::Authentication {

void OAuthContext::Clear() {
    OAuthCallbackToken.clear();
    OAuthAction = OAuthAction::None;
}

OAuthLoginFlowType OAuthHandler::LoginWithOAuth(AuthProvider provider, const std::string& analyticsId,
                                                const std::string& successCallbackUrl,
                                                const std::string& errorCallbackUrl) {
    return StartFlow(OAuthAction::Login, provider, analyticsId, successCallbackUrl, errorCallbackUrl);
}

OAuthLoginFlowType OAuthHandler::StartFlow(OAuthAction action, AuthProvider provider, const std::string& analyticsId,
                                           const std::string& successCallbackUrl, const std::string& errorCallbackUrl) {
    OAuthContext = {.OAuthAction = action, .OAuthProvider = provider};
    if (provider == AuthProvider::Google) {
        LoginWithNativeGoogle(analyticsId);
        return OAuthLoginFlowType::NativeOS;
    }
    OpenBrowserPage(analyticsId, successCallbackUrl, errorCallbackUrl);
    return OAuthLoginFlowType::ExternalBrowser;
}

void OAuthHandler::OpenBrowserPage(const std::string& analyticsId, const std::string& successCallbackUrl,
                                   const std::string& errorCallbackUrl) {
    const bool isLink = OAuthContext.OAuthAction == OAuthAction::Link;
    std::string query;
    AppendQueryParam(query, "AuthProvider", ToString(OAuthContext.OAuthProvider));
    AppendQueryParam(query, "CallbackToken", GenerateNewOAuthCallbackToken());
    AppendQueryParam(query, "CallbackUrl", successCallbackUrl);
    AppendQueryParam(query, "ErrorCallbackUrl", errorCallbackUrl);
    // The page has no other way to learn the account, so this address must never be logged.
    if (isLink) AppendQueryParam(query, "jwt", service->JwtToken());
    AppendCommonAuthenticationQueryParams(query, analyticsId);
    OpenUrl(service->GetEndpointUrlForPath(isLink ? Endpoints::AccountLinking : Endpoints::Login) + "?" + query);
}

std::string OAuthHandler::GenerateNewOAuthCallbackToken() {
    const std::string token = AuthenticationService::GenerateCallbackTokenString();
    OAuthContext.OAuthCallbackToken = token;
    service->OAuthCallbackTokenChanged.Raise(token);
    return token;
}

void OAuthHandler::CancelLoginWithOAuthFlow() {
    OAuthContext.Clear();
    service->OAuthCallbackTokenChanged.Raise({});
}

void OAuthHandler::OnApplicationResumed() {
    if (!OAuthContext.OAuthCallbackToken.empty()) LoginWithOAuthCallbackToken();
}

Task<> OAuthHandler::LoginWithOAuthCallbackToken() {
    const std::string token = OAuthContext.OAuthCallbackToken;
    const WebResponse response = co_await service->RequestCallbackOutcome(token);
    const auto isStillRunning = [&] { return OAuthContext.OAuthCallbackToken == token; };
    if (!isStillRunning()) co_return;

    AuthenticationProviderResult result(OAuthContext.OAuthProvider);
    if (OAuthContext.OAuthAction == OAuthAction::Link) {
        result.SetError(response.ErrorMessage);
        service->AccountLinkingHandler().LinkWithOAuthCallbackToken(result.AuthProvider, response.Body, result.Error());
    } else {
        service->AcceptTokens(response, "Login OAuth callback token error", result);
        service->OnAccountAuthenticated(response.Body, result);
    }
    // After a failure the user may simply not have finished the provider's page yet.
    if (!result.IsError() && isStillRunning()) CancelLoginWithOAuthFlow();
}

Task<> OAuthHandler::LoginWithNativeGoogle(std::string analyticsId) {
    const AndroidGoogleSignInResult answer =
        co_await AndroidGoogleSignIn(service->Configuration().AndroidGoogleSignInOAuthClientId()).Login();
    if (answer.Succeeded()) co_return OnNativeLoginSucceeded(analyticsId, answer.GoogleIdToken);

    const std::string failure = fmt::format("({}): {}", answer.ErrorCode, answer.Error);
    Log::Error("Login native Google error {}", failure);
    OnNativeLoginFailed(AuthProvider::Google, "Google Sign-In error " + failure);
}

void OAuthHandler::OnNativeLoginSucceeded(const std::string& analyticsId, const std::string& deviceJwt) {
    if (OAuthContext.OAuthAction == OAuthAction::Login) {
        LoginWithOAuthDeviceJwt(OAuthContext.OAuthProvider, analyticsId, deviceJwt, true);
    } else if (OAuthContext.OAuthAction == OAuthAction::Link) {
        service->AccountLinkingHandler().LinkWithOAuthDeviceJwt(OAuthContext.OAuthProvider, analyticsId, deviceJwt);
    }
}

void OAuthHandler::OnNativeLoginFailed(AuthProvider provider, const std::string& error) {
    const AuthenticationProviderResult result(provider, error);
    if (OAuthContext.OAuthAction == OAuthAction::Login) {
        service->OnAccountAuthenticated({}, result);
    } else if (OAuthContext.OAuthAction == OAuthAction::Link) {
        service->AccountLinked.Raise(result);
    }
}

Task<AuthenticationTokenResult> OAuthHandler::LoginWithOAuthDeviceJwt(AuthProvider provider,
                                                                      const std::string& analyticsId,
                                                                      const std::string& deviceJwt,
                                                                      bool saveAndUseTokens) {
    const JsonObject body{{"AuthProvider", ToString(provider)}, {"DeviceJwt", deviceJwt}};
    return service->SendLogin(provider, Endpoints::Login, AddCommonAuthenticationBodyFields(body, analyticsId),
                              "Login OAuth device JWT error", saveAndUseTokens);
}

}  // namespace Halvery::Authentication
