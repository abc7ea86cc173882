/*
 * Tells a popup after a battle which kind it is, with the shop item or the card that two of the
 * kinds need.
 */
#pragma once

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

enum class PostBattlePopupType { Shop, Recycle, Research };

struct PostBattlePopupParameters : BasePopupParameters {
    PostBattlePopupType Type = PostBattlePopupType::Shop;
    /// For `Shop`.
    ShopItemPtr Item;
    /// For `Recycle`.
    CardPtr Card;
};

}  // namespace Halvery::Vantrel
