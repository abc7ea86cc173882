#include "accounts/auth/results.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "accounts/auth/utilities.hpp"
#include "accounts/auth/web_util.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Authentication {
namespace {

constexpr std::pair<std::string_view, ErrorType> ErrorTypesByText[] = {
    {"", ErrorType::None},
    {ErrorStrings::AccountEmailNeedsVerification, ErrorType::AccountEmailNeedsVerification},
    {ErrorStrings::AccountLocked, ErrorType::AccountLocked},
    {ErrorStrings::AlreadyExists, ErrorType::AlreadyExists},
    {ErrorStrings::AlreadyExistsBySubject, ErrorType::AlreadyExistsBySubject},
    {ErrorStrings::ClientAuthenticationRequired, ErrorType::ClientAuthenticationRequired},
    {ErrorStrings::IncorrectEmailPassword, ErrorType::IncorrectEmailPassword},
    {ErrorStrings::InvalidAuthProvider, ErrorType::InvalidAuthProvider},
    {ErrorStrings::InvalidEmail, ErrorType::InvalidEmail},
    {ErrorStrings::NoAuthTokensFound, ErrorType::NoAuthTokensFound},
    {ErrorStrings::NotFound, ErrorType::NotFound},
    {ErrorStrings::TokenRefreshFailed, ErrorType::TokenRefreshFailed},
    {ErrorStrings::Unauthorized, ErrorType::Unauthorized},
};

}  // namespace

std::optional<JwtPayload> Jwt::JwtPayload::FromJwtTokenString(std::string_view token) {
    if (token.empty()) return std::nullopt;
    const std::vector<std::string> pieces = Base64Util::DecodeJwtToken(token);
    const std::optional<Json> claims = pieces.size() >= 2 ? ParseJson(pieces[1]) : std::nullopt;
    if (!claims || !claims->is_object()) return std::nullopt;
    return FromJson<JwtPayload>(*claims);
}

bool Jwt::JwtPayload::IsExpired(double expiryTimeOffset) const {
    return AuthenticationService::ServerTimeNow() >= static_cast<double>(exp) + expiryTimeOffset;
}

void AuthenticationResult::SetFromWebResponse(const WebResponse& response) {
    SetError(response.ErrorMessage);
    ErrorDetails = response.ErrorDetails;
    IsNetworkError = response.IsNetworkError;
}

ErrorType AuthenticationResult::DetermineErrorType() const {
    for (const auto& [text, type] : ErrorTypesByText) {
        if (text == error) return type;
    }
    return ErrorType::OtherServerError;
}

void AuthenticationTokenResult::SetJwtToken(std::string token) {
    jwtToken = std::move(token);
    payload = JwtPayload::FromJwtTokenString(jwtToken);
}

void AuthenticationTokenResult::ExtractJsonTokensFromResponse(const JsonObject& body) {
    SetJwtToken(TextOf(body, "Jwt"));
    RefreshToken = TextOf(body, "RefreshToken");
}

auto AuthenticationPasswordResult::BadPasswordReasons() const -> std::set<PasswordRequirementError> {
    std::set<PasswordRequirementError> reasons;
    for (const PasswordRequirementError reason : EnumValues<PasswordRequirementError>()) {
        if (Contains(Error(), ToString(reason))) reasons.insert(reason);
    }
    return reasons;
}

ErrorType AuthenticationPasswordResult::DetermineErrorType() const {
    const bool isUnmet = Contains(Error(), ErrorStrings::PasswordErrors) || !BadPasswordReasons().empty();
    return isUnmet ? ErrorType::UnmetPasswordRequirements : AuthenticationResult::DetermineErrorType();
}

}  // namespace Halvery::Authentication
