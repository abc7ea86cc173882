#pragma once

#include <optional>

#include "framework/singleton.hpp"
#include "home/data/daily_login_rewards_config.hpp"
#include "shop/winnings.hpp"

namespace Halvery::Vantrel {

struct DailyLoginRewardsClaimResult {
    bool ClaimSuccess = false;
    DailyLoginRewardsDayConfig RewardDayConfig;
    /// Both for a pack reward only.
    ShopItemPtr CardPackItem;
    Winnings CardPackWinnings;
};

/// The cauldron that fills once a day, and the streak of claims along its track of rewards.
class DailyLoginRewardsManager : public Singleton<DailyLoginRewardsManager>, public IManager {
public:
    Event<DailyLoginRewardsCauldronState> CauldronStateChanged;
    /// With the seconds left.
    Event<int> TimerChanged;

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    /// Refused while charging or without a track. A reward that cannot be granted still uses up the day.
    DailyLoginRewardsClaimResult ClaimReward();

    const DailyLoginRewardsConfig& GetDailyLoginRewardsConfig() const;
    int MaxCalendarDay() const;
    /// Without a track there is nothing to claim, and the cauldron stays hidden.
    bool HasRewards() const { return MaxCalendarDay() > 0; }
    /// The day that the next claim gives, from 1 and within the track.
    int CurrentStreakDay() const;
    int ConsecutiveCompletions() const;
    DateTime LastClaimedTime() const;
    void SetLastClaimedTime(DateTime time);

    DailyLoginRewardsCauldronState CauldronState() const { return cauldronState; }
    DateTime CauldronEndTime() const { return cauldronEndTime; }
    /// In seconds.
    int TimeRemaining() const { return timeRemaining; }
    TimeSpan ChargingTimespan() const { return chargingTimespan; }
    TimeSpan DailyStreakClaimableTimespan() const { return claimableTimespan; }
    DateTime ChargeEndTime() const { return LastClaimedTime() + chargingTimespan; }
    DateTime StreakClaimEndTime() const { return ChargeEndTime() + claimableTimespan; }
    int SecondsTilChargeEnds() const;
    int SecondsTilStreakClaimEnds() const;

private:
    void OnRelease() override { countdown.Cancel(); }
    void OnAppPaused(bool paused);
    void ComputeCauldronState();
    void EnterTimedState(DailyLoginRewardsCauldronState timedState, DateTime endTime);
    void EnterReadyNoTimer();
    Task<> UpdateTimer(CancellationToken cancellation);
    Task<> ApplyOverrideWhenKnown();
    void OnClaimComplete();

    ManagerStates state = ManagerStates::Uninitialized;
    DailyLoginRewardsCauldronState cauldronState = DailyLoginRewardsCauldronState::ReadyNoTimer;
    DateTime cauldronEndTime;
    int timeRemaining = 0;
    TimeSpan chargingTimespan{};
    TimeSpan claimableTimespan{};
    CancellationSource countdown;
    std::optional<DailyLoginRewardsConfig> overrideConfig;
};

}  // namespace Halvery::Vantrel
