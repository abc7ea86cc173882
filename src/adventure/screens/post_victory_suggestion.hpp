#pragma once

#include "adventure/screens/pelk_select_opponent_screen_parameters.hpp"

namespace Halvery::Zelvora::Views {

/// What opens the first suggestion of the game data's order that applies now; empty when none does.
Action ChoosePostVictorySuggestion(const PelkSelectOpponentScreenParameters& battle);

}  // namespace Halvery::Zelvora::Views
