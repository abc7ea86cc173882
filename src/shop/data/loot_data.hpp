#pragma once

#include <string>
#include <vector>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(LootItemType, None, Card, Currency, ComboGroup, LootTable);

struct LootBoxTableInfo {
    std::string TableName;
    int Weight = 0;
    bool IsPityTable = false;

    void Fields(auto& field) {
        field("tableName", TableName);
        field("weight", Weight);
        field("isPityTable", IsPityTable);
    }
};

struct LootBoxTableGroup {
    std::string PityTrackingName;
    int NumRolls = 0;
    /// The counter value from which a draw is a pity draw.
    int MaxPityCount = 0;
    std::vector<LootBoxTableInfo> Tables;
    /// Every item of every table is given, without a draw.
    bool IsGuaranteed = false;

    void Fields(auto& field) {
        field("pityTrackingName", PityTrackingName);
        field("numRolls", NumRolls);
        field("maxPityCount", MaxPityCount);
        field("tables", Tables);
        field("isGuaranteed", IsGuaranteed);
    }
};

struct LootBox {
    std::string Name;
    std::vector<LootBoxTableGroup> Groups;
    /// Shown in place of the computed rates.
    std::string OverrideDropRates;

    void Fields(auto& field) {
        field("name", Name);
        field("groups", Groups);
        field("overrideDropRates", OverrideDropRates);
    }
};

struct LootTableItem {
    int Weight = 0;
    LootItemType ItemType = LootItemType::None;
    /// A card code, a currency name, a combo group or a table key.
    std::string ItemName;
    int Amount = 0;
    bool Featured = false;

    void Fields(auto& field) {
        field("weight", Weight);
        field("itemType", ItemType);
        field("itemName", ItemName);
        field("amount", Amount);
        field("featured", Featured);
    }
};

struct LootTable {
    std::string Name;
    std::vector<LootTableItem> Items;

    void Fields(auto& field) {
        field("name", Name);
        field("items", Items);
    }
};

}  // namespace Halvery::Vantrel
