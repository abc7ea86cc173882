/*
 * Carries callbacks from the opener to the type screens: one receives the chosen type, the other
 * runs as the screen closes.
 */
#pragma once

#include <functional>

#include "framework/screens/screen_parameters.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

struct TutorialThaumerTypeScreenParameters : ScreenParameters {
    std::function<void(ThaumerType)> OnTypeSelectedCallback;
};

struct ThaumerTypeSelectionScreenParameters : ScreenParameters {
    Action AboutToBeClosedCallback;
};

}  // namespace Halvery::Vantrel
