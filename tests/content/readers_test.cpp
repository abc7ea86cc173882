/*
 * Checks that the game's data readers understand the whole of the authored content. Each record is
 * read into its type, written back to JSON and compared with what was authored, member by member.
 * Reading errors and members lost on the way are both reported, the latter with the place where
 * they were authored. To cover a new record, add a line with its type and path to the test at the
 * end.
 */
#include "adventure/data/adventure_data.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/data/dialogue_data.hpp"
#include "adventure/data/goblin_opponent.hpp"
#include "app/data/name_generation_data.hpp"
#include "app/data/settings_data.hpp"
#include "app/data/starter_deck_info.hpp"
#include "arena/data/arena_data.hpp"
#include "battle/rules/battle_config_schedule.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/faction_info.hpp"
#include "battle/rules/power_info.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/combos/combo_info.hpp"
#include "cards/lists/list_settings.hpp"
#include "cards/model/card_info.hpp"
#include "cards/model/card_presets.hpp"
#include "cards/model/card_thumbnail_info.hpp"
#include "content/content_files.hpp"
#include "engine/core/ordered_map.hpp"
#include "events/data/heroic_data.hpp"
#include "events/data/portal_data.hpp"
#include "home/data/achievement_info.hpp"
#include "home/data/daily_login_rewards_config.hpp"
#include "home/data/ftue_step_data.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/data/loot_data.hpp"
#include "shop/data/sales_data.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {
namespace {

using ContentFiles::Entry;
using ContentReaders = EngineTest;

// For records whose top level is an object with free names as keys, such as card or shop item
// names, with one T under each.
template <class T>
using Table = OrderedMap<std::string, T>;

/// A reader passes over a member that it does not know, so a misspelt one shows only by not being written back.
void ExpectAllKept(const Entry& authored, const Entry& writtenBack) {
    // Goes down both trees together, led by the authored one, so members that the writer adds are
    // not reported. Only presence is compared: a number that comes back changed still passes.
    // Array elements are matched by index, so if three were authored and two come back, the path
    // ending in "/2" is reported.
    for (const Entry& child : authored.Select("*")) {
        // An empty text may be dropped by the round trip without being reported.
        if (child.Value->is_string() && child.Text().empty()) continue;
        const Entry kept = writtenBack[child.Key];
        if (kept.Value->is_null()) {
            ADD_FAILURE() << child.Where << " is not read";
        } else {
            ExpectAllKept(child, kept);
        }
    }
}

template <class T>
void ExpectReads(std::string_view path) {
    for (const Entry& record : ContentFiles::Select(path)) {
        JsonErrors errors;
        // The result has to stay in a local variable, because the entry made from it below holds
        // only a pointer.
        const Json writtenBack = ToJson(FromJson<T>(*record.Value, &errors));
        EXPECT_THAT(errors, testing::IsEmpty()) << record.Where;
        // The root needs no place or key of its own, since failures are reported with the authored
        // entry's path.
        ExpectAllKept(record, {.Where = {}, .Key = {}, .Value = &writtenBack});
    }
}

TEST_F(ContentReaders, TakeInEveryMemberOfEveryRecord) {
    ExpectReads<SettingsData>("Settings");
    ExpectReads<PopupsPrioritySettingsData>("PrioritySettings");
    ExpectReads<Table<StarterDeckInfo>>("StarterDecks");
    ExpectReads<NameGenerationData>("NameGenerationData");
    ExpectReads<std::vector<Table<std::string>>>("LevelUpData");
    ExpectReads<std::vector<Table<int>>>("LevelExperienceData");

    ExpectReads<Table<AlchemyCardInfo>>("AlchemyCardData");
    ExpectReads<std::vector<ComboInfo>>("ComboData");
    ExpectReads<FragmentData>("FragmentData");
    ExpectReads<AlchemyCardGlobalPresets>("AlchemyCardGlobalPresets");
    ExpectReads<Table<OrderedMap<CardThumbnailType, CardThumbnailInfo>>>("CardThumbnailData");
    ExpectReads<std::vector<ScreensFilterData>>("ScreensFilterData");
    ExpectReads<std::vector<ScreensSortingData>>("ScreensSortingData");

    ExpectReads<Table<FactionInfo>>("FactionData");
    ExpectReads<Table<PowerInfo>>("FusionData");
    ExpectReads<Table<PVPPowerInfo>>("PVPPowersData");
    ExpectReads<Table<BattleEffectConfig>>("BattleEffectConfigData");
    ExpectReads<std::vector<BattleConfigSchedule>>("BattleConfigScheduleData");

    ExpectReads<Table<PelkAdventureWorldData>>("PelkAdventureWorldsData");
    ExpectReads<Table<PelkAdventureLocationData>>("PelkAdventureLocationsData");
    ExpectReads<AdventureOpponent>("PelkAdventureBossesData/*");
    ExpectReads<Table<PelkAdventureMapRewardData>>("PelkAdventureMapRewards");
    ExpectReads<Table<DialogueData>>("DialoguesData");
    ExpectReads<GoblinOpponent>("GoblinData/*");

    ExpectReads<Table<std::vector<FTUEStepData>>>("FTUEStepsData");
    ExpectReads<DailyLoginRewardsConfig>("DailyLoginRewards");
    ExpectReads<Table<AchievementInfo>>("AchievementData");

    ExpectReads<Table<CardPackShopItem>>("ShopItemData");
    ExpectReads<std::vector<SalesData>>("SalesData/Sales");
    ExpectReads<Table<LootBox>>("LootBoxes");
    ExpectReads<Table<LootTable>>("LootTables");

    ExpectReads<std::vector<ArenaTierData>>("ArenaTierData");
    ExpectReads<Table<SeasonRewardTierData>>("SeasonData");
    ExpectReads<PVPDailyRewardData>("PVPDailyReward");
    ExpectReads<ArenaBotData>("ArenaBotData");
    ExpectReads<HeroicValuesData>("HeroicValuesData");
    ExpectReads<Table<HeroicTierRewardsData>>("HeroicTierRewards");
    ExpectReads<Table<PortalData>>("PortalData");
    ExpectReads<std::vector<PortalConfigData>>("PortalConfigData/PortalConfigs");
    ExpectReads<Table<PortalBossData>>("PortalBossData/Bosses");
}

}  // namespace
}  // namespace Halvery::Vantrel
