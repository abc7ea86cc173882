/*
 * Moves the login reward of the loaded player from None or Available to Pending once account info
 * with a linked provider arrives, and from Pending to Claimed when it is granted. The status and
 * the prompt's view count live in the player, while amounts and limits are read from the game
 * settings at each call. The prompt is offered only before Pending is reached. Callers ask
 * CanShowConnectAuthProviderPrompt first, because ShowConnectAuthProviderPrompt checks nothing
 * itself.
 */
#include "accounts/login_rewards_manager.hpp"

#include "accounts/account_manager.hpp"
#include "accounts/screens/account_login_popup_parameters.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/time_manager.hpp"
#include "app/screens/currency_reward_popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Names both the popup to open and the record of when it was shown; the cooldown check finds that
// record only while the two agree.
constexpr const char* PromptName = AccountLoginPopupParameters::GUIName;

bool HasPlayer() {
    return PlayerDataManager::IsReady() && PlayerDataManager::Instance().Player();
}

}  // namespace

void LoginRewardsManager::Initialize(LoadingTextFn) {
    Analytics().SendCustomEvent("LoginRewardsManagerInitializeStart");
    AccountManager::Instance().AccountInfoCached.Subscribe(this, &LoginRewardsManager::OnAccountInfoUpdated);
    state = ManagerStates::Initialized;
}

void LoginRewardsManager::OnRelease() {
    // The account manager may already be gone at release, so it is asked for only while it is
    // ready.
    if (AccountManager::IsReady()) AccountManager::Instance().AccountInfoCached.Unsubscribe(this);
}

LoginRewardStatus LoginRewardsManager::RewardStatus() const {
    return HasPlayer() ? CurrentPlayer().LoginRewardStatus : LoginRewardStatus::None;
}

// Needs a loaded player, unlike the getter, which falls back to None.
void LoginRewardsManager::SetRewardStatus(LoginRewardStatus status) {
    CurrentPlayer().LoginRewardStatus = status;
}

std::string LoginRewardsManager::RewardType() const {
    return GameSettings().FirstTimeLoginRewardType;
}

int LoginRewardsManager::RewardAmount() const {
    return GameSettings().FirstTimeLoginRewardAmount;
}

bool LoginRewardsManager::IsPlayerEligibleForLoginReward() const {
    // The player check cannot be left to RewardStatus: without a player that returns None, which
    // counts as eligible here. Pending and Claimed are not eligible, which keeps a later account
    // update from setting a claimed reward back to Pending.
    return !AccountManager::IsLinkingDisabled() && HasPlayer() &&
           (RewardStatus() == LoginRewardStatus::None || RewardStatus() == LoginRewardStatus::Available);
}

int LoginRewardsManager::ConnectAuthProviderPromptTotalViews() const {
    return CurrentPlayer().LoginPromptTotalViews;
}

void LoginRewardsManager::SetConnectAuthProviderPromptTotalViews(int views) {
    CurrentPlayer().LoginPromptTotalViews = views;
}

int LoginRewardsManager::PromptLevelRequirement() const {
    return GameSettings().LoginPromptLevelRequirement;
}

int LoginRewardsManager::PromptCooldown() const {
    return GameSettings().LoginPromptCooldown;
}

int LoginRewardsManager::PromptMaxViews() const {
    return GameSettings().LoginPromptMaxViews;
}

// Can run many times for the same account; only the first update that shows a provider changes the
// status.
void LoginRewardsManager::OnAccountInfoUpdated(const std::optional<Authentication::AccountInfo>& accountInfo) {
    if (!accountInfo || !AccountManager::Instance().IsAuthenticated()) {
        Log::Info("{} No AccountInfo found or not authenticated: skipping login reward update step", LogTag());
    } else if (!HasPlayer()) {
        Log::Warning("{} No local player data, unable to process login reward update step", LogTag());
    } else if (!IsPlayerEligibleForLoginReward()) {
        Log::Info("{} Already pending, claimed, or unavailable, so skipping login reward update step", LogTag());
    } else if (accountInfo->AccountAuthProviders.empty()) {
        Log::Info("{} No auth providers found, reward status stays {}", LogTag(), RewardStatus());
    } else {
        Log::Info("{} 1+ auth providers found, and reward status is {} now pending login reward claim", LogTag(),
                  RewardStatus());
        SetRewardStatus(LoginRewardStatus::Pending);
    }
}

bool LoginRewardsManager::TryGrantFirstTimeLoginReward() {
    if (!AccountManager::Instance().IsAuthenticated()) {
        Log::Warning("{} Not even authenticated, no grant", LogTag());
        return false;
    }
    // This check makes the reward one-time, and it also stops the call when no player is loaded,
    // since the status is then None.
    if (RewardStatus() != LoginRewardStatus::Pending) {
        Log::Info("{} Reward status ({}) is not pending a claim, no grant", LogTag(), RewardStatus());
        return false;
    }

    constexpr const char* GameFeature = "auth_login_incentive";
    if (RewardType() == "gem") {
        CurrenciesManager::Instance().EarnedGems(RewardAmount(), GameFeature, "free");
    } else if (RewardType() == "coin") {
        CurrenciesManager::Instance().EarnedCoins(RewardAmount(), GameFeature, "free");
    } else {
        Log::Error("{} Cannot give login rewards because of unsupported login reward type - Type[{}]", LogTag(),
                   RewardType());
        // The status stays Pending, so the reward can still be claimed once the settings name a
        // supported type.
        return false;
    }
    // Claimed is set before saving so that the currency and the status land in the same save.
    // Saved the other way round, a restart could find the currency granted and the reward still
    // Pending.
    SetRewardStatus(LoginRewardStatus::Claimed);
    PlayerDataManager::Instance().SaveGame();
    Log::Info("{} First time login reward claimed - RewardType[{}] RewardAmount[{}]", LogTag(), RewardType(),
              RewardAmount());
    ShowFirstTimeLoginReward();
    return true;
}

void LoginRewardsManager::ShowFirstTimeLoginReward() const {
    CurrencyRewardPopupParameters parameters;
    parameters.Title = Localized("UI_AccountLoginReward_Title");
    parameters.Message = Localized("UI_AccountLoginReward_Message");
    parameters.Button = Localized("UI_Common_Ok");
    parameters.RewardType = RewardType();
    parameters.RewardAmount = RewardAmount();
    UI().ActivateGUI("CurrencyRewardPopup", parameters);
}

bool LoginRewardsManager::CanShowConnectAuthProviderPrompt() const {
    if (!IsPlayerEligibleForLoginReward()) return false;
    const Player& player = CurrentPlayer();
    // With a cooldown of 3 days and the time at noon on the 10th, the cutoff is noon on the 7th: a
    // prompt shown on the 8th blocks this one, one shown on the 6th does not.
    const DateTime cutoff = TimeManager::Instance().GetCurrentTime().AddDays(-PromptCooldown());
    // The view limit is exclusive: with a maximum of 5, the prompt is allowed at 4 views and
    // refused at 5. A maximum of 0 turns it off.
    if (player.Level < PromptLevelRequirement() || player.CheckIfPopupShownSinceTime(PromptName, cutoff) ||
        ConnectAuthProviderPromptTotalViews() >= PromptMaxViews()) {
        return false;
    }
    Log::Info("{} Passed connect auth provider prompt check - RewardStatus[{}] Level[{}] Cooldown[{}] TotalViews[{}]",
              LogTag(), RewardStatus(), player.Level, cutoff, ConnectAuthProviderPromptTotalViews());
    return true;
}

void LoginRewardsManager::ShowConnectAuthProviderPrompt() {
    AccountLoginPopupParameters parameters;
    parameters.LoginRewardType = RewardType();
    parameters.LoginRewardAmount = RewardAmount();
    UI().ActivateGUI(PromptName, parameters);
    // The count and the time recorded next are what CanShowConnectAuthProviderPrompt reads, so
    // opening the popup by another route would bypass both limits.
    SetConnectAuthProviderPromptTotalViews(ConnectAuthProviderPromptTotalViews() + 1);
    CurrentPlayer().SavePopupShownTime(PromptName);
}

}  // namespace Halvery::Vantrel
