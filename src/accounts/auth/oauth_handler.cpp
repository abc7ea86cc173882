#include "accounts/auth/oauth_handler.hpp"

#include "accounts/auth/android_google_sign_in.hpp"
#include "accounts/auth/authentication_service.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Authentication::OAuth {

void OAuthContext::Clear() {
    OAuthCallbackToken.clear();
    OAuthAction = OAuthAction::None;
}

OAuthLoginFlowType OAuthHandler::LoginWithOAuth(AuthProvider provider, const std::string& analyticsId,
                                                const std::string& successCallbackUrl,
                                                const std::string& errorCallbackUrl) {
    OAuthContext = {.OAuthAction = OAuthAction::Login, .OAuthProvider = provider};
    if (provider == AuthProvider::Google) {
        LoginWithNativeGoogle(analyticsId);
        return OAuthLoginFlowType::NativeOS;
    }
    LoginWithOAuthBrowser(provider, analyticsId, successCallbackUrl, errorCallbackUrl);
    return OAuthLoginFlowType::ExternalBrowser;
}

std::string OAuthHandler::BrowserPageQuery(AuthProvider provider, const std::string& callbackToken,
                                           const std::string& successCallbackUrl, const std::string& errorCallbackUrl,
                                           const std::string& jwt, const std::string& analyticsId) {
    std::string query;
    AppendQueryParam(query, "AuthProvider", ToString(provider));
    AppendQueryParam(query, "CallbackToken", callbackToken);
    AppendQueryParam(query, "CallbackUrl", UrlEscape(successCallbackUrl));
    AppendQueryParam(query, "ErrorCallbackUrl", UrlEscape(errorCallbackUrl));
    // Only the link page has one; the page has no other way to learn the account, so it must never be logged.
    AppendQueryParam(query, "jwt", jwt);
    AppendCommonAuthenticationQueryParams(query, analyticsId);
    return query;
}

void OAuthHandler::LoginWithOAuthBrowser(AuthProvider provider, const std::string& analyticsId,
                                         const std::string& successCallbackUrl, const std::string& errorCallbackUrl) {
    const std::string token = GenerateNewOAuthCallbackToken();
    WebUtil::OpenUrl(GetEndpointUrlForPath(Endpoints::Login) + "?" +
                     BrowserPageQuery(provider, token, successCallbackUrl, errorCallbackUrl, {}, analyticsId));
}

std::string OAuthHandler::GenerateNewOAuthCallbackToken() {
    OAuthContext.OAuthCallbackToken = AuthenticationService::GenerateCallbackTokenString();
    service->OnOAuthCallbackTokenChanged();
    return OAuthContext.OAuthCallbackToken;
}

void OAuthHandler::CancelLoginWithOAuthFlow() {
    OAuthContext.Clear();
    service->OnOAuthCallbackTokenChanged();
}

void OAuthHandler::OnApplicationResumed() {
    if (!OAuthContext.OAuthCallbackToken.empty()) LoginWithOAuthCallbackToken();
}

Task<> OAuthHandler::LoginWithOAuthCallbackToken() {
    const WebResponse response = co_await service->RequestCallbackOutcome(OAuthContext.OAuthCallbackToken);
    if (OAuthContext.OAuthAction == OAuthAction::Login) {
        AuthenticationProviderResult result(OAuthContext.OAuthProvider);
        if (!service->Accept(response, "Login OAuth callback token error", result)) {
            service->OnAccountAuthenticated({}, result);
            co_return;
        }
        service->OnAccountAuthenticated(response.Body, result);
        CancelLoginWithOAuthFlow();
    } else if (OAuthContext.OAuthAction == OAuthAction::Link) {
        service->AccountLinkingHandler().LinkWithOAuthCallbackToken(OAuthContext.OAuthProvider, response.Body,
                                                                    response.ErrorMessage);
    }
}

void OAuthHandler::LoginWithNativeGoogle(std::string analyticsId) {
    AndroidGoogleSignIn(service->Configuration().AndroidGoogleSignInOAuthClientId())
        .Login([self = Ref<OAuthHandler>(this), analyticsId](const AndroidGoogleSignInResult& answer) {
            if (self) self->OnNativeLoginAnswered(analyticsId, answer);
        });
}

void OAuthHandler::OnNativeLoginAnswered(const std::string& analyticsId, const AndroidGoogleSignInResult& answer) {
    if (answer.Succeeded()) return OnNativeLoginSucceeded(analyticsId, answer.GoogleIdToken);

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
        service->OnAccountLinked(result);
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

}  // namespace Halvery::Authentication::OAuth
