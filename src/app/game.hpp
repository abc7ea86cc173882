#pragma once

#include <string>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Starts the game in the current application, whose data directory and platform services are already set. Every
/// request to the server carries `accessKey`, when there is one.
void StartGame(const std::string& serverUrl, const std::string& accessKey = {});

}  // namespace Halvery::Vantrel
