#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "accounts/auth/namespaces.hpp"

namespace Halvery::Authentication {
class AuthenticationService;
}  // namespace Halvery::Authentication

namespace Halvery::Authentication::Legacy {

/// Proves an identity of the older account system.
struct LegacyLoginParameters {
    /// Makes up the salt, the timestamp and the hash where they are not given; the hash needs the legacy key.
    LegacyLoginParameters(const AuthenticationService& service, std::string subjectId,
                          std::optional<std::string> salt = {}, std::int64_t timestamp = 0,
                          std::optional<std::string> saltedHash = {}, std::string email = {});

    static std::string DeriveSaltedHash(const std::string& cryptoKey, const std::string& subjectId,
                                        const std::string& salt, std::int64_t timestamp);

    std::string SubjectId;
    std::string Salt;
    /// Milliseconds since 1970.
    std::int64_t Timestamp;
    std::string SaltedHash;
    std::string Email;
};

}  // namespace Halvery::Authentication::Legacy
