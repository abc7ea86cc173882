#pragma once

#include "arena/tier_reward_slot_model.hpp"

namespace Halvery::Vantrel::Models {

/// One weekly league of a reward ladder.
struct TierRewardSlotModelWeekly : TierRewardSlotModel {
    TierRewardSlotModelWeekly(int league, bool thresholdMet) { TryUpdate(league, thresholdMet); }

    /// True when anything has changed.
    bool TryUpdate(int league, bool thresholdMet);
};

/// One season league of a reward ladder.
struct TierRewardSlotInfoSeason : TierRewardSlotModel {
    explicit TierRewardSlotInfoSeason(int league);
};

}  // namespace Halvery::Vantrel::Models
