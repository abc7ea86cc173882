#pragma once

#include <memory>
#include <optional>
#include <string>

#include "accounts/auth/base_handler.hpp"
#include "accounts/auth/configuration.hpp"
#include "engine/platform/web_portal.hpp"

namespace Halvery::Authentication::Plexaro {

struct PlexaroLoginParameters {
    /// The service's configuration, whose portal key the portal's token is encrypted under.
    std::shared_ptr<const IAuthenticationConfiguration> _authConfig;
    std::string GameId;
    std::string AuthToken;
    std::string UserId;
    std::string AnalyticsId;
    bool IsGuest = false;
    bool SaveAndUseTokensOnSuccess = true;

    JsonObject BuildRequestBody() const;
};

/// Logs in as the user of the game portal that hosts a web build.
class PlexaroHandler : public BaseHandler {
public:
    using BaseHandler::BaseHandler;

    Task<AuthenticationTokenResult> LoginFromWebContext(::Plexaro::IPlexaro* portal, const std::string& analyticsId,
                                                        bool saveAndUseTokens);
    /// None without a portal.
    std::optional<PlexaroLoginParameters> GetPlexaroLoginParameters(::Plexaro::IPlexaro* portal) const;
    Task<AuthenticationTokenResult> SendLoginRequest(const PlexaroLoginParameters& parameters);
};

}  // namespace Halvery::Authentication::Plexaro
