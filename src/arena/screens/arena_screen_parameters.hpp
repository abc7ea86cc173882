#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct ArenaScreenParameters : ScreenParameters {
    static constexpr const char* GUIName = "ArenaScreen";

    /// Goes straight on to the next battle after the entry checks.
    bool BattleAgain = false;
};

/// What the results of an arena battle open the arena with for another one.
inline ArenaScreenParameters BattleAgain() {
    ArenaScreenParameters parameters;
    parameters.BattleAgain = true;
    return parameters;
}

}  // namespace Halvery::Vantrel
