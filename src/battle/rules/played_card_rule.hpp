#pragma once

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Where played cards go.
NAMED_ENUM(PlayedCardRule, MoveAllToDiscard, ReturnAllToDrawPile, ReturnChampionsToDrawPile, DebugMoveBackAllToTop);

}  // namespace Halvery::Vantrel
