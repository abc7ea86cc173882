#pragma once

#include "arena/screens/leaderboard_popup_parameters.hpp"
#include "events/data/heroic_records.hpp"
#include "framework/screens/screen_parameters.hpp"

// What the popups of the heroic trial are opened with.

namespace Halvery::Vantrel {

struct HeroicContinuePopupParameters : ScreenParameters {
    /// Confirms a continue that was just bought.
    bool RefillSuccessful = false;
    int HighScore = 0;
    /// Announces a new day, with `HighScore` as the best of the day before.
    bool DailyReset = false;
    Action RefreshCallback;
    Action CloseCallback;
};

struct HeroicRefillPopupParameters : ScreenParameters {
    Action RefillCallback;
};

struct HeroicCoinsWonPopupParameters : ScreenParameters {
    int Bosses = 0;
    int Coins = 0;
    Action CloseCallback;
};

struct HeroicWeeklyRewardPopupParameters : ScreenParameters {
    HeroicPrize Prizes;
};

struct HeroicLeaderboardPopupParameters : LeaderboardPopupParameters {
    /// Shows the week before.
    bool UsePrev = false;
};

}  // namespace Halvery::Vantrel
