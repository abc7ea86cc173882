#pragma once

#include <optional>

#include "arena/arena_prize.hpp"
#include "framework/screens/screen_parameters.hpp"

// What the popups that only the arena opens are opened with.

namespace Halvery::Vantrel {

struct ArenaWeeklyRewardPopupParameters : ScreenParameters {
    ArenaRewards Rewards;
    int LastLeague = 0;
    /// Exactly one of the two runs, however the player leaves.
    Action OnEnterArenaCallback;
    Action ArmoryEntered;
};

struct ArenaSeasonCompletePopupParameters : BasePopupParameters {
    ArenaRewards Rewards;
    int SeasonRank = 0;
};

struct NewArenaWeekPopupParameters : ScreenParameters {
    Action OnArenaEnter;
};

struct PVPRewardPopupParameters : BasePopupParameters {
    /// A day has just been won.
    bool IsAward = false;
    /// What the fifth day's chest holds.
    std::optional<int> Gems;
    CardPtr Card;
};

struct BuyPVPTokenPopupParameters : BasePopupParameters {
    /// Runs when an attempt has ended, also one that failed.
    Action BuyPVPTokenySucceeded;
};

enum class ArenaHelpPopupMode { Weekly, Season };

struct ArenaHelpPopupParameters : BasePopupParameters {
    ArenaHelpPopupMode PopupMode = ArenaHelpPopupMode::Weekly;
};

}  // namespace Halvery::Vantrel
