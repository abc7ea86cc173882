#include "accounts/game_authentication_configuration.hpp"

#include "accounts/auth/web_util.hpp"
#include "app/config/app_info.hpp"

namespace Halvery::Vantrel {

std::string GameAuthenticationConfiguration::AuthenticationServiceBaseUrl() const {
    const auto server = Authentication::UrlParts::Parse(AppInfo::ServerUrl());
    return (server ? server->Origin + server->Path : AppInfo::ServerUrl()) + AuthServicePath;
}

}  // namespace Halvery::Vantrel
