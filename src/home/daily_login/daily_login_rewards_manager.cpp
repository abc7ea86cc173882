/*
 * Pays out login rewards and moves the player along a calendar of days. The saved time of the last
 * claim decides the state: charging, then ready with a deadline that keeps the streak, then ready
 * without one when the streak is lost. ComputeCauldronState picks the state, and UpdateTimer
 * counts down to its end and calls it again, which drives the cycle. ClaimReward grants the day's
 * reward, advances the streak, starts the next charge, saves and reports.
 */
#include "home/daily_login/daily_login_rewards_manager.hpp"

#include <algorithm>
#include <cmath>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/feature_values.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "app/startup/app_manager.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/text.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using State = DailyLoginRewardsCauldronState;

constexpr const char* GameFeature = AnalyticsVocabulary::GameFeatureParameterValue_DailyLoginRewards;
constexpr const char* Free = AnalyticsVocabulary::ResourceCategoryParameterValue_Free;

DateTime Now() {
    return TimeManager::Instance().GetCurrentTime();
}

int SecondsUntil(DateTime date) {
    // Rounds up, so 0.2 seconds left is still 1 and 0 is reached only when the date is. Past dates
    // give negative numbers. The clamp keeps far dates within the range of int, which the cast
    // needs.
    return static_cast<int>(std::clamp(std::ceil(TotalSeconds(date - Now())), -2e9, 2e9));
}

bool GrantCurrency(const DailyLoginRewardsDayConfig& day) {
    const auto amount = ParseInt(day.RewardAmount);
    if (!amount) {
        Log::Error("DailyLoginRewardsManager: {} Reward error - Unable to parse int for RewardAmount: {}. Streak: {}",
                   day.RewardType, day.RewardAmount, day.Day);
    } else if (*amount > 0) {
        CurrenciesManager::Instance().EarnedCurrency(day.RewardType, *amount, GameFeature, Free, nullptr,
                                                     fmt::format("daily_login_{}", day.Day));
    }
    // An amount of zero or less grants nothing and still succeeds; only one that does not parse is
    // a failure.
    return amount.has_value();
}

bool GrantCards(const DailyLoginRewardsDayConfig& day, bool isKnown, CardPtr (*make)(const std::string&)) {
    const auto amount = ParseInt(day.RewardAmount);
    if (!isKnown || !amount) {
        Log::Error("DailyLoginRewardsManager: {} Reward config error - RewardName: {}, RewardAmount: {}. Streak: {}",
                   day.RewardType, day.RewardName, day.RewardAmount, day.Day);
        return false;
    }
    // Each copy comes from its own call to the given function, so an amount of 3 adds three cards.
    for (int copy = 0; copy < *amount; ++copy) CurrentPlayer().AddCardToLibrary(make(day.RewardName), GameFeature);
    return true;
}

// Writes the item and the winnings into the claim, through which ClaimReward's caller receives
// them. An empty name skips the lookup and ends in the same error as an unknown one.
bool GrantPack(DailyLoginRewardsClaimResult& claim) {
    const DailyLoginRewardsDayConfig& day = claim.RewardDayConfig;
    ShopManager& shop = ShopManager::Instance();
    if (!day.RewardName.empty()) claim.CardPackItem = shop.GetShopItemWithKey(day.RewardName);
    if (!claim.CardPackItem) {
        Log::Error("DailyLoginRewardsManager: CardPack Reward error - Unable to find ShopItem: {}. Streak: {}",
                   day.RewardName, day.Day);
        return false;
    }
    claim.CardPackWinnings = shop.GrantFreePack(claim.CardPackItem, "Daily Login Rewards", Free, GameFeature);
    return true;
}

bool Grant(DailyLoginRewardsClaimResult& claim) {
    const DailyLoginRewardsDayConfig& day = claim.RewardDayConfig;
    if (day.RewardType == CurrencyNames::Coins || day.RewardType == CurrencyNames::Gems) return GrantCurrency(day);
    if (day.RewardType == "UpgradeCard") {
        return GrantCards(day, AlchemyCard::RarityIndexOf(day.RewardName) >= 0, MakeUpgradeCard);
    }
    if (day.RewardType == "Card") return GrantCards(day, FindCardInfo(day.RewardName) != nullptr, MakeCard);
    if (day.RewardType == "CardPack") return GrantPack(claim);
    Log::Error("DailyLoginRewardsManager: Unsupported RewardType Configured: {}. Streak: {}", day.RewardType, day.Day);
    return false;
}

}  // namespace

void DailyLoginRewardsManager::Initialize(LoadingTextFn) {
    state = ManagerStates::Initialized;
    const DailyLoginRewardsConfig& config = GetDailyLoginRewardsConfig();
    claimableTimespan = std::chrono::seconds(config.ReadyToClaimTimerSeconds);
    chargingTimespan = std::chrono::seconds(config.ClaimedTimerSeconds);
    // A last claim at the epoch stands for none. Such a player starts on the configured day, at
    // least 1, and without a deadline, as there is no claim to count from.
    if (LastClaimedTime() > DateTime::UnixEpoch()) {
        ComputeCauldronState();
    } else {
        CurrentPlayer().DailyLoginRewardsCurrentStreakDay = std::max(1, config.ReadyToClaimStreakStart);
        EnterReadyNoTimer();
    }
    // Not awaited: the steps above run on the game data's configuration, and an override takes
    // over once it has been fetched.
    ApplyOverrideWhenKnown();
    AppManager::AppPaused().Subscribe(this, &DailyLoginRewardsManager::OnAppPaused);
}

Task<> DailyLoginRewardsManager::ApplyOverrideWhenKnown() {
    co_await WaitUntil([] { return FeatureManager::IsReady() && FeatureManager::Instance().HasFetched(); });
    const auto economy = FeatureManager::Instance().GetFeatureValueForFeature<EconomyOverridesFeatureValue>(
        FeatureNames::EconomyOverride);
    if (!economy || !economy->DailyLoginRewardsEnabled) co_return;
    overrideConfig = economy->DailyLoginRewardsConfig;
    if (overrideConfig) overrideConfig->NumberDays();
}

const DailyLoginRewardsConfig& DailyLoginRewardsManager::GetDailyLoginRewardsConfig() const {
    // The answer can change once an override arrives, so ask each time instead of keeping the
    // reference.
    return overrideConfig ? *overrideConfig : GameDataManager::Instance().DailyLoginRewardsConfig();
}

int DailyLoginRewardsManager::MaxCalendarDay() const {
    return static_cast<int>(GetDailyLoginRewardsConfig().DayRewardConfigs.size());
}

int DailyLoginRewardsManager::CurrentStreakDay() const {
    const int day = CurrentPlayer().DailyLoginRewardsCurrentStreakDay;
    // A saved day may lie outside the calendar, for instance 9 when there are 7 days, and then
    // counts as 1. ClaimReward indexes with the day minus 1 and depends on this.
    return day >= 1 && day <= MaxCalendarDay() ? day : 1;
}

int DailyLoginRewardsManager::ConsecutiveCompletions() const {
    return CurrentPlayer().DailyLoginRewardsRecentConsecutiveCompletions;
}

DateTime DailyLoginRewardsManager::LastClaimedTime() const {
    return CurrentPlayer().DailyLoginRewardsLastClaimedTime;
}

void DailyLoginRewardsManager::SetLastClaimedTime(DateTime time) {
    CurrentPlayer().DailyLoginRewardsLastClaimedTime = time;
    ComputeCauldronState();
}

int DailyLoginRewardsManager::SecondsTilChargeEnds() const {
    if (state == ManagerStates::Uninitialized) Log::Error("[Daily Login] Getting charge end time before initialized.");
    return SecondsUntil(ChargeEndTime());
}

int DailyLoginRewardsManager::SecondsTilStreakClaimEnds() const {
    if (state == ManagerStates::Uninitialized) Log::Error("[Daily Login] Getting streak end time before initialized.");
    return SecondsUntil(StreakClaimEndTime());
}

// When UpdateTimer gets here, the clock has reached the end of its state, so the comparisons fall
// through to a later one. Missing the streak deadline sets the day back to 1 and the completions
// to 0.
void DailyLoginRewardsManager::ComputeCauldronState() {
    const std::int64_t now = Now().UnixSeconds();
    if (now < ChargeEndTime().UnixSeconds()) {
        EnterTimedState(State::Charging, ChargeEndTime());
    } else if (now < StreakClaimEndTime().UnixSeconds()) {
        EnterTimedState(State::ReadyTimer, StreakClaimEndTime());
    } else {
        CurrentPlayer().DailyLoginRewardsCurrentStreakDay = 1;
        CurrentPlayer().DailyLoginRewardsRecentConsecutiveCompletions = 0;
        EnterReadyNoTimer();
    }
}

void DailyLoginRewardsManager::EnterTimedState(State timedState, DateTime endTime) {
    cauldronState = timedState;
    // Set before UpdateTimer starts, as it counts towards this time.
    cauldronEndTime = endTime;
    UpdateTimer(countdown.Restart());
    CauldronStateChanged.Raise(cauldronState);
}

void DailyLoginRewardsManager::EnterReadyNoTimer() {
    cauldronState = State::ReadyNoTimer;
    countdown.Cancel();
    CauldronStateChanged.Raise(cauldronState);
}

Task<> DailyLoginRewardsManager::UpdateTimer(CancellationToken cancellation) {
    // Each tick reads the clock: counting the waits would fall behind by up to a frame a second.
    while ((timeRemaining = SecondsUntil(cauldronEndTime)) > 0) {
        // Listeners get one less than the rounded-up time: 10 seconds left is announced as 9, and
        // 1 as 0. The loop assigns timeRemaining anew, so the decrement does not add up.
        TimerChanged.Raise(--timeRemaining);
        co_await RealDelay(Seconds(1), cancellation);
    }
    ComputeCauldronState();
}

void DailyLoginRewardsManager::OnAppPaused(bool paused) {
    // Brings the remaining time up to date on return; the change of state is left to the
    // countdown.
    if (!paused) timeRemaining = std::max(0, SecondsUntil(cauldronEndTime));
}

DailyLoginRewardsClaimResult DailyLoginRewardsManager::ClaimReward() {
    if (!HasRewards()) {
        Log::Error("DailyLoginRewards Claim: there are no rewards to claim");
        return {};
    }
    // The day and the state are noted now because OnClaimComplete changes them, and the analytics
    // event reports the claim as it was.
    const int claimedDay = CurrentStreakDay();
    const State stateBefore = cauldronState;
    DailyLoginRewardsClaimResult claim{.RewardDayConfig =
                                           GetDailyLoginRewardsConfig().DayRewardConfigs[claimedDay - 1]};
    if (stateBefore == State::Charging) {
        Log::Error("DailyLoginRewards Claim: should not be able to claim in Charging State");
        return claim;
    }
    claim.ClaimSuccess = Grant(claim);
    // Runs even when the grant failed, so a day whose reward is misconfigured is used up and does
    // not hold up the streak.
    OnClaimComplete();
    PlayerDataManager::Instance().SaveGame();
    Analytics().SendDailyLoginEvent(stateBefore, claim.ClaimSuccess ? "ClaimSuccess" : "ClaimFailed", claimedDay,
                                    CurrentStreakDay(), claim.RewardDayConfig, ConsecutiveCompletions());
    return claim;
}

void DailyLoginRewardsManager::OnClaimComplete() {
    SetLastClaimedTime(Now());
    Player& player = CurrentPlayer();
    // Counted before the day moves on, while the last day can still be recognised.
    if (CurrentStreakDay() == MaxCalendarDay()) ++player.DailyLoginRewardsRecentConsecutiveCompletions;
    // On a calendar of 7 days, day 3 gives 4 and day 7 wraps round to 1.
    player.DailyLoginRewardsCurrentStreakDay = CurrentStreakDay() % MaxCalendarDay() + 1;
    // Again, so that the views learn of the new day.
    EnterTimedState(State::Charging, ChargeEndTime());
}

}  // namespace Halvery::Vantrel
