/*
 * Orders standings into a ranked board and writes parts of it as JSON. The constructor sorts once,
 * and ranks, counts and rows then follow from the positions. Top and Around both choose a range
 * and leave the writing to Rows, with the caller's rule giving each row's league. The free
 * functions at the end make rank limits for leagues and list them.
 */
#include "backend/board.hpp"

#include "backend/services.hpp"

namespace Server {

namespace {

constexpr int TopRows = 100;
// Odd, so that a player in the middle has ten rows on either side.
constexpr int RowsAround = 21;
constexpr int LowestLeagueLimit = 1000;

std::string NameOf(Context& context, int id) {
    // Ids from FirstRivalId upwards are positions in the list of rivals; lower ones are players.
    return id >= FirstRivalId ? AllRivals().at(id - FirstRivalId).Name : Players::DisplayName(context, id);
}

}  // namespace

Board::Board(std::vector<Standing> unsorted) : standings(std::move(unsorted)) {
    // Equal scores go to the one with fewer wins, then to the lower id, so no two different ids
    // tie and the order is repeatable.
    std::ranges::sort(standings, {}, [](const Standing& each) { return std::tuple(-each.Score, each.Wins, each.Id); });
}

int Board::RankOf(int id) const {
    const auto found = std::ranges::find(standings, id, &Standing::Id);
    return found == standings.end() ? 0 : static_cast<int>(found - standings.begin()) + 1;
}

int Board::CountReaching(int score) const {
    return static_cast<int>(
        std::ranges::count_if(standings, [&](const Standing& each) { return each.Score >= score; }));
}

Json Board::Top(Context& context, const LeagueRule& league) const {
    return Rows(context, 1, TopRows, league);
}

Json Board::Around(Context& context, int id, const LeagueRule& league) const {
    const int size = static_cast<int>(standings.size());
    const int rank = RankOf(id);
    const int centre = rank > 0 ? rank : size;
    // Of 200 standings, rank 50 shows 40 to 60, while rank 195 shows 180 to 200, as the window
    // stops at the end. Someone not on the board sees its bottom.
    return Rows(context, std::max(1, std::min(centre - RowsAround / 2, size - RowsAround + 1)), RowsAround, league);
}

Json Board::Rows(Context& context, int firstRank, int count, const LeagueRule& league) const {
    const int size = static_cast<int>(standings.size());
    JsonArray rows;
    for (int rank = firstRank; rank < firstRank + count && rank <= size; ++rank) {
        const Standing& standing = standings[rank - 1];
        rows.push_back(JsonObject{{"playerId", standing.Id},
                                  {"name", NameOf(context, standing.Id)},
                                  {"rank", rank},
                                  {"tier", rank * 1000 / size},
                                  {"score", standing.Score},
                                  {"wins", standing.Wins},
                                  {"league", league(rank, standing.Score)}});
    }
    return JsonObject{{"scores", std::move(rows)}};
}

std::vector<int> RankLimits(int count) {
    std::vector<int> limits;
    for (int league = 1; league < count; ++league) {
        // Limits grow by a constant factor: 100 rivals and a count of 4 give 4, 17 and 70, then
        // the fixed last one.
        const double share = league / (count - 0.75);
        const int limit = static_cast<int>(std::pow(static_cast<double>(AllRivals().size()), share));
        // Rounding down can make neighbours equal, so each limit is at least one above the one
        // before.
        limits.push_back(std::max(limit, limits.empty() ? 1 : limits.back() + 1));
    }
    if (count > 0) limits.push_back(LowestLeagueLimit);
    return limits;
}

Json LeagueRankList(const std::vector<int>& ranks) {
    JsonArray list;
    for (const int rank : ranks) list.push_back(JsonObject{{"league", list.size() + 1}, {"leagueRank", rank}});
    return list;
}

}  // namespace Server
