#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/net/service_request.hpp"
#include "arena/arena_prize.hpp"
#include "arena/data/arena_data.hpp"
#include "framework/singleton.hpp"

namespace Halvery::ThaumerCore::Models {

class ArenaOpponent;

}  // namespace Halvery::ThaumerCore::Models

namespace Halvery::Vantrel {
inline namespace Arena {

/// The keys of an offer of opponents, weakest first.
inline constexpr std::array OpponentTiers{"low", "med", "high"};

/// The player's standing in the arena, as the server has told it. What must outlast a restart is kept in the player.
class ArenaManager : public Singleton<ArenaManager>, public IManager {
public:
    enum class ArenaRequestType {
        None = 0,
        ArenaSeasonRanks = 2,
        CurrentArenaSeason = 4,
        WeeklyLeaderboardLeagueRanks = 8,
        WeeklyPlayerScore = 16,
        WeeklyLeaderboardTimeLeft = 32
    };
    /// `PreviousBattle`: one was started and never reported, and counts as lost.
    enum class ArenaBattleStatus { None, Ready, PreviousBattle };

    using Requests = std::vector<std::optional<ServiceRequest>>;
    using RankLimits = std::map<int, int>;
    using NewbieBots = OrderedMap<std::string, ArenaBotOpponent>;
    using OpponentsCallback = std::function<void(const std::optional<JsonObject>& opponents, bool noErrors)>;

    // User flags.
    static constexpr const char* LastPVPAwardTime = "LastPVPAwardTime";
    static constexpr const char* PVPAwardCount = "PVPAwardCount";
    static constexpr const char* PVPWin = "PVPWin";
    static constexpr const char* LastPlayedArenaReset = "LastPlayedArenaReset";
    static constexpr const char* StarsAmountInLastPlayedArena = "StarsAmountInLastPlayedArena";
    static constexpr const char* PlayerInArenaBattle = "ArenaInBattle";

    static constexpr const char* serverTimestampFormat = "yyyy-MM-dd HH:mm:ss";
    static constexpr int DailyTrackDays = 5;

    /// By league number: the last rank that belongs to it this week.
    OrderedMap<std::string, std::string> WeeklyArenaRanks;
    /// The battles it takes in a week to be ranked.
    int WeeklyArenaPlaysThreshold = 0;
    /// In seconds.
    int ArenaRuneRechargeTime = 0;
    int MaxArenaRunes = 0;
    int ArenaSeasonNumber = 0;
    DateTime ArenaSeasonEndDate;
    /// By season league, of which 1 is the best: the last rank that earns it.
    RankLimits ArenaSeasonRanks;
    /// Stays after it has been claimed.
    std::optional<ArenaPrize> UnclaimedArenaPrize;
    DateTime NextArenaReset;
    int NewbieBotWinStars = 0;
    int NewbieBotLossStars = 0;
    /// The runes have been received.
    bool ArenaDataInitialized = false;
    ArenaBattleStatus ArenaStatus = ArenaBattleStatus::None;
    bool NonAggressiveSalePopups = false;
    bool NoRVRequired = false;
    // For the current battle's analytics; -1 when unknown.
    int PlayerBucket = -1;
    int OpponentBucket = -1;
    int OpponentRank = -1;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn = {}) override { state = ManagerStates::Initialized; }

    // The standing

    int ArenaGamesTotal() const;
    int ArenaWinStreak() const;
    int StarCount() const;
    /// 0 while unranked.
    int ArenaRank() const;
    int CurrentLeague() const;
    int ArenaWeeklyPlays() const;
    int GetPVPEnergy() const;
    DateTime GetLastPVPEnergyUpdate() const;
    /// 0 or less once it is due.
    int GetSecondsToNextRune() const;
    int GetPlaysLeftToBeRanked() const { return WeeklyArenaPlaysThreshold - ArenaWeeklyPlays(); }
    bool HasPlayerReachedArenaWeeklyThreshold() const { return GetPlaysLeftToBeRanked() <= 0; }
    bool HasPreviousBattle() const { return ArenaStatus == ArenaBattleStatus::PreviousBattle; }
    bool HasDailyReward() const;
    bool CheckIfPVPBattleToday() const;
    /// A whole day has gone by without a win.
    bool IsDailyTrackBroken() const;

    // Rounds

    bool IsRoundOver() const;
    /// The player has not entered this round, or has a prize of the last one to collect.
    bool IsRoundResetPending() const;
    bool IsRoundOverOrPendingReset() const { return IsRoundOver() || IsRoundResetPending(); }
    std::string GetArenaResetTimestampWithNoSecondsFormat() const { return NextArenaReset.Format("ddMMyyyHH:mm"); }
    bool IsLastPlayedArenaEqualsToActual() const;
    void UpdateLastPlayedArenaWithActual();
    int GetStarsBeforeClaimingPrize() const;
    void UpdateLastShownStars(int stars);

    // The server

    /// Appends those of the five status requests that are not on their way already.
    void CreateArenaRequests(Requests& requests);
    ServiceRequest GetArenaPlayerDataRequest();
    ServiceRequest GetAsyncPvpValues();
    /// Books an abandoned battle, and fetches the standing anew when it is out of date.
    Task<> CheckArenaStatus();
    Task<> GetPVPBattleStatusRequest();
    /// Spends a rune. False when the server has not agreed.
    Task<bool> RunPVPBattleStartRequest(std::string opponentId);
    /// The outcome is "win", "tie" or "loss". The callback receives the change in stars.
    Task<bool> RunPVPBattleFinishRequest(const ArenaOpponent& opponent, std::string outcome,
                                         std::function<void(int)> onCompletedCallback, bool showErrorPopup);
    void DeserializeAndUpdatePvpEnergyFromServer(const Json& data);
    void UpdateBucketAndRankData(const Json& data);

    // Opponents

    bool IsNewbieFTUE() const;
    /// The AI level of the opponents that the player is offered.
    int GetOpponentLogicLevel() const;
    /// Hands over the saved offer, a list of records for each tier; fetches one when it is stale or incomplete.
    Task<> GetAsynchOpponentsWithCallback(OpponentsCallback completeFunc);
    int GetOpponentListCount(std::string_view key) const;
    void RemoveCachedOpponentsRow(std::string_view key);
    void RemoveCachedOpponentsRow();
    /// By tier. The same ones until they are removed.
    const NewbieBots& GetNewbieOpponents();
    void RemoveCachedNewbieBots() { _cachedNewbieBots.reset(); }

    // Leagues. One that is not in the table is logged and has empty values.

    /// Indexed by league; the first entry is no league.
    const std::vector<ArenaTierData>& ArenaData() const;
    int TopLeague() const { return static_cast<int>(ArenaData().size()) - 1; }
    std::string GetNameForLeague(int league) const { return League(league).Name; }
    std::string GetImageForLeague(int league) const { return League(league).Image; }
    std::string GetMessageForArenaLeague(int league) const { return League(league).Message; }
    int GetRequirementForArenaLeague(int league) const { return League(league).StarsRequired; }
    int GetFragRewardForArenaLeague(int league) const { return League(league).Fragments; }
    int GetAIForArenaLeague(int league) const { return std::max(0, League(league).AI); }
    DateTime GetArenaSwitchDate() const;
    int GetDisplayRewardForArenaLeague(int league, DateTime date) const;
    /// A week that began before the switch date still pays the old amount.
    int GetEarnedRewardForArenaLeague(int league, DateTime date) const;
    SeasonRewardTierData GetRewardForArenaSeason(int league) const;
    static int CalculateArenaSeasonLeague(int rank, const RankLimits& tierRanks);
    const std::vector<int>& PVPDailyCoinRewards() const;
    /// By season league in decimal.
    const OrderedMap<std::string, SeasonRewardTierData>& SeasonRewardData() const;
    /// The date from which the league table's new weekly awards apply, as the settings write it.
    const std::string& ArenaDate() const;

    // Prizes

    bool CheckArenaReward(const std::optional<ArenaPrize>& prizeInfo) const;
    bool CheckArenaSeasonReward(const std::optional<ArenaPrize>& prizeInfo) const;
    /// The league in which the previous round ended.
    std::optional<int> LastLeague() const;
    /// Both grant the prize and record the claim, without saving. None when there is nothing to claim now.
    Task<std::optional<ArenaRewards>> ClaimWeeklyPrize();
    Task<std::optional<ArenaRewards>> ClaimSeasonPrize();

private:
    using ReplyReader = void (ArenaManager::*)(const Json& data);

    /// Null when such a request is on its way.
    ServiceRequest* TryCreateArenaRequest(ArenaRequestType type, const char* command, ReplyReader read,
                                          Requests& requests);
    void ReadLeagueRanks(const Json& data);
    void ReadWeeklyScore(const Json& data);
    void ReadTimeLeft(const Json& data);
    void ReadSeason(const Json& data);
    void ReadSeasonRanks(const Json& data);
    void ReadValues(const Json& data);
    Task<bool> ReportBattle(std::string opponentId, std::string outcome, std::function<void(int)> onCompleted);
    Task<bool> ReportBattleOrOfferRetry(std::string opponentId, std::string outcome,
                                        std::function<void(int)> onCompleted);
    Task<bool> ReportBattleOnceConnected(std::string opponentId, std::string outcome,
                                         std::function<void(int)> onCompleted);
    bool IsOfferUsable() const;
    ArenaTierData League(int league) const;

    ManagerStates state = ManagerStates::Uninitialized;
    /// The bits of `ArenaRequestType`.
    int activeArenaRequests = 0;
    bool _forceArenaStatusUpdate = false;
    std::optional<NewbieBots> _cachedNewbieBots;
};

}  // namespace Arena
}  // namespace Halvery::Vantrel
