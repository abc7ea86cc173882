/*
 * Carries the callback that runs when the energy recharge popup closes.
 */
#pragma once

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct EnergyRechargePopupParameters : BasePopupParameters {
    Action OnPopupClosedCallback;
};

}  // namespace Halvery::Vantrel
