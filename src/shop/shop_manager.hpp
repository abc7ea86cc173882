#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cards/model/card_fwd.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

struct CardPackShopItem;

/// One thing that a purchase granted.
using GrantedItem = std::variant<CardPtr, std::string>;

/// The shop's catalogue, and the paying for and granting of its items.
class ShopManager : public Singleton<ShopManager> {
public:
    /// The game data's own record; null, with an error, for an unknown key.
    std::shared_ptr<CardPackShopItem> GetShopItemWithKey(const std::string& key) const;

    /// Grants the item without payment.
    Task<std::vector<GrantedItem>> GrantFreePack(std::shared_ptr<CardPackShopItem> itemData, std::string context,
                                                 std::string resourceCategory, std::string gameFeature);

    /// Answers what was granted: nothing for a store item or a refused payment.
    Task<std::vector<GrantedItem>> PurchaseItem(std::shared_ptr<CardPackShopItem> itemData, std::string context,
                                                bool tutorialMode, bool showPurchaseResultPopup,
                                                std::string resourceCategory, std::string gameFeature,
                                                Action onPurchaseSuccess = {}, Action onPurchaseDeferred = {},
                                                Action onPurchaseError = {});

    /// Starts the starter pack's offer, unless one was started before.
    void TriggerStarterPack(bool fastStarterPack);
};

}  // namespace Halvery::Vantrel
