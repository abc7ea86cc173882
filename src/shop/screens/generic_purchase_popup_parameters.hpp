/*
 * Carries a shop item to a popup, together with a card and currency data that may both be missing
 * and need testing.
 */
#pragma once

#include <optional>

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

struct GenericPurchasePopupParameters : ScreenParameters {
    ShopItemPtr ItemData;
    /// May be null.
    CardPtr Card;
    std::optional<Vantrel::ShopItemCurrencyData> ShopItemCurrencyData;
};

}  // namespace Halvery::Vantrel
