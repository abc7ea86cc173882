/*
 * Checks the arena rules through ArenaManager, ArenaMode and the player's own fields: what a
 * battle costs and pays, how rival records are read, how long offers last, and how prizes and
 * rankings are handled. The fixture prepares the game tables and fetches the arena status, so each
 * test begins with that status in place. Tests that need a particular server answer set it on the
 * network and fetch again. Manager, game data and player are shared state, so a test sets the
 * fields it depends on before it acts.
 */
#include <gmock/gmock.h>

#include "app/data/game_data_manager.hpp"
#include "app/startup/game_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/arena_reward_models.hpp"
#include "arena/battle/arena_mode.hpp"
#include "arena/leaderboard.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "shop/loot_system.hpp"
#include "shop/shop_manager.hpp"
#include "support/game/player_fixture.hpp"
#include "support/game/turn_driver.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using PVPType = ArenaMode::PVPType;

class ArenaRules : public StarterFixture {
protected:
    ArenaRules() {
        FinishTutorials();
        GameManager::GenerateRarityList();
        GameManager::GeneratePortraitLookup();
        ShopManager::Instance().Initialize();
        LootSystem::Init();
        FetchStatus();
    }

    static ArenaManager& Manager() { return ArenaManager::Instance(); }

    // Joins the manager's own batch with two further requests and awaits them one at a time, so
    // every reply is in before a caller looks at the manager.
    void FetchStatus() {
        ArenaManager::Requests requests;
        Manager().CreateArenaRequests(requests);
        requests.push_back(Manager().GetAsyncPvpValues());
        requests.push_back(Manager().GetArenaPlayerDataRequest());
        for (const auto& request : requests) Await(request->Run(true, true));
    }

    // A row gets player 7 unless the test names one itself, which lets a test pass 0 on purpose.
    // The new answer reaches the manager only through the fetch at the end.
    void AnswerScore(JsonObject row) {
        if (!row.contains("playerId")) row["playerId"] = 7;
        network->AnswerCommand("getWeeklyPlayerScore", JsonObject{{"minPlays", 3}, {"row", row}});
        FetchStatus();
    }

    // The callback is empty because the record is read from the player's cached offer. It is
    // returned by value, so a test can edit it without touching the cache.
    Json RivalRecord() {
        Await(Manager().GetAsynchOpponentsWithCallback({}));
        return player->CachedOpponents->at("low").at(0);
    }

    // Writes the result straight into a new battle and concludes it without playing a turn. Each
    // call therefore counts as one finished battle against the first "low" rival.
    JsonObject Conclude(PVPType type, ResultTags result) {
        const auto mode = std::make_shared<ArenaMode>(ArenaOpponent::OpponentWithDictionary(RivalRecord(), 0), type);
        const auto battle = std::make_shared<BattleManager>(mode);
        battle->Result = result;
        return mode->OnConclude();
    }
};

TEST_F(ArenaRules, ABattleAgainstARivalCostsARuneAndIsSettledByTheServer) {
    const auto rival = ArenaOpponent::OpponentWithDictionary(RivalRecord(), 0);
    EXPECT_TRUE(rival->IsLegit);
    ASSERT_TRUE(Await(Manager().RunPVPBattleStartRequest(rival->GUIID)));
    EXPECT_EQ(Manager().GetPVPEnergy(), Manager().MaxArenaRunes - 1);

    // Set before the battle is built, as the combat health is checked right after construction.
    player->MaxHealthIncrease = 7;
    const auto battle = std::make_shared<BattleManager>(std::make_shared<ArenaMode>(rival, PVPType::RegularMatch));
    EXPECT_EQ(battle->CombatPlayer.Health(), GameData().Settings().StartingHealth + 7);
    // Hand and deck are summed so that the check holds however many cards have already been dealt.
    EXPECT_EQ(battle->CombatOpponent.Hand.size() + battle->CombatOpponent.ShuffledDeck.size(), rival->Deck.size());
    const auto driver = std::make_shared<TurnDriver>(battle);
    driver->Start();
    // Who wins does not matter here: the local total rises by one either way, and the finish
    // request below reports "win" regardless.
    ASSERT_TRUE(driver->PlayToEnd());
    EXPECT_EQ(Manager().ArenaGamesTotal(), 1);

    int change = 0;
    EXPECT_TRUE(Await(Manager().RunPVPBattleFinishRequest(*rival, "win", [&](int stars) { change = stars; }, false)));
    EXPECT_EQ(change, rival->WinStars);
    EXPECT_EQ(Manager().ArenaWeeklyPlays(), 1);
    EXPECT_EQ(Manager().OpponentRank, -1);
}

TEST_F(ArenaRules, EveryRivalCarriesAPowerTheGameDescribes) {
    // The back end seeds a hundred rivals from this id up.
    constexpr int FirstRival = 2'000'000'001;
    // Rivals without a power are skipped in the loop, so this count guards against a run in which
    // hardly any power was looked up.
    int withPower = 0;
    for (int id = FirstRival; id < FirstRival + 100; ++id) {
        ServiceRequest request("getDirectPVPOpponent");
        request.Parameters["targetId"] = id;
        const ServiceReply reply = Await(request.Run(true));
        ASSERT_TRUE(reply.Succeeded()) << id;
        const auto rival = ArenaOpponent::OpponentWithDictionary(AsArray(reply.Data()).at(0), 0);
        // Stops the test on a null rival, since the next line dereferences it.
        ASSERT_TRUE(rival) << id;
        if (rival->PVPPower.empty()) continue;
        ++withPower;
        EXPECT_TRUE(GameDataManager::Instance().PVPPowersData().Find(rival->PVPPower)) << id << ": " << rival->PVPPower;
    }
    EXPECT_GT(withPower, 10);
}

// Starting from a streak of 5, a regular win gives 6, a tie 2 and a loss 0, and a tie pays and
// counts like a loss. A direct challenge leaves the streak at 5 and pays nothing, yet losing one
// still raises PVPGamesLost.
TEST_F(ArenaRules, OnlyARegularMatchPaysCoinsAndMovesTheStreak) {
    struct Case {
        PVPType Type;
        ResultTags Result;
        int Streak, ArenaGames, PVPLosses, Coins;
    };
    const int win = GameData().Settings().ArenaCoinsWin;
    const int loss = GameData().Settings().ArenaCoinsLoss;
    for (const Case& expected : {Case{PVPType::RegularMatch, ResultTags::Won, 6, 1, 0, win},
                                 Case{PVPType::RegularMatch, ResultTags::Tied, 2, 1, 1, loss},
                                 Case{PVPType::RegularMatch, ResultTags::Lost, 0, 1, 1, loss},
                                 Case{PVPType::DirectChallenge, ResultTags::Won, 5, 0, 0, 0},
                                 Case{PVPType::DirectChallenge, ResultTags::Lost, 5, 0, 1, 0}}) {
        // Conclude changes this same player in every round, so streak and counters go back to
        // their starting values first.
        player->ArenaWinStreak = 5;
        player->ArenaGamesWon = player->ArenaGamesLost = player->PVPGamesLost = 0;
        // The battle is concluded inside this check, so it has to come before the three that read
        // the player's new state.
        EXPECT_EQ(AsInt(Member(Conclude(expected.Type, expected.Result), "Coins")), expected.Coins);
        EXPECT_EQ(player->ArenaWinStreak, expected.Streak);
        EXPECT_EQ(Manager().ArenaGamesTotal(), expected.ArenaGames);
        EXPECT_EQ(player->PVPGamesLost, expected.PVPLosses);
    }
}

TEST_F(ArenaRules, TheDailyTrackCountsOneWinADayAndRestartsAfterFiveOrAMissedDay) {
    std::vector<int> counts;
    // Each pause is the time since the previous win. The win after 1h falls on the same day and
    // leaves the count at 1, four daily wins raise it to 5, the next two give 1 and 2, and the 48h
    // gap skips a day and gives 1 again.
    for (const auto pause : {0h, 1h, 24h, 24h, 24h, 24h, 24h, 24h, 48h}) {
        PassTime(pause);
        Conclude(PVPType::RegularMatch, ResultTags::Won);
        counts.push_back(player->GetUserFlag<int>(ArenaManager::PVPAwardCount));
    }
    EXPECT_THAT(counts, testing::ElementsAre(1, 1, 2, 3, 4, 5, 1, 2, 1));
}

TEST_F(ArenaRules, AnOfferLastsThreeHoursOrUntilItIsUsed) {
    // Asks for the offer and returns how many fetches were sent in the whole test so far; an
    // unchanged number means the cached offer was used.
    const auto fetchesAfterAsking = [&] {
        RivalRecord();
        return network->Commands("getPVPMatches").size();
    };
    EXPECT_EQ(fetchesAfterAsking(), 1);
    PassTime(3h - 5s);
    EXPECT_EQ(fetchesAfterAsking(), 1);
    // Brings the total to 3h and 1s, just past the limit.
    PassTime(6s);
    EXPECT_EQ(fetchesAfterAsking(), 2);
    // Dropping the "high" row is enough to force a new fetch, although RivalRecord reads only the
    // "low" one.
    Manager().RemoveCachedOpponentsRow("high");
    EXPECT_EQ(fetchesAfterAsking(), 3);
}

TEST_F(ArenaRules, AHostileRecordGivesAHarmlessOpponentOrNone) {
    JsonObject record = RivalRecord().as_object();
    // These fields are spoiled while the deck stays usable, so an opponent is still built and each
    // value must be replaced or limited.
    record["thaumer_type"] = 7;
    record["player_portrait"] = -3;
    // Added to the starting health without a limit, this would overflow, hence the check below
    // that the health stays above zero.
    record["health_bonus"] = std::numeric_limits<int>::max();
    record["pvp_power"] = 9999;
    record["combos"] = "_,x_y,,";
    const auto odd = ArenaOpponent::OpponentWithDictionary(record, 0);
    EXPECT_THAT(odd->ThaumerType, testing::AnyOf(ThaumerType::Healing, ThaumerType::Attack, ThaumerType::Item));
    EXPECT_FALSE(odd->Portrait.empty());
    EXPECT_FALSE(odd->IsLegit);
    EXPECT_GT(odd->GetStartingHealth(), 0);
    EXPECT_EQ(odd->GetCurrentPVPPowerValue(), 0);
    // A bonus below zero neither overflows the health sum nor starts the rival beaten.
    JsonObject plain = RivalRecord().as_object();
    plain["health_bonus"] = 0;
    // The health with a bonus of zero is the yardstick: the lowest int must give exactly the same.
    const int usual = ArenaOpponent::OpponentWithDictionary(plain, 0)->GetStartingHealth();
    plain["health_bonus"] = std::numeric_limits<int>::min();
    EXPECT_EQ(ArenaOpponent::OpponentWithDictionary(plain, 0)->GetStartingHealth(), usual);

    // An empty list, entries that are not numbers, and a number too large for 64 bits each give a
    // null opponent. The spoiled fields are still in the record, but it was accepted with them
    // above, so the deck decides.
    for (const char* deck : {"", "fox,,?", "99999999999999999999"}) {
        record["deck"] = deck;
        EXPECT_FALSE(ArenaOpponent::OpponentWithDictionary(record, 0)) << deck;
    }
}

TEST_F(ArenaRules, NewbiesFaceThreeDistinctBotsForTheirFirstBattles) {
    SetFeature("zelvora.arena_newbie", true, JsonObject{{"RequiredArenaNewbieBattles", 5}});
    // Two wins and two losses make 4 battles, below the required 5. One more loss reaches 5 and
    // ends the newbie stage, so losses count as much as wins.
    player->ArenaGamesWon = player->ArenaGamesLost = 2;
    EXPECT_TRUE(Manager().IsNewbieFTUE());
    ++player->ArenaGamesLost;
    EXPECT_FALSE(Manager().IsNewbieFTUE());

    // A set drops repeated ids, so a size of 3 at the end proves that the bots differ.
    std::set<std::string> ids;
    for (const auto& [tier, bot] : Manager().GetNewbieOpponents()) {
        const auto opponent = ArenaOpponent::OpponentFromBot(bot, 1);
        ids.insert(opponent->GUIID);
        EXPECT_EQ(opponent->Deck, bot.Deck);
        EXPECT_EQ(opponent->WinStars, 10);
    }
    EXPECT_EQ(ids.size(), 3);
}

TEST_F(ArenaRules, AWeeklyPrizeIsClaimedOnceByItsDateOrElseByItsText) {
    // The first two stamps are dates one second apart, and the later one counts as a new prize.
    // The other two cannot be read as dates and are told apart by their text.
    for (const char* stamp : {"2024-03-04 15:30:00", "2024-03-04 15:30:01", "last Monday", "this Monday"}) {
        const int before = player->PVPCurrencyBalance;
        for (int visit = 0; visit < 2; ++visit) {
            // The same row is served again on the second visit, so the repeat has to be recognised
            // from what was already claimed.
            AnswerScore({{"lastModifiedDate", stamp}, {"lastLeague", 2}});
            const auto rewards = Await(Manager().ClaimWeeklyPrize());
            // A null result and one without fragments both count as nothing won.
            EXPECT_EQ(rewards && rewards->Frags, visit == 0) << stamp;
        }
        EXPECT_EQ(player->PVPCurrencyBalance, before + Manager().ArenaData()[2].Award) << stamp;
    }
    // The two text stamps were paid after the dated ones, yet the stored date is still the newest
    // real one.
    EXPECT_EQ(player->LastClaimedArenaDate, DateTime(2024, 3, 4, 15, 30, 1));

    // League 77 has no award, and the claim must still return an object, with a currency of 0.
    AnswerScore({{"lastModifiedDate", "some day"}, {"lastLeague", 77}});
    EXPECT_EQ(Await(Manager().ClaimWeeklyPrize())->PVPCurrency, 0);
}

TEST_F(ArenaRules, ARowWithoutAPlayerKeepsTheStanding) {
    AnswerScore({{"score", 40}, {"rank", 9}, {"league", 2}, {"plays", 12}, {"lastPlays", 9}});
    // Player 0 marks a row that belongs to nobody: the 40 stars stay, and its date opens no prize.
    AnswerScore({{"playerId", 0}, {"lastModifiedDate", "2024-03-04 15:30:00"}});
    EXPECT_EQ(Manager().StarCount(), 40);
    EXPECT_FALSE(Manager().UnclaimedArenaPrize);
    EXPECT_TRUE(TierRewardSlotModelWeekly(2, Manager().HasPlayerReachedArenaWeeklyThreshold()).Achieved);
    EXPECT_TRUE(TierRewardSlotModelWeekly(3, true).OnClick);
    EXPECT_FALSE(TierRewardSlotModelWeekly(1, true).OnClick);
}

TEST_F(ArenaRules, ASeasonPrizeWaitsUntilTheRanksAreKnown) {
    AnswerScore(
        {{"lastModifiedDate", "2031-05-12 00:00:00"}, {"lastClaimDate", "2031-05-12 00:00:00"}, {"lastRank", 1}});
    // Kept aside because the status check below replaces the manager's prize.
    const auto prize = Manager().UnclaimedArenaPrize;
    // Without ranks the league cannot be worked out, so the claim returns null instead of paying a
    // wrong tier.
    Manager().ArenaSeasonRanks.clear();
    EXPECT_FALSE(Await(Manager().ClaimSeasonPrize()));

    Await(Manager().CheckArenaStatus());
    // The batch went to the real back end, which knows of no such prize.
    Manager().UnclaimedArenaPrize = prize;
    const SeasonRewardTierData best = Manager().GetRewardForArenaSeason(1);
    const int gems = player->PremiumBalance;
    const std::size_t cards = player->Library.size();
    ASSERT_TRUE(Await(Manager().ClaimSeasonPrize()));
    // The second claim must return null, and the balances below prove that only one payment was
    // made.
    EXPECT_FALSE(Await(Manager().ClaimSeasonPrize()));
    EXPECT_EQ(player->PremiumBalance, gems + best.Gems);
    EXPECT_EQ(player->Library.size(), cards + best.Cards.size());
}

TEST_F(ArenaRules, SeasonFragmentsThatFoundNoCardAreNotShownAsWon) {
    AnswerScore(
        {{"lastModifiedDate", "2031-05-12 00:00:00"}, {"lastClaimDate", "2031-05-12 00:00:00"}, {"lastRank", 1}});
    // With no ranks the claim would return null for another reason, and the test would say nothing
    // about fragments.
    ASSERT_FALSE(Manager().ArenaSeasonRanks.empty());
    const int league = ArenaManager::CalculateArenaSeasonLeague(1, Manager().ArenaSeasonRanks);
    // The league that rank 1 falls into is made to award fragments, and the pack they are drawn
    // from is then removed, so the payout finds no card.
    GameData().SeasonRewardData()[std::to_string(league)].Frags = 20;
    GameData().CardPackShopItemData().erase("LEGACY_FragmentPack2");
    const auto rewards = Await(Manager().ClaimSeasonPrize());
    ASSERT_TRUE(rewards);
    EXPECT_FALSE(rewards->Frags) << "the season popup would show fragments that nobody received";
    EXPECT_THAT(log.TakeErrors(), testing::Contains(testing::HasSubstr("LEGACY_FragmentPack2")));
}

TEST_F(ArenaRules, SeasonLeaguesAndAwardsFollowTheirTables) {
    // Each pair in the table is a league and its last rank. Rank 10 still fits league 1, rank 11
    // passes over league 2 because its limit is 0, and both 5000 and the unranked 0 end in league
    // 4.
    for (const auto [rank, league] : {std::pair{10, 1}, {11, 3}, {5000, 4}, {0, 4}}) {
        EXPECT_EQ(ArenaManager::CalculateArenaSeasonLeague(rank, {{1, 10}, {2, 0}, {3, 100}, {4, 1000}}), league);
    }

    GameData().Settings().ArenaDate = "2031-06-01 00:00:00";
    GameData().ArenaData()[1] = {.Award = 2, .OldAward = 1};
    const DateTime day(2031, 6, 1);
    // The displayed award changes at the very second of ArenaDate, while the earned one is still
    // the old award three days later and the new one after seven.
    EXPECT_EQ(Manager().GetDisplayRewardForArenaLeague(1, day - 1s), 1);
    EXPECT_EQ(Manager().GetDisplayRewardForArenaLeague(1, day), 2);
    EXPECT_EQ(Manager().GetEarnedRewardForArenaLeague(1, day.AddDays(3)), 1);
    EXPECT_EQ(Manager().GetEarnedRewardForArenaLeague(1, day.AddDays(7)), 2);

    // League 4 lies beyond the two listed levels, so the last one, 8, applies; with the list
    // empty, the arena table decides.
    player->CurrentLeague = 4;
    player->AILogicByTier = {9, 8};
    EXPECT_EQ(Manager().GetOpponentLogicLevel(), 8);
    player->AILogicByTier.clear();
    EXPECT_EQ(Manager().GetOpponentLogicLevel(), Manager().ArenaData()[4].AI);
}

TEST_F(ArenaRules, OpponentsPlayAtTheServersLevelForTheLeagueOrElseTheTables) {
    // League 2 is used as a zero-based index: {3, 4, 5} gives 5, while {3, 4} is too short and
    // gives its last level, 4.
    player->CurrentLeague = 2;
    const int fromTable = Manager().GetAIForArenaLeague(2);
    // An empty list is what a reply without levels leaves; indexing it would read before its start.
    for (const auto& [levels, expected] :
         std::vector<std::pair<std::vector<int>, int>>{{{}, fromTable}, {{3, 4, 5}, 5}, {{3, 4}, 4}}) {
        player->AILogicByTier = levels;
        EXPECT_EQ(Manager().GetOpponentLogicLevel(), expected) << levels.size();
    }
}

TEST_F(ArenaRules, ALeaderboardAsksOnceAndListsNamedRowsByRank) {
    // The rows arrive out of order with their numbers as text. The two without a usable name are
    // left out, and wins that are missing or not a number become 0.
    const JsonArray rows{JsonObject{{"name", "Cobb"}, {"rank", "3"}, {"wins", "many"}},
                         JsonObject{{"rank", "2"}, {"playerId", "12"}},
                         JsonObject{{"name", "Able"}, {"rank", "1"}, {"wins", "4"}},
                         JsonObject{{"name", ""}, {"rank", "4"}}, JsonObject{{"name", "Bell"}, {"rank", "2"}}};
    network->AnswerCommand("getWeeklyScoreLeaderboard", JsonObject{{"scores", rows}});
    const auto board = std::make_shared<Models::Leaderboard>(LeaderboardType::Personal);
    std::vector<std::vector<std::string>> answers;
    const auto collect = [&](const std::string& error, const std::vector<Models::LeaderboardEntry>& entries) {
        EXPECT_EQ(error, "");
        std::vector<std::string> names;
        for (const auto& entry : entries) names.push_back(entry.Name + ":" + std::to_string(entry.Wins));
        answers.push_back(names);
    };
    // A second look while the first is on its way shares its request.
    Task<> first = board->Load(collect);
    Task<> second = board->Load(collect);
    Await(first);
    Await(second);
    // By now the reply has arrived, so this third look must be answered from the rows already
    // held; the command count below stays at 1.
    Await(board->Load(collect));

    const std::vector<std::string> ranked{"Able:4", "Bell:0", "Cobb:0"};
    EXPECT_THAT(answers, testing::ElementsAre(ranked, ranked, ranked));
    EXPECT_EQ(network->Commands("getWeeklyScoreLeaderboard").size(), 1);
}

}  // namespace
}  // namespace Halvery::Vantrel
