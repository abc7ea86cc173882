/*
 * Adapts the shared leaderboard popup to the arena, with a global and a personal ranking and two
 * reward ladders, weekly and seasonal. The Init methods build the data that the base class holds,
 * and the Display overrides let the base draw before they set the footer. That footer is shared by
 * the tabs: rankings hide it, while ladders show it with the time left in the week or the season.
 */
#include "app/data/game_data_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/arena_reward_models.hpp"
#include "arena/screens/arena_popup_parameters.hpp"
#include "arena/screens/base_leaderboard_popup.hpp"
#include "arena/views/arena_display.hpp"

namespace Halvery::Vantrel::Screens {

/// Both reward ladders run from the lowest league to the best.
class ArenaLeaderboardPopup : public BaseLeaderboardPopup {
private:
    void Bind(Binder& bind) override {
        BaseLeaderboardPopup::Bind(bind);
        bind("rewardsFooter", rewardsFooter);
        bind("timerDescription", timerDescriptionText);
        bind("timer", timerText);
        bind.OnClick("help", &ArenaLeaderboardPopup::OpenHelpPopup);
    }

    void InitGlobalLeaderboard() override {
        // A new object each time, since a Leaderboard that has loaded answers from the rows it
        // holds.
        globalLeaderboards = std::make_shared<Leaderboard>(LeaderboardType::Global);
    }

    void InitPersonalLeaderboard() override {
        personalLeaderboard = std::make_shared<Leaderboard>(LeaderboardType::Personal);
    }

    void InitFirstRewardsInfoList() override {
        firstRewardsTabInfoList.clear();
        // Leagues count from 1 and list positions from 0, so league 3 sits at index 2.
        for (int league = 1; league <= ArenaManager::Instance().TopLeague(); ++league) {
            firstRewardsTabInfoList.push_back(TierRewardSlotModelWeekly(league, IsLeaderboardAvailable()));
        }
        firstRewardsTabAchievedIndex = AchievedIndex(firstRewardsTabInfoList);
    }

    void InitSecondRewardsInfoList() override {
        const int ranked = static_cast<int>(ArenaManager::Instance().ArenaSeasonRanks.size());
        const int rewarded = static_cast<int>(GameDataManager::Instance().SeasonRewardData().size());
        secondRewardsTabInfoList.clear();
        for (int row = 1; row <= rewarded; ++row) {
            // The argument falls as the row rises: with 5 ranks and 5 rewards, rows 1 to 5 ask for
            // 5, 4, 3, 2 and 1.
            secondRewardsTabInfoList.push_back(TierRewardSlotInfoSeason(ranked - (row - 1)));
        }
        secondRewardsTabAchievedIndex = AchievedIndex(secondRewardsTabInfoList);
    }

    // Gives the position of the first achieved row, or -1 when no row is achieved or the ladder is
    // empty.
    static int AchievedIndex(const std::vector<TierRewardSlotModel>& ladder) {
        const auto achieved = std::ranges::find_if(ladder, &TierRewardSlotModel::Achieved);
        return achieved == ladder.end() ? -1 : static_cast<int>(achieved - ladder.begin());
    }

    bool IsLeaderboardAvailable() const override {
        // The same answer goes into each weekly slot, so the first ladder and the ranking tabs
        // follow one threshold.
        return ArenaManager::Instance().HasPlayerReachedArenaWeeklyThreshold();
    }

    std::string GetLeaderboardUnavailableMessage() const override { return ArenaDisplay::BattleMoreText(); }
    std::string GetLeaderboardUnavailableButtonText() const override { return Localized("Arena_BattleMoreButton"); }

    void DisplayLeaderboard(Leaderboard& leaderboard) override {
        BaseLeaderboardPopup::DisplayLeaderboard(leaderboard);
        SetActive(rewardsFooter, false);
    }

    void DisplayRewards(RewardsList& scroller, const std::vector<TierRewardSlotModel>& list,
                        int achievedIndex) override {
        BaseLeaderboardPopup::DisplayRewards(scroller, list, achievedIndex);
        const ArenaManager& arena = ArenaManager::Instance();
        // The list's identity tells the ladders apart: the first list is weekly, and another one
        // is treated as the season's.
        const bool isWeekly = &scroller == leaderboardRewardsList1.Get();
        SetActive(rewardsFooter, true);
        SetTextForID(timerDescriptionText, isWeekly ? "UI_Arena_Ends" : "UI_Season_Ends");
        SetText(timerText, ArenaDisplay::TimeUntil(isWeekly ? arena.NextArenaReset : arena.ArenaSeasonEndDate));
    }

    void OpenHelpPopup() {
        const bool isWeekly = lastSelectedTab == Tab::FirstRewardsTab;
        // The help popup knows only the two ladders, so a click on a ranking tab does nothing.
        if (!isWeekly && lastSelectedTab != Tab::SecondRewardsTab) return;
        ArenaHelpPopupParameters help;
        help.PopupMode = isWeekly ? ArenaHelpPopupMode::Weekly : ArenaHelpPopupMode::Season;
        UI().ActivateGUI("ArenaHelpPopup", help);
    }

    Ref<Node> rewardsFooter;
    Ref<Label> timerDescriptionText, timerText;
};

REGISTER_COMPONENT(ArenaLeaderboardPopup);

}  // namespace Halvery::Vantrel::Screens
