/*
 * Runs the shared behaviour of the leaderboard popups: it switches between two boards and two
 * reward ladders and shows one page at a time. Derived classes supply the boards, ladders and
 * texts through the Init and Get functions, which OnTamberUIInit calls before it shows the first
 * tab. From then on a toggle change leads through ShowTab to one of the Display functions, and
 * these go through ShowOnly. Boards are loaded anew on each display, while a ladder is filled once
 * and kept.
 */
#include "arena/screens/base_leaderboard_popup.hpp"

#include <algorithm>

#include "app/audio/sound_id.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/toggle.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Screens {

void BaseLeaderboardPopup::Bind(Binder& bind) {
    BasePopup::Bind(bind);
    // The positions in the array must equal the values of LeaderboardTab, since TabToggle turns a
    // tab into an index and OnToggleChanged turns an index back into a tab.
    bind("myLeagueTab", tabToggles[0]);
    bind("worldWideTab", tabToggles[1]);
    bind("firstRewardsTab", tabToggles[2]);
    bind("secondRewardsTab", tabToggles[3]);
    bind("unavailable", leaderboardUnaviableContainer);
    bind("unavailableText", leaderboardUnaviableText);
    bind("unavailableButton", leaderboardUnaviableButton);
    bind("unavailableButton/label", leaderboardUnaviableButtonText);
    bind("board", leaderboardContainer);
    bind("entries", leaderboardEntryList);
    bind("status", leaderboardStatusText);
    bind("firstRewards", leaderboardRewardsList1);
    bind("secondRewards", leaderboardRewardsList2);
    bind.OnClick("unavailableButton", &BaseLeaderboardPopup::OnLeaderboardUnavailableButton);
}

void BaseLeaderboardPopup::OnTamberUIInit() {
    BasePopup::OnTamberUIInit();
    const auto parameters = GetParameters<LeaderboardPopupParameters>();
    const Tab startingTab = parameters ? parameters->StartingTab : Tab::MyLeagueLeaderboardTab;
    // Switched on before the subscription, so that a change raised here does not reach
    // OnToggleChanged, which would show a tab before the boards exist.
    TabToggle(startingTab)->SetIsOn(true);
    for (const Ref<Toggle>& toggle : tabToggles)
        toggle->OnValueChanged.Subscribe(this, &BaseLeaderboardPopup::OnToggleChanged);

    if (!IsLeaderboardAvailable()) {
        SetActive(leaderboardUnaviableButton, ActivateLeaderboardUnavailableButton());
        SetText(leaderboardUnaviableText, GetLeaderboardUnavailableMessage());
        SetText(leaderboardUnaviableButtonText, GetLeaderboardUnavailableButtonText());
    }
    // These must come before ShowTab, which dereferences both board pointers and reads the ladders
    // without checking them.
    InitGlobalLeaderboard();
    InitPersonalLeaderboard();
    InitSecondRewardsInfoList();
    InitFirstRewardsInfoList();
    ShowTab(startingTab);
}

void BaseLeaderboardPopup::OnToggleChanged(bool value) {
    // The toggle that goes off reports a change too; only the one that goes on leads to a new
    // page.
    if (!value) return;
    // The event carries just a value, so the tab is found by its place: the third toggle being on
    // gives index 2 and the tab with that value.
    const auto chosen = std::ranges::find_if(tabToggles, [](const Ref<Toggle>& toggle) { return toggle->IsOn(); });
    const auto tab = static_cast<Tab>(chosen - tabToggles.begin());
    // The first choice finds lastSelectedTab empty and therefore clicks. Choosing the same tab
    // again is silent, yet the page is still shown anew.
    if (std::exchange(lastSelectedTab, tab) != tab) PlaySound(SoundId::ButtonClick);
    ShowTab(tab);
}

void BaseLeaderboardPopup::ShowTab(Tab tab) {
    switch (tab) {
        case Tab::MyLeagueLeaderboardTab: return DisplayLeaderboard(*personalLeaderboard);
        case Tab::WorldWideLeaderboardTab: return DisplayLeaderboard(*globalLeaderboards);
        case Tab::FirstRewardsTab:
            // The index is handed over once and replaced by -1, so the ladder scrolls to the
            // player's tier on its first showing only.
            return DisplayRewards(*leaderboardRewardsList1, firstRewardsTabInfoList,
                                  std::exchange(firstRewardsTabAchievedIndex, -1));
        case Tab::SecondRewardsTab:
            return DisplayRewards(*leaderboardRewardsList2, secondRewardsTabInfoList,
                                  std::exchange(secondRewardsTabAchievedIndex, -1));
    }
}

void BaseLeaderboardPopup::ShowOnly(const Node& page) {
    // Counted for every page, ladders included, so leaving a board for any other tab also
    // invalidates its pending answer.
    ++displayNumber;
    for (Node* node : {&*leaderboardContainer, &*leaderboardUnaviableContainer, &leaderboardRewardsList1->GetNode(),
                       &leaderboardRewardsList2->GetNode()}) {
        node->SetActive(node == &page);
    }
}

void BaseLeaderboardPopup::DisplayRewards(RewardsList& scroller, const std::vector<TierRewardSlotModel>& list,
                                          int achievedIndex) {
    ShowOnly(scroller.GetNode());
    // A filled ladder keeps its rows and the place to which the player has scrolled.
    if (scroller.HasRows()) return;
    scroller.Populate(list);
    // Leaves one row visible above the reached tier: index 5 scrolls to 4, and index 0 stays at 0.
    if (achievedIndex >= 0) scroller.ScrollTo(std::max(0, achievedIndex - 1));
}

void BaseLeaderboardPopup::DisplayLeaderboard(Leaderboard& leaderboard) {
    if (!IsLeaderboardAvailable()) return ShowOnly(*leaderboardUnaviableContainer);

    ShowOnly(*leaderboardContainer);
    // Both boards share this list, so the rows of the previous one must go before the loading text
    // appears.
    leaderboardEntryList->Clear();
    SetActive(leaderboardStatusText, true);
    SetTextForID(leaderboardStatusText, GetStringID("LeaderboardLoading"));
    // The number is copied after ShowOnly has raised it. If the league board is display 1 and the
    // world board display 2, a late league answer compares 1 with 2 and is dropped.
    leaderboard.Load(
        WhileAlive([this, display = displayNumber](const std::string&, const std::vector<LeaderboardEntry>& scores) {
            if (display == displayNumber) ShowScores(scores);
        }));
}

void BaseLeaderboardPopup::ShowScores(const std::vector<LeaderboardEntry>& scores) {
    // The status text is still active from the loading message, so changing its words is enough.
    if (scores.empty()) return SetTextForID(leaderboardStatusText, GetStringID("LeaderboardNoEntries"));

    leaderboardEntryList->Populate(scores);
    SetActive(leaderboardStatusText, false);
    const auto own = std::ranges::find(scores, CurrentPlayer().PlayerId, &LeaderboardEntry::PlayerId);
    // A player who is not on the board counts as row 0, which shows the top. Row 7 scrolls to 6,
    // with one rival above.
    const int ownRow = own == scores.end() ? 0 : static_cast<int>(own - scores.begin());
    leaderboardEntryList->ScrollTo(std::max(0, ownRow - 1));
}

void BaseLeaderboardPopup::OnLeaderboardUnavailableButton() {
    const auto parameters = GetParameters<LeaderboardPopupParameters>();
    // The parameters are fetched first and kept in a local, so the handler can still be called
    // once the popup has closed.
    Close();
    if (parameters && parameters->OnLeaderboardUnavailableButton) parameters->OnLeaderboardUnavailableButton();
}

}  // namespace Halvery::Vantrel::Screens
