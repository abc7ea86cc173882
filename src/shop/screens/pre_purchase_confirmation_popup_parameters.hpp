#pragma once

#include <string>

#include "framework/popups/popup_parameters.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

struct PrePurchaseConfirmationPopupParameters : ConfirmationPopupParameters {
    /// May be null.
    ShopItemPtr ShopItemData;
    std::string CurrencyType;
    /// The soft-currency price that will be charged; 0 is free.
    int CurrencyQuantity = 0;
};

}  // namespace Halvery::Vantrel
