/*
 * Carries a card's name, a number of fragments and a callback for closing.
 */
#pragma once

#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct FragmentsRewardPopupParameters : ScreenParameters {
    /// The card's name.
    std::string FragName;
    int FragNumber = 0;
    Action OnCloseCallback;
};

}  // namespace Halvery::Vantrel
