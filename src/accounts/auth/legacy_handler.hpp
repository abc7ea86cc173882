#pragma once

#include <string>

#include "accounts/auth/base_handler.hpp"
#include "accounts/auth/legacy_login_parameters.hpp"

namespace Halvery::Authentication::Legacy {

/// Logs in with an identity of the older account system.
class LegacyHandler : public BaseHandler {
public:
    using BaseHandler::BaseHandler;

    static bool IsLegacy(AuthProvider provider) {
        return provider == AuthProvider::Legacy || provider == AuthProvider::LegacyApple;
    }
    static JsonObject BuildLegacyRequestBaseBody(const LegacyLoginParameters& parameters);

    /// With `loginOnly`, a subject without an account gets `NotFound` instead of a new account.
    Task<AuthenticationTokenResult> LoginWithLegacyHash(AuthProvider provider, LegacyLoginParameters parameters,
                                                        std::string analyticsId, bool saveAndUseTokens, bool loginOnly);
};

}  // namespace Halvery::Authentication::Legacy
