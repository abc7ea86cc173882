/*
 * Passes texts and a button choice from ArenaScreen to ArenaMessagePopup when it opens.
 */
#pragma once

#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct ArenaMessagePopupParameters : ScreenParameters {
    std::string TitleStr;
    std::string MessageStr;
    bool ShowBattleButton = false;
};

}  // namespace Halvery::Vantrel
