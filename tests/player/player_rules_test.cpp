/*
 * Exercises the rules a player applies to its own state, from the first starter deck through
 * energy, levels, deck slots and combos to card removal, flags and cooldowns. The tests act on the
 * fixture's player and on the game data it reads, and move time by PassTime, so recharge and
 * expiry have exact results. Steps inside a test build on one another: later expectations count on
 * the energy, experience or cards that earlier ones left. Where a rule reports a problem, the test
 * takes the error from the log.
 */
#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/model/card_info.hpp"
#include "cards/model/card_utility.hpp"
#include "engine/platform/preferences.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/shop_manager.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class NewPlayer : public PlayerFixture {};

TEST_F(NewPlayer, EachClassGetsAPlayableStarterDeckAndItsWorld) {
    const std::tuple<ThaumerType, const char*, const char*> classes[] = {
        {ThaumerType::Healing, "StarterWater", "World2"},
        {ThaumerType::Attack, "StarterFire", "World3"},
        {ThaumerType::Item, "StarterEarth", "World1"}};
    for (const auto& [type, portrait, world] : classes) {
        // One player is given each class in turn, so a later class must work on top of the cards
        // and worlds left by the earlier ones.
        player->SetInitialThaumerType(type);
        EXPECT_TRUE(player->HasEarnAchievement(portrait));
        EXPECT_TRUE(player->AdventureWorldProgress.at(world).WorldRequirementsMet);
        EXPECT_FALSE(player->IsWorldLocked(world));
        EXPECT_GE(std::ssize(player->Deck()), Player::DeckSettings().MinimumDeckSize);
        for (const CardPtr& card : player->Deck()) {
            EXPECT_TRUE(card->IsStarter() && HoldsCard(player->Library, card) && !player->IsCardNew(card->CardName()));
        }
    }
    const std::size_t owned = player->Library.size();
    player->FirstDeck = "Missing";
    player->AddCardsFromStarterDeck();
    EXPECT_TRUE(log.TakeError("Bad FirstDeck value 'Missing'"));
    EXPECT_EQ(player->Library.size(), owned) << "without a starter deck to give, the collection is kept";

    GameData().Settings().AdventureWorldUnlockLevels = {1, 5};
    player->InitialWorld = "World3";
    EXPECT_EQ(player->WorldUnlockLevel("World1"), 5);
    EXPECT_EQ(player->WorldUnlockLevel("World2"), 5);
}

TEST_F(NewPlayer, AwardedFragmentsCostNothingAndLeaveTheShopsPackAsItWas) {
    ShopManager::Instance().Initialize();
    const auto listed = ShopManager::Instance().GetShopItemWithKey("LEGACY_FragmentPack2");
    // A copy by value, since listed points at the shop's own item and comparing that with itself
    // would hide a change. The award differs from the pack's count by 3, so writing it into the
    // shared item would show.
    const CardPackShopItem before = *listed;
    const int gems = player->PremiumBalance;
    const std::string name = Await(Player::AwardFragments(before.FragmentNumber + 3, "earned", "arena"));
    EXPECT_EQ(player->GetFragmentsForCard(name), before.FragmentNumber + 3);
    EXPECT_EQ(player->PremiumBalance, gems);
    EXPECT_EQ(listed->FragmentNumber, before.FragmentNumber);
    EXPECT_EQ(listed->Cost, before.Cost);
}

class PlayerRules : public PlayerFixture {
protected:
    // The settings reference is bound before this body runs, so the writes land in the shared game
    // data. They fix the energy arithmetic: a maximum of 5 plus one per two full levels, so 6 at
    // levels 2 and 3 and 7 at level 4.
    PlayerRules() {
        UseSmallCatalogue();
        settings.BaseAdventureEnergy = 5;
        settings.LevelsPerNewAdventureEnergy = 2;
        settings.AdventureEnergyRechargeTime = 600;
    }

    SettingsData& settings = GameData().Settings();
};

TEST_F(PlayerRules, EnergyRechargesByWholePeriods) {
    player->Level = 3;
    player->RechargeEnergy();
    EXPECT_EQ(player->CurrentEnergy, 6) << "a clock that never ran fills the energy";

    // Spending 4 of 6 leaves four periods of 600 to fill, or 2400 seconds. After 1500.5 seconds
    // two whole periods are paid out and 300.5 seconds carry over. Spending one more must not
    // restart that clock: 299.5 seconds remain, reported as 300.
    player->DeductEnergy(4);
    EXPECT_EQ(player->GetTimeToFullEnergyRecharge(), 2400);
    PassTime(1500.5s);
    player->RechargeEnergy();
    player->DeductEnergy(1);
    EXPECT_EQ(player->CurrentEnergy, 3);
    EXPECT_EQ(player->GetTimeToNextEnergyRecharge(), 300);

    PassTime(5000s);
    // More than eight of the old periods have gone by, yet a period of zero or less must neither
    // grant energy nor take it away.
    for (const int period : {0, -600}) {
        settings.AdventureEnergyRechargeTime = period;
        player->RechargeEnergy();
        EXPECT_EQ(player->CurrentEnergy, 3) << "period " << period;
    }

    SetFeature(FeatureNames::EconomyOverride, true,
               ToJson(OrderedMap<std::string, int>{
                   {"EnergyTestEnabled", 1}, {"BaseAdventureEnergy", 9}, {"MaxAdventureEnergy", 20}}));
    EXPECT_EQ(player->GetMaxEnergy(), 9);
}

TEST_F(PlayerRules, EachLevelGainedRefillsAndGrantsOneReward) {
    player->FirstDeck = "Water";
    GameData().LevelExperienceData().clear();
    // The index is the level and the value the total experience it needs: 10 for level 2, 20 for
    // level 3, 30 for level 4 and 40 for level 5.
    for (const int total : {0, 0, 10, 20, 30, 40}) GameData().LevelExperienceData().push_back({{"Exp", total}});
    // Also indexed by level. At level 2 CardWater wins over Card because FirstDeck is Water, and
    // the 9 gems beside it are not paid, since a level gives one reward.
    GameData().LevelUpData() = {{},
                                {},
                                {{"Card", "Axe"}, {"CardWater", "Bow"}, {"Gems", "9"}},
                                {{"Gems", "3"}},
                                {{"Research", "true"}},
                                {{"Gold", "lots"}}};
    const int gems = player->PremiumBalance;
    EXPECT_FALSE(player->EarnExperience(9));
    // 9 + 21 makes 30 and crosses three thresholds in one call. Each level passed adds its own
    // full maximum, 6, 6 and 7, so the energy may end above the current maximum of 7.
    EXPECT_TRUE(player->EarnExperience(21));
    EXPECT_EQ(player->Level, 4);
    EXPECT_EQ(player->CurrentEnergy, 6 + 6 + 7);
    EXPECT_THAT(NamesOf(player->Library), ElementsAre("Bow"));
    EXPECT_EQ(player->PremiumBalance, gems + 3);
    EXPECT_FALSE(player->Research[1].IsLocked);

    // 29 is below the 30 of level 4, so the level falls back and the research slot it gave is
    // locked again.
    player->EarnExperience(-1);
    EXPECT_EQ(player->Level, 3);
    EXPECT_TRUE(player->Research[1].IsLocked);

    player->EarnExperience(500);
    EXPECT_EQ(player->Level, 5);
    EXPECT_TRUE(log.TakeError("lots"));

    // At the highest level experience goes towards energy refills. 7000 pays for one refill of
    // 3035 and carries 3965 over, and the call returns true although no level was gained.
    settings.MaxPlayerLevel = 5;
    settings.ExperiencePerEnergyRefill = 3035;
    EXPECT_TRUE(player->EarnExperience(7000));
    EXPECT_EQ(player->ExperienceForEnergyRefill, 3965);
}

TEST_F(PlayerRules, ANewSlotInheritsTheCardsAndEachSlotKeepsItsOwnPower) {
    player->Deck() = {Own("Knight")};
    player->PVPPowerName = "Greed";  // as an older save holds it, apart from its slot
    // The slot in use answers with the live name. Switching away must store it in slot 0, or the
    // switch back would find no power there.
    EXPECT_EQ(player->PVPPowerNameForDeck(0), "Greed");
    player->SwitchToDeck(2);
    EXPECT_EQ(player->PVPPowerName, "");
    EXPECT_THAT(NamesOf(player->Deck()), ElementsAre("Knight"));
    // Slot 0 must still list just the Knight afterwards, so the new slot needs its own list and
    // not a shared one.
    player->Deck().push_back(Own("Axe"));
    player->SetPVPPowerName("Other");
    player->SwitchToDeck(0);
    EXPECT_THAT(NamesOf(player->Deck()), ElementsAre("Knight"));
    EXPECT_EQ(player->PVPPowerName, "Greed");
    EXPECT_EQ(player->PVPPowerNameForDeck(2), "Other");
}

TEST_F(PlayerRules, TheArenaProfileTravelsAsNumbers) {
    EXPECT_FALSE(player->ConvertDefenseDeckToServerStr());
    player->Deck() = {StaticUtility::CreateCustomCard("Witch:12:Onyx"), Card("Axe", 2)};
    EXPECT_EQ(player->ConvertDefenseDeckToServerStr(), "11000212,302");

    // Unusable entries are skipped one by one and the good cards keep their order. The strength
    // comes from the parsed cards alone and must match the player's own.
    const ServerDeck deck = Player::GetDeckForServerStr("11000212,,x,999901,302");
    ASSERT_THAT(NamesOf(deck.Cards), ElementsAre("Witch", "Axe"));
    EXPECT_TRUE(deck.Cards[0]->IsRarityOnyx());
    EXPECT_EQ(deck.DeckStrength, player->PlayerDeckStrength);

    player->LearnCombo(*Combos().FindComboFromId("ranger"));
    EXPECT_EQ(player->ConvertCombosToServerStr(), "1_4,4_1");
    EXPECT_EQ(Player::GetLearnedCombosForServerStr("1_4,7,4_1,4_99"), player->LearnedCombos);
}

TEST_F(PlayerRules, TheOptimizerPrefersUnlockedCombosAndFillsByPower) {
    DeckSettingsData& rules = settings.DeckSettings;
    rules.MinimumChampionsAmount = rules.OptimizeDeckTargetNumberOfChampions =
        rules.OptimizeDeckTargetNumberOfFinalForms = 1;
    rules.MaxFinalFormCardDuplicates = 2;
    rules.MinimumDeckSize = 5;
    // Three Rangers are owned, but at most two copies of a final form may enter a deck, so the
    // third is left out of each result below.
    for (const char* name : {"Axe", "Bow", "Magic", "Witch", "Knight", "Ranger", "Ranger", "Ranger"}) Own(name);
    CardList deck;
    EXPECT_TRUE(player->OptimizeDeck(deck));
    EXPECT_THAT(NamesOf(deck), ElementsAre("Ranger", "Knight", "Axe", "Ranger", "Bow"));

    // Learning the starter group makes Witch and Magic a known pair, which then ranks ahead of
    // Knight and pushes Axe and Bow out.
    Combos().LearnAllCombosFromGroup(ComboGroupType::QUIB_Starter, *player);
    player->OptimizeDeck(deck);
    EXPECT_THAT(NamesOf(deck), ElementsAre("Ranger", "Witch", "Magic", "Ranger", "Knight"));

    // Eight cards are owned and eight are needed, but the duplicate limit bars the third Ranger.
    // The 7 left are too few, so the call fails.
    rules.MinimumDeckSize = 8;
    EXPECT_FALSE(player->OptimizeDeck(deck));
    EXPECT_TRUE(log.TakeError("DeckCount[7] MinDeckSize[8] Library[8]"));
}

TEST_F(PlayerRules, AComboIsLearnedOnceAndMovesTheResearchHintOn) {
    for (const char* name : {"Witch", "Magic", "Knight", "Bow"}) Own(name);
    player->CheckResearchAvailable();
    EXPECT_EQ(player->ResearchAvailable, "Witch,Magic");
    // The second call must change nothing. Learning also moves the hint on by itself, without
    // another CheckResearchAvailable.
    for (int time = 0; time < 2; ++time) player->LearnCombo(*Combos().FindComboFromId("oracle"));
    EXPECT_EQ(player->LearnedComboResults.at("Oracle"), 1);
    EXPECT_THAT(player->TotalLearnedCombos, ElementsAre("Magic,Witch"));
    EXPECT_EQ(player->ResearchAvailable, "Knight,Bow");
}

TEST_F(PlayerRules, RemovingCardsKeepsCountsDecksAndTheRecycleCandidateInStep) {
    for (int copy = 0; copy < 5; ++copy) player->Deck().push_back(Own("Raider"));
    // A copy of the list, because removal shortens player->Deck() while the removed pointers are
    // still needed. Giving up one Raider leaves four, which is allowed; giving up two leaves
    // three, which is not. Removal goes by object, so a new card of the same name is refused.
    const CardList deck = player->Deck();
    EXPECT_TRUE(player->CanRemoveCards({deck[0]}));
    EXPECT_FALSE(player->CanRemoveCards({deck[0], deck[1]}));
    EXPECT_FALSE(player->RemoveCardFromLibrary(Card("Raider")));
    EXPECT_TRUE(player->RemoveCardFromLibrary(deck[0]));
    EXPECT_EQ(player->GetNumberOwned("Raider"), 4);
    EXPECT_EQ(player->Deck().size(), 4u);

    Own("Witch");
    const CardPtr spare = Own("Oracle");
    const CardPtr rare = MakeUpgradeCard("Rare");
    const CardPtr common = MakeUpgradeCard("Common");
    player->AddCardToLibrary(rare, "test");
    player->AddCardToLibrary(common, "test");
    EXPECT_FALSE(player->RemoveCardFromLibrary(MakeUpgradeCard("Common")));
    // Each removal must choose the next candidate at once. The four remaining Raiders are in the
    // deck and are not offered.
    for (const CardPtr& expected : {common, rare, spare}) {
        ASSERT_EQ(player->RecycleAvailable, expected);
        EXPECT_TRUE(player->RemoveCardFromLibrary(player->RecycleAvailable));
    }
    EXPECT_FALSE(player->RecycleAvailable) << "the only Witch still has a combo to research";
}

TEST_F(PlayerRules, EventCardsAreNeverAwardedAtRandom) {
    // This leaves Oracle as the only Rare card to draw; ten draws make it unlikely that a wrong
    // choice passes by luck.
    GameData().AlchemyCardData().at("Bow").IsLTE = true;
    for (int draw = 0; draw < 10; ++draw) EXPECT_EQ(player->AwardNonLTECard("Rare", "test")->CardName(), "Oracle");
    GameData().AlchemyCardData().at("Oracle").IsLTE = true;
    EXPECT_FALSE(player->AwardNonLTECard("Rare", "test"));
    EXPECT_TRUE(log.TakeError("no Rare card"));
}

TEST_F(PlayerRules, AFlagIsLeftAsTheTypeItWasReadAsAndAnUnreadableOneRaises) {
    // Reading the text as int also stores the number, so the JSON becomes 12 without quotes. A
    // failed read throws and leaves the text in place.
    player->SetUserFlag("step", std::string("12"));
    EXPECT_EQ(player->GetUserFlag<int>("step"), 12);
    EXPECT_EQ(WriteJson(player->UserFlags.at("step")), "12");

    player->SetUserFlag("step", std::string("soon"));
    EXPECT_THAT([&] { player->GetUserFlag<int>("step"); },
                testing::ThrowsMessage<std::runtime_error>(testing::StartsWith("Failed to get flag step as int.\n")));
    EXPECT_EQ(player->GetUserFlag<std::string>("step"), "soon");
}

TEST_F(PlayerRules, AnIgnoredSuggestionCoolsDownAcrossPlayers) {
    settings.PostBattleSettings.ResearchMaxIgnoredAmount = 3;
    settings.PostBattleSettings.ResearchCooldownDuration = 2;
    // The check runs before each ignore and so sees counts of 0, 1 and 2; the third ignore reaches
    // the limit and starts the cooldown.
    for (int ignored = 0; ignored < 3; ++ignored) {
        EXPECT_FALSE(player->IsComboOnPostBattleCooldown("ranger"));
        player->OnPostBattleResearchIgnored("ranger");
    }
    player->SavePostBattleDictionaries();
    // Damaged after the save, so that the new player must report this key and still restore the
    // combo cooldown.
    Prefs().SetString(Player::PostBattleUpgradeDictKey, "{torn");

    Player other;
    for (int battle = 0; battle < 2; ++battle) {
        EXPECT_TRUE(other.IsComboOnPostBattleCooldown("ranger"));
        other.RefreshPostBattleCooldowns();
    }
    EXPECT_TRUE(other.PostBattleCombosIgnoredOrCooldown().empty());
    EXPECT_TRUE(log.TakeError(Player::PostBattleUpgradeDictKey));
}

TEST_F(PlayerRules, FirstDayMilestonesFollowTheBattlesAndEndWithTheDay) {
    const auto sent = [&] { return player->GetUserFlag<std::vector<std::string>>("D0BundleEvents"); };
    player->SendD0BundleUpgradeEvent();
    player->SendD0BundleBattlesEvent();
    EXPECT_TRUE(sent().empty());
    // Lost games count as battles. From here each call adds the milestones it completes: the first
    // research call adds two, its own and the one for all, and the repeat adds none.
    player->GamesLost = settings.D0BattlesThreshold;
    player->SendD0BundleBattlesEvent();
    player->SendD0BundleUpgradeEvent();
    player->SendD0BundleResearchEvent();
    player->SendD0BundleResearchEvent();
    EXPECT_THAT(sent(), ElementsAre("D0Bundle1_battles", "D0Bundle3_battles_upgrade", "D0Bundle2_battles_research",
                                    "D0Bundle4_all"));
    PassTime(25h);
    player->SendD0BundleBattlesEvent();
    EXPECT_FALSE(player->HasUserFlag("D0BundleEvents"));
}

TEST_F(PlayerRules, WhatIsUnlockedOnlyGrows) {
    for (const int level : {2, 1})
        player->UnlockPVPPower({.PowerType = "Greed", .Level = level, .AchievementName = "A"});
    EXPECT_EQ(player->AlchemyPowerLevels.at("Greed"), 2);

    player->TotalLearnedCombos = {"Knight,Bow"};
    // The same pair in the other order counts as known, so no second entry appears.
    player->RegisterLearnedCombo("Bow", "Knight");
    EXPECT_THAT(player->TotalLearnedCombos, ElementsAre("Knight,Bow"));

    // The upgrade to version 7 leaves this mark at 0.
    player->DiscoveredCards["Magic"] = 0;
    // A key that is present with 0 must not pass for a card already seen.
    Own("Magic");
    EXPECT_TRUE(player->IsCardNew("Magic"));
}

TEST_F(PlayerRules, ALevelBeyondTheRewardTableStillCounts) {
    // Without a reward row the level and its energy must still be granted.
    GameData().LevelUpData().clear();
    EXPECT_TRUE(player->EarnExperience(Constants::GetTotalExperienceNeededForLevel(2)));
    EXPECT_EQ(player->Level, 2);
    EXPECT_TRUE(player->HasMaxEnergy());
    EXPECT_TRUE(log.TakeError("no entry for level 2"));
}

}  // namespace
}  // namespace Halvery::Vantrel
