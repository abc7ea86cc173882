#pragma once

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(BattleType, Adventure, Arena, Heroic, Portal, Goblin);

/// The result of a battle from the player's side.
NAMED_ENUM(ResultTags, Lost, Tied, Won);

/// How a side played its card: one card alone, a combo of two, or a final form.
NAMED_ENUM(BattlePlayType, SingleComboCard, ComboCard, FinalFormCard, None);

NAMED_ENUM(BattlePhase, BATTLE_START, BATTLE_QUIT, BATTLE_DRAW, BATTLE_WON, BATTLE_END, BATTLE_LOST);

}  // namespace Halvery::Vantrel
