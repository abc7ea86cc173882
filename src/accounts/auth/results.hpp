#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounts/auth/namespaces.hpp"
#include "engine/core/json.hpp"
#include "engine/core/named_enum.hpp"

// Throughout the library an empty text stands for "none".
namespace Halvery::Authentication {

namespace Util {
struct WebResponse;
}  // namespace Util

/// Travels to the service by name.
NAMED_ENUM(AuthProvider, Anonymous, SavedJwt, Email, Apple, Facebook, Google, Plexaro, Legacy, LegacyApple);
NAMED_ENUM(OAuthLoginFlowType, None, NativeOS, ExternalBrowser);
NAMED_ENUM(ErrorType, None, AccountEmailNeedsVerification, AccountLocked, AlreadyExists, AlreadyExistsBySubject,
           ClientAuthenticationRequired, IncorrectEmailPassword, InvalidAuthProvider, InvalidEmail, NoAuthTokensFound,
           NotFound, TokenRefreshFailed, Unauthorized, UnmetPasswordRequirements, OtherServerError);

/// The service's error texts, which match exactly.
namespace ErrorStrings {
inline constexpr char AccountEmailNeedsVerification[] = "AccountEmailNeedsVerification";
inline constexpr char AccountLocked[] = "AccountLocked";
inline constexpr char AlreadyExists[] = "AlreadyExists";
inline constexpr char AlreadyExistsBySubject[] = "AlreadyExistsBySubject";
inline constexpr char ClientAuthenticationRequired[] = "ClientAuthenticationRequired";
inline constexpr char IncorrectEmailPassword[] = "Unable to authenticate";
inline constexpr char InvalidAuthProvider[] = "Invalid auth provider";
inline constexpr char InvalidEmail[] = "InvalidEmail";
inline constexpr char NoAuthTokensFound[] = "NoAuthTokensFound";
inline constexpr char NotFound[] = "NotFound";
inline constexpr char TokenRefreshFailed[] = "TokenRefreshFailed";
inline constexpr char Unauthorized[] = "Unauthorized";
inline constexpr char PasswordErrors[] = "PasswordErrors";
inline constexpr char MissingJwt[] = "Failed to find JWT from response";
}  // namespace ErrorStrings

namespace Jwt {

/// The claims of a session token. Its signature is not checked on the device.
struct JwtPayload {
    std::string AccountUuid;
    std::int64_t CreateDate = 0;
    bool Admin = false;
    std::string AnalyticsId;
    std::string DeviceId;
    std::string Country;
    std::string AppVersion;
    std::string Environment;
    bool LegacyExists = false;
    std::string LegacyEmail;
    std::string LegacySubject;
    bool LegacyAppleExists = false;
    std::string LegacyAppleEmail;
    std::string LegacyAppleSubject;
    /// Both in seconds since 1970.
    std::int64_t nbf = 0;
    std::int64_t exp = 0;
    std::string iss;
    std::string aud;

    static std::optional<JwtPayload> FromJwtTokenString(std::string_view token);
    bool HasLegacy() const { return LegacyExists || LegacyAppleExists; }
    /// By the server's clock; the offset is in seconds.
    bool IsExpired(double expiryTimeOffset = 0) const;

    void Fields(auto& field) {
        field("AccountUuid", AccountUuid);
        field("CreateDate", CreateDate);
        field("Admin", Admin);
        field("AnalyticsId", AnalyticsId);
        field("DeviceId", DeviceId);
        field("Country", Country);
        field("AppVersion", AppVersion);
        field("Environment", Environment);
        field("LegacyExists", LegacyExists);
        field("LegacyEmail", LegacyEmail);
        field("LegacySubject", LegacySubject);
        field("LegacyAppleExists", LegacyAppleExists);
        field("LegacyAppleEmail", LegacyAppleEmail);
        field("LegacyAppleSubject", LegacyAppleSubject);
        field("nbf", nbf);
        field("exp", exp);
        field("iss", iss);
        field("aud", aud);
    }
};

}  // namespace Jwt

/// The outcome of an operation of the library.
class AuthenticationResult {
public:
    AuthenticationResult() = default;
    AuthenticationResult(const AuthenticationResult&) = default;
    AuthenticationResult& operator=(const AuthenticationResult&) = default;
    virtual ~AuthenticationResult() = default;

    const std::string& Error() const { return error; }
    void SetError(std::string text) { error = std::move(text); }
    Authentication::ErrorType ErrorType() const { return DetermineErrorType(); }
    bool IsError() const { return !error.empty(); }
    void SetFromWebResponse(const WebResponse& response);

    std::vector<std::string> ErrorDetails;
    /// The service could not be reached, as opposed to refusing the request.
    bool IsNetworkError = false;

protected:
    virtual Authentication::ErrorType DetermineErrorType() const;

private:
    std::string error;
};

class AuthenticationProviderResult : public AuthenticationResult {
public:
    explicit AuthenticationProviderResult(Authentication::AuthProvider provider, std::string error = {})
        : AuthProvider(provider) {
        SetError(std::move(error));
    }

    Authentication::AuthProvider AuthProvider;
};

class AuthenticationTokenResult : public AuthenticationProviderResult {
public:
    using AuthenticationProviderResult::AuthenticationProviderResult;

    const std::string& JwtToken() const { return jwtToken; }
    void SetJwtToken(std::string token);
    const std::optional<JwtPayload>& Payload() const { return payload; }
    std::string AccountUuid() const { return payload ? payload->AccountUuid : std::string(); }
    /// The token can be read; it may have expired.
    bool IsJwtValid() const { return payload.has_value(); }
    void ExtractJsonTokensFromResponse(const JsonObject& body);

    std::string RefreshToken;

private:
    std::string jwtToken;
    std::optional<JwtPayload> payload;
};

class AuthenticationPasswordResult : public AuthenticationProviderResult {
public:
    NESTED_NAMED_ENUM(PasswordRequirementError, Empty, MinLength, MaxLength, NoNumber, NoLower, NoUpper, NoSpecial,
                      StartsWithWhiteSpace, EndsWithWhiteSpace);

    explicit AuthenticationPasswordResult(std::string error = {})
        : AuthenticationProviderResult(AuthProvider::Email, std::move(error)) {}

    std::set<PasswordRequirementError> BadPasswordReasons() const;

protected:
    Authentication::ErrorType DetermineErrorType() const override;
};

}  // namespace Halvery::Authentication
