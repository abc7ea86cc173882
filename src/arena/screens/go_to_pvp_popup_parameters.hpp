/*
 * Hands a screen one confirm callback on top of the common parameters.
 */
#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct GoToPvPPopupParameters : ScreenParameters {
    Action ConfirmCallback;
};

}  // namespace Halvery::Vantrel
