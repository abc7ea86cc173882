#include "accounts/auth/plexaro_handler.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth/utilities.hpp"
#include "engine/core/log.hpp"

namespace Halvery::Authentication::Plexaro {

JsonObject PlexaroLoginParameters::BuildRequestBody() const {
    constexpr std::size_t SaltLength = 32;
    const std::string token = fmt::format("{}|{}|{}|{}|{}", CryptoUtil::GenerateSalt(SaltLength), GameId, AuthToken,
                                          UserId, Time().UtcNow().UnixMilliseconds());
    const JsonObject body{{"AuthProvider", ToString(AuthProvider::Plexaro)},
                          {"PexoToken", CryptoUtil::EncryptStringAes(token, _authConfig->PexoCryptoKey())}};
    return AddCommonAuthenticationBodyFields(body, AnalyticsId);
}

std::optional<PlexaroLoginParameters> PlexaroHandler::GetPlexaroLoginParameters(::Plexaro::IPlexaro* portal) const {
    if (!portal) {
        Log::Error("No Pexo API available, cannot prepare login");
        return std::nullopt;
    }

    ::Plexaro::IServices& user = portal->Services();
    PlexaroLoginParameters parameters{._authConfig = service->SharedConfiguration(), .IsGuest = user.IsGuest()};
    if (parameters.IsGuest) {
        Log::Error("Requires Pexo login, cannot continue with guest user");
        return parameters;
    }
    parameters.GameId = user.GetGameId();
    parameters.AuthToken = user.GetGameAuthToken();
    parameters.UserId = std::to_string(user.GetUserId());
    Log::Info("Authenticating Pexo user {} ({})", parameters.UserId, user.GetUsername());
    return parameters;
}

Task<AuthenticationTokenResult> PlexaroHandler::LoginFromWebContext(::Plexaro::IPlexaro* portal,
                                                                    const std::string& analyticsId,
                                                                    bool saveAndUseTokens) {
    std::optional<PlexaroLoginParameters> parameters = GetPlexaroLoginParameters(portal);
    if (!parameters || parameters->IsGuest) {
        const char* error = parameters ? ErrorStrings::ClientAuthenticationRequired : "Pexo API unavailable for login";
        return Finished(AuthenticationTokenResult(AuthProvider::Plexaro, error));
    }
    parameters->AnalyticsId = analyticsId;
    parameters->SaveAndUseTokensOnSuccess = saveAndUseTokens;
    return SendLoginRequest(*parameters);
}

Task<AuthenticationTokenResult> PlexaroHandler::SendLoginRequest(const PlexaroLoginParameters& parameters) {
    return service->SendLogin(AuthProvider::Plexaro, Endpoints::Login, parameters.BuildRequestBody(),
                              "Pexo login error", parameters.SaveAndUseTokensOnSuccess);
}

}  // namespace Halvery::Authentication::Plexaro
