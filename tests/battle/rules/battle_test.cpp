/*
 * Checks the battle rules through calls on the battle manager, the mode, the card evaluator and
 * the config schedule. BattleTest runs on the plain rules and puts in an analytics recorder, while
 * the schedule and whole-battle tests do without those rules. A typical battle test changes rules
 * or the opponent, calls NewBattle, overwrites hands, piles and orbs through Side, then acts and
 * reads the state back. Several loop over tables of cases with their expected results. The last
 * test plays seeded random battles to their end and checks limits after each turn instead of exact
 * values.
 */
#include <gmock/gmock.h>

#include "app/data/constants.hpp"
#include "battle/rules/battle_config_schedule.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/battle_fixture.hpp"
#include "battle/rules/faction_info.hpp"
#include "engine/platform/analytics_services.hpp"
#include "home/tutorial/tutorial_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using enum ResultTags;

// Keeps recorded events by name and in order of arrival, so a test can count them and read their
// members.
class RecordingAnalytics : public AnalyticsService {
public:
    std::map<std::string, std::vector<JsonObject>> Events;

    Task<> Initialize(std::string) override { return {}; }
    std::string SessionId() const override { return {}; }
    std::string UserId() const override { return {}; }
    void SetExternalUserId(const std::string&) override {}
    void StartDataCollection() override {}
    void StopDataCollection() override {}
    void RecordEvent(const std::string& name, const JsonObject& parameters) override {
        Events[name].push_back(parameters);
    }
};

class BattleTest : public BattleFixture {
protected:
    BattleTest() {
        UsePlainRules();
        Provide<AnalyticsService>(analytics);
    }

    void NewRealBattle() {
        // Events are expected only from a battle with this flag cleared; the win and loss cases
        // below use NewBattle and check that nothing was recorded.
        NewBattle([](SparringMode& sparring) { sparring.IsTestBattle = false; });
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(BattleTest, PlaysEarnSpendAndLoseOrbs) {
    struct Case {
        Names Hand;
        int Orbs;
        int PlayerOrbs, OpponentOrbs;
        int Rank;
        BattlePlayType Type;
    };
    // A combo earns one orb, 2 to 3, but a side already at 5 stays there. A lone Knight keeps the
    // player's 2 orbs and costs the opponent its 2, while a lone Axe costs both sides theirs. The
    // Ranger takes 3 orbs for rank 1, so 4 leaves 1; with only 2 orbs it is played at rank 0 and
    // nothing is spent.
    const Case cases[] = {
        {{"Axe", "Knight"}, 2, 3, 3, 1, BattlePlayType::ComboCard},
        {{"Knight", "Axe"}, 5, 5, 5, 1, BattlePlayType::ComboCard},
        {{"Knight"}, 2, 2, 0, 0, BattlePlayType::SingleComboCard},
        {{"Axe"}, 2, 0, 0, 0, BattlePlayType::SingleComboCard},
        {{"Ranger"}, 4, 1, 1, 1, BattlePlayType::FinalFormCard},
        {{"Ranger"}, 2, 2, 2, 0, BattlePlayType::FinalFormCard},
    };
    Definition("Ranger").FusionAbility = "Shell";
    for (const Case& test : cases) {
        SCOPED_TRACE(Join(test.Hand, "+") + " with " + std::to_string(test.Orbs));
        NewBattle();
        for (const bool isPlayer : {true, false}) {
            Side(isPlayer).Hand = Cards(test.Hand);
            Side(isPlayer).SetComboCount(test.Orbs);
            // A leftover rank of 4 shows that a play writes its own rank, even when that is 0.
            Side(isPlayer).PlayCardFusionRank = 4;
        }
        const CardPlay play{0, test.Hand.size() == 2 ? 1 : CardPlay::NoCard};
        // Both hands are alike, so the same indexes serve the opponent, whose move goes through
        // the mode and not through PlayCards.
        mode->NextMove = play;
        battle->PlayCards(play.First, play.Second, true);
        for (const bool isPlayer : {true, false}) {
            const Combatant& side = Side(isPlayer);
            EXPECT_EQ(side.ComboCount(), isPlayer ? test.PlayerOrbs : test.OpponentOrbs);
            EXPECT_EQ(side.OrbGain, side.ComboCount() - test.Orbs);
            EXPECT_EQ(side.PlayCardFusionRank, test.Rank);
            EXPECT_EQ(side.PlayCardType, test.Type);
            EXPECT_THAT(side.Hand, IsEmpty());
        }
        EXPECT_EQ(battle->TurnCount(), 1);
    }

    NewBattle();
    Side(true).Hand = Cards({"Ranger"});
    Side(true).SetComboCount(5);
    // With false as the last argument the Ranger spends none of the 5 orbs and stays at rank 0,
    // yet still counts as a final form.
    battle->PlayCards(0, -1, false);
    EXPECT_EQ(Side(true).ComboCount(), 5);
    EXPECT_EQ(Side(true).PlayCardFusionRank, 0);
    EXPECT_EQ(battle->FinalFormCount, 1);
}

TEST_F(BattleTest, PlayedCardsReturnByTheRule) {
    NewBattle();
    const auto places = [&](PlayedCardRule rule, const char* name, std::size_t pileSize) {
        mode->RuleVariantsManager.SetCurrentPlayedCardRule(rule);
        std::set<int> seen;
        // The place can be random, so 60 tries collect the indexes that occur. Index 0 is the top
        // of the pile, and an empty set means the card never went back.
        for (int attempt = 0; attempt < 60; ++attempt) {
            const CardPtr card = Card(name);
            CardList& pile = Side(true).ShuffledDeck = CardList(pileSize, Card("Bow"));
            battle->MovePlayerPlayedCard(card);
            if (HoldsCard(pile, card)) seen.insert(static_cast<int>(std::ranges::find(pile, card) - pile.begin()));
        }
        return seen;
    };
    using enum PlayedCardRule;
    EXPECT_THAT(places(ReturnAllToDrawPile, "Axe", 0), ElementsAre(0));
    // Among three cards the Axe lands at index 2, one above the bottom; among four, in the next
    // check, it goes to index 4, the very bottom.
    EXPECT_THAT(places(ReturnAllToDrawPile, "Axe", 3), ElementsAre(2));
    EXPECT_THAT(places(ReturnAllToDrawPile, "Axe", 4), ElementsAre(4));
    // A returned champion may land at index 4, 5 or 6 of the pile that now holds eight, so neither
    // among the top four nor last. Under the same rule the Axe does not return.
    EXPECT_THAT(places(ReturnChampionsToDrawPile, "Knight", 7), ElementsAre(4, 5, 6));
    EXPECT_THAT(places(ReturnChampionsToDrawPile, "Axe", 7), IsEmpty());
    EXPECT_THAT(places(MoveAllToDiscard, "Knight", 7), IsEmpty());

    // These checks come last because the override wins over the rule given to the mode: from here
    // on places would find the card on top, although MoveAllToDiscard is passed in.
    BattleRuleVariantsManager::SetDebugPlayedCardRule(DebugMoveBackAllToTop);
    BattleRuleVariantsManager::SetOverridePlayedCardRule(true);
    EXPECT_THAT(places(MoveAllToDiscard, "Axe", 7), ElementsAre(0));
}

TEST_F(BattleTest, HandsAreRedrawnForAComboAndNeverOverdrawn) {
    Rules().DrawRules["SparringMode"] = {.FirstHandDrawMode = DrawMode::Combo, .MaxRetriesForCombo = 1};
    NewBattle();
    const auto draw = [&](const Names& pile) {
        Side(true).Hand.clear();
        Side(true).ShuffledDeck = Cards(pile);
        mode->RefillHand(2, DrawStep::FirstHand);
        return Join(NamesOf(Side(true).Hand), " ") + " | " + Join(NamesOf(Side(true).ShuffledDeck), " ");
    };
    // Bow and Magic make no combo, so they go to the bottom and Knight and Axe are drawn. The hand
    // lists the newest card first, hence Axe before Knight, and the returned cards end up as
    // Magic, Bow.
    EXPECT_EQ(draw({"Bow", "Magic", "Knight", "Axe", "Witch"}), "Axe Knight | Witch Magic Bow");
    // The single retry swaps two Bows for two Axes. That is no combo either, but no retries are
    // left, so the hand stays although a Knight is next in the pile.
    EXPECT_EQ(draw({"Bow", "Bow", "Axe", "Axe", "Knight", "Axe"}), "Axe Axe | Knight Axe Bow Bow");

    Definition("Ranger").FusionAbility = "Shell";
    // Two cards are asked for and the pile has one, so the hand stays short and the pile is left
    // empty. The lone Ranger is a dead hand until there are 3 orbs to pay for it.
    EXPECT_EQ(draw({"Ranger"}), "Ranger | ");
    EXPECT_TRUE(mode->GetPlayerHasDeadHand());
    Side(true).SetComboCount(3);
    EXPECT_FALSE(mode->GetPlayerHasDeadHand());

    // With an empty pile, neither redraw may cost the player the card already in hand.
    battle->RedrawCardsOnStart();
    battle->RedrawCardsOnDeadHand();
    EXPECT_THAT(NamesOf(Side(true).Hand), ElementsAre("Ranger"));
}

TEST_F(BattleTest, AnInfiniteDeckIsRefilledWithCardsOfTheFirstLevel) {
    opponent->Deck = Names(6, "Axe");
    opponent->CardLevel = {3};
    NewBattle([](SparringMode& sparring) { sparring.Infinite = true; });
    driver->Start();
    driver->PlayTurn({0});
    // The card at the back of the hand still comes from the level 3 deck, while the pile was
    // filled up again with six cards at level 1.
    EXPECT_EQ(Side(false).Hand.back()->CardLevel, 3);
    ASSERT_EQ(Side(false).ShuffledDeck.size(), 6u);
    EXPECT_EQ(Side(false).ShuffledDeck[0]->CardLevel, 1);
}

TEST_F(BattleTest, WinsLossesAndTiesFallByBothRules) {
    struct Standing {
        int Health;
        // One card in each place by default, so a case that gives only health describes a side
        // that can still play.
        std::size_t Hand = 1, Pile = 1;
    };
    struct Case {
        Standing Player, Opponent;
        bool AfterRefill;
        std::optional<ResultTags> ByDeath, ByHealth;
    };
    // Under the death rule, two sides that have both fallen or run out tie; otherwise the higher
    // health wins, so -2 against -5 is Tied or Won. An empty hand with one card in the pile
    // decides nothing before the refill, but after it that side loses even with 9 health against
    // 1. A side with no cards at all loses without waiting for the refill.
    const Case cases[] = {
        {{1}, {1}, true, {}, {}},
        {{1}, {0}, false, Won, Won},
        {{0}, {1, 0, 0}, false, Lost, Lost},
        {{-2}, {-5}, false, Tied, Won},
        {{-3}, {-3}, false, Tied, Tied},
        {{1}, {9, 0, 0}, false, Won, Won},
        {{1, 0, 0}, {9, 0, 0}, false, Tied, Lost},
        {{9, 0, 1}, {1}, false, {}, {}},
        {{9, 0, 1}, {1}, true, Lost, Lost},
        {{9, 0, 1}, {1, 0, 1}, true, Tied, Won},
    };
    for (const bool byDeath : {true, false}) {
        Rules().VTROrigTieMechanic = byDeath;
        for (const Case& test : cases) {
            NewBattle();
            for (const bool isPlayer : {true, false}) {
                const Standing& standing = isPlayer ? test.Player : test.Opponent;
                Side(isPlayer).SetHealth(standing.Health);
                Side(isPlayer).Hand = CardList(standing.Hand, Card("Axe"));
                Side(isPlayer).ShuffledDeck = CardList(standing.Pile, Card("Axe"));
            }
            battle->ConcludeBattleChecks(test.AfterRefill);
            // Result means something only once GameOver is set, so an undecided battle is compared
            // as an empty optional.
            EXPECT_EQ(battle->GameOver ? std::optional(battle->Result) : std::nullopt,
                      byDeath ? test.ByDeath : test.ByHealth)
                << "case " << &test - cases << ", by death " << byDeath;
            EXPECT_EQ(mode->Conclusions, battle->GameOver ? 1 : 0);
        }
    }
    EXPECT_THAT(analytics->Events, IsEmpty());
}

TEST_F(BattleTest, OneTiebreakerDecidesATie) {
    // The result is the player's: the second row is Lost because the opponent holds the only
    // Tiebreaker. Two of them cancel out, and other powers leave the tie alone.
    const std::tuple<const char*, const char*, ResultTags> cases[] = {{"Tiebreaker", "Greed", Won},
                                                                      {"", "Tiebreaker", Lost},
                                                                      {"Tiebreaker", "Tiebreaker", Tied},
                                                                      {"Greed", "", Tied}};
    for (const auto& [own, rival, result] : cases) {
        player->PVPPowerName = own;
        opponent->Profile.PVPPower = rival;
        NewRealBattle();
        battle->ConcludeBattle(Tied);
        EXPECT_EQ(battle->Result, result) << own << " against " << rival;
    }
}

TEST_F(BattleTest, AnOpponentWithoutCardsLosesBeforeTheFirstTurn) {
    opponent->Deck.clear();
    NewBattle();
    driver->Start();
    EXPECT_TRUE(battle->GameOver);
    EXPECT_EQ(battle->Result, Won);
}

TEST_F(BattleTest, AMoveWithoutItsCardsIsNotMade) {
    NewBattle();
    Side(true).Hand = Cards({"Knight", "Knight"});
    // The pair is checked before cards leave the hand, so after the exception both Knights are
    // still there.
    EXPECT_THROW(battle->PlayCards(0, 1, true), std::invalid_argument) << "two heroes make no combo";
    EXPECT_TRUE(log.TakeError("No combo found despite having 2 cards!"));
    EXPECT_EQ(Side(true).Hand.size(), 2u);

    Side(true).Hand = Cards({"Knight"});
    Side(false).Hand.clear();
    // Remembered because an opponent with an empty hand is logged and not thrown: the player's
    // card is still played, and the opponent's Card must stay what it was.
    const CardPtr opponentsCard = Side(false).Card;
    battle->PlayCards(0, CardPlay::NoCard, true);
    EXPECT_TRUE(log.TakeError("The opponent has no card to play"));
    EXPECT_THAT(Side(true).Hand, IsEmpty());
    EXPECT_EQ(Side(false).Card, opponentsCard);
}

TEST_F(BattleTest, AConclusionReportsOnceWithItsTrueLength) {
    NewRealBattle();
    driver->Start();
    EXPECT_TRUE(battle->TutorialMode && battle->MulliganShown);
    // The plain deck is eight Axes and has no hero to combine them with, so the first hand is a
    // dead one.
    EXPECT_EQ(analytics->Events["DeadHand"].size(), 1u);
    Side(true).Hand = Cards({"Knight", "Axe"});
    driver->PlayTurn({0, 1});
    PassTime(Seconds(42));
    mode->OnForfeit(*driver);
    // The forfeit has already ended the battle as Lost. This second conclusion must change
    // nothing: one results request, the outcome still Lost and no third Battle event.
    battle->ConcludeBattle(Won);

    EXPECT_THAT(driver->Requests, ElementsAre("results"));
    EXPECT_EQ(battle->TextOutcome, "Lost");
    EXPECT_EQ(BattleMode::GetIntValue(battle->RewardDict, "Coins"), 7);
    EXPECT_EQ(TutorialManager::Instance().MainTutorialCurrentStep(), MainTutorialStep::BattleOpponentDefeated_12);
    const auto& events = analytics->Events["Battle"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[0].contains("endingHealth"));
    EXPECT_EQ(AsText(Member(events[1], "context")), "Battle Lost");
    // The 42 seconds that passed are reported in milliseconds, with 2 allowed for rounding.
    EXPECT_NEAR(AsDouble(Member(events[1], "length_is")), 42000, 2);
    EXPECT_EQ(AsInt(Member(events[1], "soft_currency_change")), 7);
    // The opponent began at 40 and lost 8 in the one turn played.
    EXPECT_EQ(AsInt(Member(events[1], "opponentEndingHealth")), 32);
    EXPECT_EQ(AsText(Member(events[1], "comboRarityUsage")), R"({"Common":1})");
    EXPECT_FALSE(events[1].contains("fusionUsage"));
}

TEST_F(BattleTest, ClassPowersChangeExperienceHealthOrbsAndPiles) {
    const auto equip = [&](const char* power, float value) {
        player->PVPPowerName = power;
        player->AlchemyPowerLevels[power] = 1;
        GameData().PVPPowersValues()[power] = {value};
        // Power, level and value are in place before the battle is built, and each call replaces
        // the battle of the one before.
        NewBattle();
        battle->PerformPVPPower(Side(true), Side(false));
    };
    equip("QuickLearner", 1.5f);
    // Halves round to the even number: 5 times 1.5 is 7.5 and gives 8, while 3 times 1.5 is 4.5
    // and gives 4.
    for (const auto [base, total] : {std::pair(5, 8), std::pair(3, 4)}) {
        opponent->Experience = base;
        EXPECT_EQ(battle->GetBattleExperience().TotalExperience, total);
    }
    // The fraction is dropped, not rounded: 40 plus 3.9 gives 43.
    equip("MasterHealer", 3.9f);
    EXPECT_EQ(Side(true).Health(), 43);
    equip("MasterElementalist", 3);
    EXPECT_EQ(Side(false).MaxHealth, 37);
    // An oversized value is held to the limit, here the orb meter's maximum and for the next power
    // three cards.
    equip("ComboMaster", 99);
    EXPECT_EQ(Side(true).ComboCount(), Side(true).MaxComboMeter);
    equip("Lobotomizer", 99);
    EXPECT_EQ(battle->LobotomizedCards.size(), 3u);
}

TEST_F(BattleTest, TheFirstFactionByKeyWinsAndCopiesCountOnce) {
    Rules().FactionMemberMinimum = 2;
    // Orvy has two of the three cards and wenk has all three, yet orvy wins because its key sorts
    // first and it meets the minimum of 2. Two Knights count as one member and reach no faction.
    Constants::Instance().ReverseFactionMembershipLookup = {
        {"Knight", {"wenk", "orvy"}}, {"Witch", {"wenk", "orvy"}}, {"Axe", {"wenk"}}};
    EXPECT_EQ(FactionInfo::DetermineActiveFaction({"Axe", "Knight", "Witch"}), GameData().FactionData().Find("orvy"));
    EXPECT_EQ(FactionInfo::DetermineActiveFaction({"Knight", "Knight"}), nullptr);
}

TEST_F(BattleTest, TheOpponentChoosesByItsLevelOrbsAndTheTurn) {
    Definition("Oracle").FusionAbility = Definition("Ranger").FusionAbility = "Shell";
    NewBattle();
    Combatant& side = Side(false);
    side.Hand = Cards({"Oracle", "Ranger", "Knight", "Axe"});
    const VTRCardPlayEvaluator evaluator;
    const auto choose = [&](int level, int orbs, int comboChance = 100, const LearnedComboTable* learned = nullptr) {
        side.SetComboCount(orbs);
        return evaluator.SelectCardPlays(*battle, side, evaluator.GetRankedCardPlays(side, learned, comboChance),
                                         level);
    };
    // Indexes into the hand above: the Oracle, the Ranger, and the Axe with the Knight. At level 0
    // the Oracle needs all 5 orbs; with 4 the combo is taken, or the Ranger if the combo chance is
    // 0.
    const CardPlay top{0}, lesser{1}, combo{3, 2};
    EXPECT_EQ(choose(0, 5), top);
    EXPECT_EQ(choose(0, 4), combo);
    EXPECT_EQ(choose(0, 4, 0), lesser);
    EXPECT_EQ(choose(0, 0, 0), CardPlay{2});
    EXPECT_EQ(choose(2, 0), lesser);
    // A level far beyond the number of plays still gives a valid one, the Axe alone.
    EXPECT_EQ(choose(99, 5), CardPlay{3});

    // With a table of learned combos, a pair is offered only if it is marked true, and it comes
    // out hero first, as 2 and 3. Marked false, it leaves the Knight to be played alone.
    const LearnedComboTable learned{{"Knight", {{"Axe", true}}}}, unlearned{{"Knight", {{"Axe", false}}}};
    EXPECT_EQ(choose(0, 0, 100, &learned), (CardPlay{2, 3}));
    EXPECT_EQ(choose(0, 0, 100, &unlearned), CardPlay{2});

    std::set<int> firstLevelChoices;
    // At level 1 the choice varies between the two final forms, so repeated tries must turn up
    // both.
    for (int attempt = 0; attempt < 30; ++attempt) firstLevelChoices.insert(choose(1, 5).First);
    EXPECT_THAT(firstLevelChoices, ElementsAre(0, 1));

    // Once this count is 4, the same 4 orbs that went with the combo before buy the Ranger. With 2
    // orbs the Ranger is out of reach and the combo is chosen again.
    battle->ComboCount = 4;
    EXPECT_EQ(choose(0, 4), lesser);
    EXPECT_EQ(choose(0, 2), combo);
}

TEST_F(BattleTest, TheHintPrefersRarityThenCombosThenStrength) {
    const VTRCardPlayEvaluator evaluator;
    const CardList hand = Cards({"Raider", "Ranger", "Axe", "Knight", "Bow"});
    // With 3 orbs the rarer Ranger at index 1 wins. With 2 it cannot be paid for, and the combo of
    // Knight and Axe goes ahead of the finished Raider.
    EXPECT_EQ(evaluator.SelectBestCardPlay(hand, 3), CardPlay{1});
    EXPECT_EQ(evaluator.SelectBestCardPlay(hand, 2), (CardPlay{3, 2}));
    // Without a combo the stronger card is hinted, and of two equal Knights the first one.
    EXPECT_EQ(evaluator.SelectBestCardPlay(Cards({"Bow", "Knight", "Knight"}), 0), CardPlay{1});
}

class ScheduleTest : public BattleFixture {
protected:
    /// Each entry's members; "Mode" and the configuration are filled in where they are left out.
    std::string ActiveWith(const std::vector<std::string>& entries) {
        JsonArray schedule;
        for (const std::string& members : entries) {
            JsonObject entry = AsObject(*ParseJson("{" + members + "}"));
            // Adding a key that is already there changes nothing, so an entry's own Mode or
            // configuration stands.
            entry.emplace("Mode", "Arena");
            entry.emplace("BattleEffectConfigId", "FairyRing");
            schedule.push_back(entry);
        }
        SetRecord("BattleConfigScheduleData", WriteJson(schedule));
        const auto* config = BattleConfigSchedule::GetActiveBattleConfigForMode(sparring);
        // The background serves as the name of the chosen configuration, and an empty text means
        // that no entry applied.
        return config ? config->BattleBackground : "";
    }

    SparringMode sparring{opponent};
};

TEST_F(ScheduleTest, AnEntryAppliesByModeSeasonRoundEventAndDates) {
    const std::int64_t now = StartTime.UnixSeconds();
    // The sparring mode is an Arena in season 2, round 5, with the key Fair. A round counts only
    // along with a season, so round 3 alone still applies but season 2 with round 3 does not. The
    // key ignores case, and dates may be numbers or numeric strings.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {R"("Mode": "Heroic")", false},
        {R"("RoundNumber": 3)", true},
        {R"("SeasonNumber": 2, "RoundNumber": 3)", false},
        {R"("SeasonNumber": 2, "RoundNumber": 5, "ActivationKey": "fAIR")", true},
        {R"("SeasonNumber": 1)", false},
        {R"("ActivationKey": "Other")", false},
        {fmt::format(R"("StartDate": {}, "EndDate": "{}")", now - 1, now + 600), true},
        {fmt::format(R"("EndDate": {})", now - 1), false},
        {fmt::format(R"("StartDate": {})", now + 600), false},
    };
    for (const auto& [members, applies] : cases)
        EXPECT_EQ(ActiveWith({members}), applies ? "FairyRing" : "") << members;
}

TEST_F(ScheduleTest, FaultyEntriesArePassedOverAndAModesOwnConfigurationNeedsASchedule) {
    // The first usable entry wins: three faulty ones are logged and skipped, StarRift is taken,
    // and the empty last entry, which would give FairyRing, is not reached.
    EXPECT_EQ(ActiveWith({R"("EndDate": "soon")", R"("StartDate": true)", R"("BattleEffectConfigId": "Gone")",
                          R"("BattleEffectConfigId": "StarRift")", ""}),
              "StarRift");
    EXPECT_TRUE(log.TakeError("Gone not found"));
    EXPECT_TRUE(log.TakeError("Gone is misconfigured"));
    EXPECT_TRUE(log.TakeError(".EndDate as a long from a string."));
    EXPECT_TRUE(log.TakeError(".StartDate (Boolean) as an offset from 1970"));

    // The mode's own configuration goes ahead of the schedule's entries, but it needs a schedule
    // to exist: with the record removed the result is null although OwnConfig is still set.
    sparring.OwnConfig = GameData().BattleEffectConfigData().Find("ClockworkFair");
    EXPECT_EQ(BattleConfigSchedule::GetActiveBattleConfigForMode(sparring), sparring.OwnConfig);
    SetRecord("BattleConfigScheduleData", std::nullopt);
    EXPECT_EQ(BattleConfigSchedule::GetActiveBattleConfigForMode(sparring), nullptr);
    EXPECT_EQ(log.Count("No battle config schedule data available."), 1);
}

class WholeBattleTest : public BattleFixture {
protected:
    /// Random decks of the shipped cards at fused levels, every fourth battle without a battleground.
    std::string Play(int seed) {
        // Seeding comes before the first random pick, so that decks and battle both follow from
        // the seed alone.
        SeedRandom(seed);
        const auto& combos = GameData().ComboData();
        Names decks[2];
        for (Names& deck : decks) {
            for (int i = 0; i < 8; ++i) {
                const ComboInfo combo = RulesRandom().Pick(combos);
                deck.insert(deck.end(), {combo.HeroCardName, combo.ActionCardName, combo.FinalFormCard});
            }
        }
        // Level, return rule and battleground repeat every 7, 3 and 4 seeds, which share no
        // factor, so 84 seeds in a row meet every mix. Seed 9 gives level 6, rule 0 and StarRift.
        const int level = 4 + seed % 7;
        player->Deck().clear();
        for (const std::string& name : decks[0]) player->Deck().push_back(Card(name, level));
        opponent->Deck = decks[1];
        opponent->CardLevel = {level};
        Rules().BattleReshuffleRule = static_cast<PlayedCardRule>(seed % 3);
        const Names grounds{"", "StarRift", "FairyRing", "ClockworkFair"};
        NewBattle([&](SparringMode& sparring) {
            sparring.OwnConfig = GameData().BattleEffectConfigData().Find(grounds[seed % grounds.size()]);
        });

        driver->Start();
        // The turn limit keeps a battle that never ends from hanging the test; the GameOver check
        // after the loop then fails instead.
        while (!battle->GameOver && battle->TurnCount() < 300) {
            const CardPlay hint = mode->GetPlayerBestCardPlayFromHand();
            for (const int index : {hint.First, hint.Second}) {
                // A hint without a second card has a negative index there, which must not reach
                // at.
                if (index >= 0) EXPECT_FALSE(Side(true).IsCardBanned(Side(true).Hand.at(index)));
            }
            driver->PlayTurn(hint);
            for (const Combatant* side : {&Side(true), &Side(false)}) {
                // Health has no lower bound here because a final blow may take it below zero.
                EXPECT_LE(side->Health(), side->MaxHealth);
                EXPECT_LE(side->Hand.size(), 10u);
                EXPECT_TRUE(side->ComboCount() >= 0 && side->ComboCount() <= side->MaxComboMeter);
            }
        }
        EXPECT_TRUE(battle->GameOver);
        // The battle must leave the player's own cards as they were: fused levels or status
        // effects gained in play may not show up in the deck.
        for (const CardPtr& card : player->Deck()) EXPECT_TRUE(card->CardLevel == level && card->StatusEffects.empty());
        return fmt::format("{} in {} turns at {} to {}", battle->Result, battle->TurnCount(), Side(true).Health(),
                           Side(false).Health());
    }
};

TEST_F(WholeBattleTest, SeededBattlesOfTheShippedCardsEndAndRepeat) {
    for (const ComboInfo& combo : GameData().ComboData())
        player->RegisterLearnedCombo(combo.HeroCardName, combo.ActionCardName);
    std::set<ResultTags> results;
    for (int seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        const std::string outcome = Play(seed);
        results.insert(battle->Result);
        // The first twelve seeds, which pair each return rule with each battleground, are played
        // again and must give the same result, turn count and health.
        if (seed < 12) EXPECT_EQ(Play(seed), outcome);
    }
    EXPECT_TRUE(results.contains(Won) && results.contains(Lost));
}

}  // namespace
}  // namespace Halvery::Vantrel
