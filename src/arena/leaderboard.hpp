#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/task.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

enum class LeaderboardType {
    Global,
    Personal,
    Friends,
    GlobalHeroic,
    PersonalHeroic,
    GlobalHeroicPrev,
    PersonalHeroicPrev
};

namespace Models {

struct LeaderboardEntry {
    static constexpr const char* LeaderboardPlayerId = "playerId";
    static constexpr const char* LeaderboardName = "name";
    static constexpr const char* LeaderboardRank = "rank";
    static constexpr const char* LeaderboardTier = "tier";
    static constexpr const char* LeaderboardScore = "score";
    static constexpr const char* LeaderboardWins = "wins";
    static constexpr const char* LeaderboardLeague = "league";

    LeaderboardEntry() = default;
    LeaderboardEntry(const JsonObject& serverData, LeaderboardType leaderboardType);

    /// 0 when it is missing or not a number.
    static int GetIntFromDictionary(const JsonObject& serverData, std::string_view key);

    std::string Name;
    int PlayerId = 0;
    int League = 0;
    /// Stars, or heroic points.
    int Score = 0;
    int Wins = 0;
    int Rank = 0;
    int Tier = 0;
    bool IsArena = false;
};

/// One ranking list. Once loaded it is kept: a fresh ranking takes a new object. Hold it in a `shared_ptr`.
class Leaderboard : public Object {
public:
    /// The error is empty after a success, the rows after a failure.
    using Callback = std::function<void(const std::string& error, const std::vector<LeaderboardEntry>& rows)>;

    explicit Leaderboard(LeaderboardType boardType) : type(boardType) {}

    LeaderboardType Type() const { return type; }
    /// Best rank first.
    const std::vector<LeaderboardEntry>& Scores() const { return scores; }
    /// Answers at once when loaded. Calls made while a request is under way share it.
    Task<> Load(Callback callback);

private:
    Task<> Fetch();

    LeaderboardType type;
    std::vector<LeaderboardEntry> scores;
    std::string error;
    bool loaded = false;
    Task<> loading;
};

}  // namespace Models
}  // namespace Halvery::Vantrel
