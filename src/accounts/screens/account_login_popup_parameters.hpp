/*
 * Carries the reward that the login popup shows: which currency it is and how much.
 */
#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct AccountLoginPopupParameters : ScreenParameters {
    static constexpr char GUIName[] = "AccountLoginPopup";

    /// "gem" or "coin".
    std::string LoginRewardType;
    int LoginRewardAmount = 0;
};

}  // namespace Halvery::Vantrel
