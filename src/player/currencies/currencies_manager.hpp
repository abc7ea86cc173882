#pragma once

#include <string>

#include "framework/singleton.hpp"
#include "player/currencies/reward_types.hpp"

namespace Halvery::Vantrel {

struct CardPackShopItem;

/// The one place through which features earn and spend currencies. It does not save.
class CurrenciesManager : public Singleton<CurrenciesManager> {
public:
    void EarnedCurrency(RewardTypes currencyType, int currencyIncrease, const std::string& gameFeature,
                        const std::string& resourceCategory, const CardPackShopItem* itemData = nullptr,
                        const std::string& itemIdOverride = {});
};

}  // namespace Halvery::Vantrel
