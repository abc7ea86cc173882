/*
 * Hands a popup the shop item, the winnings to go with it and a closing callback.
 */
#pragma once

#include "framework/screens/screen_parameters.hpp"
#include "shop/winnings.hpp"

namespace Halvery::Vantrel {

struct GenericMerchandisingPopupParameters : ScreenParameters {
    ShopItemPtr ItemData;
    ShopWinningsData Winnings;
    Action OnCloseCallback;
};

}  // namespace Halvery::Vantrel
