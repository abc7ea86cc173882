#pragma once

#include "adventure/adventure_progress.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

/// For the world map. Without a known world in `ProgressId` it shows the map played last.
struct PelkAdventureWorldsScreenParameters : ScreenParameters {
    static constexpr const char* GUIName = "PelkAdventureWorldsScreen";

    bool XPTargetReached = false;
    bool ShowEventsPopup = false;
    PelkAdventureProgressIdentifier ProgressId;
};

}  // namespace Halvery::Vantrel
