#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

/// The deck editor takes no parameters; this names it for those who open it.
struct PelkEditDeckScreenParameters : ScreenParameters {
    static constexpr char GUIName[] = "PelkEditDeckScreen";
};

}  // namespace Halvery::Vantrel
