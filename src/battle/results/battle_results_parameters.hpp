#pragma once

#include "battle/rules/battle_manager.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

/// What a concluded battle has granted.
struct BattleResultsScreenParameters : ScreenParameters {
    static constexpr const char* GUIName = "BattleResultsScreen";

    BattleManagerPtr BattleManager;
    int InitialCoins = 0;
    int InitialGems = 0;
    /// -1 for a mode without a currency.
    int InitialModeCurrency = 0;
    int BaseCoinsEarned = 0;
    int BonusCoinsEarned = 0;
    CardList CardRewards;
    int DustEarned = 0;
    int GemsEarned = 0;
    CardPtr UpgradeCardReward;
    CardPtr FragmentCardReward;
    int FragmentAmount = 0;
    int PreRewardLevel = 0;
    BattleExperience ExperienceGain;
    /// A level was gained or, at the maximum level, an energy refill.
    bool XPTargetReached = false;
    bool CompletedLTETier = false;
};

}  // namespace Halvery::Vantrel
