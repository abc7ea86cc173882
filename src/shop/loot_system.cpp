/*
 * Draws loot from weighted, nested tables and works out what a box can give. `RollLootBox` walks
 * the groups of a box: a guaranteed group yields all its items, any other draws a table and then
 * an item, and moves the player's pity counter. The query methods walk the same tables without
 * drawing. Those for odds, cards, currencies and boosts keep their answers by box name until
 * `ForgetBoxes` clears them. Boxes and tables are borrowed from `GameDataManager`, so
 * `TakeUpTables` has to run again after a soft restart before lookups find anything.
 */
#include "shop/loot_system.hpp"

#include <algorithm>
#include <numeric>
#include <set>

#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/model/card_utility.hpp"
#include "engine/core/random.hpp"
#include "framework/strings/strings_manager.hpp"
#include "framework/utility/utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr std::string_view UpgradeBoostPrefix = "UpgradeBoost:";

template <class T>
const T* FindPreferringOverride(const OrderedMap<std::string, T>& records, const std::string& name) {
    // Boxes and tables are both looked up this way, so a nested table can be replaced without a
    // change to the tables that refer to it: "Daily" yields "Daily_Override" if that exists.
    const T* replacement = records.Find(name + "_Override");
    return replacement ? replacement : records.Find(name);
}

template <class Entry>
int TotalWeight(const std::vector<Entry>& entries) {
    return std::accumulate(entries.begin(), entries.end(), 0,
                           [](int total, const Entry& entry) { return total + entry.Weight; });
}

/// Null, with an error, when nothing has a weight.
template <class Entry>
const Entry* PickByWeight(const std::vector<Entry>& entries, std::string_view owner) {
    // With weights 2, 0 and 3 the total is 5. A roll of 1 falls to -1 at the first entry and picks
    // it; a roll of 2 goes to 0, stays 0 at the second and picks the third. An entry of weight 0
    // is thus never picked. This relies on `Range` leaving out its upper bound.
    const int total = TotalWeight(entries);
    int rest = total > 0 ? RulesRandom().Range(0, total) : 0;
    for (const Entry& entry : entries) {
        rest -= entry.Weight;
        // Points into the caller's vector, which must outlive the use of the result.
        if (total > 0 && rest < 0) return &entry;
    }
    Log::Error("Loot has nothing to draw! {}", owner);
    return nullptr;
}

std::string Describe(const LootTableItem& item) {
    return fmt::format("{},{},{}", ToString(item.ItemType), item.ItemName, item.Amount);
}

/// None for a nested table or an unknown kind.
std::optional<LootItem> ResultOf(const LootTableItem& item) {
    switch (item.ItemType) {
        case LootItemType::Card:
        case LootItemType::Currency: return LootItem{item.ItemType, item.ItemName, item.Amount};
        // A combo group is passed on by name, with its amount set to 0 whatever the table says.
        case LootItemType::ComboGroup: return LootItem{item.ItemType, item.ItemName, 0};
        default: return std::nullopt;
    }
}

bool MayDescend(const std::string& key, int depth, std::string_view caller) {
    // Keeps tables that refer to each other in a circle from recursing without end. Walks start at
    // depth 0, so depths 0 to 4 may descend and a chain holds at most six tables.
    if (depth < LootSystem::MaxLootTableDepth) return true;
    Log::Error("{}Loot table recursion limit reached! {} - {}", caller, key, depth);
    return false;
}

bool IsUpgradeBoost(std::string_view code) {
    return code.starts_with(UpgradeBoostPrefix);
}

CardPtr CreateCardFromLootItem(const LootTableItem& item) {
    CardPtr card = StaticUtility::CreateCustomCard(item.ItemName);
    // The card may be null; both users of this function cope with that.
    if (card) card->IsFeatured = item.Featured;
    return card;
}

DropRateCardGroup GroupOf(const CardPtr& card) {
    if (!card || card->RarityIndex() < 0) return DropRateCardGroup::None;
    // The order must match the four kinds of each rarity in `DropRateCardGroup`. The first that
    // holds wins, so an upgrade that is also a champion counts as an upgrade.
    const std::array kinds{card->IsUpgrade(), card->IsChampionCard(), card->IsActionCard(), card->IsFinalFormCard()};
    const auto kind = std::ranges::find(kinds, true);
    if (kind == kinds.end()) return DropRateCardGroup::None;
    // The 1 skips `None`. A champion of rarity index 2 gives 1 + 2 * 4 + 1 = 10, which is
    // `GoldChampion`. A new kind or rarity must be added to the enum in step with this.
    return static_cast<DropRateCardGroup>(1 + card->RarityIndex() * std::ssize(kinds) + (kind - kinds.begin()));
}

void AddRates(LootSystem::DropRates& sum, const LootSystem::DropRates& rates, float share) {
    // Scales the rates of a table by its own chance: a share of 0.25 and a rate of 0.5 add 0.125.
    for (const auto& [key, rate] : rates) sum[key] += share * rate;
}

float ShareOf(int weight, int total) {
    // A total of 0 answers 0 rather than dividing by it.
    return total > 0 ? static_cast<float>(weight) / static_cast<float>(total) : 0;
}

std::string DescribeAmount(const std::string& itemName, int amount) {
    constexpr std::array<std::string_view, 6> Currencies{"Coins", "Gems", "Skulls", "Dust", "Orbs", "Keys"};
    const std::string form = amount <= 1 ? "_Singular" : "_Plural";
    StringsReplacements replacements{{"amount", std::to_string(amount)}};
    if (std::ranges::count(Currencies, itemName) > 0) {
        // The string key for Dust is spelled "Dusts", unlike the item name in the loot tables.
        return Localized("ShopItemCurrencyData_" + (itemName == "Dust" ? "Dusts" : itemName) + form, replacements);
    }
    // A name outside the list above is treated as a card, or as a boost if it has the boost
    // prefix.
    replacements["cardName"] = IsUpgradeBoost(itemName) ? Utility::GetUpgradeBoostName(itemName, false) : itemName;
    return Localized("UI_Cards" + form, replacements);
}

}  // namespace

LootSystem::LootSystem() {
    // Must come first: the loop at the end dereferences `boxes`.
    TakeUpTables();
    // The game data goes with the restart; the next start-up's `Init` brings its own.
    ReleaseCalled().Subscribe(this, [this] {
        boxes = nullptr;
        tables = nullptr;
    });
    // Fills the cache of odds up front. After `ForgetBoxes` it refills box by box, on request.
    for (const auto& [key, box] : *boxes) GetDropRatesForLootBox(box);
}

void LootSystem::Init() {
    // The constructor takes up the tables itself, so the first call only has to create the
    // instance.
    if (IsReady()) return Instance().TakeUpTables();
    Instance();
}

void LootSystem::TakeUpTables() {
    boxes = &GameDataManager::Instance().LootBoxes();
    tables = &GameDataManager::Instance().LootTables();
    // A soft restart makes a new feature manager, without the subscription.
    Event<>& featuresUpdated = FeatureManager::Instance().FeaturesUpdated;
    // Keeps it to one subscription when the feature manager is still the same.
    featuresUpdated.Unsubscribe(this);
    featuresUpdated.Subscribe(this, &LootSystem::ForgetBoxes);
}

void LootSystem::ForgetBoxes() {
    // Overrides may have changed the boxes: odds and contents shown must be those the draws follow.
    dropRates.clear();
    uniqueCards.clear();
    currencies.clear();
    upgradeBoosts.clear();
}

const LootBox* LootSystem::GetLootBox(const std::string& name) const {
    // Between a soft restart and the next `Init` there are no boxes, and each name counts as
    // unknown.
    return boxes ? FindPreferringOverride(*boxes, name) : nullptr;
}

const LootTable* LootSystem::FindTable(const std::string& key, std::string_view caller) const {
    const LootTable* table = tables ? FindPreferringOverride(*tables, key) : nullptr;
    if (!table) Log::Error("{}Loot table not found! {}", caller, key);
    return table;
}

std::optional<std::vector<LootRollResult>> LootSystem::RollLootBox(const std::string& name) {
    const LootBox* box = GetLootBox(name);
    if (!box) {
        Log::Error("Loot box not found! {}", name);
        return std::nullopt;
    }
    std::vector<LootRollResult> results;
    for (const LootBoxTableGroup& group : box->Groups) {
        if (group.IsGuaranteed) {
            // Weights, `NumRolls` and pity play no part in a guaranteed group.
            for (const LootBoxTableInfo& table : group.Tables) PullAll(table.TableName, 0, results);
        } else {
            // Groups of one box with the same `PityTrackingName` share a counter.
            const std::string pityKey = box->Name + "-" + group.PityTrackingName;
            // Adds exactly `NumRolls` results; a failed draw is among them with the type `None`.
            for (int roll = 0; roll < group.NumRolls; ++roll) results.push_back(DrawFromGroup(group, pityKey));
        }
    }
    return results;
}

LootRollResult LootSystem::DrawFromGroup(const LootBoxTableGroup& group, const std::string& pityKey) const {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    const int misses = player ? player->LootPityCounts.ValueOr(pityKey) : 0;
    std::vector<LootBoxTableInfo> pityTables;
    std::ranges::copy_if(group.Tables, std::back_inserter(pityTables), &LootBoxTableInfo::IsPityTable);

    // With `MaxPityCount` 3, three misses in a row bring the counter to 3 and the fourth draw is
    // made among the pity tables alone.
    const bool isPityDraw = !pityTables.empty() && misses >= group.MaxPityCount;
    const LootBoxTableInfo* picked = PickByWeight(isPityDraw ? pityTables : group.Tables, pityKey);
    if (!picked) return {};
    // A pity table picked in an ordinary draw resets the counter as well. The counter moves before
    // an item is drawn, so a draw that then fails still counts. Groups without pity tables, and
    // draws without a player, store nothing.
    if (player && !pityTables.empty()) player->LootPityCounts[pityKey] = picked->IsPityTable ? 0 : misses + 1;
    // `picked` may point into the local `pityTables`, so the result takes copies.
    return {DrawFromTable(picked->TableName, 0), picked->IsPityTable, picked->TableName};
}

LootItem LootSystem::DrawFromTable(const std::string& key, int depth) const {
    const LootTable* table = FindTable(key, "");
    const LootTableItem* item = table ? PickByWeight(table->Items, key) : nullptr;
    if (!item) return {};
    if (item->ItemType == LootItemType::LootTable) {
        // Each level draws anew, so the chance of a nested item is the product of the chances
        // along its path.
        return MayDescend(key, depth, "") ? DrawFromTable(item->ItemName, depth + 1) : LootItem{};
    }
    if (auto result = ResultOf(*item)) return *result;
    Log::Error("Loot result not supported! {}", Describe(*item));
    return {};
}

void LootSystem::PullAll(const std::string& key, int depth, std::vector<LootRollResult>& results) const {
    constexpr std::string_view Caller = "PullAllLootTableItems: ";
    const LootTable* table = FindTable(key, Caller);
    if (!table) return;
    for (const LootTableItem& item : table->Items) {
        if (auto result = ResultOf(item)) {
            // `key` is the table that holds the item, however deep, whereas `DrawFromGroup` names
            // the table picked from the group.
            results.push_back({*result, false, key});
        } else if (item.ItemType == LootItemType::LootTable) {
            // Ends this table only: results gathered so far stay, and the table above goes on with
            // its next item.
            if (!MayDescend(key, depth, Caller)) return;
            PullAll(item.ItemName, depth + 1, results);
        } else {
            Log::Error("{}Loot result not supported! {}", Caller, Describe(item));
            return;
        }
    }
}

LootSystem::DropRates LootSystem::GetDropRatesForLootBox(const LootBox& box) {
    // The entry is made before it is filled, so a box without cards is remembered too and not
    // searched again.
    const auto [cached, isNew] = dropRates.try_emplace(box.Name);
    DropRates& rates = cached->second;
    if (!isNew) return rates;
    for (const LootBoxTableGroup& group : box.Groups) {
        const int total = TotalWeight(group.Tables);
        for (const LootBoxTableInfo& table : group.Tables) {
            AddRates(rates, RatesOfTable(table.TableName, 0), ShareOf(table.Weight, total));
        }
        // Later groups are not mixed in, as their shares belong to separate draws.
        if (!rates.empty()) break;
    }
    return rates;
}

LootSystem::DropRates LootSystem::RatesOfTable(const std::string& key, int depth) const {
    constexpr std::string_view Caller = "GetDropRatesForLootTable - ";
    const LootTable* table = FindTable(key, Caller);
    if (!table) return {};
    const int total = TotalWeight(table->Items);
    DropRates rates;
    for (const LootTableItem& item : table->Items) {
        if (item.ItemType == LootItemType::Card) {
            // Weights of other item kinds still count in the total. A card of weight 1 beside a
            // currency of weight 3 has a rate of 0.25, and the rates then add up to less than 1.
            rates[ToString(GroupOf(CreateCardFromLootItem(item)))] += ShareOf(item.Weight, total);
        } else if (item.ItemType == LootItemType::LootTable) {
            // Drops all rates of this table, not just those of the nested one.
            if (!MayDescend(key, depth, Caller)) return {};
            AddRates(rates, RatesOfTable(item.ItemName, depth + 1), ShareOf(item.Weight, total));
        }
    }
    return rates;
}

// Visits what is listed, whatever the weights or rolls. A table reached by two paths is visited
// twice.
void LootSystem::VisitBox(const LootBox& box, std::string_view caller, const ItemVisitor& visit) const {
    for (const LootBoxTableGroup& group : box.Groups) {
        for (const LootBoxTableInfo& table : group.Tables) VisitTable(table.TableName, 0, caller, visit);
    }
}

void LootSystem::VisitTable(const std::string& key, int depth, std::string_view caller,
                            const ItemVisitor& visit) const {
    const LootTable* table = FindTable(key, caller);
    if (!table) return;
    for (const LootTableItem& item : table->Items) {
        if (item.ItemType != LootItemType::LootTable) {
            visit(item);
        } else if (MayDescend(key, depth, caller)) {
            VisitTable(item.ItemName, depth + 1, caller, visit);
        } else {
            // The remaining items of this table are skipped; the walk goes on in the table above.
            return;
        }
    }
}

CardList LootSystem::GetAllUniqueCardsFromLootBox(const LootBox& box, bool ignoreUpgradeBoosts) {
    // The flag is part of the key because the two lists differ.
    const auto [cached, isNew] = uniqueCards.try_emplace({box.Name, ignoreUpgradeBoosts});
    CardList& cards = cached->second;
    if (!isNew) return cards;
    std::set<std::string> seen;
    VisitBox(box, "FindAllUniqueCardsFromLootTable - ", [&](const LootTableItem& item) {
        if (item.ItemType != LootItemType::Card || (ignoreUpgradeBoosts && IsUpgradeBoost(item.ItemName))) return;
        // Names are noted before the card is made, so the first listing decides `IsFeatured`, and
        // a name that yields no card is not tried again.
        if (!seen.insert(item.ItemName).second) return;
        if (CardPtr card = CreateCardFromLootItem(item)) cards.push_back(std::move(card));
    });
    return cards;
}

LootSystem::Totals LootSystem::GetAllCurrenciesFromLootBox(const LootBox& box) {
    const auto [cached, isNew] = currencies.try_emplace(box.Name);
    Totals& totals = cached->second;
    if (!isNew) return totals;
    VisitBox(box, "FindAllCurrenciesFromLootTable - ", [&](const LootTableItem& item) {
        // Adds up every listing in the box, which is not what one roll gives.
        if (item.ItemType == LootItemType::Currency) totals[item.ItemName] += item.Amount;
    });
    return totals;
}

LootSystem::Totals LootSystem::GetAllUpgradeBoostsFromLootBox(const LootBox& box) {
    const auto [cached, isNew] = upgradeBoosts.try_emplace(box.Name);
    Totals& totals = cached->second;
    if (!isNew) return totals;
    VisitBox(box, "FindAllUpgradeBoostsFromLootTable - ", [&](const LootTableItem& item) {
        if (item.ItemType != LootItemType::Card || !IsUpgradeBoost(item.ItemName)) return;
        // "UpgradeBoost:Rare" is counted under "Rare".
        totals[item.ItemName.substr(UpgradeBoostPrefix.size())] += item.Amount;
    });
    return totals;
}

// Follows a chain in which every table has exactly one item, the only case where the outcome is
// certain. `hasMore` is only ever set, never cleared, so the caller can collect it over several
// groups.
const LootTableItem* LootSystem::FindSureItem(const std::string& key, int depth, bool& hasMore) const {
    constexpr std::string_view Caller = "TryGetGuaranteedItemFromLootTable - ";
    const LootTable* table = FindTable(key, Caller);
    if (!table) return nullptr;
    if (table->Items.size() > 1) hasMore = true;
    if (table->Items.size() != 1) return nullptr;
    const LootTableItem& item = table->Items.front();
    if (item.ItemType != LootItemType::LootTable) return &item;
    return MayDescend(key, depth, Caller) ? FindSureItem(item.ItemName, depth + 1, hasMore) : nullptr;
}

std::optional<std::string> LootSystem::GetLootBoxGuaranteedItemDescriptionStrings(const std::string& name,
                                                                                  const std::string& prefix) const {
    const LootBox* box = GetLootBox(name);
    if (!box) {
        Log::Error("GetLootBoxGuaranteedItemDescriptionStrings - Loot box not found! {}", name);
        return std::nullopt;
    }
    bool hasMore = false;
    Totals amounts;
    for (const LootBoxTableGroup& group : box->Groups) {
        if (group.Tables.size() != 1) continue;
        const LootTableItem* item = FindSureItem(group.Tables.front().TableName, 0, hasMore);
        // Sums the same item over groups: 100 and 50 Coins become one line for 150.
        if (item && item->ItemType != LootItemType::ComboGroup) amounts[item->ItemName] += item->Amount;
    }
    std::string text;
    for (const auto& [itemName, amount] : amounts) text += prefix + DescribeAmount(itemName, amount) + "\n";
    if (hasMore) text += prefix + Localized("UI_More");
    return text;
}

}  // namespace Halvery::Vantrel
