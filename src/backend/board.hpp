#pragma once

#include <functional>
#include <vector>

#include "backend/context.hpp"

namespace Server {

struct Standing {
    int Id = 0;
    int Score = 0;
    /// Battles won in the arena, turns taken in the heroic trial.
    int Wins = 0;
};

/// One week's ranking of players and rivals. Of equal scores the one reached with less effort leads.
class Board {
public:
    using LeagueRule = std::function<int(int rank, int score)>;

    explicit Board(std::vector<Standing> standings);

    /// From 1; 0 for someone who is not on the board.
    int RankOf(int id) const;
    /// How many have at least that score.
    int CountReaching(int score) const;

    /// The data of a leaderboard reply.
    Json Top(Context& context, const LeagueRule& league) const;
    Json Around(Context& context, int id, const LeagueRule& league) const;

private:
    Json Rows(Context& context, int firstRank, int count, const LeagueRule& league) const;

    std::vector<Standing> standings;
};

/// The last rank of each of `count` leagues, best league first. Each is a few times as large as the one above it.
std::vector<int> RankLimits(int count);
/// The data of a reply that lists leagues from 1 with their ranks.
Json LeagueRankList(const std::vector<int>& ranks);

}  // namespace Server
