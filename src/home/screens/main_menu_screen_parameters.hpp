#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct MainMenuScreenParameters : ScreenParameters {
    /// Skips the whole chain of entry popups, the main tutorial included.
    bool BlockEntryPopups = false;
};

}  // namespace Halvery::Vantrel
