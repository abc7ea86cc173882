#pragma once

#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct CurrencyRewardPopupParameters : BasePopupParameters {
    /// The currency's analytics name, such as "coin" or "gem".
    std::string RewardType;
    int RewardAmount = 0;
    /// The button's text.
    std::string Button;
    /// The back key does nothing.
    bool TutorialActive = false;
};

}  // namespace Halvery::Vantrel
