#pragma once

#include <optional>
#include <string>

#include "framework/singleton.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Authentication {

struct AccountInfo;

}  // namespace Halvery::Authentication

namespace Halvery::Vantrel {

/// The one-time reward for connecting a login provider, and the prompt that offers it.
class LoginRewardsManager : public Singleton<LoginRewardsManager>, public IManager {
public:
    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn = {}) override;

    /// `None` while no player is loaded.
    LoginRewardStatus RewardStatus() const;
    void SetRewardStatus(LoginRewardStatus status);
    /// "gem" or "coin".
    std::string RewardType() const;
    int RewardAmount() const;
    bool IsPlayerEligibleForLoginReward() const;
    int ConnectAuthProviderPromptTotalViews() const;
    void SetConnectAuthProviderPromptTotalViews(int views);
    int PromptLevelRequirement() const;
    /// In days.
    int PromptCooldown() const;
    int PromptMaxViews() const;

    /// True when the reward was granted, and shown, by this call.
    bool TryGrantFirstTimeLoginReward();
    void ShowFirstTimeLoginReward() const;
    bool CanShowConnectAuthProviderPrompt() const;
    void ShowConnectAuthProviderPrompt();

protected:
    void OnRelease() override;

private:
    void OnAccountInfoUpdated(const std::optional<Authentication::AccountInfo>& accountInfo);

    ManagerStates state = ManagerStates::Uninitialized;
};

}  // namespace Halvery::Vantrel
