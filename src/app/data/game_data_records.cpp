#include "adventure/data/adventure_data.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/data/dialogue_data.hpp"
#include "adventure/data/goblin_opponent.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/name_generation_data.hpp"
#include "app/data/starter_deck_info.hpp"
#include "arena/data/arena_data.hpp"
#include "battle/rules/battle_config_schedule.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/faction_info.hpp"
#include "battle/rules/power_info.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/combos/combo_info.hpp"
#include "cards/model/card_info.hpp"
#include "cards/model/card_presets.hpp"
#include "cards/model/card_thumbnail_info.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "events/data/heroic_data.hpp"
#include "events/data/portal_data.hpp"
#include "home/data/achievement_info.hpp"
#include "home/data/daily_login_rewards_config.hpp"
#include "home/data/ftue_step_data.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/data/loot_data.hpp"

namespace Halvery::Vantrel {

namespace {

// The return type of a method defined outside its class is looked up outside that class too, so
// the signatures below need this alias.
template <class T>
using Table = GameDataManager::Table<T>;

// The stored record is an object with the list under one key. The accessor returns a reference to
// the inner list, which lives as long as the wrapper that the manager keeps.
struct SalesRecord {
    std::vector<SalesData> Sales;

    void Fields(auto& field) { field("Sales", Sales); }
};

struct PortalConfigsRecord {
    std::vector<PortalConfigData> PortalConfigs;

    void Fields(auto& field) { field("PortalConfigs", PortalConfigs); }
};

struct PortalBossesRecord {
    Table<PortalBossData> Bosses;

    void Fields(auto& field) { field("Bosses", Bosses); }
};

/// A post-processing step that writes each entry's key into one of its members.
template <class Entry>
auto KeyInto(std::string Entry::* member) {
    // An entry stored under "w1" gets "w1" in the member. std::invoke accepts plain entries and
    // shared pointers alike, but it dereferences a pointer, so null entries have to be gone before
    // this runs.
    return [member](auto& table) {
        for (auto& [key, entry] : table) std::invoke(member, entry) = key;
    };
}

/// An entry written as null would otherwise reach the game as a null pointer.
template <class T>
void DropNullEntries(Table<std::shared_ptr<T>>& table) {
    for (auto entry = table.begin(); entry != table.end();)
        entry = entry->second ? std::next(entry) : table.erase(entry);
}

// Bots must have a negative PlayerId: -5 stays, while 0 and 7 are logged and removed.
void DropInvalidBots(ArenaBotData& data) {
    auto& bots = data.NewbieBotOpponents;
    for (auto bot = bots.begin(); bot != bots.end();) {
        if (bot->second.PlayerId < 0) {
            ++bot;
        } else {
            // The key is read before the erase, which ends the entry's life.
            Log::Error("[GameData] Invalid Arena Bot found with non-negative playerId - {}", bot->first);
            bot = bots.erase(bot);
        }
    }
}

// Replaces entries whole and does not merge their fields. With A and B in the table and overrides
// for B and C, A stays as it was, B is exchanged and C is added.
template <class T>
void ApplyOverrides(Table<T>& table, std::string_view featureName) {
    auto overrides = FeatureManager::Instance().GetFeatureValueForFeature<Table<T>>(featureName);
    if (!overrides) return;
    for (auto& [name, entry] : *overrides) table.insert_or_assign(name, std::move(entry));
}

}  // namespace

SettingsData& GameDataManager::Settings() {
    return Record<SettingsData>("Settings");
}

int GameDataManager::GetShopABTestVersion() {
    // A version that does not parse as a number counts as 0.
    return ParseInt(Settings().ShopVersion).value_or(0);
}

PopupsPrioritySettingsData& GameDataManager::PrioritySettings() {
    return Record<PopupsPrioritySettingsData>("PrioritySettings");
}

Configs::FragmentData& GameDataManager::FragmentData() {
    return Record<Configs::FragmentData>("FragmentData");
}

std::vector<Table<std::string>>& GameDataManager::LevelUpData() {
    return Record<std::vector<Table<std::string>>>("LevelUpData");
}

std::vector<Table<int>>& GameDataManager::LevelExperienceData() {
    return Record<std::vector<Table<int>>>("LevelExperienceData");
}

Table<StarterDeckInfo>& GameDataManager::StarterDeckData() {
    return Record<Table<StarterDeckInfo>>("StarterDecks");
}

Zelvora::Configs::NameGenerationData& GameDataManager::NameGenerationData() {
    // std::function calls the member function on the parsed record, so validation happens once for
    // each parse and not at each access.
    return Record<Zelvora::Configs::NameGenerationData>("NameGenerationData",
                                                        &Zelvora::Configs::NameGenerationData::Validate);
}

const std::vector<std::string>& GameDataManager::ProfaneWords() {
    // Carriage returns go first: "a\r\nb\r\n\r\n" becomes "a" and "b". Otherwise the words would
    // keep a trailing one and the blank line would not count as empty. The split list is kept
    // apart from the record, so later calls skip this work.
    if (!profaneWords)
        profaneWords = Split(ReplaceAll(Record<std::string>("ProfanityWords"), "\r", ""), '\n', EmptyParts::Drop);
    return *profaneWords;
}

std::vector<std::string>& GameDataManager::SpeechData() {
    return Record<std::vector<std::string>>("SpeechData");
}

Table<AlchemyCardInfo>& GameDataManager::AlchemyCardData() {
    return Record<Table<AlchemyCardInfo>>("AlchemyCardData");
}

std::vector<ComboInfo>& GameDataManager::ComboData() {
    return Record<std::vector<ComboInfo>>("ComboData");
}

OrderedMap<int, std::string>& GameDataManager::ComboIdMapData() {
    return Record<OrderedMap<int, std::string>>("ComboIdMapData");
}

AlchemyCardGlobalPresets& GameDataManager::AlchemyCardGlobalPresets() {
    return Record<Vantrel::AlchemyCardGlobalPresets>("AlchemyCardGlobalPresets", [this](auto& presets) {
        for (const auto& [name, preset] : presets.IPPresets) {
            // Points into the record itself, which the manager keeps alive. If several presets
            // carry the flag, the last one in table order wins.
            if (preset.IsDefault) defaultIPPreset = &preset;
        }
    });
}

const IPPreset* GameDataManager::DefaultIPPreset() {
    // Called for its side effect: the first parse sets the pointer returned below.
    AlchemyCardGlobalPresets();
    return defaultIPPreset;
}

Table<OrderedMap<CardThumbnailType, CardThumbnailInfo>>& GameDataManager::CardsThumbnailData() {
    return Record<Table<OrderedMap<CardThumbnailType, CardThumbnailInfo>>>("CardThumbnailData");
}

Table<FactionInfo>& GameDataManager::FactionData() {
    return Record<Table<FactionInfo>>("FactionData");
}

Table<PowerInfo>& GameDataManager::FusionData() {
    return Record<Table<PowerInfo>>("FusionData", KeyInto(&PowerInfo::Id));
}

Table<PVPPowerInfo>& GameDataManager::PVPPowersData() {
    return Record<Table<PVPPowerInfo>>("PVPPowersData");
}

Table<std::vector<float>>& GameDataManager::PVPPowersValues() {
    return Record<Table<std::vector<float>>>("PVPPowersValues");
}

Table<std::string>& GameDataManager::BattleBackgrounds() {
    return Record<Table<std::string>>("BattleBackgrounds");
}

std::vector<BattleConfigSchedule>& GameDataManager::BattleConfigScheduleData() {
    return Record<std::vector<BattleConfigSchedule>>("BattleConfigScheduleData");
}

Table<BattleEffectConfig>& GameDataManager::BattleEffectConfigData() {
    return Record<Table<BattleEffectConfig>>("BattleEffectConfigData");
}

Table<PelkAdventureWorldData>& GameDataManager::AdventureWorldsData() {
    return Record<Table<PelkAdventureWorldData>>("PelkAdventureWorldsData", KeyInto(&PelkAdventureWorldData::WorldKey));
}

Table<PelkAdventureLocationData>& GameDataManager::AdventureLocationsData() {
    return Record<Table<PelkAdventureLocationData>>("PelkAdventureLocationsData");
}

Table<std::shared_ptr<AdventureOpponent>>& GameDataManager::AdventureOpponentsData() {
    return Record<Table<std::shared_ptr<AdventureOpponent>>>("PelkAdventureBossesData", [](auto& bosses) {
        // Has to come before the key step, which writes through each pointer.
        DropNullEntries(bosses);
        KeyInto (&AdventureOpponent::OpponentKey)(bosses);
    });
}

Table<PelkAdventureMapRewardData>& GameDataManager::AdventureMapRewardsData() {
    return Record<Table<PelkAdventureMapRewardData>>("PelkAdventureMapRewards",
                                                     KeyInto(&PelkAdventureMapRewardData::RewardKey));
}

Table<DialogueData>& GameDataManager::DialoguesData() {
    return Record<Table<DialogueData>>("DialoguesData", [](auto& dialogues) {
        // The key is not part of the parsed entry, so each dialogue is handed its own here.
        for (auto& [key, dialogue] : dialogues) dialogue.Initialize(key);
    });
}

std::vector<std::shared_ptr<GoblinOpponent>>& GameDataManager::GoblinOpponents() {
    return Record<std::vector<std::shared_ptr<GoblinOpponent>>>("GoblinData",
                                                                [](auto& goblins) { std::erase(goblins, nullptr); });
}

Vantrel::DailyLoginRewardsConfig& GameDataManager::DailyLoginRewardsConfig() {
    return Record<Vantrel::DailyLoginRewardsConfig>("DailyLoginRewards", &Vantrel::DailyLoginRewardsConfig::NumberDays);
}

Table<AchievementInfo>& GameDataManager::AchievementData() {
    return Record<Table<AchievementInfo>>("AchievementData");
}

Table<std::vector<FTUEStepData>>& GameDataManager::FTUEsStepsData() {
    return Record<Table<std::vector<FTUEStepData>>>("FTUEStepsData");
}

Table<ShopItemPtr>& GameDataManager::CardPackShopItemData() {
    // Merging runs as post-processing, so callers get a table in which the variants are already
    // combined with their bases.
    return Record<Table<ShopItemPtr>>("ShopItemData", [this](auto& items) { MergeShopItemVariants(items); });
}

// Fills in the item keys, builds a merged item for each variant whose base is in the table, and
// puts it both into the table and into the list of its base. Both places share one object, so a
// change made through one shows in the other. With B a variant of A and C a variant of B, A lists
// the merged B and B lists the merged C.
void GameDataManager::MergeShopItemVariants(Table<ShopItemPtr>& items) {
    DropNullEntries(items);
    // The lists belong to one parsed table; without this, a second parse would append to those of
    // the first.
    BaseToVariantCardPackShopItems.clear();
    // The merged items go in afterwards, so that a variant of a variant sees its base as it was read.
    std::vector<ShopItemPtr> merged;
    for (auto& [key, item] : items) {
        item->ItemKey = key;
        const ShopItemPtr* base = item->IsVariantItem() ? items.Find(item->BaseItemKey) : nullptr;
        // Ordinary items, and variants whose base is not in the table, stay as they were read.
        if (!base) continue;
        merged.push_back(CardPackShopItem::CreateVariantShopItem(**base, *item));
        BaseToVariantCardPackShopItems[item->BaseItemKey].push_back(merged.back());
    }
    // Assigning by key after the loop also keeps the table from changing while it is iterated.
    for (const auto& item : merged) items[item->ItemKey] = item;
}

std::vector<SalesData>& GameDataManager::SalesData() {
    return Record<SalesRecord>("SalesData").Sales;
}

Table<Table<int>>& GameDataManager::GachaCardListData() {
    return Record<Table<Table<int>>>("GachaCardList");
}

Table<std::vector<std::string>>& GameDataManager::SeasonalCardList() {
    return Record<Table<std::vector<std::string>>>("SeasonalCardList");
}

Table<LootBox>& GameDataManager::LootBoxes() {
    ApplyOverridesWhenKnown(lootBoxOverrides, &GameDataManager::AddLootBoxOverrides);
    return Record<Table<LootBox>>("LootBoxes");
}

Table<LootTable>& GameDataManager::LootTables() {
    ApplyOverridesWhenKnown(lootTableOverrides, &GameDataManager::AddLootTableOverrides);
    return Record<Table<LootTable>>("LootTables");
}

// Applies at once when the flags have been fetched, otherwise waits for them. The handle in
// `waiting` guards against a second subscription: two calls before the fetch leave one.
void GameDataManager::ApplyOverridesWhenKnown(Subscription& waiting, void (GameDataManager::*apply)()) {
    auto& features = FeatureManager::Instance();
    if (features.HasFetched()) {
        (this->*apply)();
    } else if (waiting == Subscription::None) {
        waiting = features.FeaturesUpdated.Subscribe(this, apply);
    }
}

void GameDataManager::AddLootBoxOverrides() {
    // The handle is reset as it is passed on, so the member reads None again and the overrides are
    // not applied once more by a later update of the flags through this subscription.
    FeatureManager::Instance().FeaturesUpdated.Unsubscribe(std::exchange(lootBoxOverrides, Subscription::None));
    // Goes to Record directly: with the flags fetched, LootBoxes() would call this method again
    // without end.
    ApplyOverrides(Record<Table<LootBox>>("LootBoxes"), FeatureNames::OverrideLootBoxes);
}

void GameDataManager::AddLootTableOverrides() {
    FeatureManager::Instance().FeaturesUpdated.Unsubscribe(std::exchange(lootTableOverrides, Subscription::None));
    // As with the loot boxes, LootTables() would lead back here.
    ApplyOverrides(Record<Table<LootTable>>("LootTables"), FeatureNames::OverrideLootTables);
}

std::vector<ArenaTierData>& GameDataManager::ArenaData() {
    return Record<std::vector<ArenaTierData>>("ArenaTierData");
}

Table<SeasonRewardTierData>& GameDataManager::SeasonRewardData() {
    return Record<Table<SeasonRewardTierData>>("SeasonData");
}

Vantrel::PVPDailyRewardData& GameDataManager::PVPDailyRewardData() {
    // Inside the class the bare name means this method, so the type is written with its namespace.
    return Record<Vantrel::PVPDailyRewardData>("PVPDailyReward");
}

Vantrel::ArenaBotData& GameDataManager::ArenaBotData() {
    // The check runs on the parsed record before any caller sees it, so the bots handed out have
    // negative ids.
    return Record<Vantrel::ArenaBotData>("ArenaBotData", DropInvalidBots);
}

Models::HeroicValuesData& GameDataManager::HeroicValuesData() {
    return Record<Models::HeroicValuesData>("HeroicValuesData");
}

Table<HeroicTierRewardsData>& GameDataManager::HeroicTierRewards() {
    return Record<Table<HeroicTierRewardsData>>("HeroicTierRewards");
}

Table<std::vector<std::string>>& GameDataManager::HeroicRewardCardPools() {
    return Record<Table<std::vector<std::string>>>("HeroicRewardCardPools");
}

Table<Vantrel::PortalData>& GameDataManager::PortalData() {
    return Record<Table<Vantrel::PortalData>>("PortalData");
}

std::vector<PortalConfigData>& GameDataManager::PortalConfigsData() {
    return Record<PortalConfigsRecord>("PortalConfigData").PortalConfigs;
}

Table<PortalBossData>& GameDataManager::PortalBossData() {
    // The wrapper is what the cache holds under this name, so asking for the name as a plain table
    // would fail in the cast.
    return Record<PortalBossesRecord>("PortalBossData").Bosses;
}

}  // namespace Halvery::Vantrel
