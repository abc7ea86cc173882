#pragma once

#include <optional>
#include <string>

#include "cards/model/card_fwd.hpp"
#include "engine/core/date_time.hpp"

namespace Halvery::Vantrel::Models {

struct HeroicLeagueRanksData {
    int League = 0;
    int LeagueRank = 0;

    void Fields(auto& field) {
        field("league", League);
        field("leagueRank", LeagueRank);
    }
};

struct HeroicScoreRowData {
    int Score = 0;
    int Rank = 0;
    int League = 0;
    int Plays = 0;
    std::string LastModifiedDate;
    std::string ModifiedDate;
    int LastScore = 0;
    int LastRank = 0;
    int LastLeague = 0;
    int Energy = 0;
    /// The week's total of turns.
    int Wins = 0;
    /// 1 when a new day has begun for this player.
    int DailyReset = 0;

    void Fields(auto& field) {
        field("score", Score);
        field("rank", Rank);
        field("league", League);
        field("plays", Plays);
        field("lastModifiedDate", LastModifiedDate);
        field("modifiedDate", ModifiedDate);
        field("lastScore", LastScore);
        field("lastRank", LastRank);
        field("lastLeague", LastLeague);
        field("energy", Energy);
        field("wins", Wins);
        field("dailyReset", DailyReset);
    }
};

struct HeroicPlayerScoreData {
    std::optional<HeroicScoreRowData> Row;
    int TimeZoneCheck = 0;
    /// 1 while the week is open.
    int HeroicActive = 0;
    int MinWins = 0;

    void Fields(auto& field) {
        field("row", Row);
        field("tzCheck", TimeZoneCheck);
        field("heroicActive", HeroicActive);
        field("minWins", MinWins);
    }
};

/// The player's result in the last finished week.
struct LastHeroicPrizeData {
    int LastScore = 0;
    int LastRank = 0;
    int LastLeague = 0;
    /// The minimum date when it is not known.
    DateTime PrizeDate;

    void Fields(auto& field) {
        field("lastScore", LastScore);
        field("lastRank", LastRank);
        field("lastLeague", LastLeague);
        field("prizeDate", PrizeDate);
    }
};

/// A weekly prize. It carries both coins and gems, although only one of them is paid.
struct HeroicPrize {
    int FragmentsAmount = 0;
    /// The card that received the fragments, or the empty text.
    std::string FragmentName;
    int HeroicCurrency = 0;
    CardList Cards;
    int Coins = 0;
    int Gems = 0;
};

}  // namespace Halvery::Vantrel::Models

namespace Halvery::Vantrel::Heroic {

/// What the results of a battle say about the attempt.
struct HeroicProgressRewardData {
    int CurrentScore = 0;
    int HighScore = 0;
    int Rank = 0;
    bool IsNewHighScore = false;
    bool ShowNextTierInfo = false;
    int NextLeague = 0;
    int NextRank = 0;
};

}  // namespace Halvery::Vantrel::Heroic
