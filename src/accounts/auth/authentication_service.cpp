#include "accounts/auth/authentication_service.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"

namespace Halvery::Authentication {
namespace {

constexpr char PlatformNotSupported[] = "Platform is not supported";

constexpr std::pair<std::string_view, std::string_view> ErrorExplanations[] = {
    {ErrorStrings::AccountEmailNeedsVerification, "Email login failed: account email is unverified"},
    {ErrorStrings::AccountLocked, "Email login failed: account locked due to too many failed attempts"},
    {ErrorStrings::AlreadyExists,
     "Login failed: account uses an email that already exists on another account, the other account should be logged "
     "into and then linked with this account"},
    {ErrorStrings::AlreadyExistsBySubject,
     "Login failed: account uses a subject that already exists on another account."},
    {ErrorStrings::ClientAuthenticationRequired, "Action failed because client is not yet authenticated"},
};

bool IssuesOwnTokens(AuthProvider provider) {
    return provider > AuthProvider::Email;
}

struct DeviceIdentity {
    std::string Id;
};

bool IsWebBuild() {
    return Device().Platform == RuntimePlatform::WebGLPlayer;
}

}  // namespace

REGISTER_COMPONENT(AuthenticationService);

BaseHandler::BaseHandler(AuthenticationService& owner) : service(owner) {}

Headers BaseHandler::AuthenticationHeaders() const {
    return service->AuthenticationHeaders();
}

std::string BaseHandler::GetEndpointUrlForPath(std::string_view path) const {
    return service->GetEndpointUrlForPath(path);
}

void BaseHandler::CheckServerError(std::string_view source, std::string_view message, bool isAuthTokenExpired) const {
    service->CheckServerError(source, message, isAuthTokenExpired);
}

void AuthenticationService::Awake() {
    Global<DeviceIdentity>().Id = Device().UniqueIdentifier();
    if (ConfigurationFile) SetConfiguration(ConfigurationFile);
    AccountAuthenticated.Subscribe(this, &AuthenticationService::OnTokensChanged);
    AccountTokenRefreshed.Subscribe(this, &AuthenticationService::OnTokensChanged);
    AccountLoggedOut.Subscribe(this, &AuthenticationService::OnTokensChanged);
    SetServerTimeOffset(0);
}

void AuthenticationService::OnApplicationFocus(bool focused) {
    if (!focused) return;
    emailHandler.OnApplicationResumed();
    oauthHandler.OnApplicationResumed();
}

void AuthenticationService::OnDestroy() {
    for (Object* part : std::initializer_list<Object*>{&emailHandler, &oauthHandler, &plexaroHandler, &legacyHandler,
                                                       &accountLinkingHandler, &refreshScheduler}) {
        part->Abandon();
    }
}

void AuthenticationService::SetConfiguration(std::shared_ptr<const IAuthenticationConfiguration> value) {
    configuration = std::move(value);
    if (const auto url = UrlParts::Parse(configuration->AuthenticationServiceBaseUrl())) {
        WebUtil::CommonHeaders()[WebUtil::HeaderHalveryOrigin] = url->Origin;
    } else {
        WebUtil::CommonHeaders().erase(WebUtil::HeaderHalveryOrigin);
    }
}

const std::string& AuthenticationService::GetDeviceId() {
    return Global<DeviceIdentity>().Id;
}

Headers AuthenticationService::BearerHeaders(const std::string& jwt) {
    Headers headers;
    headers["Authorization"] = "Bearer " + jwt;
    return headers;
}

std::string AuthenticationService::GenerateCallbackTokenString() {
    return ReplaceAll(NewGuid(), "-", "");
}

std::string AuthenticationService::GetEndpointUrlForPath(std::string_view path) const {
    return fmt::format("{}/{}", configuration->AuthenticationServiceBaseUrl(), path);
}

Task<WebResponse> AuthenticationService::Request(std::string method, std::string_view path, JsonObject body,
                                                 Headers headers) const {
    return WebUtil::MakeWebRequest(GetEndpointUrlForPath(path), std::move(method), std::move(headers), std::move(body));
}

Task<WebResponse> AuthenticationService::RequestCallbackOutcome(const std::string& callbackToken) const {
    return Request("GET", fmt::format("{}?callbackToken={}", Endpoints::LoginWithOAuthCallbackToken, callbackToken));
}

void AuthenticationService::LogServerError(std::string_view source, std::string_view message) {
    for (const auto& [error, explanation] : ErrorExplanations) {
        if (error == message) Log::Error("{}", explanation);
    }
    Log::Error("{}: {}", source, message);
}

void AuthenticationService::CheckServerError(std::string_view source, std::string_view message,
                                             bool isAuthTokenExpired) const {
    LogServerError(source, message);
    if (isAuthTokenExpired) OnAuthTokenExpired();
}

bool AuthenticationService::Accept(const WebResponse& response, std::string_view source,
                                   AuthenticationResult& result) const {
    if (!response.IsError()) return true;
    CheckServerError(source, response.ErrorMessage, response.IsAuthTokenExpired);
    result.SetFromWebResponse(response);
    return false;
}

AuthenticationTokenResult AuthenticationService::FinishLogin(const JsonObject& reply, AuthenticationTokenResult result,
                                                             bool saveAndUseTokens) {
    const JsonObject& body = result.IsError() ? JsonObject() : reply;
    if (saveAndUseTokens) {
        OnAccountAuthenticated(body, result);
        result.SetJwtToken(jwtToken);
        result.RefreshToken = refreshToken;
    } else if (!result.IsError()) {
        result.ExtractJsonTokensFromResponse(body);
    }
    return result;
}

auto AuthenticationService::SendLogin(AuthProvider provider, std::string path, JsonObject body, std::string errorSource,
                                      bool saveAndUseTokens) -> TokenTask {
    const WebResponse response = co_await Request("POST", path, std::move(body));
    AuthenticationTokenResult result(provider);
    Accept(response, errorSource, result);
    co_return FinishLogin(response.Body, result, saveAndUseTokens);
}

auto AuthenticationService::RegisterAsAnonymous(std::string analyticsId, bool saveAndUseTokensOnSuccess) -> TokenTask {
    return SendLogin(AuthProvider::Anonymous, Endpoints::AnonymousRegistration,
                     AddCommonAuthenticationBodyFields({}, analyticsId), "Registration as anonymous error",
                     saveAndUseTokensOnSuccess);
}

Task<std::optional<AccountInfo>> AuthenticationService::GetAccountInfo(bool attemptTokenRefresh,
                                                                       std::string analyticsId) {
    if (jwtToken.empty()) co_return std::nullopt;

    const WebResponse response = co_await Request("GET", Endpoints::Account, {}, AuthenticationHeaders());
    if (!response.IsError()) co_return FromJson<AccountInfo>(response.Body);

    if (attemptTokenRefresh && TextOf(response.Body, "message") == ErrorStrings::Unauthorized) {
        const AuthenticationResult refreshed = co_await RefreshAuthenticationTokens(analyticsId);
        if (!refreshed.IsError()) co_return co_await GetAccountInfo(false);
    }
    CheckServerError("Server error on getting account info", response.ErrorMessage, response.IsAuthTokenExpired);
    co_return std::nullopt;
}

Task<AuthenticationResult> AuthenticationService::DeleteAccount() {
    constexpr std::string_view Source = "Delete account error";
    AuthenticationResult result;
    if (!IsAuthenticated()) {
        result.SetError(ErrorStrings::ClientAuthenticationRequired);
        LogServerError(Source, result.Error());
    } else if (Accept(co_await Request("DELETE", Endpoints::Account, {}, AuthenticationHeaders()), Source, result)) {
        Logout();
    }
    co_return result;
}

OAuthLoginFlowType AuthenticationService::LoginWithOAuth(AuthProvider provider, const std::string& analyticsId) {
    return oauthHandler.LoginWithOAuth(provider, analyticsId, configuration->OAuthSuccessCallbackUrl(),
                                       configuration->OAuthErrorCallbackUrl());
}

auto AuthenticationService::LoginWithOAuthProviderJwt(AuthProvider provider, std::string platformJwt,
                                                      std::string analyticsId, bool saveAndUseTokensOnSuccess)
    -> TokenTask {
    if (!IssuesOwnTokens(provider)) {
        return Finished(AuthenticationTokenResult(provider, ErrorStrings::InvalidAuthProvider));
    }
    return oauthHandler.LoginWithOAuthDeviceJwt(provider, analyticsId, platformJwt, saveAndUseTokensOnSuccess);
}

auto AuthenticationService::RegisterWithEmail(std::string email, std::string password, std::string analyticsId)
    -> PasswordTask {
    return emailHandler.RegisterWithEmail(email, password, analyticsId, configuration->EmailRegistrationCallbackUrl());
}

Task<AuthenticationProviderResult> AuthenticationService::LoginWithEmail(std::string email, std::string password,
                                                                         std::string analyticsId) {
    return emailHandler.LoginWithEmail(email, password, analyticsId);
}

Task<AuthenticationResult> AuthenticationService::ResendVerificationEmail(std::string email) {
    return emailHandler.ResendVerificationEmail(email);
}

Task<AuthenticationResult> AuthenticationService::RequestPasswordResetEmail(std::string email,
                                                                            std::chrono::seconds linkCheckPeriod) {
    return emailHandler.RequestPasswordResetEmail(email, linkCheckPeriod,
                                                  configuration->EmailResetPasswordCallbackUrl());
}

auto AuthenticationService::ChangeEmailPassword(std::string password) -> PasswordTask {
    const std::string& resetJwt = emailHandler.EmailPasswordResetContext().PasswordChangeJwt;
    return emailHandler.ChangeEmailPassword(password, resetJwt.empty() ? jwtToken : resetJwt);
}

auto AuthenticationService::LoginWithPlexaroWeb(Portal portal, std::string analyticsId, bool,
                                                bool saveAndUseTokensOnSuccess) -> TokenTask {
    if (IsWebBuild()) return plexaroHandler.LoginFromWebContext(portal.get(), analyticsId, saveAndUseTokensOnSuccess);
    Log::Error("Plexaro login is only supported on web platforms.");
    return Finished(AuthenticationTokenResult(AuthProvider::Plexaro, PlatformNotSupported));
}

auto AuthenticationService::LoginWithGenericLegacyCredentials(LegacyLoginParameters parameters, std::string analyticsId,
                                                              bool saveAndUseTokensOnSuccess, bool loginOnly)
    -> TokenTask {
    return legacyHandler.LoginWithLegacyHash(AuthProvider::Legacy, parameters, analyticsId, saveAndUseTokensOnSuccess,
                                             loginOnly);
}

auto AuthenticationService::LoginWithLegacySignInWithAppleCredentials(LegacyLoginParameters parameters,
                                                                      std::string analyticsId,
                                                                      bool saveAndUseTokensOnSuccess, bool loginOnly)
    -> TokenTask {
    return legacyHandler.LoginWithLegacyHash(AuthProvider::LegacyApple, parameters, analyticsId,
                                             saveAndUseTokensOnSuccess, loginOnly);
}

OAuthLoginFlowType AuthenticationService::LinkAccountToOAuth(AuthProvider provider, const std::string& analyticsId) {
    return accountLinkingHandler.LinkAccountToOAuth(provider, analyticsId, configuration->OAuthSuccessCallbackUrl(),
                                                    configuration->OAuthErrorCallbackUrl());
}

auto AuthenticationService::LinkAccountToEmail(std::string analyticsId, std::string email, std::string password)
    -> PasswordTask {
    return accountLinkingHandler.LinkAccountToEmail(analyticsId, email, password);
}

auto AuthenticationService::LinkAccountToOAuthProviderJwt(AuthProvider provider, std::string platformJwt,
                                                          std::string analyticsId) -> ProviderTask {
    if (!IssuesOwnTokens(provider)) {
        return Finished(AuthenticationProviderResult(provider, ErrorStrings::InvalidAuthProvider));
    }
    return accountLinkingHandler.LinkWithOAuthDeviceJwt(provider, analyticsId, platformJwt);
}

auto AuthenticationService::LinkAccountToPlexaro(Portal portal, std::string analyticsId, bool) -> ProviderTask {
    if (IsWebBuild()) return accountLinkingHandler.LinkWithPlexaroWebContext(portal.get(), plexaroHandler, analyticsId);
    Log::Error("Plexaro linking is only supported on web platforms.");
    return Finished(AuthenticationProviderResult(AuthProvider::Plexaro, PlatformNotSupported));
}

auto AuthenticationService::LinkAccountToGenericLegacyId(LegacyLoginParameters parameters, std::string analyticsId)
    -> ProviderTask {
    return accountLinkingHandler.LinkWithLegacyHash(AuthProvider::Legacy, analyticsId, parameters);
}

auto AuthenticationService::LinkAccountToLegacySignInWithAppleId(LegacyLoginParameters parameters,
                                                                 std::string analyticsId) -> ProviderTask {
    return accountLinkingHandler.LinkWithLegacyHash(AuthProvider::LegacyApple, analyticsId, parameters);
}

auto AuthenticationService::UnlinkAccount(AuthProvider provider) -> ProviderTask {
    return accountLinkingHandler.UnlinkAccount(provider);
}

}  // namespace Halvery::Authentication
