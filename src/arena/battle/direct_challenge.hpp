#pragma once

#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Fetches that player's stored deck and starts a battle against it, for neither runes nor stars.
Task<> DirectChallengeOpponent(int opponentId, int logicLevel);

}  // namespace Halvery::Vantrel
