/*
 * Carries a title and a message as screen parameters for a popup.
 */
#pragma once

#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct HeroicPurchaseFailedPopupParameters : ScreenParameters {
    std::string Title;
    std::string Message;
};

}  // namespace Halvery::Vantrel
