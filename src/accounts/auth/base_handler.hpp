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
    Ref<AuthenticationService> service;
};

}  // namespace Halvery::Authentication
