#pragma once

#include "framework/screens/screen_parameters.hpp"
#include "home/achievements/achievement.hpp"

namespace Halvery::Vantrel {

/// What the toast announces: the goal just earned.
struct AchievementCompletePopupParameters : ScreenParameters {
    Vantrel::Achievement Achievement;
};

}  // namespace Halvery::Vantrel
