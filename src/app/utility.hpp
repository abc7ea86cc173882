#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel::Utility {

/// By the server's clock, in single precision: it moves in steps of 128 seconds.
float SecondsSince1970();

std::string GetCardTypeString(AlchemyCardType cardType);
std::string GetCardActionCategoryString(ActionCategory actionCategory);
std::string GetActionCategoryDescription(ActionCategory actionCategory);

}  // namespace Halvery::Vantrel::Utility
