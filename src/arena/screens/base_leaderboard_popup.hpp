#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "arena/leaderboard.hpp"
#include "arena/screens/leaderboard_popup_parameters.hpp"
#include "arena/tier_reward_slot_model.hpp"
#include "framework/lists/data_list.hpp"
#include "framework/popups/base_popup.hpp"

namespace Engine {

class Toggle;

}  // namespace Engine

namespace Halvery::Vantrel::Screens {

/// Four tabs: the player's league, the whole world, and two ladders of rewards. The arena and the heroic trials supply
/// the boards and the ladders; the template is built on "LeaderboardFrame".
class BaseLeaderboardPopup : public BasePopup {
public:
    using Tab = LeaderboardTab;
    using LeaderboardPopupParameters = Vantrel::LeaderboardPopupParameters;

protected:
    using RewardsList = ModelList<TierRewardSlotModel>;

    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;

    virtual void InitGlobalLeaderboard() = 0;
    virtual void InitPersonalLeaderboard() = 0;
    virtual void InitSecondRewardsInfoList() = 0;
    virtual void InitFirstRewardsInfoList() = 0;
    virtual void OnToggleChanged(bool value);
    virtual void ShowTab(Tab tab);
    /// Fills the list the first time only.
    virtual void DisplayRewards(RewardsList& scroller, const std::vector<TierRewardSlotModel>& list, int achievedIndex);
    virtual void DisplayLeaderboard(Leaderboard& leaderboard);
    virtual bool IsLeaderboardAvailable() const { return true; }
    virtual bool ActivateLeaderboardUnavailableButton() const { return true; }
    virtual std::string GetLeaderboardUnavailableMessage() const = 0;
    virtual std::string GetLeaderboardUnavailableButtonText() const = 0;
    virtual void OnLeaderboardUnavailableButton();

    Ref<Toggle> TabToggle(Tab tab) const { return tabToggles.at(static_cast<std::size_t>(tab)); }

    std::shared_ptr<Leaderboard> globalLeaderboards;
    std::shared_ptr<Leaderboard> personalLeaderboard;
    std::vector<TierRewardSlotModel> firstRewardsTabInfoList;
    std::vector<TierRewardSlotModel> secondRewardsTabInfoList;
    /// The row of the tier that the player has reached; negative for none.
    int firstRewardsTabAchievedIndex = -1;
    int secondRewardsTabAchievedIndex = -1;
    /// None until the player has chosen one.
    std::optional<Tab> lastSelectedTab;
    Ref<RewardsList> leaderboardRewardsList1;
    Ref<RewardsList> leaderboardRewardsList2;

private:
    void ShowOnly(const Node& page);
    void ShowScores(const std::vector<LeaderboardEntry>& scores);

    std::array<Ref<Toggle>, 4> tabToggles;
    Ref<Node> leaderboardUnaviableContainer;
    Ref<Label> leaderboardUnaviableText;
    Ref<Button> leaderboardUnaviableButton;
    Ref<Label> leaderboardUnaviableButtonText;
    Ref<Node> leaderboardContainer;
    Ref<ModelList<LeaderboardEntry>> leaderboardEntryList;
    Ref<Label> leaderboardStatusText;
    /// Counts the displays, so that a board that arrives late is not put under another tab.
    int displayNumber = 0;
};

}  // namespace Halvery::Vantrel::Screens
