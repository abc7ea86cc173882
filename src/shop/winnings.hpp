#pragma once

#include <variant>
#include <vector>

#include "cards/model/card_fwd.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

/// One thing that a purchase granted. The empty entry stands for what has no object, such as a class power.
using GrantedItem = std::variant<std::monostate, CardPtr, ShopItemCurrencyData>;
/// In the order granted.
using Winnings = std::vector<GrantedItem>;

template <class T>
std::vector<T> WinningsOfType(const Winnings& winnings) {
    std::vector<T> found;
    for (const GrantedItem& item : winnings) {
        if (const T* value = std::get_if<T>(&item)) found.push_back(*value);
    }
    return found;
}

/// Upgrade boosts included.
inline CardList CardsIn(const Winnings& winnings) {
    return WinningsOfType<CardPtr>(winnings);
}

inline std::vector<ShopItemCurrencyData> CurrenciesIn(const Winnings& winnings) {
    return WinningsOfType<ShopItemCurrencyData>(winnings);
}

struct ShopWinningsData {
    ShopItemPtr ShopItem;
    std::vector<ShopItemCurrencyData> Currencies;
    CardList Cards;
};

}  // namespace Halvery::Vantrel
