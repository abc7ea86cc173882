#pragma once

#include <string>

#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Starts the game in the current application, whose data directory and platform services are already set.
void StartGame(const std::string& serverUrl);

}  // namespace Halvery::Vantrel
