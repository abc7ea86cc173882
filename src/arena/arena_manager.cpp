/*
 * Keeps the player's arena standing in step with the server and reports battles to it. Most
 * requests are built here with a reader attached, and the readers write the replies into the
 * player and this singleton, from which the short getters answer. CheckArenaStatus drives a
 * refresh: it settles the battle status, sends the status requests as one batch and waits until
 * the bits in `activeArenaRequests` are clear. A battle passes through RunPVPBattleStartRequest
 * and later RunPVPBattleFinishRequest, which can offer a retry when the report fails.
 */
#include "arena/arena_manager.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/net/time_manager.hpp"
#include "arena/battle/arena_opponent.hpp"
#include "battle/scene/battle_entry.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Stands in from the moment the score is requested until a reply with a row brings `minPlays`.
constexpr int DefaultPlaysThreshold = 5;

ServiceRequest PlayerRequest(std::string command) {
    ServiceRequest request(std::move(command));
    request.Parameters["playerId"] = CurrentPlayer().PlayerId;
    return request;
}

void AddTrackingFields(ServiceRequest& request) {
    request.Parameters["optedOut"] = CurrentPlayer().HasOptedOutTracking;
    request.Parameters["corvexSessionId"] = Analytics().SessionID();
}

DateTime AsUnixTime(const Json& seconds) {
    return DateTime::FromUnixSeconds(AsInt64(seconds));
}

// The raw text is kept when it does not parse as a date, so that ReadPrize can tell an empty stamp
// from one with other content.
PrizeStamp ReadStamp(const Json& json) {
    const std::string text = AsText(json);
    if (const auto date = DateTime::Parse(text, ArenaManager::serverTimestampFormat)) return {.Date = date};
    return {.Text = text};
}

// An empty weekly stamp means that there is no prize. A stamp with text that is no date still
// yields one, and a user flag records that this happened.
std::optional<ArenaPrize> ReadPrize(const Json& row) {
    const PrizeStamp weekly = ReadStamp(Member(row, "lastModifiedDate"));
    if (!weekly.Date) {
        if (weekly.Text.empty()) return std::nullopt;
        CurrentPlayer().SetUserFlag<std::string>("lastModifiedDate", "NoArenaDate");
    }
    return ArenaPrize{.LastScore = AsInt(Member(row, "lastScore")),
                      .LastRank = AsInt(Member(row, "lastRank")),
                      .LastLeague = AsInt(Member(row, "lastLeague")),
                      .Weekly = weekly,
                      .Season = ReadStamp(Member(row, "lastClaimDate"))};
}

// Serves both the weekly score row and the reply to a finished battle, so the two must use the
// same field names. The week's plays are a difference: `plays` 42 and `lastPlays` 37 give 5.
void ReadStanding(const Json& row) {
    Player& player = CurrentPlayer();
    player.StarCount = AsInt(Member(row, "score"));
    player.ArenaRank = AsInt(Member(row, "rank"));
    player.CurrentLeague = AsInt(Member(row, "league"));
    player.ArenaWeeklyPlays = AsInt(Member(row, "plays")) - AsInt(Member(row, "lastPlays"));
}

}  // namespace

int ArenaManager::ArenaGamesTotal() const {
    return CurrentPlayer().ArenaGamesWon + CurrentPlayer().ArenaGamesLost;
}

int ArenaManager::ArenaWinStreak() const {
    return CurrentPlayer().ArenaWinStreak;
}

int ArenaManager::StarCount() const {
    return CurrentPlayer().StarCount;
}

int ArenaManager::ArenaRank() const {
    return CurrentPlayer().ArenaRank;
}

int ArenaManager::CurrentLeague() const {
    return CurrentPlayer().CurrentLeague;
}

int ArenaManager::ArenaWeeklyPlays() const {
    return CurrentPlayer().ArenaWeeklyPlays;
}

int ArenaManager::GetPVPEnergy() const {
    return CurrentPlayer().GetPVPEnergy();
}

DateTime ArenaManager::GetLastPVPEnergyUpdate() const {
    return CurrentPlayer().GetLastPVPEnergyUpdate();
}

// The interval to a past moment is negative, which IsRoundOver relies on too. With the last update
// 100 seconds ago and a recharge time of 600, the result is -100 + 600 = 500.
int ArenaManager::GetSecondsToNextRune() const {
    return TimeManager::Instance().GetTimeIntervalSinceNow(GetLastPVPEnergyUpdate()) + ArenaRuneRechargeTime;
}

bool ArenaManager::HasDailyReward() const {
    return CurrentPlayer().GetUserFlag<bool>(PVPWin);
}

bool ArenaManager::CheckIfPVPBattleToday() const {
    return TimeManager::Instance().GetLastMidnight() < CurrentPlayer().GetUserFlag<DateTime>(LastPVPAwardTime);
}

// An award at any time yesterday keeps the track. On a Wednesday the limit is Tuesday 00:00, so an
// award on Tuesday at 00:10 holds and one on Monday at 23:50 breaks it.
bool ArenaManager::IsDailyTrackBroken() const {
    const DateTime yesterday = TimeManager::Instance().GetLastMidnight().AddDays(-1);
    return CurrentPlayer().GetUserFlag<DateTime>(LastPVPAwardTime) < yesterday;
}

bool ArenaManager::IsRoundOver() const {
    return TimeManager::Instance().GetTimeIntervalSinceNow(NextArenaReset) <= 0;
}

// The first condition holds until UpdateLastPlayedArenaWithActual stores the current round.
// CheckArenaStatus does not ask for the battle status while any of the three holds.
bool ArenaManager::IsRoundResetPending() const {
    return !IsLastPlayedArenaEqualsToActual() || CheckArenaReward(UnclaimedArenaPrize) ||
           CheckArenaSeasonReward(UnclaimedArenaPrize);
}

// Rounds are told apart by their formatted reset time, which stops at minutes: resets at 18:00:05
// and 18:00:40 on one day count as the same round.
bool ArenaManager::IsLastPlayedArenaEqualsToActual() const {
    return CurrentPlayer().GetUserFlag<std::string>(LastPlayedArenaReset) ==
           GetArenaResetTimestampWithNoSecondsFormat();
}

void ArenaManager::UpdateLastPlayedArenaWithActual() {
    CurrentPlayer().SetUserFlag(LastPlayedArenaReset, GetArenaResetTimestampWithNoSecondsFormat());
}

// An unclaimed weekly prize carries the score of its own round and goes first. Otherwise the
// number last passed to UpdateLastShownStars is used.
int ArenaManager::GetStarsBeforeClaimingPrize() const {
    if (CheckArenaReward(UnclaimedArenaPrize)) return UnclaimedArenaPrize->LastScore;
    return CurrentPlayer().GetUserFlag<int>(StarsAmountInLastPlayedArena);
}

void ArenaManager::UpdateLastShownStars(int stars) {
    CurrentPlayer().SetUserFlag(StarsAmountInLastPlayedArena, stars);
}

// The bit is set as soon as the request is built, so a type cannot be queued twice even before the
// batch is sent. The returned pointer leads into `requests`: use it before the next call, because
// a growing vector may move its elements.
ServiceRequest* ArenaManager::TryCreateArenaRequest(ArenaRequestType type, const char* command, ReplyReader read,
                                                    Requests& requests) {
    const int bit = static_cast<int>(type);
    if (activeArenaRequests & bit) return nullptr;
    activeArenaRequests |= bit;
    ServiceRequest& request = *requests.emplace_back(std::in_place, command);
    request.OnCompleted(this, [this, bit, read](const ServiceReply& reply) {
        // Only this request's bit goes: with 8 and 16 pending, which is 24, finishing 16 leaves 8.
        // It is cleared before the reader runs, so the type is free again whatever the reply
        // holds.
        activeArenaRequests &= ~bit;
        (this->*read)(reply.Data());
    });
    return &request;
}

void ArenaManager::CreateArenaRequests(Requests& requests) {
    using Type = ArenaRequestType;
    TryCreateArenaRequest(Type::WeeklyLeaderboardLeagueRanks, "getWeeklyLeaderboardLeagueRanks",
                          &ArenaManager::ReadLeagueRanks, requests);
    // Null means that the score is already being fetched, and then the prize and threshold are
    // left alone. Otherwise the old prize is dropped at once, and none is on offer until the reply
    // has been read.
    if (ServiceRequest* score = TryCreateArenaRequest(Type::WeeklyPlayerScore, "getWeeklyPlayerScore",
                                                      &ArenaManager::ReadWeeklyScore, requests)) {
        score->Parameters["playerId"] = CurrentPlayer().PlayerId;
        UnclaimedArenaPrize.reset();
        WeeklyArenaPlaysThreshold = DefaultPlaysThreshold;
    }
    if (ServiceRequest* timeLeft = TryCreateArenaRequest(
            Type::WeeklyLeaderboardTimeLeft, "getWeeklyLeaderboardTimeLeft", &ArenaManager::ReadTimeLeft, requests)) {
        timeLeft->Parameters["playerId"] = CurrentPlayer().PlayerId;
    }
    TryCreateArenaRequest(Type::CurrentArenaSeason, "getCurrentArenaSeason", &ArenaManager::ReadSeason, requests);
    TryCreateArenaRequest(Type::ArenaSeasonRanks, "getArenaSeasonRanks", &ArenaManager::ReadSeasonRanks, requests);
}

void ArenaManager::ReadLeagueRanks(const Json& data) {
    // The check comes before the clearing, so a reply that is no array leaves the ranks already
    // held.
    if (!data.is_array()) return;
    WeeklyArenaRanks.clear();
    for (const Json& row : AsArray(data)) {
        WeeklyArenaRanks[AsText(Member(row, "league"))] = AsText(Member(row, "leagueRank"));
    }
}

void ArenaManager::ReadWeeklyScore(const Json& data) {
    Player& player = CurrentPlayer();
    const Json& row = Member(data, "row");
    // Without a row, a player who holds a rank keeps the standing. Anyone else is put in league 1
    // with no stars and no plays.
    if (!row.is_object()) {
        if (player.ArenaRank != 0) return;
        player.StarCount = 0;
        player.CurrentLeague = 1;
        player.ArenaWeeklyPlays = 0;
        return;
    }

    // Must come before ReadStanding, which overwrites CurrentLeague: Season2League takes the
    // league held before this reply, and only while it is still 0.
    if (player.Season2League == 0) player.Season2League = player.CurrentLeague;
    WeeklyArenaPlaysThreshold = AsInt(Member(data, "minPlays"));
    UnclaimedArenaPrize.reset();
    // A row with player id 0 brings neither a prize nor a standing. The threshold has been taken
    // over by then and the old prize is gone.
    if (AsInt(Member(row, "playerId")) == 0) return;
    UnclaimedArenaPrize = ReadPrize(row);
    ReadStanding(row);
}

void ArenaManager::ReadTimeLeft(const Json& data) {
    // Without an object the old reset time stays, and IsRoundOver goes on judging by it.
    if (data.is_object()) NextArenaReset = AsUnixTime(Member(data, "roundEnd"));
}

void ArenaManager::ReadSeason(const Json& data) {
    if (!data.is_object()) return;
    ArenaSeasonNumber = AsInt(Member(data, "num"));
    ArenaSeasonEndDate = AsUnixTime(Member(data, "seasonEnd"));
}

void ArenaManager::ReadSeasonRanks(const Json& data) {
    if (!data.is_array()) return;
    // CheckArenaStatus takes an empty table as a reason to fetch when a season prize is waiting.
    // If a league occurs twice, its last row wins.
    ArenaSeasonRanks.clear();
    for (const Json& row : AsArray(data)) {
        ArenaSeasonRanks[AsInt(Member(row, "league"))] = AsInt(Member(row, "leagueRank"));
    }
}

ServiceRequest ArenaManager::GetArenaPlayerDataRequest() {
    ServiceRequest request = PlayerRequest("getArenaPlayerData");
    // The flag is raised after the energy has been written, so code that finds it true can already
    // read the received values. A reply that is no object leaves it as it was.
    request.OnCompleted(this, [this](const ServiceReply& reply) {
        if (!reply.Data().is_object()) return;
        DeserializeAndUpdatePvpEnergyFromServer(reply.Data());
        ArenaDataInitialized = true;
    });
    return request;
}

ServiceRequest ArenaManager::GetAsyncPvpValues() {
    ServiceRequest request("getAsynchPVPValues");
    // The number is sent one lower than the player holds it: 1 goes out as "0".
    request.Parameters["playerGUID"] = std::to_string(CurrentPlayer().PlayerBucketRandomNum - 1);
    request.Parameters["timestamp"] = 0;
    // The dots are dropped, so version 1.4.2 goes out as 142.
    request.Parameters["clientVersion"] = ReplaceAll(Device().AppVersion, ".", "");
    request.OnCompleted(this, [this](const ServiceReply& reply) { ReadValues(reply.Data()); });
    return request;
}

// These values feed other methods: the recharge time goes into GetSecondsToNextRune and is 0 until
// a reply is read, and `aiLogic` replaces the whole list that GetOpponentLogicLevel indexes.
void ArenaManager::ReadValues(const Json& data) {
    if (!data.is_object()) return;
    NonAggressiveSalePopups = AsBool(Member(data, "nonAggressive"));
    NoRVRequired = AsBool(Member(data, "rvr"));
    ArenaRuneRechargeTime = AsInt(Member(data, "energyRechargeTime"));
    MaxArenaRunes = AsInt(Member(data, "maxEnergy"));
    CurrentPlayer().AILogicByTier = FromJson<std::vector<int>>(Member(data, "aiLogic"));
    NewbieBotWinStars = AsInt(Member(data, "newbieBotWinStars"));
    NewbieBotLossStars = AsInt(Member(data, "newbieBotLossStars"));
}

Task<> ArenaManager::CheckArenaStatus() {
    // Forgets requests left over from an earlier call, so that every type can be requested again
    // and the wait at the end does not hang on them.
    activeArenaRequests = 0;
    // Taken before the first wait, during which time passes, so the decision below rests on the
    // state at entry.
    const bool roundWasOver = IsRoundOver();
    if (ArenaStatus != ArenaBattleStatus::Ready && !IsRoundOverOrPendingReset()) co_await GetPVPBattleStatusRequest();

    const bool prizeNeedsRanks = ArenaSeasonRanks.empty() && CheckArenaSeasonReward(UnclaimedArenaPrize);
    // The exchange stands first because `||` stops at the first true term: further back, the flag
    // could outlive this refresh and cause another one. GetPVPBattleStatusRequest may have raised
    // it just above.
    if (std::exchange(_forceArenaStatusUpdate, false) || roundWasOver || prizeNeedsRanks) {
        Requests requests;
        CreateArenaRequests(requests);
        // The batch is not awaited here. The loop below yields frame by frame until the completion
        // handlers have cleared every bit.
        if (!requests.empty()) ServiceRequest::RunBatch(std::move(requests), true, true);
    }
    while (activeArenaRequests != 0) co_await NextFrame();
}

Task<> ArenaManager::GetPVPBattleStatusRequest() {
    ServiceRequest request = PlayerRequest("asynchPVPBattleStatus");
    AddTrackingFields(request);
    const ServiceReply reply = co_await request.Run(true, true);
    // The server's number follows the order of the enum: 0 is None, 1 is Ready and 2 is
    // PreviousBattle.
    ArenaStatus = static_cast<ArenaBattleStatus>(AsInt(Member(reply.Data(), "status")));
    if (!HasPreviousBattle()) co_return;

    Player& player = CurrentPlayer();
    // The abandoned battle is booked as a loss and saved at once. The flag then makes
    // CheckArenaStatus fetch the standing again.
    player.ArenaWinStreak = 0;
    ++player.PVPGamesLost;
    ++player.ArenaGamesLost;
    PlayerDataManager::Instance().SaveGame();
    _forceArenaStatusUpdate = true;
}

Task<bool> ArenaManager::RunPVPBattleStartRequest(std::string opponentId) {
    ServiceRequest request = PlayerRequest("asynchPVPBattleStarted");
    request.Parameters["opponentId"] = opponentId;
    AddTrackingFields(request);
    const ServiceReply reply = co_await request.Run(true, false);
    // Energy and buckets are taken over before success is looked at, so a refusal that carries
    // them updates them too.
    DeserializeAndUpdatePvpEnergyFromServer(reply.Data());
    UpdateBucketAndRankData(reply.Data());
    co_return reply.Succeeded();
}

Task<bool> ArenaManager::RunPVPBattleFinishRequest(const ArenaOpponent& opponent, std::string outcome,
                                                   std::function<void(int)> onCompletedCallback, bool showErrorPopup) {
    // This is no coroutine. The id is copied out of `opponent` here and the tasks take their
    // arguments by value, so none of them holds the caller's reference while suspended.
    const auto report = showErrorPopup ? &ArenaManager::ReportBattleOrOfferRetry : &ArenaManager::ReportBattle;
    return (this->*report)(opponent.GUIID, std::move(outcome), std::move(onCompletedCallback));
}

Task<bool> ArenaManager::ReportBattle(std::string opponentId, std::string outcome,
                                      std::function<void(int)> onCompleted) {
    // The battle is closed locally before anything is sent, so this state is the same whether or
    // not the report gets through.
    ArenaStatus = ArenaBattleStatus::None;
    PlayerBucket = OpponentBucket = OpponentRank = -1;

    ServiceRequest request = PlayerRequest("asynchPVPBattleFinished");
    request.Parameters["playerName"] = CurrentPlayer().PlayerName;
    request.Parameters["playerLevel"] = CurrentPlayer().Level;
    request.Parameters["wins"] = CurrentPlayer().ArenaGamesWon;
    request.Parameters["losses"] = CurrentPlayer().ArenaGamesLost;
    request.Parameters["gkPlayerId"] = CurrentPlayer().GKPlayerId;
    request.Parameters["bonusHealth"] = CurrentPlayer().MaxHealthIncrease;
    request.Parameters["outcome"] = outcome;
    request.Parameters["energy"] = GetPVPEnergy();
    request.Parameters["energyTime"] = GetLastPVPEnergyUpdate().UnixSeconds();
    request.Parameters["opponentId"] = opponentId;
    AddTrackingFields(request);
    CurrentPlayer().SetUserFlag(PlayerInArenaBattle, false);

    const ServiceReply reply = co_await request.Run(true, true);
    // ReadStanding needs an object. Without one the standing, the save and the callback are all
    // skipped, and the caller may try again.
    if (!reply.Data().is_object()) co_return false;
    // Read first, since ReadStanding overwrites it. With 120 stars before and 135 after, the
    // callback gets 15; a drop gives a negative number.
    const int starsBefore = StarCount();
    ReadStanding(reply.Data());
    PlayerDataManager::Instance().SaveGame();
    if (onCompleted) onCompleted(StarCount() - starsBefore);
    co_return true;
}

// Returns false without sending anything when the connection check fails.
Task<bool> ArenaManager::ReportBattleOnceConnected(std::string opponentId, std::string outcome,
                                                   std::function<void(int)> onCompleted) {
    if (!co_await ConnectivityManager::Instance().ServerConnectionCheck()) co_return false;
    co_return co_await ReportBattle(opponentId, outcome, onCompleted);
}

// A failed attempt returns before `onCompleted`, so the callback runs only with the attempt that
// gets through, be it the first or a retry.
Task<bool> ArenaManager::ReportBattleOrOfferRetry(std::string opponentId, std::string outcome,
                                                  std::function<void(int)> onCompleted) {
    if (co_await ReportBattle(opponentId, outcome, onCompleted)) co_return true;

    // Links the popup to this coroutine. The callbacks capture copies, which must all stand for
    // the same task.
    TaskSource<bool> reported;
    RetryPopupParameters retry;
    retry.Title = Localized("UI_ArenaResultError_Title");
    retry.Message = Localized("UI_ArenaResultError_Message");
    // Captures the arguments by copy, because the popup holds this function and each retry sends
    // the same report again.
    retry.DoRetry = [=] { return Instance().ReportBattleOnceConnected(opponentId, outcome, onCompleted); };
    retry.RetrySucceeded = [reported] { reported.SetResult(true); };
    // Giving up settles the task with false and leaves the battle for the arena screen. A failed
    // retry settles nothing here, so the coroutine stays suspended until this or RetrySucceeded
    // runs.
    retry.CancelAction = [reported] {
        reported.SetResult(false);
        UnloadBattle();
        UI().ActivateGUI("ArenaScreen", FlowModeEnter::CLOSE_OTHERS);
    };
    UI().ActivateGUI("RetryPopup", retry);
    co_return co_await reported.GetTask();
}

// Each value changes only when its key is present: a reply with `energy` alone keeps the old
// update time.
void ArenaManager::DeserializeAndUpdatePvpEnergyFromServer(const Json& data) {
    if (const Json* energy = FindMember(data, "energy")) CurrentPlayer().SetPVPEnergy(AsInt(*energy));
    if (const Json* time = FindMember(data, "energyTime")) CurrentPlayer().SetLastPVPEnergyUpdate(AsUnixTime(*time));
}

// The number already held is the fallback for a missing field. ReportBattle sets all three to -1,
// so a field left out for the next battle stays unknown and does not repeat the last opponent's.
void ArenaManager::UpdateBucketAndRankData(const Json& data) {
    PlayerBucket = AsInt(Member(data, "playerBucket"), PlayerBucket);
    OpponentBucket = AsInt(Member(data, "opponentBucket"), OpponentBucket);
    OpponentRank = AsInt(Member(data, "opponentRank"), OpponentRank);
}

}  // namespace Halvery::Vantrel
