#include "accounts/auth/legacy_handler.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth/utilities.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "protocol/signing.hpp"

namespace Halvery::Authentication::Legacy {
namespace {

constexpr int NotFoundStatus = 404;

}  // namespace

LegacyLoginParameters::LegacyLoginParameters(const AuthenticationService& service, std::string subjectId,
                                             std::optional<std::string> salt, std::int64_t timestamp,
                                             std::optional<std::string> saltedHash, std::string email)
    : SubjectId(std::move(subjectId)),
      Salt(salt ? *salt : CryptoUtil::GenerateSalt(2 * Utf8Length(SubjectId))),
      Timestamp(timestamp >= 1 ? timestamp : Time().UtcNow().UnixMilliseconds()),
      SaltedHash(saltedHash ? *saltedHash
                            : DeriveSaltedHash(service.Configuration().LegacyCryptoKey(), SubjectId, Salt, Timestamp)),
      Email(std::move(email)) {}

std::string LegacyLoginParameters::DeriveSaltedHash(const std::string& cryptoKey, const std::string& subjectId,
                                                    const std::string& salt, std::int64_t timestamp) {
    return CryptoUtil::EncryptStringAes(Protocol::LegacyProofText(salt, timestamp, subjectId), cryptoKey);
}

JsonObject LegacyHandler::BuildLegacyRequestBaseBody(const LegacyLoginParameters& parameters) {
    JsonObject body{{"LegacySubjectId", parameters.SubjectId},
                    {"LegacySalt", parameters.Salt},
                    {"LegacyHash", parameters.SaltedHash},
                    {"LegacyDateTime", parameters.Timestamp}};
    AddIfValueIsNotNull(body, "LegacyEmail", parameters.Email);
    return body;
}

Task<AuthenticationTokenResult> LegacyHandler::LoginWithLegacyHash(AuthProvider provider,
                                                                   LegacyLoginParameters parameters,
                                                                   std::string analyticsId, bool saveAndUseTokens,
                                                                   bool loginOnly) {
    if (!IsLegacy(provider))
        Log::Warning("Performing legacy login with wrong provider [{}], likely to fail.", provider);

    JsonObject body = BuildLegacyRequestBaseBody(parameters);
    body["AuthProvider"] = ToString(provider);
    body["LoginOnly"] = loginOnly;
    const WebResponse response =
        co_await service->Request("POST", Endpoints::Login, AddCommonAuthenticationBodyFields(body, analyticsId));

    AuthenticationTokenResult result(provider);
    if (loginOnly && response.IsError() && AsInt(Member(response.Body, "status")) == NotFoundStatus) {
        Log::Warning("Account {} - {} does not exist", provider, parameters.SubjectId);
        result.SetFromWebResponse(response);
        result.SetError(ErrorStrings::NotFound);
    } else {
        service->Accept(response, fmt::format("Login Legacy [{}] error", provider), result);
    }
    co_return service->FinishLogin(response.Body, result, saveAndUseTokens);
}

}  // namespace Halvery::Authentication::Legacy
