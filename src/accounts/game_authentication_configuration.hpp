#pragma once

#include "accounts/auth/configuration.hpp"

namespace Halvery::Vantrel {

/// Places the authentication service next to the game server.
class GameAuthenticationConfiguration : public Authentication::AuthenticationConfiguration {
public:
    /// The login takes the server's copy of the player even when the device has the same player.
    bool ForceLoadServerPlayerGameState = false;
    /// Appended to the game server's path as it is, without a slash.
    std::string AuthServicePath = "auth";

    std::string AuthenticationServiceBaseUrl() const override;

    void Fields(auto& field) {
        AuthenticationConfiguration::Fields(field);
        field("ForceLoadServerPlayerGameState", ForceLoadServerPlayerGameState);
        field("AuthServicePath", AuthServicePath);
    }
};

}  // namespace Halvery::Vantrel
