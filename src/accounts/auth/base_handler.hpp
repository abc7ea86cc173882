#pragma once

#include <string>

#include "accounts/auth/results.hpp"
#include "accounts/auth/web_util.hpp"

namespace Halvery::Authentication {

class AuthenticationService;

class IApplicationResumableHandler {
public:
    virtual ~IApplicationResumableHandler() = default;
    /// The application has regained focus.
    virtual void OnApplicationResumed() = 0;
};

/// Carries out one family of the service's operations. The service owns it.
class BaseHandler : public Object {
public:
    explicit BaseHandler(AuthenticationService& owner);

protected:
    /// "Authorization" with the session's token.
    Headers AuthenticationHeaders() const;
    std::string GetEndpointUrlForPath(std::string_view path) const;
    /// Logs a failed reply, and reports an expired token when the reply says so.
    void CheckServerError(std::string_view source, std::string_view message, bool isAuthTokenExpired) const;

    Ref<AuthenticationService> service;
};

}  // namespace Halvery::Authentication
