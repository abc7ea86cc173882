#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cards/model/card_fwd.hpp"
#include "engine/core/ordered_map.hpp"
#include "framework/singleton.hpp"
#include "shop/data/loot_data.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(DropRateCardGroup, None, BronzeUpgrade, BronzeChampion, BronzeAction, BronzeFF, SilverUpgrade,
           SilverChampion, SilverAction, SilverFF, GoldUpgrade, GoldChampion, GoldAction, GoldFF, DiamondUpgrade,
           DiamondChampion, DiamondAction, DiamondFF, OnyxUpgrade, OnyxChampion, OnyxAction, OnyxFF);

struct LootItem {
    /// `None` when the draw failed.
    LootItemType LootType = LootItemType::None;
    std::string Name;
    int Amount = 0;
};

struct LootRollResult {
    LootItem ResultItem;
    bool IsPityTable = false;
    std::string ResultTableName;
};

/// Rolls the game data's loot boxes, with the pity counters of the loaded player, and says what a box can give.
/// What it learns of the boxes it keeps for the whole process, through soft restarts.
class LootSystem : public ProcessSingleton<LootSystem> {
public:
    static constexpr int MaxLootTableDepth = 5;

    /// Fractions of 1, by the name of a `DropRateCardGroup`.
    using DropRates = OrderedMap<std::string, float>;
    using Totals = OrderedMap<std::string, int>;

    LootSystem();
    /// Takes up the game data of the start-up that calls it; what was learnt of the boxes is kept.
    static void Init();

    /// Prefers the box named with "_Override" behind the name; null when there is neither.
    const LootBox* GetLootBox(const std::string& name) const;
    /// Grants nothing. None, with an error, for an unknown box.
    std::optional<std::vector<LootRollResult>> RollLootBox(const std::string& name);

    /// Those of the first group that has cards.
    DropRates GetDropRatesForLootBox(const LootBox& box);
    CardList GetAllUniqueCardsFromLootBox(const LootBox& box, bool ignoreUpgradeBoosts);
    /// By currency name.
    Totals GetAllCurrenciesFromLootBox(const LootBox& box);
    /// By rarity.
    Totals GetAllUpgradeBoostsFromLootBox(const LootBox& box);
    std::optional<std::string> GetLootBoxGuaranteedItemDescriptionStrings(const std::string& name,
                                                                          const std::string& prefix) const;

private:
    using ItemVisitor = std::function<void(const LootTableItem&)>;

    void TakeUpTables();
    /// After a feature download.
    void ForgetBoxes();
    /// Logs a missing table; `caller` goes in front of the message.
    const LootTable* FindTable(const std::string& key, std::string_view caller) const;
    LootRollResult DrawFromGroup(const LootBoxTableGroup& group, const std::string& pityKey) const;
    LootItem DrawFromTable(const std::string& key, int depth) const;
    void PullAll(const std::string& key, int depth, std::vector<LootRollResult>& results) const;
    DropRates RatesOfTable(const std::string& key, int depth) const;
    void VisitBox(const LootBox& box, std::string_view caller, const ItemVisitor& visit) const;
    void VisitTable(const std::string& key, int depth, std::string_view caller, const ItemVisitor& visit) const;
    const LootTableItem* FindSureItem(const std::string& key, int depth, bool& hasMore) const;

    /// The live game data of the start-up; null from a soft restart to the next `Init`.
    const OrderedMap<std::string, LootBox>* boxes = nullptr;
    const OrderedMap<std::string, LootTable>* tables = nullptr;
    std::map<std::string, DropRates> dropRates;
    /// By box name and whether boosts are left out.
    std::map<std::pair<std::string, bool>, CardList> uniqueCards;
    std::map<std::string, Totals> currencies;
    std::map<std::string, Totals> upgradeBoosts;
};

}  // namespace Halvery::Vantrel
