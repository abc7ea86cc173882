#pragma once

#include "framework/screens/screen_parameters.hpp"
#include "home/achievements/achievement.hpp"

namespace Halvery::Vantrel {

/// The popup is destroyed on closing: the next announcement waits for that.
struct AchievementCompletePopupParameters : ScreenParameters {
    Vantrel::Achievement Achievement;
};

}  // namespace Halvery::Vantrel
