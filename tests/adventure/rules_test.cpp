/*
 * Checks how the adventure map opens up, what its battles pay and when goblins appear. The tests
 * work on shared managers and edit the loaded game data and the player in place, so the order
 * matters: settings are changed first, then a manager is initialized or a battle concluded.
 * Rewards are read from the JSON that a battle mode returns when it concludes, usually with the
 * result set by hand and no turn played. The goblin tests build on the adventure fixture, because
 * goblins are placed on the same map.
 */
#include <set>

#include "adventure/battle/adventure_mode.hpp"
#include "adventure/battle/goblin_mode.hpp"
#include "adventure/data/older_adventure_data.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "adventure/views/path.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "cards/model/card_json.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/loot_system.hpp"
#include "support/game/player_fixture.hpp"
#include "support/game/turn_driver.hpp"

namespace Halvery::Vantrel {
namespace {

using Place = PelkAdventureProgressIdentifier;
using namespace std::chrono_literals;

// Members are initialized before the constructor body runs, so the boss is looked up before the
// map is initialized. The pointer gives access to the opponent's data, which tests change to steer
// rewards.
class AdventureRulesTest : public StarterFixture {
protected:
    AdventureRulesTest() {
        FinishTutorials();
        Map().Initialize();
    }

    static PelkAdventureManager& Map() { return PelkAdventureManager::Instance(); }

    // Takes the place by value and fills in the last opponent listed there, the one whose defeat
    // opens the next location.
    static Place LastBossOf(Place location) {
        location.BossKey = Map().GetLocationData(location.LocationKey).Opponents.back();
        return location;
    }

    // Ends a battle with the given result without playing it and returns what it paid. Mastery is
    // written both to the saved progress and to the opponent, since each keeps its own number and
    // the two must agree.
    JsonObject Conclude(int mastery, ResultTags result) {
        Map().GetLocationProgress(nibbles)->BossesMastery["Nibbles"] = mastery;
        boss->SetMastery(mastery);
        const auto battle = std::make_shared<BattleManager>(std::make_shared<AdventureMode>(boss), nibbles);
        battle->Result = result;
        return battle->BattleMode().OnConclude();
    }

    const Place nibbles{"World1", 0, "MossyGlade", "Nibbles"};
    const std::shared_ptr<AdventureOpponent> boss = Map().GetOpponentData("Nibbles");
};

TEST_F(AdventureRulesTest, OnlyTheFirstBossOfEachWorldIsOpenAtFirst) {
    EXPECT_TRUE(Map().IsBossUnlocked(nibbles));
    EXPECT_FALSE(Map().IsBossUnlocked({"World1", 0, "MossyGlade", "Slowcoach"}));
    EXPECT_FALSE(Map().IsLocationUnlocked({"World1", 0, "ToadstoolHollow"}));
    EXPECT_FALSE(Map().IsMapLocked({"World2", 0}));
    // In a world whose first map is open, the later maps still have to be earned.
    EXPECT_TRUE(Map().IsMapLocked({"World2", 1}));
    EXPECT_TRUE(Map().IsMapLocked({"World2", 7}));

    Map().IncreaseMastery(nibbles, 2);
    // A second initialization must keep the progress already made, not start over.
    Map().Initialize();
    EXPECT_EQ(Map().GetBossMastery(nibbles), 2);
    EXPECT_TRUE(Map().IsBossUnlocked({"World1", 0, "MossyGlade", "Slowcoach"}));
}

// Worlds still being filled in: one without maps, one whose first map has no places yet, and a second map that is
// empty. Nothing opens in them, and the way on ends where the places do.
TEST_F(AdventureRulesTest, AWorldWithoutPlacesOpensNothingAndEndsTheWayOn) {
    // Taken by reference, so the trimming below changes the data that the manager reads.
    auto& worlds = GameDataManager::Instance().AdventureWorldsData();
    worlds.at("World2").MapsData.clear();
    worlds.at("World3").MapsData.at(0).Locations.clear();
    auto& firstWorld = worlds.at("World1").MapsData;
    ASSERT_GE(firstWorld.size(), 2u);
    firstWorld.at(1).Locations.clear();
    // The fixture has already built progress from the full data. Clearing it makes Initialize
    // build again from the trimmed worlds.
    CurrentPlayer().AdventureWorldProgress.clear();

    Map().Initialize();
    EXPECT_TRUE(Map().IsBossUnlocked(nibbles));
    EXPECT_TRUE(Map().GetOrCreateWorldProgressData("World2").MapLocationProgress.empty());
    EXPECT_TRUE(Map().GetOrCreateWorldProgressData("World3").MapLocationProgress.empty());
    // Beating this boss would normally open the first place of the next map. That map is empty, so
    // progress stays at one map.
    Map().IncreaseMastery(LastBossOf({"World1", 0, firstWorld.at(0).Locations.back()}), 1);
    EXPECT_EQ(Map().GetOrCreateWorldProgressData("World1").MapLocationProgress.size(), 1u);
}

TEST_F(AdventureRulesTest, TheFirstWinOverALastBossOpensTheWayOnUntilTheWorldEnds) {
    const Place bridge{"World1", 0, "TrollBridge"}, marsh{"World1", 1, "LanternMarsh"};
    Map().IncreaseMastery(LastBossOf(bridge), 1);
    // The bridge ends the first map and the marsh begins the second, so one win opens both a
    // location and a map.
    EXPECT_EQ(Map().LocationJustUnlocked, marsh);
    EXPECT_EQ(Map().GetNewMapUnlockedIndex("World1"), 1);
    EXPECT_FALSE(Map().IsMapLocked(marsh));
    EXPECT_EQ(Map().GetPreviousProgressId(marsh), bridge);

    // Clears the marks of the first win, so that anything set by the repeat would show. A second
    // win over the same boss opens nothing new.
    Map().ClearLocationUnlocked("World1");
    Map().IncreaseMastery(LastBossOf(bridge), 1);
    EXPECT_FALSE(Map().WasNewProgressMade("World1"));

    const Place finalBoss = LastBossOf({"World1", 1, "HeartwoodThrone"});
    EXPECT_TRUE(Map().IsFinalWorldBoss(finalBoss));
    Map().IncreaseMastery(finalBoss, 1);
    EXPECT_TRUE(Map().WasWorldJustCompleted("World1"));
    // After the final boss there is nowhere further to go, so the world is completed and no
    // location is announced.
    EXPECT_FALSE(Map().WasNewLocationUnlocked("World1"));
}

TEST_F(AdventureRulesTest, TheThreeTierScalesTurnAtDifferentWins) {
    struct Case {
        int Mastery, StarTier, Stars, FightTier;
        const char* Name;
    };
    // The expected stars turn one win later than the fight tier. Mastery 3 is the third star of
    // tier 0 but already fight tier 1, and mastery 4 is the first star of tier 1. The fight tier
    // moves at each multiple of three and stops at 4, so 12 and 15 share it. The name follows the
    // fight tier.
    for (const Case& c : {Case{0, 0, 0, 0, "Bronze"}, Case{3, 0, 3, 1, "Silver"}, Case{4, 1, 1, 1, "Silver"},
                          Case{11, 3, 2, 3, "Diamond"}, Case{12, 3, 3, 4, "Onyx"}, Case{15, 4, 3, 4, "Onyx"}}) {
        // Adds the mastery to any failure message, since the checks below do not print it.
        SCOPED_TRACE(c.Mastery);
        boss->SetMastery(c.Mastery);
        EXPECT_EQ(PelkAdventureManager::GetMasteryTier(c.Mastery), c.StarTier);
        EXPECT_EQ(PelkAdventureManager::GetMasteryTierStep(c.Mastery), c.Stars);
        EXPECT_EQ(boss->MasteryTier(), c.FightTier);
        EXPECT_EQ(PelkAdventureManager::GetMasteryNameId(c.Mastery), std::string("Mastery_Name_") + c.Name);
    }
}

TEST_F(AdventureRulesTest, TheLowestMasteryCountsOnlyOnceEveryWorldIsOpenAndWalked) {
    for (const auto& [key, world] : Map().AdventureWorldsData()) {
        for (const int map : {0, 1}) ASSERT_TRUE(Map().CheatMapProgress(world, map, 2, true));
    }
    EXPECT_EQ(Map().GetCombinedBossMastery(), 72);
    // Each boss has been given mastery, yet the lowest reads 0 because the worlds are not all
    // open.
    EXPECT_EQ(Map().GetMinBossMastery(), 0);
    // Bound by reference, so the flags land in the player's progress. They alone raise the lowest
    // mastery from 0 to 1.
    for (auto& [key, world] : Map().AdventureWorldProgress()) world.WorldRequirementsMet = true;
    EXPECT_EQ(Map().GetMinBossMastery(), 1);

    ASSERT_TRUE(Map().CheatProgress("World1", 0, 1));
    EXPECT_EQ(Map().GetWorldMapMasteryCount({"World1", 0}, 1), 7);
    // The worlds still count as open, but after this change to World1 the lowest is 0 again. An
    // open world must also be walked.
    EXPECT_EQ(Map().GetMinBossMastery(), 0);
}

TEST_F(AdventureRulesTest, OnlyTheAwardsThatMasteryHasOpenedCanDrop) {
    // The awards are named after their index, so a failure shows at once which ones dropped.
    boss->Awards = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    boss->RarityChance = {1, 1, 1, 1, 1, 1};
    // Pairs a mastery with the number of awards it opens: at 11 these are the first nine, "0" to
    // "8". The count does not grow with each win, since 12 and 14 both open ten.
    for (const auto [mastery, open] : {std::pair{1, 1}, {2, 2}, {4, 4}, {11, 9}, {12, 10}, {14, 10}, {15, 11}}) {
        std::set<std::string> drawn;
        // With 400 draws an open award is very unlikely to be missed. The set must match exactly,
        // so a locked award that drops fails the test too.
        for (int draw = 0; draw < 400; ++draw) drawn.insert(boss->DrawAward(mastery).value());
        EXPECT_EQ(drawn, std::set(boss->Awards.begin(), boss->Awards.begin() + open)) << mastery;
    }
}

TEST_F(AdventureRulesTest, AWinPaysCoinsOrOneAward) {
    const JsonObject coins{{"Mastery", 1}, {"Coins", boss->Gold[0]}};
    // No chance of a card leaves the coins as the sole payment.
    boss->CardDropChance = 0;
    EXPECT_EQ(Conclude(0, ResultTags::Won), coins);
    EXPECT_EQ(Map().GetBossMastery(nibbles), 1);
    // The Mastery entry is the gain, not the new level. At 15 there is nothing left to gain, so it
    // is 0.
    EXPECT_EQ(Conclude(15, ResultTags::Won).at("Mastery"), 0);

    boss->CardDropChance = 99;
    // An award with an amount after the colon is paid as that currency, here 25 gems, and not as a
    // card.
    boss->Awards[0] = "Gems:25";
    EXPECT_EQ(Conclude(0, ResultTags::Won), (JsonObject{{"Mastery", 1}, {"Gems", 25}}));
    boss->Awards[0] = "UpgradeBoost";
    EXPECT_TRUE(FromJson<CardPtr>(Conclude(0, ResultTags::Won).at("Card"))->IsUpgrade());

    // A currency name without an amount becomes a Currency card instead. Coins does so too, but
    // leaves an error in the log that has to be taken below.
    for (const char* currency : {"Dust", "Coins"}) {
        boss->Awards[0] = currency;
        const JsonObject won = Conclude(0, ResultTags::Won);
        EXPECT_EQ(won.size(), 2u) << currency;
        EXPECT_EQ(won.at("Mastery"), 1) << currency;
        EXPECT_EQ(won.at("Card").at(CardJson::CardKind).at(CardJson::NameKey), "Currency") << currency;
    }
    EXPECT_TRUE(log.TakeError("[CurrencyCard] Coins not supported"));
    // With no award to draw the win falls back to coins. The list stays empty for the next case,
    // which also shortens the rarity chances.
    boss->Awards.clear();
    EXPECT_EQ(Conclude(0, ResultTags::Won), coins);
    boss->RarityChance = {0, 5};
    EXPECT_EQ(Conclude(0, ResultTags::Won), coins);

    // A tie pays nothing, leaves mastery at 2 and is counted as a lost game.
    EXPECT_TRUE(Conclude(2, ResultTags::Tied).empty());
    EXPECT_EQ(Map().GetBossMastery(nibbles), 2);
    EXPECT_EQ(player->GamesLost, 1);
}

TEST_F(AdventureRulesTest, ScriptedCardsAreDrawnFirstAndTheBattlePlaysOut) {
    const std::vector<std::string> scripted{"Bear", "Owl", "Fox"};
    const auto tutor = boss->CloneForFTUE();
    const auto battle =
        std::make_shared<BattleManager>(std::make_shared<AdventureMode>(tutor, tutor->FTUECards, scripted), nibbles);
    // Looked at before the driver starts, while the pile is still whole. Its size equals the
    // deck's, so the scripted cards take places in the deck and are not added on top.
    const CardList& pile = battle->CombatPlayer.ShuffledDeck;
    EXPECT_EQ(pile.size(), player->Deck().size());
    EXPECT_EQ(NamesOf({pile.begin(), pile.begin() + 3}), scripted);

    const auto driver = std::make_shared<TurnDriver>(battle);
    driver->Start();
    EXPECT_TRUE(driver->PlayToEnd());
    EXPECT_EQ(player->TotalPVEGamesPlayed(), 1);
}

// Leaves the goblin manager uninitialized, so that each test can change the settings first and
// then start it.
class GoblinTest : public AdventureRulesTest {
protected:
    GoblinTest() {
        LootSystem::Init();
        settings.UnlockLevel = 2;
        // One entry for each of the five difficulties. Zeros lift the mastery and day limits, and
        // a test puts back the one it is about.
        settings.DifficultyUnlockMasteryRequirements = settings.SpawnMinDays = settings.SpawnMaxDays = {0, 0, 0, 0, 0};
    }

    static PelkGoblinManager& Goblins() { return PelkGoblinManager::Instance(); }

    /// Start-up rolls the first goblin, and the first look at the clock makes it due.
    void SpawnFirstGoblin() {
        // The level has to reach UnlockLevel before Initialize. Otherwise the first goblin comes a
        // whole period later, as a test below shows.
        player->Level = 2;
        Goblins().Initialize();
        Goblins().NextGoblinTime();
        // A fatal assertion leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(Goblins().CheckGoblin());
    }

    static Json SavedProgress() { return ToJson(Map().AdventureWorldProgress()); }

    // Reads the goblin and its reward before BattleStarted, because starting the last attempt
    // takes the goblin off the map. The reward held by the mode is still paid.
    JsonObject Fight(ResultTags result) {
        const auto mode = std::make_shared<GoblinMode>(Goblins().GetCurrentGoblinData(), "", Goblins().GoblinReward());
        const auto battle = std::make_shared<BattleManager>(mode, Goblins().GoblinLocationPath());
        Goblins().BattleStarted();
        battle->Result = result;
        return mode->OnConclude();
    }

    GoblinSettingsData& settings = *GameData().Settings().GoblinSettings;
};

TEST_F(GoblinTest, ABeatenGoblinPaysItsRewardAndTheNextComesAPeriodLater) {
    // The first attempt is free and the second costs 10, which is the price shown after the loss.
    settings.BattleAttemptCosts = {0, 10};
    SpawnFirstGoblin();
    const JsonObject reward = Goblins().GoblinReward();
    // Kept because the next goblin must bring exactly this reward when it appears.
    const auto nextReward = player->NextGoblinReward;
    EXPECT_GT(AsInt(Member(reward, "Coins")), 0);
    EXPECT_TRUE(Map().IsLocationUnlocked(Goblins().GoblinLocationPath()));

    EXPECT_TRUE(Fight(ResultTags::Lost).empty());
    EXPECT_EQ(Goblins().GetGoblinBattleCost(), 10);
    PassTime(1h);
    EXPECT_EQ(Fight(ResultTags::Won), reward);
    // A win over a goblin does not add to the games won, though the earlier loss is counted.
    EXPECT_EQ(player->GamesWon, 0);
    EXPECT_EQ(player->GamesLost, 1);

    // The period runs from the win, not from the spawn. Counted from the spawn, the goblin would
    // already be 59 minutes overdue here. The next two minutes carry the clock just past the mark.
    PassTime(std::chrono::hours(settings.SpawnTimeHours) - 1min);
    EXPECT_FALSE(Goblins().CheckGoblin());
    PassTime(2min);
    EXPECT_TRUE(Goblins().CheckGoblin());
    EXPECT_EQ(player->GoblinReward, nextReward);
}

TEST_F(GoblinTest, TheLastAttemptTakesTheGoblinOffTheMapButStillPays) {
    settings.MaxBattleAttempts = 1;
    settings.BlockLocations = true;
    SpawnFirstGoblin();
    // A copy, so the place can still be asked about once the goblin has gone.
    const Place place = Goblins().GoblinLocationPath();
    EXPECT_TRUE(Goblins().IsLocationBlocked(place));
    EXPECT_FALSE(Fight(ResultTags::Won).empty());
    EXPECT_FALSE(Goblins().IsLocationBlocked(place));
}

TEST_F(GoblinTest, DifficultiesGiveWayWhenLockedOrRecentAndAreForcedWhenOverdue) {
    Goblins().Initialize();
    // Forces a new goblin and returns the difficulty it was given.
    const auto roll = [&] {
        Goblins().ForceGoblin();
        return player->GoblinDifficulty;
    };
    settings.SpawnRates = {0, 0, 0, 0, 100};
    settings.SpawnMinDays[4] = 2;
    // Only difficulty 4 has a rate, but after it appears it must stay away for two rolls. Both
    // fall to 0 and the next may be 4 again. The braced list keeps the rolls in order.
    EXPECT_EQ((std::vector{roll(), roll(), roll(), roll()}), (std::vector{4, 0, 0, 4}));

    settings.DifficultyUnlockMasteryRequirements = {0, 0, 0, 999, 999};
    // The rates still point to 4, but 3 and 4 are now locked, so the roll drops to the highest
    // difficulty that is open.
    EXPECT_EQ(roll(), 2);

    settings.SpawnRates = {100, 0, 0, 0, 0};
    settings.SpawnMaxDays[1] = 3;
    // Difficulty 1 has no rate and has been missing for 3 rolls, which is still within its limit.
    // The first roll gives 0 and takes it past the limit, the second is forced to 1, and the third
    // is free again.
    Goblins().SetGoblinStreaks({0, 3, 0, 0, 0});
    EXPECT_EQ((std::vector{roll(), roll(), roll()}), (std::vector{0, 1, 0}));
}

TEST_F(GoblinTest, APlayerWhoReachesTheLevelAfterStartUpMeetsTheFirstGoblinAPeriodLater) {
    Goblins().Initialize();
    ASSERT_FALSE(Goblins().CheckGoblin());
    player->Level = 2;
    // The first look after reaching the level picks a place and starts the period, but brings no
    // goblin yet.
    Goblins().NextGoblinTime();
    EXPECT_FALSE(Goblins().CheckGoblin());
    EXPECT_FALSE(player->NextGoblinLocationPath.IsEmpty());

    PassTime(std::chrono::hours(settings.SpawnTimeHours) - 1min);
    EXPECT_FALSE(Goblins().CheckGoblin());
    PassTime(2min);
    EXPECT_TRUE(Goblins().CheckGoblin());
}

TEST_F(GoblinTest, RollingWhereGoblinsGoLeavesTheAdventureProgressAsItWas) {
    // Lets goblins go a little beyond the open locations, where a lookup could easily create
    // progress records that the player has not earned.
    settings.SpawnInLockedLocationDistance = 2;
    Goblins().Initialize();
    const Json before = SavedProgress();
    // Repeats the roll so that many different places are tried.
    for (int roll = 0; roll < 60; ++roll) {
        Goblins().ForceGoblin();
        const Place& place = Goblins().GoblinLocationPath();
        ASSERT_FALSE(place.IsEmpty());
        // A locked location is allowed here, a locked map is not.
        EXPECT_FALSE(Map().IsMapLocked({place.WorldKey, place.MapIndex})) << place.ToString();
    }
    EXPECT_EQ(SavedProgress(), before);
}

TEST_F(GoblinTest, IncompleteSettingsAreReportedAndGoblinsStillCome) {
    settings.SpawnRates = {100};
    settings.DifficultyUnlockMasteryRequirements = {0};
    settings.SpawnMaxDays = {};
    SpawnFirstGoblin();
    EXPECT_TRUE(log.TakeError("rates do not match the required 5 difficulty settings. Rates: 1, min rates: 5"));
    EXPECT_TRUE(log.TakeError("difficulty requirements do not match the required 5 difficulty settings. Only 1"));
    // Short lists are reported, but they do not stop the manager from working.
    EXPECT_EQ(Goblins().CurrentState(), ManagerStates::Initialized);
    EXPECT_EQ(Goblins().GoblinDifficulty(), 0);
    for (int roll = 0; roll < 20; ++roll) {
        Goblins().ForceGoblin();
        EXPECT_EQ(Goblins().GoblinDifficulty(), 0);
    }
    // Difficulty 4 was missed by the 20 rolls above and by two made while the first goblin was set
    // up.
    EXPECT_EQ(Goblins().GoblinStreaks()[4], 22);
}

TEST_F(GoblinTest, WithoutSettingsNoGoblinComes) {
    GameData().Settings().GoblinSettings.reset();
    // Far above any level needed here, so the missing settings are the reason that no goblin
    // comes.
    player->Level = 200;
    Goblins().Initialize();
    EXPECT_TRUE(log.TakeError("Missing Goblin Settings!"));
    EXPECT_EQ(Goblins().CurrentState(), ManagerStates::InitializedWithErrors);
    EXPECT_FALSE(Goblins().CheckGoblin());
}

TEST(PathTest, CurvesShareTheirEndsAndMarksRoundToEven) {
    // Seven points make two cubic curves that share the point (3, 0), with 50 samples each.
    const std::vector<Vec2> line = Path::CalculateLine({{0, 0}, {1, 5}, {2, 5}, {3, 0}, {4, 1}, {5, 1}, {6, 0}}, 50);
    ASSERT_EQ(line.size(), 100u);
    // Sample 25 is the middle of the first curve: x is (0 + 3 + 6 + 3) / 8 = 1.5 and y is (0 + 15
    // + 15 + 0) / 8 = 3.75. Sample 50 starts the second curve at the shared point.
    EXPECT_EQ(line[25], Vec2(1.5f, 3.75f));
    EXPECT_EQ(line[50], Vec2(3, 0));
    // 67.5 / 27 is 2.5, and a half goes to the even neighbour, 2.
    EXPECT_EQ(Path::CalculateRepeats(67.5f, 27), 2);
}

TEST(OlderAdventureData, NestedMapsAreRead) {
    const auto data = TryFromJson<AdventureData>(
        *ParseJson(R"({"TieredRewardsMasteryRequirements": [3, 6], "MapsData": [{"LocationsCount": 4}]})"));
    // Stops the test when nothing was read, since the checks below look inside the result.
    ASSERT_TRUE(data);
    EXPECT_EQ(data->TieredRewardsMasteryRequirements.back(), 6);
    EXPECT_EQ(data->MapsData.at(0).LocationsCount, 4);
}

}  // namespace
}  // namespace Halvery::Vantrel
