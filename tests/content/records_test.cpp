/*
 * Checks the authored content for rules that no single reader can see: names that must exist in
 * another record, tables that need one row per level or rarity, and numbers that tutorials, draws
 * and ladders depend on. Small Expect helpers take paths, select the entries and report the place
 * of each offender, so most tests are lists of paths with a rule. Tests that need to join records,
 * such as a starter with its world, boss and cards, walk the entries by hand. All of them read the
 * same cached records and change nothing, so they can run in any order.
 */
#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/content_files.hpp"
#include "engine/core/text.hpp"

namespace ContentFiles {
namespace {

using Paths = std::initializer_list<std::string_view>;

// Besides naming the rarities, its size is the length expected of the tables that have one row per
// rarity. It is a sorted set, so its order says nothing about rank.
const Names Rarities{"Common", "Uncommon", "Rare", "Diamond", "Onyx"};
const Names Currencies{"Gems", "Coins", "Dust", "Orbs", "Skulls", "Keys"};

// An unknown name gives an entry with a null value and no failure, so a caller that cares has to
// test for null, as ExpectCardCode does.
Entry Card(std::string_view name) {
    return Record("AlchemyCardData")[name];
}
Entry Setting(std::string_view path) {
    // With a path that leads nowhere, Select records the failure and at(0) then throws, which ends
    // the test at once.
    return Select(fmt::format("Settings/{}", path)).at(0);
}
// Without a colon both helpers return the whole code. Here find gives npos, which substr takes as
// "to the end"; in AfterColon npos + 1 wraps to 0, so the text is taken from its start.
// "Fire:Rare" splits into "Fire" and "Rare".
std::string BeforeColon(const std::string& code) {
    return code.substr(0, code.find(':'));
}
std::string AfterColon(const std::string& code) {
    return code.substr(code.find(':') + 1);
}

void ExpectIn(const Names& known, const std::string& name, const Entry& source) {
    EXPECT_TRUE(known.contains(name)) << source.Where << ": unknown \"" << name << '"';
}

// Null or absent members are skipped by Select, so optional references need no special case. An
// empty string is not null and is looked up like any other name. A path that matches nothing at
// all is a failure.
void ExpectAllIn(const Names& known, Paths paths) {
    for (const auto path : paths) {
        for (const Entry& entry : Select(path)) ExpectIn(known, entry.Text(), entry);
    }
}

// Only asks that the given keys are there; others may be present too. KeysOf returns the key of
// the last step, so the path has to end in "*".
void ExpectHas(std::string_view path, Paths keys) {
    const Names present = KeysOf(path);
    for (const auto key : keys) EXPECT_TRUE(present.contains(key)) << path << " lacks " << key;
}

void ExpectSize(std::size_t size, Paths paths) {
    for (const auto path : paths) {
        for (const Entry& list : Select(path)) EXPECT_EQ(list.Size(), size) << list.Where;
    }
}

// Both ends are allowed. Passing the same number twice demands that exact value, which
// TablesCoverEveryLevel uses for its level caps.
void ExpectBetween(int least, int most, Paths paths) {
    for (const auto path : paths) {
        for (const Entry& number : Select(path)) {
            EXPECT_TRUE(number.Int() >= least && number.Int() <= most) << number.Where << " is " << number.Int();
        }
    }
}

// Each number must be strictly greater than the one before, so 3, 5, 5 fails at the third entry.
// Lists with fewer than two numbers pass.
void ExpectRising(const std::vector<Entry>& numbers) {
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        EXPECT_GT(numbers[i].Int(), numbers[i - 1].Int()) << numbers[i].Where;
    }
}

void ExpectUnique(Paths paths) {
    for (const auto path : paths) {
        // The set starts afresh for each path, so two different fields may hold the same text;
        // only a repeat within one path fails.
        Names seen;
        for (const Entry& entry : Select(path)) EXPECT_TRUE(seen.insert(entry.Text()).second) << entry.Where;
    }
}

// Accepts three shapes. "Fire" needs a known card, "Fire:Rare" a known card and a known rarity,
// and "UpgradeBoost:Rare" only a known rarity, since the part before its colon is not a card.
void ExpectCardCode(const std::string& code, const Entry& source) {
    const bool isBoost = code.starts_with("UpgradeBoost:");
    if (!isBoost) EXPECT_FALSE(Card(BeforeColon(code)).Value->is_null()) << source.Where << ": unknown card " << code;
    if (code.find(':') != code.npos) ExpectIn(Rarities, AfterColon(code), source);
}

// The order of the arguments matters: a pair given as action and hero is not found. The list of
// combos is built once and kept, because the tests call this inside nested loops.
std::optional<Entry> FindCombo(const std::string& hero, const std::string& action) {
    static const auto combos = Select("ComboData/*");
    const auto found = std::ranges::find_if(combos, [&](const Entry& combo) {
        return combo["HeroCardName"].Text() == hero && combo["ActionCardName"].Text() == action;
    });
    return found == combos.end() ? std::nullopt : std::optional(*found);
}

Names CardsOfType(std::string_view type) {
    Names names;
    for (const Entry& card : Select("AlchemyCardData/*")) {
        if (card["CardType"].Text() == type) names.insert(card.Key);
    }
    return names;
}

TEST(ContentNames, EveryCardThatIsNamedExists) {
    ExpectAllIn(KeysOf("AlchemyCardData/*"), {"ComboData/*/FinalFormCard",
                                              "StarterDecks/*/Deck/*",
                                              "StarterDecks/*/Library/*",
                                              "StarterDecks/*/TutorialCards/*",
                                              "StarterDecks/*/UpgradeRecycleFTUEInfo/UpgradeRecycleTutorialCards/*",
                                              "StarterDecks/*/ResearchFTUEInfo/ResearchFTUECards/*",
                                              "FragmentData/Pool/*",
                                              "FactionData/*/Members/*",
                                              "LevelUpData/*/Card",
                                              "LevelUpData/*/CardWater",
                                              "LevelUpData/*/CardFire",
                                              "LevelUpData/*/CardEarth",
                                              "PelkAdventureBossesData/*/Cards/*",
                                              "PelkAdventureBossesData/*/AdvancedCards/*",
                                              "PelkAdventureBossesData/*/FTUECards/*",
                                              "PelkAdventureMapRewards/*/CardName",
                                              "GoblinData/*/Deck/*",
                                              "SeasonalCardList/*/*",
                                              "ShopItemData/*/fragmentName",
                                              "ArenaBotData/NewbieBotOpponents/*/Deck/*",
                                              "HeroicValuesData/Opponents/*/Decks/*/*",
                                              "HeroicRewardCardPools/*/*",
                                              "PortalData/*/ComboCard",
                                              "PortalData/*/Prize Pool/*",
                                              "PortalBossData/Bosses/*/Difficulty/*/Name",
                                              "PortalBossData/Bosses/*/Difficulty/*/Deck/*"});
    ExpectHas("AlchemyCardData/*", {"Fire", "Wildfire", "Lava", "Earth", "Magic", "Emok"});
    // In this record the card codes are the member names and not the values, so the keys are
    // checked. The codes may carry a rarity, which is why these lists are not among the plain card
    // names above.
    for (const Entry& entry : Select("GachaCardList/*/*")) ExpectCardCode(entry.Key, entry);
    for (const Entry& award : Select("PelkAdventureBossesData/*/Awards/*")) {
        // A dust award has the same shape as a card with a rarity but names no card, so it must be
        // sorted out before the card lookup.
        if (!award.Text().starts_with("Dust:")) ExpectCardCode(award.Text(), award);
    }
}

TEST(ContentNames, RecordsReferToOneAnother) {
    // The text found at the left path must be a key at the right path. The reverse is not asked: a
    // record that nothing refers to passes. Optional references may be left out but not written as
    // "".
    const std::pair<const char*, const char*> references[] = {
        {"AlchemyCardData/*/FusionAbility", "FusionData/*"},
        {"AlchemyCardData/*/IP", "AlchemyCardGlobalPresets/IPPresets/*"},
        {"FactionData/*/FactionAbility", "FusionData/*"},
        {"StarterDecks/*/TutorialWorld", "PelkAdventureWorldsData/*"},
        {"Settings/AdventureWorldUnlockOrder/*", "PelkAdventureWorldsData/*"},
        {"Settings/StarterPacksIds/*", "ShopItemData/*"},
        {"PelkAdventureWorldsData/*/MapsData/*/Locations/*", "PelkAdventureLocationsData/*"},
        {"PelkAdventureWorldsData/*/MapsData/*/Locations/*", "BattleBackgrounds/*"},
        {"PelkAdventureWorldsData/*/MapsData/*/Rewards/*", "PelkAdventureMapRewards/*"},
        {"PelkAdventureLocationsData/*/Opponents/*", "PelkAdventureBossesData/*"},
        {"PelkAdventureBossesData/*/Portrait", "CardThumbnailData/*"},
        {"GoblinData/*/RewardsLootBox", "LootBoxes/*"},
        {"AchievementData/*/image", "CardThumbnailData/*"},
        {"PVPPowersData/*/achievementName", "AchievementData/*"},
        {"PVPPowersData/*/powerType", "PVPPowersValues/*"},
        {"ShopItemData/*/BaseItemKey", "ShopItemData/*"},
        {"ShopItemData/*/RequiredAchievement", "AchievementData/*"},
        {"ShopItemData/*/pvpPowerUnlock", "PVPPowersData/*"},
        {"ShopItemData/*/LTEEventName", "PortalData/*"},
        {"SalesData/Sales/*/ItemKey", "ShopItemData/*"},
        {"LootBoxes/*/groups/*/tables/*/tableName", "LootTables/*"},
        {"SeasonData/*/Card/*", "SeasonalCardList/*"},
        {"ArenaBotData/NewbieBotOpponents/*/Portrait", "AchievementData/*"},
        {"PortalConfigData/PortalConfigs/*/PortalKey", "PortalData/*"},
        {"PortalConfigData/PortalConfigs/*/BossKey", "PortalBossData/Bosses/*"},
        {"PortalConfigData/PortalConfigs/*/BGEKey", "BattleEffectConfigData/*"},
        {"PortalConfigData/PortalConfigs/*/EventPassShopItemKey", "ShopItemData/*"},
        {"BattleConfigScheduleData/*/BattleEffectConfigId", "BattleEffectConfigData/*"},
        {"BattleEffectConfigData/*/BattleBackground", "BattleBackgrounds/*"},
    };
    for (const auto& [from, to] : references) ExpectAllIn(KeysOf(to), {from});
    // These two links go by a text inside the target and not by its key, so they cannot stand in
    // the table above.
    ExpectAllIn(TextsOf("GoblinData/*/GoblinId"), {"PelkAdventureWorldsData/*/Goblins/*"});
    ExpectAllIn(TextsOf("Settings/TileShopSections/*/Name"), {"ShopItemData/*/Section"});
}

TEST(ContentNames, WhatTheCodeAsksForByNameExists) {
    ExpectHas("ShopItemData/*", {"EnergyRecharge", "PVPSpeedUp", "ResearchSpeedUp", "ResearchUnlock", "HeroicContinue",
                                 "HeroicRefill", "GachaSpin1", "PvP Health Upgrade", "LEGACY_FragmentPack2",
                                 "New Rare Pack", "New Super Rare Pack", "AdventureBossPack"});
    ExpectHas("AchievementData/*", {"StarterWater", "StarterFire", "StarterEarth"});
    ExpectHas("StarterDecks/*", {"Water", "Fire", "Earth"});
    ExpectHas("BattleBackgrounds/*", {"Default", "Arena", "Goblin", "Heroic"});
    ExpectHas("AlchemyCardGlobalPresets/MaskPresets/*", {"DefaultMask", "LeftTopRight"});
    ExpectHas("Settings/DrawRules/*", {"AdventureMode", "GoblinMode", "ArenaMode", "HeroicMode", "PortalMode"});
    ExpectHas("Settings/UpgradeCardRecycleValues/*",
              {"Bronze Upgrade", "Silver Upgrade", "Gold Upgrade", "Diamond Upgrade", "Onyx Upgrade"});
    ExpectHas("DialoguesData/*", {"PlaceHolderDialogue"});
    // Here the path names the list itself, so its length must match exactly: adding or removing a
    // tutorial step fails until the number is changed with it.
    ExpectSize(16, {"FTUEStepsData/FTUEMainTutorial"});
    ExpectSize(3, {"FTUEStepsData/FTUEDeckEditing", "Settings/BattleSpeedFactors"});
    ExpectSize(2, {"FTUEStepsData/FTUEDeckSlots"});
    ExpectSize(1, {"FTUEStepsData/FTUEDeckEditComboPopup"});
}

TEST(ContentCards, FitTheSaveAndDeckCodes) {
    ExpectUnique({"AlchemyCardData/*/CardNum", "AlchemyCardData/*/DisplayName", "AlchemyCardData/*/Picture"});
    // Together with the uniqueness above, this gives each card a number of its own with at most
    // four digits.
    ExpectBetween(1, 9999, {"AlchemyCardData/*/CardNum"});
    ExpectBetween(2, 50, {"AlchemyCardData/*/Attack", "AlchemyCardData/*/Defense"});
    ExpectAllIn(Rarities, {"AlchemyCardData/*/Rarity"});
    for (const Entry& card : Select("AlchemyCardData/*")) {
        // Separators must stay out of card names. A colon in a key would make BeforeColon cut it
        // short, and a comma would break the "hero,action" pairs of the arena bots.
        EXPECT_EQ(card.Key.find_first_of(":,."), card.Key.npos) << card.Where;
        EXPECT_FALSE(card.Key.ends_with("Onyx")) << card.Where;
    }
}

TEST(ContentCards, EveryHeroAndActionCombinesAndEveryPowerIsCarried) {
    // Comparing sets checks both directions: a hero that is in no combo fails, and so does a combo
    // whose hero is not a Hero card. It does not ask that every hero combines with every action.
    EXPECT_EQ(TextsOf("ComboData/*/HeroCardName"), CardsOfType("Hero"));
    EXPECT_EQ(TextsOf("ComboData/*/ActionCardName"), CardsOfType("Action"));
    EXPECT_EQ(TextsOf("AlchemyCardData/*/FusionAbility"), KeysOf("FusionData/*"));
    ExpectUnique({"ComboData/*/Id"});
    for (const Entry& combo : Select("ComboData/*")) {
        // FindCombo returns the first combo with this pair. If a second one had the same hero and
        // action, the lookup would give the first one's key and fail here, so each pair can occur
        // only once. The dereference cannot fail, because the combo being checked is itself in the
        // list.
        EXPECT_EQ(FindCombo(combo["HeroCardName"].Text(), combo["ActionCardName"].Text())->Key, combo.Key)
            << combo.Where;
        // Below its level, a combo with any other result would be reported as no combo at all.
        if (combo["MinLevel"].Int() > 1) {
            ExpectIn({"Uncommon", "Rare", "Diamond"}, Card(combo["FinalFormCard"].Text())["Rarity"].Text(), combo);
        }
    }
}

// Collects what loot tables, portals and seasonal lists hand out, then looks for each card's bare
// key in it. A loot name with a rarity, such as "Fire:Rare", does not count as earning "Fire".
// Combo cards are exempt, being the results that ComboData names for a hero and an action.
TEST(ContentCards, EveryCardCanBeEarned) {
    Names earned;
    for (const auto path : {"LootTables/*/items/*/itemName", "PortalData/*/ComboCard", "PortalData/*/Prize Pool/*",
                            "SeasonalCardList/*/*"}) {
        earned.merge(TextsOf(path));
    }
    for (const Entry& card : Select("AlchemyCardData/*")) {
        if (card["CardType"].Text() != "Combo") EXPECT_TRUE(earned.contains(card.Key)) << card.Where;
    }
}

TEST(ContentCards, TablesCoverEveryLevel) {
    // The champion cap serves as the measure for the other two caps and for the length of each
    // per-level table, so raising it means extending all of them.
    const int maxLevel = Setting("CardLevelSettings/MaxChampionCardUpgradeLevel").Int();
    ExpectBetween(maxLevel, maxLevel,
                  {"Settings/CardLevelSettings/MaxActionCardUpgradeLevel",
                   "Settings/CardLevelSettings/MaxFinalFormCardUpgradeLevel"});
    // The cost and recycle tables are nested: each group has one row per rarity, and each row has
    // one number per level. The first check covers the rows, the next one the numbers in them.
    ExpectSize(Rarities.size(), {"Settings/CardUpgradeCosts/*", "Settings/CardRecycleValues/*"});
    ExpectSize(maxLevel, {"Settings/CardUpgradeCosts/*/*", "Settings/CardRecycleValues/*/*", "FragmentData/uVals",
                          "ScreensFilterData/*/Levels"});
    ExpectRising(Select("FragmentData/uVals/*"));
    ExpectRising(Select("Settings/CardLevelSettings/CardFusionLevels/*"));
    // Fusing any earlier would strand the upgrade tutorial.
    ExpectBetween(4, maxLevel, {"Settings/CardLevelSettings/CardFusionLevels/*"});
    ExpectBetween(1, maxLevel, {"PelkAdventureBossesData/*/CardLevel/*", "HeroicValuesData/Opponents/*/CardLevel/*"});
    ExpectBetween(1, 5, {"Settings/FinalFormOrbCosts/*"});

    // Rows are counted from level 0, so a cap of 50 needs 51 rows.
    ExpectSize(Setting("MaxPlayerLevel").Int() + 1, {"LevelUpData", "LevelExperienceData"});
    const auto experience = Select("LevelExperienceData/*/Exp");
    // The row for level 0 is left out of the comparison, so level 1 may need no more experience
    // than level 0.
    ExpectRising({experience.begin() + 1, experience.end()});
    // Exactly two levels grant research. The recycle lesson's check below relies on there being a
    // first one to stop at.
    EXPECT_EQ(Select("LevelUpData/*/Research").size(), 2u);
}

TEST(ContentSettings, HoldWhatTheGameAssumes) {
    ExpectSize(Rarities.size(), {"Settings/CardLevelSettings/ChampionRarityUpgradeBonus",
                                 "Settings/CardLevelSettings/ActionRarityUpgradeBonus",
                                 "Settings/CardLevelSettings/FinalFormRarityUpgradeBonus",
                                 "Settings/CardLevelSettings/ComboRarityUpgradeBonus"});
    // Fusion ranks run from 0 to 4.
    EXPECT_LE(Select("Settings/CardLevelSettings/CardFusionLevels/*").size(), 4u);
    // Both lists need one entry per world, so a new world has to be added to the unlock levels and
    // to the unlock order as well.
    ExpectSize(Record("PelkAdventureWorldsData").Size(),
               {"Settings/AdventureWorldUnlockLevels", "Settings/AdventureWorldUnlockOrder"});
    // Zero would send every save to the server.
    ExpectBetween(1, 3600, {"Settings/ServerSaveTimeout"});
    // Only the main tutorial gives a new player a type and a deck; a lower cap strands its overlay.
    ExpectIn(TextsOf("Settings/EnabledFTUESequences/*"), "FTUEMainTutorial", Setting("EnabledFTUESequences"));
    // Steps count from 0, so the cap must reach the last index: with the 16 steps demanded above,
    // that is 15.
    ExpectBetween(int(Select("FTUEStepsData/FTUEMainTutorial/*").size()) - 1, 100, {"Settings/MaxFTUEStepAllowed"});
    ExpectAllIn({"gem", "coin"}, {"Settings/FirstTimeLoginRewardType"});
    EXPECT_EQ(TextsOf("Settings/TileShopSections/*/Name"), (Names{"ARMORY", "PACKS", "RESOURCES"}));
    // The set comparison above would not notice a section listed twice; the count does.
    EXPECT_EQ(Select("Settings/TileShopSections/*").size(), 3u);

    const Entry daily = Record("DailyLoginRewards");
    EXPECT_EQ(daily["ReadytoClaim_StreakStart"].Int(), 1) << daily.Where;
    ExpectIn({"Coins", "Gems"}, daily["DayConfigs"]["0"]["RewardType"].Text(), daily["DayConfigs"]["0"]);

    // The starter kinds are tied to their franchise and world in code.
    const std::pair<const char*, std::pair<const char*, const char*>> starters[] = {
        {"Water", {"WENK_Starter", "World2"}},
        {"Fire", {"QUIB_Starter", "World3"}},
        {"Earth", {"ORVY_Starter", "World1"}}};
    for (const auto& [kind, expected] : starters) {
        const Entry starter = Record("StarterDecks")[kind];
        EXPECT_EQ(starter["ResearchedComboGroup"].Text(), expected.first) << starter.Where;
        EXPECT_EQ(starter["TutorialWorld"].Text(), expected.second) << starter.Where;
    }
    int defaults = 0;
    // Each true adds 1, so the sum is the number of presets marked as default. None and two are
    // both failures.
    for (const Entry& preset : Select("AlchemyCardGlobalPresets/IPPresets/*")) defaults += preset["IsDefault"].Bool();
    EXPECT_EQ(defaults, 1) << "AlchemyCardGlobalPresets: IPPresets needs one IsDefault";
    // A class power is found by its first level's name.
    for (const Entry& power : Select("PVPPowersData/*")) {
        if (power["level"].Int() == 1) EXPECT_EQ(power.Key, power["powerType"].Text()) << power.Where;
    }
    ExpectUnique({"PortalConfigData/PortalConfigs/*/SaveName", "SalesData/Sales/*/SaveName"});
    int season = 0;
    // Tiers must be named "1", "2", "3" and so on in the order in which they are met, so a gap or
    // a swap fails at the first tier that is out of step.
    for (const Entry& tier : Select("SeasonData/*")) EXPECT_EQ(tier.Key, std::to_string(++season)) << tier.Where;
    EXPECT_GE(Select("ArenaBotData/NewbieBotOpponents/*").size(), 3u);
}

TEST(ContentPowers, NumbersLetThemAct) {
    // One number for each fusion rank from 0 to 4.
    ExpectSize(5, {"FusionData/*/XRanks", "FusionData/*/YRanks"});
    const Entry powers = Record("FusionData");
    for (const auto name : {"AllInAttack", "AllInDefense", "BackFoot", "CriticalHit", "WildSwing", "PowerfulStrike",
                            "Shell", "Corrode", "Weaken", "Growth", "Shrink", "Panic", "SacrificialArmor",
                            "SacrificialStrength", "Reinforce", "Reflect", "Dodge", "Avoidance", "Yoink"}) {
        EXPECT_TRUE(powers[name]["IsPreConflict"].Bool()) << powers[name].Where;
    }
    EXPECT_FALSE(powers["Leech"]["IsPreConflict"].Bool());
    ExpectBetween(1, 5, {"FusionData/BustingIn/XRanks/*", "FusionData/DigDeep/XRanks/*", "FusionData/Poison/YRanks/*"});
    for (const auto name : {"Panic", "DigDeep"}) {
        // X may not exceed Y at the same rank. The key of an XRanks element is its index, so the
        // third one, with key "2", is compared with the third of YRanks.
        for (const Entry& x : powers[name].Select("XRanks/*")) {
            EXPECT_LE(x.Int(), powers[name]["YRanks"][x.Key].Int()) << x.Where;
        }
    }
}

TEST(ContentStarters, DecksAreLegal) {
    for (const Entry& starter : Select("StarterDecks/*")) {
        EXPECT_GE(std::ssize(starter.Select("Deck/*")), Setting("DeckSettings/MinimumDeckSize").Int()) << starter.Where;
        std::map<std::string, int> copies;
        for (const Entry& card : starter.Select("Deck/*")) {
            const auto type = Card(card.Text())["CardType"].Text();
            // The limit's name is built from the card's type, so a Hero card is held to
            // "MaxHeroCardDuplicates", and a type without such a setting ends the test with an
            // exception. The count is raised before comparing: with a limit of 3, the fourth copy
            // is the one reported.
            EXPECT_LE(++copies[card.Text()], Setting("DeckSettings/Max" + type + "CardDuplicates").Int()) << card.Where;
        }
    }
}

TEST(ContentStarters, TheTutorialBossSurvivesTheHeroAndFallsToTheCombo) {
    for (const Entry& starter : Select("StarterDecks/*")) {
        SCOPED_TRACE(starter.Where);
        // The tutorial boss is the first opponent at the first location of the first map in the
        // starter's world. Reordering any of these lists changes which boss is checked.
        const Entry world = Record("PelkAdventureWorldsData")[starter["TutorialWorld"].Text()];
        const Entry location = Record("PelkAdventureLocationsData")[world["MapsData"]["0"]["Locations"]["0"].Text()];
        const Entry boss = Record("PelkAdventureBossesData")[location["Opponents"]["0"].Text()];
        ASSERT_GE(boss["FTUECards"].Size(), 6u);

        // Cards are drawn to the front of the hand, so the last place holds the first one and then the second.
        ASSERT_EQ(starter["TutorialCardPickTurn1"].Int(), 4);
        // With both picks fixed at the last place, the first turn plays TutorialCards 0. The
        // failed assertions here end the whole test, so the remaining starters are then not looked
        // at.
        ASSERT_EQ(starter["TutorialCardPickTurn2"].Int(), 4);
        const auto cards = starter.Select("TutorialCards/*");
        const Entry hero = Card(cards.at(0).Text());
        EXPECT_EQ(hero["CardType"].Text(), "Hero");
        // The second card is the action and the third the hero, the reverse of FindCombo's
        // arguments. Both are needed for the combo that is played on the second turn.
        const auto combo = FindCombo(cards.at(2).Text(), cards.at(1).Text());
        ASSERT_TRUE(combo);
        EXPECT_EQ((*combo)["ComboGroup"].Text(), starter["ResearchedComboGroup"].Text());

        const int heroAttack = hero["Attack"].Int();
        const int comboAttack = Card((*combo)["FinalFormCard"].Text())["Attack"].Int();
        // Each blocker is tried as if it stood on both turns, which covers mixed ones too: the
        // weakest defense decides whether the boss survives the first hit, the strongest whether
        // it falls on the second. With attacks 6 and 14, defense 3 and health 10, the hero deals 3
        // and leaves the boss standing; both turns deal 6 + 14 - 6 = 14 and defeat it.
        for (const Entry& blocker : boss.Select("FTUECards/*")) {
            const int defense = Card(blocker.Text())["Defense"].Int();
            EXPECT_LT(heroAttack - defense, boss["BossHealth"]["0"].Int()) << blocker.Where;
            EXPECT_GE(heroAttack + comboAttack - 2 * defense, boss["BossHealth"]["0"].Int()) << blocker.Where;
        }
    }
}

TEST(ContentStarters, TheResearchAndRecycleLessonsHaveTheirCards) {
    for (const Entry& starter : Select("StarterDecks/*")) {
        SCOPED_TRACE(starter.Where);
        // The starter's cards are its deck and its library together. As a set it holds names and
        // not numbers of copies.
        Names owned = TextsOf("StarterDecks/" + starter.Key + "/Deck/*");
        owned.merge(TextsOf("StarterDecks/" + starter.Key + "/Library/*"));

        const auto hero = starter["ResearchFTUEInfo"]["ResearchFTUECard1"].Text();
        std::vector<std::string> unlearnedPartners;
        for (const auto& card : owned) {
            const auto combo = FindCombo(hero, card);
            // A combo counts as still to be researched when it has a level above 0 and belongs to
            // no combo group. Testing the optional first is needed, since most lookups may find no
            // combo for the pair.
            if (combo && (*combo)["MinLevel"].Int() > 0 && (*combo)["ComboGroup"].Value->is_null()) {
                unlearnedPartners.push_back(card);
            }
        }
        // Being the only one puts it first in the re-sorted list, where the tutorial points.
        EXPECT_TRUE(owned.contains(hero));
        // Comparing with a list of one demands that exactly this partner is found: a second one
        // fails just as a missing one does.
        EXPECT_EQ(unlearnedPartners, std::vector{starter["ResearchFTUEInfo"]["ResearchFTUECard2"].Text()});

        const Entry lesson = starter["UpgradeRecycleFTUEInfo"];
        const Entry cards = lesson["UpgradeRecycleTutorialCards"];
        // The index is read as text because operator[] takes a text and turns it into an array
        // position. The card to upgrade must be owned already, while the one to recycle must not
        // be.
        EXPECT_TRUE(owned.contains(cards[lesson["UpgradeCardIndex"].Text()].Text()));
        const auto recycled = cards[lesson["RecycleCardIndex"].Text()].Text();
        EXPECT_FALSE(owned.contains(recycled));

        // The recycled card must not be the partner of a combo the player could already research with the cards
        // in hand by then, or the lesson throws away the one copy that combo needs.
        for (const Entry& level : Select("LevelUpData/*")) {
            // For the starter "Water" the keys are "Card" and "CardWater". The member Select
            // returns nothing for a level without such a key, where the free Select would fail the
            // test.
            for (const auto& key : {std::string("Card"), "Card" + starter.Key}) {
                for (const Entry& card : level.Select(key)) owned.insert(card.Text());
            }
            // The stop comes after the level's own cards are added, so cards granted together with
            // the first research count as owned.
            if (!level.Select("Research").empty()) break;
        }
        for (const auto& card : owned) {
            // The recycled card may be the hero or the action of a pair, so both orders are tried.
            for (const auto& combo : {FindCombo(card, recycled), FindCombo(recycled, card)}) {
                EXPECT_FALSE(combo && (*combo)["MinLevel"].Int() > 0 && (*combo)["ComboGroup"].Value->is_null())
                    << recycled << " with " << card;
            }
        }
    }
}

TEST(ContentAdventure, BossesHaveEveryTierAndEveryPlaceItsDialogues) {
    ExpectUnique({"PelkAdventureLocationsData/*/Opponents/*", "PelkAdventureBossesData/*/Portrait"});
    ExpectSize(4, {"PelkAdventureLocationsData/*/Opponents"});
    ExpectSize(11, {"PelkAdventureBossesData/*/Awards"});
    ExpectSize(5, {"PelkAdventureWorldsData/*/Goblins"});
    for (const auto list : {"BossHealth", "CardLevel", "ComboChance", "CardChoice", "ComboMeter", "LevelStats",
                            "EnergyCost", "Exp", "Gold", "RarityChance"}) {
        ExpectSize(5, {fmt::format("PelkAdventureBossesData/*/{}", list)});
    }
    // No fight may cost nothing, and none may cost more than the base energy, or a player with
    // only that much could not start it.
    ExpectBetween(1, Setting("BaseAdventureEnergy").Int(),
                  {"PelkAdventureBossesData/*/EnergyCost/*", "PortalData/*/Tiers/*/EnergyCost"});

    const Names dialogues = KeysOf("DialoguesData/*");
    for (const Entry& world : Select("PelkAdventureWorldsData/*")) {
        int number = 0;
        for (const Entry& map : world.Select("MapsData/*")) {
            // Maps are numbered from 1 within each world, so the second map of World2 has the
            // prefix "World2Map2". Its own dialogue is "World2Map2IntroDialogue", and a location's
            // name goes between prefix and moment. Reordering maps therefore changes which
            // dialogues are needed.
            const auto prefix = fmt::format("{}Map{}", world.Key, ++number);
            for (const auto* moment : {"IntroDialogue", "OutroDialogue"}) {
                ExpectIn(dialogues, prefix + moment, map);
                for (const Entry& place : map.Select("Locations/*")) {
                    ExpectIn(dialogues, prefix + place.Text() + moment, place);
                }
            }
        }
    }
}

TEST(ContentAchievements, LaddersHaveTheLengthsThatTheScreenShows) {
    ExpectUnique({"AchievementData/*/achievementNumber", "AchievementData/*/image"});
    // Maps each achievement type to the highest stackIndex it must reach. Types that are not
    // listed here are not checked.
    const std::map<int, int> expected{{1, 6}, {2, 7}, {3, 7}, {5, 5}, {6, 10}, {12, 5}, {14, 10}};
    std::map<int, int> lengths;
    for (const Entry& achievement : Select("AchievementData/*")) {
        const int type = achievement["achievementType"].Int();
        // Takes the greatest index, so the order of the record does not matter, but a gap in the
        // middle of a ladder is not noticed. A listed type without any achievement gets no entry
        // and fails the comparison below.
        if (expected.contains(type)) lengths[type] = std::max(lengths[type], achievement["stackIndex"].Int());
    }
    EXPECT_EQ(lengths, expected);
}

// No check ever meets an achievement of type 7: buying the armory item that unlocks the power naming it is the
// only way to earn it, so its text must name that item, and the item must be on sale in the armory.
TEST(ContentAchievements, TheOnesNoCheckMeetsAreBoughtInTheArmoryAsTheirTextSays) {
    constexpr int EarnedOnlyByPurchase = 7;
    int checked = 0;
    for (const Entry& achievement : Select("AchievementData/*")) {
        if (achievement["achievementType"].Int() != EarnedOnlyByPurchase) continue;
        ++checked;
        // Follows the link backwards, from the achievement to the power that names it and from
        // there to the item that unlocks that power. Each step must find exactly one, or the text
        // could not name a single item to buy.
        std::vector<std::string> powers;
        for (const Entry& power : Select("PVPPowersData/*")) {
            if (power["achievementName"].Text() == achievement.Key) powers.push_back(power.Key);
        }
        ASSERT_EQ(powers.size(), 1u) << achievement.Where << ": no single power earns it";
        std::vector<Entry> items;
        for (const Entry& item : Select("ShopItemData/*")) {
            if (item["pvpPowerUnlock"].Text() == powers.front()) items.push_back(item);
        }
        ASSERT_EQ(items.size(), 1u) << achievement.Where << ": no single item unlocks " << powers.front();
        const Entry& item = items.front();
        EXPECT_EQ(item["ShopItemType"].Text(), "ArmoryItem") << item.Where;
        EXPECT_EQ(item["Section"].Text(), "ARMORY") << item.Where;
        // The text must match to the letter: an item displayed as "Iron Wall" needs "Buy Iron Wall
        // in the armory."
        EXPECT_EQ(achievement["requirementString"].Text(),
                  fmt::format("Buy {} in the armory.", item["DisplayName"].Text()))
            << achievement.Where;
    }
    // Without this, the test would pass with nothing checked if the type disappeared from the
    // record.
    EXPECT_GT(checked, 0);
}

TEST(ContentShop, EveryItemGrantsWhatItSells) {
    ExpectUnique({"ShopItemData/*/ProductId/All", "LootBoxes/*/name", "Settings/PHVals/*/Name"});
    ExpectAllIn({"Double", "Single", "Half"}, {"ShopItemData/*/TileType"});
    const Names boxes = KeysOf("LootBoxes/*");
    for (const Entry& item : Select("ShopItemData/*")) {
        const bool isGacha = item["isGacha"].Bool();
        // Any one of the three conditions means that the item's contents come from a loot box,
        // which must then have the same key as the item.
        if (isGacha || item["UseLootBox"].Bool() || !item["BaseItemKey"].Text().empty())
            ExpectIn(boxes, item.Key, item);
        if (const auto season = item["SeasonalType"].Text(); !season.empty()) {
            // A gacha item draws from the gacha list of its season, any other item from the
            // seasonal card list, so the same season name may be valid for one kind only.
            ExpectIn(KeysOf(isGacha ? "GachaCardList/*" : "SeasonalCardList/*"), season, item);
        }
        if (item["isCash"].Bool()) {
            EXPECT_GT(Engine::AsDouble(*item["USDCost"].Value), 0) << item.Where;
            EXPECT_NE(item["ProductId"]["All"].Text(), "") << item.Where;
        } else {
            // Only a store purchase pays out an item's own amount.
            EXPECT_EQ(item["Amount"].Int(), 0) << item.Where;
        }
    }
    for (const Entry& loot : Select("LootTables/*/items/*")) {
        const auto type = loot["itemType"].Text();
        const auto name = loot["itemName"].Text();
        // There are three kinds of loot. A card may carry a rarity, a currency must be one of the
        // six known names, and whatever else is listed is taken as the name of a combo group.
        if (type == "Card") {
            ExpectCardCode(name, loot);
        } else {
            ExpectIn(type == "Currency" ? Currencies : TextsOf("ComboData/*/ComboGroup"), name, loot);
        }
    }
    // Zero is not allowed as a weight; to take something out of a draw, remove its row.
    ExpectBetween(1, 100, {"LootTables/*/items/*/weight", "LootBoxes/*/groups/*/tables/*/weight"});
}

// These packs draw again and again until they meet a card that qualifies.
TEST(ContentShop, DrawsCanEnd) {
    // Cards with either boss mark must be marked IsLTE too.
    for (const Entry& card : Select("AlchemyCardData/*")) {
        if (card["IsBoss"].Bool() || card["IsBoss2"].Bool()) EXPECT_TRUE(card["IsLTE"].Bool()) << card.Where;
    }
    for (const Entry& item : Select("ShopItemData/*")) {
        if (item["GuaranteedSeasonalExc"].Int() == 0) continue;
        const auto season = item["SeasonalType"].Text();
        // Being on the season's list is not enough: at least one of the listed cards must itself
        // name that season in IsSeasonal, or the guaranteed draw would find nothing that
        // qualifies.
        EXPECT_TRUE(std::ranges::any_of(Select("SeasonalCardList/" + season + "/*"), [&](const Entry& name) {
            return Card(name.Text())["IsSeasonal"].Text() == season;
        })) << item.Where;
    }
    for (const Entry& pool : Select("PortalData/*/Prize Pool")) {
        Names rarities;
        bool hasEventDiamond = false;
        for (const Entry& name : pool.Select("*")) {
            const Entry card = Card(name.Text());
            rarities.insert(card["Rarity"].Text());
            // Both marks must be on the same card. An IsLTE rare next to an ordinary diamond
            // leaves this false, although the check of the rarities would pass.
            hasEventDiamond |= card["IsLTE"].Bool() && card["Rarity"].Text() == "Diamond";
        }
        EXPECT_EQ(rarities, (Names{"Diamond", "Rare"})) << pool.Where;
        EXPECT_TRUE(hasEventDiamond) << pool.Where;
    }
}

TEST(ContentCompetitions, LaddersAreComplete) {
    const auto stars = Select("ArenaTierData/*/Stars Req");
    // The first tier is left out of the comparison, so the second may require as many stars as it
    // does.
    ExpectRising({stars.begin() + 1, stars.end()});
    // The arena needs at least one tier more than there are heroic reward tiers.
    EXPECT_GT(stars.size(), Record("HeroicTierRewards").Size());
    ExpectSize(5, {"PVPDailyReward/DailyCoinRewards"});
    ExpectBetween(-100, -1, {"ArenaBotData/NewbieBotOpponents/*/PlayerId"});
    for (const Entry& pair : Select("ArenaBotData/NewbieBotOpponents/*/LearnedCombos/*")) {
        // The pair is written hero first, as in "Fire,Magic". A text without a comma makes at(1)
        // throw.
        const auto names = Engine::Split(pair.Text(), ',');
        EXPECT_TRUE(FindCombo(names.at(0), names.at(1))) << pair.Where;
    }

    ExpectSize(11, {"HeroicValuesData/BossPoints", "HeroicValuesData/Opponents"});
    for (const auto list : {"Decks", "BossHealth", "CardLevel", "ComboChance", "CardChoice"}) {
        ExpectSize(4, {fmt::format("HeroicValuesData/Opponents/*/{}", list)});
    }
    const Names pools = KeysOf("HeroicRewardCardPools/*");
    for (const Entry& code : Select("HeroicTierRewards/*/Card/*")) {
        // A reward's card is either a plain rarity or the name of a pool, so only what is not a
        // rarity has to be among the pools.
        if (!Rarities.contains(code.Text())) ExpectIn(pools, code.Text(), code);
    }

    for (const Entry& event : Select("PortalConfigData/PortalConfigs/*")) {
        // An event joins a portal's tiers with a boss from another record. Each difficulty that
        // the tiers ask for must exist for that very boss, so changing an event's BossKey can
        // break tiers that were fine before.
        const Entry tiers = Record("PortalData")[event["PortalKey"].Text()]["Tiers"];
        ExpectRising(tiers.Select("*/WinRequirement"));
        const Names difficulties = KeysOf("PortalBossData/Bosses/" + event["BossKey"].Text() + "/Difficulty/*");
        for (const Entry& level : tiers.Select("*/BossDifficulty")) ExpectIn(difficulties, level.Text(), level);
    }
    ExpectAllIn({"Wheel", "Coins", "Gems", "Dust", "Upgrade", "Card"},
                {"PortalData/*/Tiers/*/FreeRewards/*/RewardType", "PortalData/*/Tiers/*/PaidRewards/*/RewardType"});
}

}  // namespace
}  // namespace ContentFiles
