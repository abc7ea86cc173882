#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

enum class LeaderboardTab { MyLeagueLeaderboardTab, WorldWideLeaderboardTab, FirstRewardsTab, SecondRewardsTab };

struct LeaderboardPopupParameters : ScreenParameters {
    LeaderboardTab StartingTab = LeaderboardTab::MyLeagueLeaderboardTab;
    /// Runs after the popup has been closed.
    Action OnLeaderboardUnavailableButton;
};

}  // namespace Halvery::Vantrel
