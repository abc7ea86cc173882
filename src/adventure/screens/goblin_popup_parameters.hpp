#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

/// Takes no parameters: it shows the current goblin.
inline constexpr const char* GoblinPopupName = "GoblinPopup";

struct GoblinAlertPopupParameters : ScreenParameters {
    static constexpr const char* GUIName = "GoblinAlertPopup";

    Action MoveToGoblinLocation;
};

}  // namespace Halvery::Vantrel
