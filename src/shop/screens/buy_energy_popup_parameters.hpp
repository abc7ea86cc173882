#pragma once

#include <string>

#include "framework/screens/screen_parameters.hpp"

namespace Halvery::Vantrel {

struct BuyEnergyPopupParameters : BasePopupParameters {
    /// The opener closes the popup in it.
    Action BuyEnergySucceeded;
    /// The opener's energy context, which goes into the purchase context.
    std::string Source;
};

}  // namespace Halvery::Vantrel
