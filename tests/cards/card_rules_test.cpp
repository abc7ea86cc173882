/*
 * Checks the rules behind single cards, pairs of cards, and the lists that filters and sort orders
 * make of them, without opening a screen. The fixture loads a small catalogue before a test body
 * runs, so the expected numbers belong to that data. Tests build cards by name, change settings or
 * the player's state in place, and read the outcome from the card, the returned list or the
 * captured error log. Within a test the order of steps matters, because later expectations build
 * on earlier changes.
 */
#include "cards/lists/filter_utils.hpp"
#include "cards/lists/sort_utils.hpp"
#include "cards/model/card_info.hpp"
#include "cards/model/card_utility.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

using testing::ElementsAre;

class CardRules : public PlayerFixture {
protected:
    CardRules() { UseSmallCatalogue(); }
};

TEST_F(CardRules, LevelsAddStatsAndFusionRanks) {
    const CardPtr card = Card("Knight");
    std::vector<int> ranks;
    std::vector<int> fusionReadyAt;
    while (!card->IsMaxLevel()) {
        card->UpgradeCard();
        ranks.push_back(card->GetFusionRank());
        if (card->IsFusionReady()) fusionReadyAt.push_back(card->CardLevel);
    }
    // The first entry belongs to level 2, since the rank is read after the upgrade. Rank 1 covers
    // levels 3 to 5, rank 2 levels 6 to 8, rank 3 levels 9 and 10. A card is ready to fuse on the
    // last level before its rank rises: 2, 5 and 8.
    EXPECT_THAT(ranks, ElementsAre(0, 1, 1, 1, 2, 2, 2, 3, 3));
    EXPECT_THAT(fusionReadyAt, ElementsAre(2, 5, 8));
    EXPECT_EQ(card->BaseDefensePower, 14);

    // This call may pass the maximum of 10, while UpgradeCard refuses to: it logs an error and
    // leaves the level at 12.
    card->IncreaseCardToLevel(12);
    EXPECT_FALSE(card->IsMaxLevel()) << "only the maximum itself counts";
    EXPECT_EQ(card->GetDustNeededForUpgrade(), 0);
    card->UpgradeCard();
    EXPECT_TRUE(log.TakeError("Can't Upgrade Hero card Knight beyond level 10"));
    EXPECT_EQ(card->CardLevel, 12);
}

TEST_F(CardRules, DustInvestedDoublesAtAFusion) {
    SettingsData& settings = GameData().Settings();
    settings.CardLevelSettings.MaxChampionCardUpgradeLevel = 4;
    settings.CardUpgradeCosts[AlchemyCardType::Hero]["Common"] = {0, 10, 20, 40};
    const CardPtr card = Card("Knight", 2);
    // Counted from level 1: level 2 holds 10, fusing into level 3 doubles that and adds 20 to make
    // 40, and level 4 adds 40 to make 80. The next step from level 2 therefore costs 40 - 10 = 30.
    EXPECT_EQ(card->GetDustNeededToReachLevel(4), 80);
    EXPECT_EQ(card->GetDustNeededForUpgrade(), 30);
    // Witch does not use the table replaced above. A table that does not fit the lowered maximum
    // gives 0 and an error.
    EXPECT_EQ(Card("Witch")->GetDustNeededForUpgrade(), 0);
    EXPECT_TRUE(log.TakeError("4 levels required"));
}

TEST_F(CardRules, TheOnyxBonusDependsOnTheRoute) {
    const CardPtr finalForm = StaticUtility::CreateCustomCard("Raider:Onyx");
    EXPECT_EQ(finalForm->AttackPower, 10 + 4);
    // A copy works out its bonus anew instead of taking over the number: the same Raider has 14
    // attack when created from text and 19 once copied. Knight gets 4 in its copy.
    EXPECT_EQ(AlchemyCard::CopyCard(finalForm)->AttackPower, 10 + 9);
    EXPECT_EQ(AlchemyCard::CopyCard(StaticUtility::CreateCustomCard("Knight:Onyx"))->AttackPower, 5 + 4);
}

TEST_F(CardRules, FragmentsCraftAndUpgradeCards) {
    GameData().FragmentData().uVals = {"5", "10", "20", "30"};
    GameData().FragmentData().Pool = {"Witch", "Bow", "Axe"};
    player->AddFragmentCard(Card("Axe"));
    EXPECT_TRUE(player->TryAddFragmentsByName("Bow", 5, "earned", "test"));
    EXPECT_FALSE(player->TryAddFragmentsByName("Knight", 5, "earned", "test"));
    CardList cards{Card("Knight")};
    Utility::AddUnownedFragmentCards(cards, *player);
    ASSERT_THAT(NamesOf(cards), ElementsAre("Bow", "Knight", "Witch"));

    // The values are thresholds, not costs to add up: 25 reaches 5, 10 and 20 but not 30, which
    // gives level 3. Reaching that level through fragments does not count as a fusion.
    cards.front()->UpgradeFragmentCard(25);
    EXPECT_EQ(cards.front()->CardLevel, 3);
    EXPECT_FALSE(cards.front()->IsFused());
}

TEST_F(CardRules, RewardTextsNameACard) {
    // Level and Onyx may follow the name in either order. Another rarity leaves a hero as it is,
    // but selects the kind of an upgrade card.
    const std::pair<const char*, const char*> cases[] = {
        {"Knight", "Knight Common 1"},      {"Knight:5", "Knight Common 5"},
        {"Knight:5:Onyx", "Knight Onyx 5"}, {"Knight:Onyx:5", "Knight Onyx 5"},
        {"Knight:Rare", "Knight Common 1"}, {"UpgradeBoost:Rare", "Gold Upgrade Rare 1"}};
    for (const auto& [text, expected] : cases) {
        const CardPtr card = StaticUtility::CreateCustomCard(text);
        EXPECT_EQ(fmt::format("{} {} {}", card->CardName(), card->CardRarity, card->CardLevel), expected);
    }
    // Refused texts give a null card. The error count below covers the whole test, accepted texts
    // included.
    for (const char* text : {"Knight:1:Onyx:2", "Knight:onyx", ""}) EXPECT_FALSE(StaticUtility::CreateCustomCard(text));
    EXPECT_EQ(log.TakeErrors().size(), 2u);
}

TEST_F(CardRules, ImplausibleStoredStatsAreRebuilt) {
    const CardPtr card = Card("Knight", 4);
    // One above the limit is enough to distrust the stored value. Both stats are then rebuilt from
    // the level, so 8 comes back.
    card->AttackPower = GameData().Settings().MaxAttackPower + 1;
    card->OnDeserializedMethod();
    EXPECT_EQ(card->ToDebugString(), "Knight (Hero) [Lvl 4 - 8 ATK/8 DEF]");
}

TEST_F(CardRules, ACardWhoseDefinitionIsGoneKeepsWhatItsSaveNeeds) {
    const CardPtr card = Card("Knight", 4);
    card->SetFragment(3);
    // With the definition gone, a level change finds no stats and sets them to 0, while name,
    // type, level and fragment state live on the card itself.
    GameData().AlchemyCardData().erase("Knight");
    card->SetCardLevel(6);
    EXPECT_EQ(card->ToDebugString(), "Knight (Hero) [Lvl 6 - 0 ATK/0 DEF]");
    EXPECT_EQ(card->BaseAttackPower, 0);
    EXPECT_TRUE(card->IsFragmentCard());
}

TEST_F(CardRules, APairIsCheckedAgainstWhatThePlayerKnows) {
    using enum ComboResults;
    const CardPtr bow = Card("Bow");
    EXPECT_EQ(Combos().IsValidCombo(bow, nullptr), TooFewCardsCombo);
    EXPECT_EQ(Combos().IsValidCombo(bow, Card("Witch")), InvalidCombo);
    EXPECT_EQ(Combos().IsValidCombo(Card("Axe"), Card("Knight")), LearnedCombo);
    EXPECT_EQ(Combos().IsValidCombo(bow, Card("Knight", 3)), UncommonLevelCombo);
    EXPECT_EQ(Combos().GetComboLevelRequirement(bow, Card("Knight", 3)).ChampionLevelReq, 4);
    EXPECT_EQ(Combos().IsValidCombo(bow, Card("Knight", 4)), ValidCombo);
    // This waives the level requirement for the rest of the test, so a level 1 Knight now passes.
    // The later results show that research and learning outrank a valid pair.
    Combos().ResearchTutorialMode = true;
    EXPECT_EQ(Combos().IsValidCombo(bow, Card("Knight")), ValidCombo);
    player->Research[0].SetResearchData({Now(), 60, "ranger"});
    EXPECT_EQ(Combos().IsValidCombo(bow, Card("Knight")), ResearchingCombo);
    player->LearnCombo(*Combos().FindComboFromId("ranger"));
    EXPECT_EQ(Combos().IsValidCombo(bow, Card("Knight")), LearnedCombo);
}

TEST_F(CardRules, AResultTakesTheBestRarityTheMeanLevelAndTheHerosRank) {
    const CardPtr result = Combos().CreateComboResultCard(Card("Bow", 7), Card("Knight", 2), "Ranger");
    EXPECT_EQ(result->CardRarity, "Rare");
    // The plain mean of 7 and 2 is 4.5, so more than rounding enters this level. The rank comes
    // from the level 2 Knight: a card raised step by step to level 6 would have rank 2.
    EXPECT_EQ(result->CardLevel, 6);
    EXPECT_EQ(result->AttackPower, 6 + 5);
    EXPECT_EQ(result->GetFusionRank(), 0);
    EXPECT_EQ(result->GetHeroSource()->CardName(), "Knight");
}

TEST_F(CardRules, TheStrongestOpenComboIsSuggestedEvenAcrossDeckAndLibrary) {
    player->Deck() = {Own("Knight", 4), Own("Witch")};
    Own("Bow");
    const CardPtr magic = Own("Magic");
    const auto best = Combos().GetSuggestedComboAvailableForResearch();
    ASSERT_TRUE(best);
    EXPECT_EQ(best->ComboInfo->Id, "oracle");
    EXPECT_EQ(best->HeroCard, player->Deck()[1]);
    EXPECT_EQ(best->ActionCard, magic);

    // With the oracle pair set aside, the next best is Bow with the level 4 Knight, who just meets
    // that pair's requirement. Locking the research slot then leaves nothing to suggest.
    player->PostBattleCombosIgnoredOrCooldown()["oracle"] = 2;
    EXPECT_EQ(Combos().GetSuggestedComboAvailableForResearch().value().ComboInfo->Id, "ranger");
    player->Research[0].LockSlot();
    EXPECT_FALSE(Combos().GetSuggestedComboAvailableForResearch());
}

TEST_F(CardRules, FiltersNarrowAndTellWhetherTheyDid) {
    const CardList cards{Card("Ranger"), Card("Raider", 2), Card("Oracle"), Card("Raider", 5), Card("Axe")};
    FilterSettings filter = FilterSettings::ForScreen(SortAndFilterScreenTypes::Library);
    filter.RemoveDuplicates = true;
    // Of the two Raiders the level 5 one stays, in its own place. Dropping duplicates does not
    // count as a filter being on; the call writes that flag back into the settings.
    EXPECT_THAT(FilterUtils::ToFilteredCollection(cards, filter), ElementsAre(cards[0], cards[2], cards[3], cards[4]));
    EXPECT_FALSE(filter.IsFilterOn);

    // Case and extra spaces do not matter, and both parts must occur, which rules out Axe. Names
    // that begin with the first part come before Oracle, which has it inside.
    filter.SearchStr = "RA  e";
    EXPECT_THAT(NamesOf(FilterUtils::ToFilteredCollection(cards, filter)), ElementsAre("Raider", "Ranger", "Oracle"));
    EXPECT_TRUE(filter.IsFilterOn);
    // The range has to apply before duplicates are dropped. The level 2 Raider now survives; had
    // the level 5 one displaced it first, no Raider would be left.
    filter.StatsRanges[0] = {6, 11};
    EXPECT_THAT(FilterUtils::ToFilteredCollection(cards, filter), ElementsAre(cards[1], cards[0]));
}

TEST_F(CardRules, SortOrdersApplyTheirKeysInTurn) {
    const CardList cards{Own("Axe"), Own("Witch"), Own("Oracle"), Own("Axe", 5), MakeUpgradeCard("Common")};
    player->Deck() = {cards[3]};
    // The numbers are positions in the list above, which keeps the two Axes apart. The second Axe
    // is in the deck, and the default order puts it last.
    const std::pair<SortTypes, std::vector<int>> cases[] = {{SortTypes::Rarity, {2, 1, 0, 3, 4}},
                                                            {SortTypes::ActionCards, {3, 0, 1, 2, 4}},
                                                            {SortTypes::TotalPower, {2, 3, 1, 0, 4}},
                                                            {SortTypes::Default, {4, 0, 2, 1, 3}}};
    for (const auto& [order, indices] : cases) {
        CardList expected;
        for (const int index : indices) expected.push_back(cards[index]);
        EXPECT_EQ(SortUtils::ToSortedCollection(cards, order, SortAndFilterScreenTypes::Recycle), expected)
            << ToString(order);
    }
}

TEST_F(CardRules, AScreenWithoutFilterDataOffersEverything) {
    SetRecord("ScreensFilterData", "[]");
    // The constructor has already loaded the catalogue once, so it must be loaded again for the
    // emptied record to take effect.
    UseSmallCatalogue();
    FilterSettings filter = FilterSettings::ForScreen(SortAndFilterScreenTypes::Library);
    const CardList cards{Card("Knight", 10), Card("Bow"), Card("Oracle")};
    EXPECT_EQ(FilterUtils::FilteredByRarity(cards, filter.Rarities), cards);
    EXPECT_EQ(FilterUtils::FilteredByLevel(cards, filter.Levels), cards);
    EXPECT_EQ(FilterUtils::FilteredByCardType(cards, filter.CardTypes), cards);
}

}  // namespace
}  // namespace Halvery::Vantrel
