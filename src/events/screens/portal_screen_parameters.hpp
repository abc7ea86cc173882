#pragma once

#include "events/portal_event.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

/// The screen shows the manager's selected event: an opener that knows the event selects it first.
struct PortalScreenParameters : ScreenParameters {
    static constexpr const char* GUIName = "PortalScreen";

    PortalEventPtr SelectedPortalEvent;
    /// Set by the shop's portal-spin items; the screen only remembers it.
    bool GoToSpinner = false;
    bool ShowStory = false;
    /// The battle just finished raised the player's level.
    bool XPTargetReached = false;
    bool TierRewardEarned = false;
};

}  // namespace Halvery::Vantrel
