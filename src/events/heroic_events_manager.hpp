#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/net/service_request.hpp"
#include "engine/core/ordered_map.hpp"
#include "events/data/heroic_data.hpp"
#include "events/data/heroic_records.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Vantrel {

class BattleManager;

}  // namespace Halvery::Vantrel

namespace Halvery::Vantrel::Heroic {

/// The weekly heroic trial: what the server says of the week, the rules of an attempt, and the prizes. What outlasts
/// a run of the game is in the player's `Heroic...` fields.
class HeroicEventsManager : public Singleton<HeroicEventsManager>, public IManager {
public:
    using ResultHandler = std::function<void(bool)>;

    static constexpr const char* NoHeroicDate = "NoHeroicDate";
    /// The user flag that stands while the server has not heard of a paid refill.
    static constexpr const char* HeroicRefillUnreported = "HeroicRefillUnreported";
    static constexpr int BattlesPerAttempt = 40;

    int EventNumber = -1;
    int RoundNumber = -1;
    LastHeroicPrizeData LastHeroicPrize;
    /// By league, the rank that it takes. League 1 is the best.
    OrderedMap<int, int> WeeklyHeroicRanks;
    bool RequestingHeroicUpdate = false;
    DateTime NextHeroicWeeklyReset;
    DateTime NextHeroicDailyReset;
    int HeroicDailyPreviousHighScore = 0;
    bool HeroicDailyResetInProgress = false;
    /// The week is open for play.
    bool HeroicActive = false;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn = {}) override { state = ManagerStates::Initialized; }

    const Models::HeroicValuesData& HeroicValuesData() const;
    const OrderedMap<std::string, HeroicTierRewardsData>& HeroicTierRewards() const;
    const OrderedMap<std::string, std::vector<std::string>>& HeroicRewardCardPools() const;
    /// Null, with an error, for a league that the game data lacks.
    const HeroicTierRewardsData* FindTierRewards(int league) const;
    /// None, with a warning, when the server has not named it.
    std::optional<int> FindRankForLeague(int league) const;

    // The server. The first three are unsent requests that handle their own replies.

    ServiceRequest GetWeeklyHeroicRanks();
    ServiceRequest GetTimeToHeroicReset();
    ServiceRequest GetHeroicPlayerScore();
    /// Unless forced, it asks only once the week has ended.
    Task<> RefreshHeroicData(CancellationToken token = {}, bool forceCheck = false);
    /// Reports the tickets; true when the server took the report.
    Task<bool> SaveHeroicEnergy();
    /// The handler receives true when the result could NOT be delivered and has become the score debt.
    Task<> SaveHeroicScoreToServer(Ref<BattleManager> battle, ResultHandler onDataError);
    Task<bool> FixScoreDebt();
    /// Waits for the connection; true when there was no debt or it has been delivered.
    Task<bool> CheckHeroicScoreIntegrity();

    /// Starts the daily reset when it answers true.
    bool IsHeroicDailyResetTime();
    Task<> PerformHeroicDailyReset();
    void ResetWeeklyProgress();

    // Attempts

    /// 0 without an attempt, else the battle to fight next; past `BattlesPerAttempt` once all are won.
    int HeroicAttemptProgress() const;
    void SetHeroicAttemptProgress(int progress);
    /// The game data's shared record, set to that difficulty. Null when there are no bosses.
    std::shared_ptr<HeroicOpponent> GetNextHeroicOpponent(int progress, int difficulty) const;
    int GetCurrentHeroicBossDifficulty() const;
    int GetHeroicPointRewardForBoss(int progress) const;
    /// The price of the day's next one; none when the day allows no more.
    std::optional<int> NextRefillCost() const;
    std::optional<int> NextContinueCost() const;

    /// These three apply what has been paid for, and save.
    void StartAttempt();
    void ContinueAttempt();
    void RefillTickets();
    void CalculateNewHeroicScore(int scoreIncrease, int turnIncrease);
    /// Fails an attempt whose health or deck is used up.
    void CheckPreviousBattleHealth();
    HeroicProgressRewardData GetProgressRewardData() const;
    /// Ends the attempt and pays its coins.
    void FailAttempt();

    // Prizes

    /// Pays and shows the coins of an ended attempt; false when none are due.
    bool GrantAttemptReward(Action closeCallback = {});
    int AwardCoinsForHeroicFinish();
    bool HasWeeklyPrize() const;
    /// Pays and shows whatever is due; true when anything was.
    bool CheckHeroicPrizes();
    Task<> GrantWeeklyPrize();
    Task<HeroicPrize> AwardWeeklyHeroicPrize(int prizeTier);
    /// A fresh draw. Null, with an error, when the code's pool is missing.
    CardPtr GetHeroicPrizeCard(const std::string& code) const;

private:
    void OnPlayerScore(const ServiceReply& reply);
    void BeginNewDay();
    /// Takes the player's standing from a reply to "heroicBattleFinished"; false when it has none.
    bool TakeStanding(const ServiceReply& reply);
    Task<> ReportRefill();
    Task<ServiceReply> ReportTickets();

    ManagerStates state = ManagerStates::Uninitialized;
    Task<> refillReport;
};

}  // namespace Halvery::Vantrel::Heroic
