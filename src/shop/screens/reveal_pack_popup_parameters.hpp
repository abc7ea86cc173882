/*
 * Carries what the pack reveal is opened with: the cards, the item they came from, and what is
 * offered afterwards.
 */
#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"
#include "framework/screens/screen_parameters.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

struct RevealPackPopupParameters : BasePopupParameters {
    // The type is qualified because the member takes its name.
    Vantrel::CardList CardList;
    ShopItemPtr ItemData;
    bool ShowBuyMore = true;
    std::string CustomCloseButtonText;
    /// Both are for the popup's analytics.
    std::string RewardType;
    int RewardAmount = 0;
    bool ShowPackResetPopup = false;
};

}  // namespace Halvery::Vantrel
