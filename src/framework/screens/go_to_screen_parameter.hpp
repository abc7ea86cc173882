#pragma once

#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

/// The screen to open when another is left.
struct GoToScreenParameter {
    std::string ScreenGUIName;
    AnyParameters Parameters;
};

}  // namespace Halvery::Vantrel
