#include "backend/backend_test.hpp"

namespace Server {
namespace {

class Arena : public BackendTest {
protected:
    Json Row() { return Member(Run("getWeeklyPlayerScore"), "row"); }
    int Runes() { return Int(Run("getArenaPlayerData"), "energy"); }
    JsonArray Board(std::string_view type) {
        return AsArray(Member(Run("getWeeklyScoreLeaderboard", {{"type", type}}), "scores"));
    }
    Json Begin(const Json& opponent) {
        return Run("asynchPVPBattleStarted", {{"opponentId", Member(opponent, "player_id")}});
    }
    Json Finish(const Json& opponent, std::string_view outcome) {
        return Run("asynchPVPBattleFinished",
                   {{"opponentId", Member(opponent, "player_id")}, {"outcome", outcome}, {"energy", 99}});
    }
    Json HardestOffer() { return AsArray(Run("getPVPMatches")).at(2); }
    void Win(int battles) {
        for (int i = 0; i < battles; ++i) {
            const Json opponent = HardestOffer();
            Begin(opponent);
            Finish(opponent, "win");
        }
    }
    void SaveProfile(int id, std::string_view deck) {
        Run("savePlayerStats", {{"playerId", id},
                                {"playerName", "Ada"},
                                {"playerLevel", 9},
                                {"thaumerType", 2},
                                {"pvpPower", ""},
                                {"deckStr", deck},
                                {"comboStr", nullptr}});
    }
};

TEST_F(Arena, EveryRivalHasALegalDeckAndAGoodHash) {
    const Json cards = Record("AlchemyCardData");
    const Json rules = Member(Record("Settings"), "DeckSettings");
    std::map<int, std::string> typeByNumber;
    for (const auto& card : AsObject(cards))
        typeByNumber[Int(card.value(), "CardNum")] = Text(card.value(), "CardType");

    const JsonArray board = Board("global");
    ASSERT_EQ(board.size(), 100);
    std::vector<int> levelSums;
    for (const Json& row : board) {
        const Json rival = AsArray(Run("getDirectPVPOpponent", {{"targetId", Int(row, "playerId")}})).at(0);
        const std::vector<std::string> deck = Split(Text(rival, "deck"), ',');
        std::map<int, int> copies;
        std::map<std::string, int> types;
        int& levelSum = levelSums.emplace_back();
        for (const std::string& text : deck) {
            const int code = ParseInt(text).value();
            const std::string& type = typeByNumber.at(code / 100);
            EXPECT_LE(++copies[code / 100], Int(rules, fmt::format("Max{}CardDuplicates", type)));
            ++types[type];
            levelSum += code % 100;
        }
        EXPECT_GE(std::ssize(deck), Int(rules, "MinimumDeckSize"));
        EXPECT_GE(types["Hero"], Int(rules, "MinimumChampionsAmount"));
        EXPECT_GE(types["Action"], Int(rules, "MinimumActionsAmount"));
        EXPECT_NE(Text(rival, "combos"), "") << Text(row, "name");
        EXPECT_EQ(Int(rival, "player_stars"), Int(row, "score"));

        const char* className = std::array{"Healing", "Attack", "Item"}.at(Int(rival, "thaumer_type") - 1);
        EXPECT_EQ(Text(rival, "hash"),
                  Protocol::OpponentHash(secrets.OpponentText,
                                         {Int(rival, "thaumer_lvl"), className, Text(rival, "timestamp"),
                                          Text(rival, "deck"), Text(rival, "combos"), Int(rival, "player_stars")}));
    }
    EXPECT_GT(levelSums.front(), 4 * levelSums.back());
    EXPECT_EQ(Runes(), 5);
}

TEST_F(Arena, OffersFollowTheDecksStrengthAndIncludeOtherPlayers) {
    const int weakLevel = Int(HardestOffer(), "thaumer_lvl");
    const int champion = Int(Board("global").at(0), "playerId");
    const std::string strongDeck = Text(AsArray(Run("getDirectPVPOpponent", {{"targetId", champion}})).at(0), "deck");
    SaveProfile(player.PlayerId, strongDeck);
    SaveProfile(5, strongDeck);
    SaveProfile(6, "garbage,,-1");

    std::set<int> offered;
    for (int i = 0; i < 30; ++i) {
        const JsonArray offer = AsArray(Run("getPVPMatches"));
        ASSERT_EQ(offer.size(), 3);
        EXPECT_LT(Int(offer[0], "winStars"), Int(offer[2], "winStars"));
        for (const Json& opponent : offer) {
            offered.insert(Int(opponent, "player_id"));
            if (Int(opponent, "player_id") != 5) EXPECT_GT(Int(opponent, "thaumer_lvl"), weakLevel);
        }
    }
    EXPECT_TRUE(offered.contains(5));
    EXPECT_FALSE(offered.contains(player.PlayerId));
    EXPECT_EQ(ErrorOf("getDirectPVPOpponent", {{"targetId", 6}}), "No such opponent");
}

TEST_F(Arena, ARepeatedStartOrFinishCountsOnceButARematchCountsAgain) {
    const Json opponent = HardestOffer();
    for (int match = 1; match <= 2; ++match) {
        for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(Int(Begin(opponent), "energy"), 5 - match);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const Json standing = Finish(opponent, "win");
            EXPECT_EQ(Int(standing, "score"), match * Int(opponent, "winStars"));
            EXPECT_EQ(Int(standing, "plays"), match);
        }
    }
    EXPECT_EQ(Runes(), 3);
}

TEST_F(Arena, RunesRunOutRechargeAndRefill) {
    Win(5);
    EXPECT_EQ(ErrorOf("asynchPVPBattleStarted", {{"opponentId", "-1"}}), "No runes left");
    const std::chrono::seconds recharge(Int(Run("getAsynchPVPValues"), "energyRechargeTime"));
    now += 2 * recharge + 5s;
    const Json runes = Begin(JsonObject{{"player_id", "-1"}});
    EXPECT_EQ(Int(runes, "energy"), 1);
    EXPECT_EQ(TimeOf(runes, "energyTime"), Start + 2 * recharge);
    EXPECT_EQ(Int(Run("savePVPEnergyChange"), "energy"), 5);
}

TEST_F(Arena, AnAbandonedBattleIsLostOnceUnlessItsRoundHasEnded) {
    Win(1);
    const int stars = Int(Row(), "score");
    const Json opponent = HardestOffer();
    Begin(opponent);
    EXPECT_EQ(Int(Run("asynchPVPBattleStatus"), "status"), 2);
    EXPECT_EQ(Int(Run("asynchPVPBattleStatus"), "status"), 1);
    EXPECT_EQ(Int(Finish(opponent, "win"), "score"), stars - Int(opponent, "lossStars"));

    Begin(opponent);
    now = TimeOf(Run("getWeeklyLeaderboardTimeLeft"), "roundEnd");
    EXPECT_EQ(Int(Run("asynchPVPBattleStatus"), "status"), 1);
}

TEST_F(Arena, PrizeDatesAppearOnlyWhenEarnedAndThenStay) {
    Win(4);
    EXPECT_EQ(Int(Row(), "rank"), 0);
    now += days(7);
    EXPECT_EQ(Text(Row(), "lastModifiedDate"), "");

    Win(5);
    const Json ranked = Row();
    EXPECT_EQ(Int(ranked, "plays") - Int(ranked, "lastPlays"), 5);
    EXPECT_THAT(Board("personal"), testing::Contains(testing::Truly([&](const Json& row) {
                    return Int(row, "playerId") == player.PlayerId && Int(row, "rank") == Int(ranked, "rank");
                })));

    now = TimeOf(Run("getCurrentArenaSeason"), "seasonEnd");
    const Json result = Row();
    EXPECT_EQ(Int(result, "score"), 0);
    EXPECT_EQ(Int(result, "lastLeague"), Int(ranked, "league"));
    EXPECT_EQ(Text(result, "lastModifiedDate"), "2024-02-26 00:00:00");
    EXPECT_EQ(Text(result, "lastClaimDate"), "2024-02-26 00:00:00");
    now += days(14);
    EXPECT_EQ(Row(), result);

    Win(5);
    now += days(7);
    EXPECT_EQ(Text(Row(), "lastModifiedDate"), "2024-03-18 00:00:00");
    EXPECT_EQ(Text(Row(), "lastClaimDate"), "");
}

TEST_F(Arena, RankTablesListEveryLeagueInOrder) {
    const std::tuple<const char*, std::size_t, int> tables[] = {
        {"getWeeklyLeaderboardLeagueRanks", AsArray(Record("ArenaTierData")).size() - 1, -1},
        {"getArenaSeasonRanks", AsObject(Record("SeasonData")).size(), 1},
        {"getHeroicLeagueRanks", AsObject(Record("HeroicTierRewards")).size(), 1}};
    for (const auto& [command, count, direction] : tables) {
        const JsonArray table = AsArray(Run(command));
        ASSERT_EQ(table.size(), count) << command;
        for (std::size_t i = 1; i < count; ++i) {
            EXPECT_EQ(Int(table[i], "league"), i + 1);
            EXPECT_GT(direction * (Int(table[i], "leagueRank") - Int(table[i - 1], "leagueRank")), 0) << command;
        }
    }
}

class Heroic : public BackendTest {
protected:
    Json Row() { return Member(Run("getHeroicPlayerScore"), "row"); }
    Json Report(int total) {
        return Run("heroicBattleFinished",
                   {{"starGain", 1}, {"starTotal", total}, {"wins", 12}, {"energy", 1}, {"outcome", "win"}});
    }
};

TEST_F(Heroic, StoresTotalsAndResetsTicketsOnceADay) {
    const int tickets = Int(Record("Settings"), "MaxHeroicEnergy");
    EXPECT_EQ(Int(Row(), "energy"), tickets);
    EXPECT_EQ(Report(300), Report(300));
    const Json row = Row();
    EXPECT_EQ(
        std::tuple(Int(row, "score"), Int(row, "wins"), Int(row, "energy"), Int(row, "plays"), Int(row, "dailyReset")),
        std::tuple(300, 12, 1, 1, 0));

    now = TimeOf(Run("getHeroicTimeLeft"), "roundEnd");
    const Json morning = Row();
    EXPECT_EQ(std::tuple(Int(morning, "score"), Int(morning, "energy"), Int(morning, "dailyReset")),
              std::tuple(300, tickets, 1));
    EXPECT_EQ(Int(Row(), "dailyReset"), 0);
}

TEST_F(Heroic, AWeekClosesPaysAndReopens) {
    Row();
    EXPECT_EQ(Int(Report(10'000'000), "league"), 1);
    now = TimeOf(Run("getHeroicTimeLeft"), "eventEnd");

    const Json closed = Run("getHeroicPlayerScore");
    const Json& row = Member(closed, "row");
    EXPECT_EQ(Int(closed, "heroicActive"), 0);
    EXPECT_EQ(std::tuple(Int(row, "score"), Int(row, "lastRank"), Int(row, "lastLeague")), std::tuple(0, 1, 1));
    EXPECT_EQ(Text(row, "lastModifiedDate"), "2024-02-18 23:00:00");
    EXPECT_EQ(Text(row, "modifiedDate"), "");
    const Json board = Run("getHeroicScoreLeaderboard", {{"type", "lastWeek"}});
    EXPECT_EQ(Int(AsArray(Member(board, "scores")).at(0), "playerId"), player.PlayerId);

    const Json gap = Run("getHeroicTimeLeft");
    EXPECT_EQ(TimeOf(gap, "eventEnd"), now + 1h);
    EXPECT_GT(TimeOf(gap, "roundEnd"), now);
    now += 1h;
    EXPECT_EQ(Int(Run("getHeroicPlayerScore"), "heroicActive"), 1);
}

TEST_F(Heroic, ALateReportDoesNotCarryLastWeeksTotalOver) {
    Row();
    Report(500);
    now += days(7);
    EXPECT_EQ(Int(Report(600), "score"), 0);
    EXPECT_EQ(Int(Row(), "lastScore"), 500);
    EXPECT_EQ(Int(Report(40), "score"), 40);
}

}  // namespace
}  // namespace Server
