#include "accounts/auth/account_linking_handler.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth/utilities.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Authentication::AccountLinking {

bool AccountLinkingHandler::RequireSession(std::string_view errorSource, AuthenticationResult& result) const {
    if (service->IsAuthenticated()) return true;
    result.SetError(ErrorStrings::ClientAuthenticationRequired);
    AuthenticationService::LogServerError(errorSource, result.Error());
    return false;
}

Task<WebResponse> AccountLinkingHandler::RequestLink(JsonObject body, const std::string& analyticsId) const {
    return service->Request("POST", Endpoints::AccountLinking,
                            AddCommonAuthenticationBodyFields(std::move(body), analyticsId), AuthenticationHeaders());
}

auto AccountLinkingHandler::SendLink(AuthProvider provider, JsonObject body, std::string analyticsId,
                                     std::string errorSource) -> ProviderTask {
    const WebResponse response = co_await RequestLink(std::move(body), analyticsId);
    AuthenticationProviderResult result(provider);
    service->Accept(response, errorSource, result);
    service->OnAccountLinked(result);
    co_return result;
}

OAuthLoginFlowType AccountLinkingHandler::LinkAccountToOAuth(AuthProvider provider, const std::string& analyticsId,
                                                             const std::string& successCallbackUrl,
                                                             const std::string& errorCallbackUrl) {
    AuthenticationResult unreported;
    if (!RequireSession("Link OAuth account error", unreported)) return OAuthLoginFlowType::None;
    service->OAuthContext() = {.OAuthAction = OAuthAction::Link, .OAuthProvider = provider};
    if (provider == AuthProvider::Google) {
        service->OAuthHandler().LoginWithNativeGoogle(analyticsId);
        return OAuthLoginFlowType::NativeOS;
    }
    LinkWithOAuthBrowser(provider, analyticsId, successCallbackUrl, errorCallbackUrl);
    return OAuthLoginFlowType::ExternalBrowser;
}

void AccountLinkingHandler::LinkWithOAuthBrowser(AuthProvider provider, const std::string& analyticsId,
                                                 const std::string& successCallbackUrl,
                                                 const std::string& errorCallbackUrl) {
    const std::string token = service->OAuthHandler().GenerateNewOAuthCallbackToken();
    WebUtil::OpenUrl(GetEndpointUrlForPath(Endpoints::AccountLinking) + "?" +
                     OAuthHandler::BrowserPageQuery(provider, token, successCallbackUrl, errorCallbackUrl,
                                                    service->JwtToken(), analyticsId));
}

void AccountLinkingHandler::LinkWithOAuthCallbackToken(AuthProvider provider, const JsonObject& body,
                                                       const std::string& error) {
    const AuthenticationProviderResult result(provider, error);
    if (result.IsError()) {
        AuthenticationService::LogServerError("Login (account linking) OAuth callback token error", error);
    } else {
        service->OnJwtAndRefreshTokenRenewed(body, result);
    }
    service->OnAccountLinked(result);
}

auto AccountLinkingHandler::LinkWithOAuthDeviceJwt(AuthProvider provider, const std::string& analyticsId,
                                                   const std::string& deviceJwt) -> ProviderTask {
    return SendLink(provider, {{"AuthProvider", ToString(provider)}, {"DeviceJwt", deviceJwt}}, analyticsId,
                    "Link OAuth device JWT error");
}

Task<AuthenticationPasswordResult> AccountLinkingHandler::LinkAccountToEmail(std::string analyticsId, std::string email,
                                                                             std::string password) {
    constexpr std::string_view Source = "Link email account error";
    AuthenticationPasswordResult result;
    if (RequireSession(Source, result) && !IsValidEmail(email)) result.SetError(ErrorStrings::InvalidEmail);

    if (!result.IsError()) {
        const WebResponse response = co_await RequestLink({{"Email", email}, {"Password", password}}, analyticsId);
        if (response.IsError()) {
            const std::string message = response.ErrorMessage + ", error details: " + Join(response.ErrorDetails, ", ");
            CheckServerError(Source, message, response.IsAuthTokenExpired);
            result.SetFromWebResponse(response);
        }
    }
    service->OnAccountLinked(result);
    co_return result;
}

auto AccountLinkingHandler::LinkWithLegacyHash(AuthProvider provider, const std::string& analyticsId,
                                               const LegacyLoginParameters& parameters) -> ProviderTask {
    if (!LegacyHandler::IsLegacy(provider)) {
        Log::Warning("Performing legacy link with wrong provider [{}], likely to fail.", provider);
    }
    JsonObject body = LegacyHandler::BuildLegacyRequestBaseBody(parameters);
    body["AuthProvider"] = ToString(provider);
    return SendLink(provider, std::move(body), analyticsId, fmt::format("Link Legacy [{}] error", provider));
}

auto AccountLinkingHandler::LinkWithPlexaroWebContext(::Plexaro::IPlexaro* portal, const PlexaroHandler& plexaroHandler,
                                                      const std::string& analyticsId) -> ProviderTask {
    const std::optional<PlexaroLoginParameters> parameters = plexaroHandler.GetPlexaroLoginParameters(portal);
    if (!parameters || parameters->IsGuest) {
        const char* error =
            parameters ? ErrorStrings::ClientAuthenticationRequired : "Pexo API unavailable for linking";
        return Finished(AuthenticationProviderResult(AuthProvider::Plexaro, error));
    }
    return SendLink(AuthProvider::Plexaro, parameters->BuildRequestBody(), analyticsId, "Link Plexaro error");
}

auto AccountLinkingHandler::UnlinkAccount(AuthProvider provider) -> ProviderTask {
    constexpr std::string_view Source = "Unlink account error";
    AuthenticationProviderResult result(provider);
    if (RequireSession(Source, result)) {
        const JsonObject body{{"AuthProvider", ToString(provider)}};
        const WebResponse response =
            co_await service->Request("DELETE", Endpoints::AccountLinking, body, AuthenticationHeaders());
        if (service->Accept(response, Source, result)) service->OnJwtAndRefreshTokenRenewed(response.Body, result);
    }
    service->OnAccountUnlinked(result);
    co_return result;
}

}  // namespace Halvery::Authentication::AccountLinking
