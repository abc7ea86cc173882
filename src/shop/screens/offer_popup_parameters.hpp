#pragma once

#include <functional>
#include <optional>

#include "framework/screens/screen_parameters.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/data/sales_data.hpp"

// What the popups that offer an item are opened with.

namespace Halvery::Vantrel {

struct SaleItemPopupParameters : ScreenParameters {
    ShopItemPtr ItemData;
};

struct DiscountSalePopupParameters : ScreenParameters {
    LimitedTimeDiscount Discount;
};

struct ShopItemDetailsParameters : ScreenParameters {
    ShopItemPtr ShopItemData;
    std::function<void(const ShopItemPtr&)> OnViewBuyClick;
    std::optional<DateTime> TimerEndTime;
    Action OnClose;
};

/// Also for the bundle popup.
struct ShopItemStandardDetailsPopupParameters : ShopItemDetailsParameters {
    bool PackDetailsIncludesItemDescription = true;
};

struct ShopItemGachaDetailsPopupParameters : ShopItemDetailsParameters {};

}  // namespace Halvery::Vantrel
