/*
 * Fetches a leaderboard from the server and hands its entries to a callback in order of rank. Load
 * starts a fetch only when nothing is loaded and none is running, then waits for it, so callers
 * that arrive together share one request. A failed fetch leaves the board unloaded, and the next
 * Load tries again.
 */
#include "arena/leaderboard.hpp"

#include <algorithm>

#include "app/net/service_request.hpp"
#include "engine/core/log.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Models {
namespace {

// Depends on the order of the enumerators: the arena boards must stand before GlobalHeroic and the
// heroic ones from there on.
bool IsArenaBoard(LeaderboardType type) {
    return type < LeaderboardType::GlobalHeroic;
}

// The board's family picks the service and the switch picks the scope. Only the two personal
// boards of the current week send the player's id.
ServiceRequest RequestFor(LeaderboardType type) {
    ServiceRequest request(IsArenaBoard(type) ? "getWeeklyScoreLeaderboard" : "getHeroicScoreLeaderboard");
    switch (type) {
        case LeaderboardType::Personal:
        case LeaderboardType::PersonalHeroic:
            request.Parameters["type"] = "personal";
            request.Parameters["playerId"] = CurrentPlayer().PlayerId;
            break;
        case LeaderboardType::GlobalHeroicPrev: request.Parameters["type"] = "lastWeekGlobal"; break;
        case LeaderboardType::PersonalHeroicPrev: request.Parameters["type"] = "lastWeek"; break;
        default: request.Parameters["type"] = "global";
    }
    return request;
}

}  // namespace

LeaderboardEntry::LeaderboardEntry(const JsonObject& serverData, LeaderboardType leaderboardType)
    : Name(AsText(Member(serverData, LeaderboardName))),
      PlayerId(GetIntFromDictionary(serverData, LeaderboardPlayerId)),
      League(GetIntFromDictionary(serverData, LeaderboardLeague)),
      Score(GetIntFromDictionary(serverData, LeaderboardScore)),
      Wins(GetIntFromDictionary(serverData, LeaderboardWins)),
      Rank(GetIntFromDictionary(serverData, LeaderboardRank)),
      Tier(GetIntFromDictionary(serverData, LeaderboardTier)),
      IsArena(IsArenaBoard(leaderboardType)) {}

int LeaderboardEntry::GetIntFromDictionary(const JsonObject& serverData, std::string_view key) {
    return AsInt(Member(serverData, key));
}

Task<> Leaderboard::Load(Callback callback) {
    // The server keeps no board of friends, so that one is always empty.
    if (!loaded && loading.IsDone() && type != LeaderboardType::Friends) loading = Fetch();
    co_await loading;
    // Called after success and failure alike, so the callback has to look at error before it
    // relies on scores.
    callback(error, scores);
}

Task<> Leaderboard::Fetch() {
    const ServiceReply reply = co_await RequestFor(type).Run(true, true);
    const Json& rows = Member(reply.Data(), "scores");
    if (!rows.is_array()) {
        // The server's own message is used only when the request failed and gave one; a successful
        // reply without a list of scores also counts as an error. Leaving here keeps loaded false.
        error = reply.Succeeded() || reply.Error.empty() ? "Empty Response." : reply.Error;
        co_return;
    }
    for (const Json& row : rows.get_array()) {
        const JsonObject& record = AsObject(row);
        // A row names the player it ranks; one without a name has nothing to show or to challenge.
        if (AsText(Member(record, LeaderboardEntry::LeaderboardName)).empty()) {
            Log::Warning("[Leaderboard] A row without a name is left out (rank {})",
                         AsText(Member(record, LeaderboardEntry::LeaderboardRank)));
            continue;
        }
        // Appending creates no duplicates, since rows are added only on the path that ends by
        // setting loaded, after which Load fetches no more.
        scores.emplace_back(record, type);
    }
    // The stable sort keeps entries of equal rank in the order the server sent them.
    std::ranges::stable_sort(scores, {}, &LeaderboardEntry::Rank);
    // Removes the message of an earlier failed attempt, which would otherwise reach the callback
    // along with good scores.
    error.clear();
    loaded = true;
}

}  // namespace Halvery::Vantrel::Models
