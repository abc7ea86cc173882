#pragma once

#include <string>

#include "driver/driver.hpp"
#include "shop/views/shop_item_views.hpp"

namespace Halvery::Vantrel {

/// The shown shop tile of the item with that key; `DriverError` when there is none.
Ref<ShopItemViewBase> ShopTile(const std::string& key);

/// Scrolls that tile into view and taps it.
void TapShopTile(Driver& game, const std::string& key);

/// Fails for every tile the guide lights whose price lies under the guide's words, and when it lights none.
void ExpectTheGuideHidesNoLitPrice();

}  // namespace Halvery::Vantrel
