#pragma once

#include <string>

#include "accounts/auth/base_handler.hpp"
#include "accounts/auth/legacy_login_parameters.hpp"
#include "accounts/auth/plexaro_handler.hpp"

namespace Halvery::Authentication::AccountLinking {

/// Adds login providers to the account that is logged in, and removes them. A provider that belongs to another
/// account is an ordinary failure, which the caller has to resolve.
class AccountLinkingHandler : public BaseHandler {
public:
    using ProviderTask = Task<AuthenticationProviderResult>;
    using BaseHandler::BaseHandler;

    OAuthLoginFlowType LinkAccountToOAuth(AuthProvider provider, const std::string& analyticsId,
                                          const std::string& successCallbackUrl, const std::string& errorCallbackUrl);
    void LinkWithOAuthBrowser(AuthProvider provider, const std::string& analyticsId,
                              const std::string& successCallbackUrl, const std::string& errorCallbackUrl);
    void LinkWithOAuthCallbackToken(AuthProvider provider, const JsonObject& body, const std::string& error);
    ProviderTask LinkWithOAuthDeviceJwt(AuthProvider provider, const std::string& analyticsId,
                                        const std::string& deviceJwt);
    Task<AuthenticationPasswordResult> LinkAccountToEmail(std::string analyticsId, std::string email,
                                                          std::string password);
    ProviderTask LinkWithLegacyHash(AuthProvider provider, const std::string& analyticsId,
                                    const LegacyLoginParameters& parameters);
    ProviderTask LinkWithPlexaroWebContext(::Plexaro::IPlexaro* portal, const PlexaroHandler& plexaroHandler,
                                           const std::string& analyticsId);
    ProviderTask UnlinkAccount(AuthProvider provider);

private:
    /// Reports it when there is no valid session.
    bool RequireSession(std::string_view errorSource, AuthenticationResult& result) const;
    Task<WebResponse> RequestLink(JsonObject body, const std::string& analyticsId) const;
    ProviderTask SendLink(AuthProvider provider, JsonObject body, std::string analyticsId, std::string errorSource);
};

}  // namespace Halvery::Authentication::AccountLinking
