#pragma once

#include "framework/screens/screen_parameters.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

struct CardPoolPopupParameters : ScreenParameters {
    ShopItemPtr ItemData;
    /// The last purchase reset the gacha's pool.
    bool ShowPackResetPopup = false;
    Action OnCloseCallback;
};

/// Tells the player that a gacha's pool was filled anew; `onConfirm` runs once they have closed the notice.
void ShowPackResetNotice(Action onConfirm = {});

}  // namespace Halvery::Vantrel
