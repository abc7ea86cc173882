#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct CardRewardPopupParameters : BasePopupParameters {
    /// The type and the amount are for analytics.
    std::string RewardType;
    CardPtr RewardCard;
    int RewardAmount = 0;
};

}  // namespace Halvery::Vantrel
