/*
 * Runs the arena's main screen, from entry through the prizes to the next battle. Enter draws what
 * is already known, fetches runes and values if they are not there yet, and then starts either the
 * tutorial or CheckArenaStatus. That check shows its popups one after another by awaiting a task
 * that each popup's callback completes, and its result tells the caller whether a battle may still
 * be started. StartArenaBattle is the common way into a battle and relies on ArenaStart, which
 * EnterArena sets. The tutorial runs beside this as a chain of steps stored in TutorialManager.
 */
#include "app/audio/sound_id.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/arena_reward_models.hpp"
#include "arena/screens/arena_message_popup_parameters.hpp"
#include "arena/screens/arena_popup_parameters.hpp"
#include "arena/screens/arena_screen_parameters.hpp"
#include "arena/screens/leaderboard_popup_parameters.hpp"
#include "arena/views/arena_display.hpp"
#include "arena/views/ranking_views.hpp"
#include "engine/platform/device.hpp"
#include "framework/lists/data_list.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/screen.hpp"
#include "framework/utility/utility.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

ArenaManager& Manager() {
    return ArenaManager::Instance();
}

// When this is false, a player without runes is shown the time to the next one and no offer to
// buy.
bool OffersRuneRefills() {
    return !GameSettings().HideArenaRuneRefillsPopup;
}

std::string WithTimeToNextRune(std::string_view stringId) {
    return Localized(stringId, {{"time", Utility::SecondsToString(Manager().GetSecondsToNextRune(), false)}});
}

void ShowNextRuneRechargeTimePopup() {
    GenericSmallPopupParameters popup;
    popup.Message = WithTimeToNextRune("Arena_Info_NextRunesRecharge");
    popup.CloseButtonEnabled = true;
    UI().ActivateGUI("GenericSmallPopup", popup);
}

// Success is judged by whether the arena data is there afterwards, not by the request's own
// result.
Task<bool> FetchRunes() {
    co_await Manager().GetArenaPlayerDataRequest().Run(true, false);
    co_return Manager().ArenaDataInitialized;
}

/// Nothing but this screen asks for the runes again once start-up has missed them. False when the player gives up.
Task<bool> FetchRunesWithRetry() {
    if (co_await FetchRunes()) co_return true;
    // The lambdas keep copies of this source, and whichever runs completes the task awaited below.
    // Entry to the screen stays suspended until the player has retried with success or cancelled.
    TaskSource<bool> fetched;
    RetryPopupParameters retry;
    retry.Message = Localized("ServerConnectionError");
    retry.DoRetry = FetchRunes;
    retry.RetrySucceeded = [fetched] { fetched.SetResult(true); };
    retry.CancelAction = [fetched] { fetched.SetResult(false); };
    UI().ActivateGUI("RetryPopup", retry);
    co_return co_await fetched.GetTask();
}

Task<> ShowPreviousBattleStatusPopup() {
    TaskSource<void> confirmed;
    ConfirmationPopupParameters popup;
    popup.Title = Localized("UI_PreviousArenaBattleLoss_Title");
    popup.Message = Localized("UI_PreviousArenaBattleLoss_Message");
    popup.ConfirmButtonText = Localized("UI_Common_Ok");
    popup.ForceConfirmation = true;
    // Nothing else here completes the task, so CheckArenaStatus goes on only once the player has
    // confirmed.
    popup.OnConfirm = [confirmed] { confirmed.SetResult(); };
    UI().ActivateGUI("ConfirmationPopup", popup);
    return confirmed.GetTask();
}

Task<> GrantSeasonRewards() {
    // Read before the claim is awaited, so the popup shows the rank that belonged to the prize
    // being claimed. With no prize, a default one stands in.
    const int rank = Manager().UnclaimedArenaPrize.value_or(ArenaPrize()).LastRank;
    const std::optional<ArenaRewards> rewards = co_await Manager().ClaimSeasonPrize();
    // Without rewards there is nothing to save or show, and the caller goes straight on to the
    // weekly prize.
    if (!rewards) co_return;
    // Saved before the popup opens, so the grant does not wait for the player to close it.
    PlayerDataManager::Instance().SaveGame();

    TaskSource<void> closed;
    ArenaSeasonCompletePopupParameters popup;
    popup.Rewards = *rewards;
    popup.SeasonRank = rank;
    popup.Completed = [closed] { closed.SetResult(); };
    UI().ActivateGUI("ArenaSeasonCompletePopup", popup);
    co_await closed.GetTask();
}

}  // namespace

/// The arena's hub: the player's standing, the prizes of rounds gone by, and the way to the next battle.
class ArenaScreen : public Screen {
private:
    // How the weekly prize ended: there was none, the player goes on to a battle, or the player
    // went to the armory. CheckArenaStatus acts differently on each.
    enum class WeeklyClaim { Nothing, ContinueToArena, LeftForArmory };

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("help", helpButton);
        bind("runes/value", runesAmountText);
        bind("weekTimer", rewardsTimerText);
        bind("seasonTimer", seasonTimerText);
        bind("ladder", weeklyTieredRewardsDataList);
        bind("nextTarget", nextRankingTargetText);
        bind("ranking", currentRankingView);
        bind("rewards", rankingAndRewardsContainer);
        bind("season", seasonTimerContainer);
        bind("decks", deckPanel);
        bind.OnClick("help", OnceReady([] { UI().ActivateGUI("ArenaInfoPopup"); }));
        bind.OnClick("runes/button", OnceReady([this] { OnRunesButtonClicked(); }));
        bind.OnClick("leaderboard", OnceReady([this] { OpenRankingPopup(LeaderboardTab::MyLeagueLeaderboardTab); }));
        bind.OnClick("armory", OnceReady([this] { ArenaDisplay::OpenShop(ShopSections::ARMORY, GetGUIName()); }));
        bind.OnClick("battle", OnceReady([this] { OnBattleButtonClicked(); }));
    }

    // Wraps a click so that it is dropped until Enter has set isReady. The flag is tested at each
    // click, so buttons can be bound before the data has arrived.
    Action OnceReady(Action action) {
        return [this, action = std::move(action)] {
            if (isReady) action();
        };
    }

    void OnTamberUIInit() override { Enter(); }

    void OnBackButtonPressed() override {
        // The tutorial must be finished on this screen, so going back is ignored while it runs.
        if (tutorialMode) return;
        Deactivate();
        UI().ActivateGUI("MainMenuScreen");
    }

    Task<> Enter() {
        SetActive(deckPanel, GameSettings().IsHiddenFeatureEnabled("DeckSelectAndNaming"));
        // Draws the screen from the data at hand, so it is not left blank while the requests below
        // are under way.
        Refresh();
        // Giving up acts like the back button. isReady is still false, so the other buttons do
        // nothing in the meantime.
        if (!co_await FetchWhatStartupMissed()) co_return OnBackButtonPressed();

        isReady = true;
        currentRankingView->Populate([this] { OpenRankingPopup(LeaderboardTab::MyLeagueLeaderboardTab); });
        // The status check and its popups are left out here, since a new player is first led
        // through the steps that end in EnterArena.
        if (!TutorialManager::Instance().IsArenaTutorialComplete()) co_return StartTutorial();

        const auto parameters = GetParameters<ArenaScreenParameters>();
        // The check comes first in the condition, so it runs on every normal entry, also without
        // parameters. BattleAgain matters only when the check has not already led the player
        // somewhere.
        if (!co_await CheckArenaStatus() && parameters && parameters->BattleAgain) StartArenaBattle();
        AchievementManager::Instance().CheckBattleAchievements(true);
    }

    Task<bool> FetchWhatStartupMissed() {
        // Only missing runes can end the entry. The request for the other values below does not
        // affect the result.
        if (!Manager().ArenaDataInitialized && !co_await FetchRunesWithRetry()) co_return false;
        if (AsyncPvpValuesNeverStored()) co_await Manager().GetAsyncPvpValues().Run(true, false);
        SetRunesAmountText();
        co_return true;
    }

    static bool AsyncPvpValuesNeverStored() {
        // An update time before 1970 or a maximum of 0 runes is taken to mean that the values have
        // not been stored yet.
        return Manager().GetLastPVPEnergyUpdate() < DateTime::UnixEpoch() || Manager().MaxArenaRunes == 0;
    }

    void Refresh() {
        RefreshTimers();
        SetRunesAmountText();
        RefreshLadder();
        currentRankingView->RefreshRanking();
        UpdateStarsCount();
        const std::string target = NextTargetText();
        SetActive(nextRankingTargetText, !target.empty());
        SetText(nextRankingTargetText, target);
    }

    void RefreshTimers() {
        SetText(rewardsTimerText, ArenaDisplay::TimeUntil(Manager().NextArenaReset));
        SetText(seasonTimerText, ArenaDisplay::TimeUntil(Manager().ArenaSeasonEndDate));
    }

    void SetRunesAmountText() {
        SetText(runesAmountText, fmt::format("{}/{}", Manager().GetPVPEnergy(), Manager().MaxArenaRunes));
    }

    /// The list is left where the player scrolled it unless something has changed.
    void RefreshLadder() {
        auto& ladder = currentWeeklyLeagueRewards;
        const int topLeague = Manager().TopLeague();
        const bool thresholdMet = Manager().HasPlayerReachedArenaWeeklyThreshold();
        // A different number of leagues means a full rebuild; otherwise the rows are updated in
        // place and only a real difference counts as a change.
        bool changed = std::ssize(ladder) != topLeague;
        if (changed) ladder.clear();
        for (int row = 0; row < topLeague; ++row) {
            // After a clear, each pass adds one row at the end. With 5 leagues, row 0 holds league
            // 5 and row 4 holds league 1.
            if (row == std::ssize(ladder)) ladder.emplace_back(topLeague - row, thresholdMet);
            changed |= ladder[row].TryUpdate(topLeague - row, thresholdMet);
            if (ladder[row].Achieved) currentLeagueSlotIndex = row;
        }
        if (!changed) return;
        weeklyTieredRewardsDataList->Populate({ladder.begin(), ladder.end()});
        // Leaves one higher league in view above the player's own: an achieved row 3 scrolls to
        // row 2. Row 0 and the initial -1 both give 0.
        weeklyTieredRewardsDataList->ScrollTo(std::max(0, currentLeagueSlotIndex - 1));
    }

    static std::string NextTargetText() {
        const ArenaManager& arena = Manager();
        // Below the weekly threshold there is no league to aim for yet, so the text asks for more
        // battles.
        if (!arena.HasPlayerReachedArenaWeeklyThreshold()) return ArenaDisplay::BattleMoreText();
        const int target = arena.CurrentLeague() + 1;
        const std::string rank = arena.WeeklyArenaRanks.ValueOr(std::to_string(target));
        // In the top league, or with an empty rank text, the result is empty and Refresh hides the
        // label.
        if (target > arena.TopLeague() || rank.empty()) return {};
        return Localized("Arena_NextLeague", {{"league_name", arena.GetNameForLeague(target)}, {"rank", rank}});
    }

    void UpdateStarsCount() {
        ArenaManager& arena = Manager();
        // While a round reset is pending, the count from before the claim is shown, so the stars
        // do not drop before the player has seen the prize.
        const int stars = arena.IsRoundResetPending() ? arena.GetStarsBeforeClaimingPrize() : arena.StarCount();
        currentRankingView->RefreshStars(stars);
        arena.UpdateLastShownStars(stars);
    }

    void OnRunesButtonClicked() {
        // Not awaited: the popup is chosen from the runes known now, and a server answer that
        // comes later updates the label.
        UpdateArenaTokens();
        const int runes = Manager().GetPVPEnergy();
        if (runes <= 0 && OffersRuneRefills()) return ShowBuyPVPTokenPopup();
        if (runes != Manager().MaxArenaRunes) return ShowNextRuneRechargeTimePopup();
        BasePopupParameters popup;
        popup.Message = Localized("Arena_Info_MaxRunes");
        UI().ActivateGUI("ArenaRunesInfoPopup", popup);
    }

    Task<> UpdateArenaTokens() {
        // Asks the server only when a rune is due. With 3 of 5 runes and 40 seconds left nothing
        // is sent; at 0 seconds the request goes out.
        if (Manager().GetPVPEnergy() >= Manager().MaxArenaRunes || Manager().GetSecondsToNextRune() > 0) co_return;
        co_await RefreshArenaEnergyFromServer();
    }

    Task<> RefreshArenaEnergyFromServer() {
        co_await Manager().GetArenaPlayerDataRequest().Run(true, false);
        SetRunesAmountText();
    }

    void ShowBuyPVPTokenPopup() {
        BuyPVPTokenPopupParameters popup;
        popup.Message = WithTimeToNextRune("UI_BuyPVPTokenPopup_Message");
        // The label is simply read again, which is right whether or not the attempt to buy
        // succeeded.
        popup.BuyPVPTokenySucceeded = WhileAlive([this] { SetRunesAmountText(); });
        UI().ActivateGUI("BuyPVPTokenPopup", popup);
    }

    /// True when the check has itself led the player on; false when the caller may go on to a battle.
    Task<bool> CheckArenaStatus() {
        co_await ConnectivityManager::Instance().CanContactServer();
        ProcessingPopup::ShowWaiting();
        co_await Manager().CheckArenaStatus();
        ProcessingPopup::Hide();
        // Drawn again because the check may have brought new standings, timers or prizes.
        Refresh();

        const auto prize = Manager().UnclaimedArenaPrize;
        // For a player still in the tutorial, the waiting prize's weekly date is noted as claimed,
        // before GrantWeeklyReward below looks at that prize.
        if (!TutorialManager::Instance().IsArenaTutorialComplete() && prize && prize->Weekly.Date) {
            CurrentPlayer().LastClaimedArenaDate = *prize->Weekly.Date;
        }
        // The battle flow below reads the runes: one that has charged meanwhile is counted before it is offered for
        // gems.
        co_await UpdateArenaTokens();
        // The notice of a lost battle, the season prize and the weekly prize are awaited in turn,
        // so their popups never overlap.
        if (Manager().HasPreviousBattle()) co_await ShowPreviousBattleStatusPopup();
        co_await GrantSeasonRewards();
        const WeeklyClaim claim = co_await GrantWeeklyReward();
        // Returning true keeps the caller from starting a battle over the shop that has just
        // opened.
        if (claim == WeeklyClaim::LeftForArmory) co_return true;

        if (!CurrentPlayer().ArenaStart || !Manager().IsLastPlayedArenaEqualsToActual()) {
            // With this cleared, StartArenaBattle will not go on to an opponent until EnterArena
            // has set it again.
            CurrentPlayer().ArenaStart = false;
            ShowNewArenaWeekPopup();
            co_return true;
        }
        // Without a weekly prize the caller decides about a battle. If the player chose to go on,
        // the battle starts here and true keeps the caller from starting another.
        if (claim == WeeklyClaim::Nothing) co_return false;
        StartArenaBattle();
        co_return true;
    }

    Task<WeeklyClaim> GrantWeeklyReward() {
        if (!Manager().CheckArenaReward(Manager().UnclaimedArenaPrize)) co_return WeeklyClaim::Nothing;
        UpdateStarsCount();

        TaskSource<WeeklyClaim> answer;
        // Both ways out of the popup complete the same task, each with its own value, and
        // CheckArenaStatus branches on that value.
        ArenaWeeklyRewardPopupParameters popup;
        popup.LastLeague = Manager().UnclaimedArenaPrize->LastLeague;
        popup.Rewards = (co_await Manager().ClaimWeeklyPrize()).value();
        popup.OnEnterArenaCallback = [answer] { answer.SetResult(WeeklyClaim::ContinueToArena); };
        popup.ArmoryEntered = [answer] { answer.SetResult(WeeklyClaim::LeftForArmory); };
        UI().ActivateGUI("ArenaWeeklyRewardPopup", popup);
        const WeeklyClaim claim = co_await answer.GetTask();
        PlayerDataManager::Instance().SaveGame();
        co_return claim;
    }

    void ShowNewArenaWeekPopup() {
        UpdateStarsCount();
        NewArenaWeekPopupParameters popup;
        popup.OnArenaEnter = WhileAlive([this] { EnterArena(); });
        UI().ActivateGUI("ArenaNewWeekPopup", popup);
    }

    void EnterArena() {
        // Both records must be set before the battle starts: StartArenaBattle needs ArenaStart,
        // and the next status check would offer the new week again if the last played arena were
        // out of date.
        CurrentPlayer().ArenaStart = true;
        Manager().UpdateLastPlayedArenaWithActual();
        UpdateStarsCount();
        StartArenaBattle();
    }

    Task<> OnBattleButtonClicked() {
        if (!co_await CheckArenaStatus()) StartArenaBattle();
    }

    Task<> StartArenaBattle() {
        RefreshTimers();
        co_await ConnectivityManager::Instance().CanContactServer();
        // The round may have ended while the screen was open, so this is tested again right before
        // a battle. The message popup keeps ShowBattleButton at false and offers only its OK
        // button.
        if (Manager().IsRoundOverOrPendingReset()) {
            ArenaMessagePopupParameters popup;
            popup.TitleStr = Localized("UI_AfterEndOfArenaRound_BlockStart_Title");
            popup.MessageStr = Localized("UI_AfterEndOfArenaRound_BlockStart_Message");
            UI().ActivateGUI("ArenaMessagePopup", popup);
        } else if (CurrentPlayer().ArenaStart) {
            CheckArenaTokens();
        }
    }

    void CheckArenaTokens() {
        // Having one rune is enough to choose an opponent; no rune is taken at this point.
        if (Manager().GetPVPEnergy() > 0) {
            UI().ActivateGUI("AsynchOpponentPopup");
        } else if (OffersRuneRefills()) {
            ShowBuyPVPTokenPopup();
        } else {
            ShowNextRuneRechargeTimePopup();
        }
    }

    Task<> OpenRankingPopup(LeaderboardTab selectedTab) {
        // The tutorial highlights the ranking, so a tap on it moves the tutorial on instead of
        // opening the popup.
        if (tutorialMode) co_return ProgressNextStep();
        co_await ConnectivityManager::Instance().CanContactServer();
        LeaderboardPopupParameters popup;
        popup.StartingTab = selectedTab;
        // The button shown below the threshold takes the same path as the battle button, including
        // the status check.
        popup.OnLeaderboardUnavailableButton = WhileAlive([this] { OnBattleButtonClicked(); });
        UI().ActivateGUI("ArenaLeaderboardPopup", popup);
    }

    void StartTutorial() {
        // Must be set before ProgressNextStep, which reads it. An unfinished tutorial therefore
        // starts from the beginning on each entry.
        TutorialManager::Instance().SetArenaTutorialCurrentStep(ArenaTutorialStep::NONE_0);
        tutorialMode = true;
        SetActive(helpButton, false);
        ProgressNextStep();
    }

    // Moves the tutorial on by one. The stored step is the last one shown, so each case presents
    // the line after it: NONE_0 shows ArenaTutorial_1 and stores Welcome_1.
    void ProgressNextStep() {
        using enum ArenaTutorialStep;
        const ArenaTutorialStep step = TutorialManager::Instance().ArenaTutorialCurrentStep();
        if (step >= ExplainRank_2 && step <= SeasonRewards_5) TutorialScreen::RestoreHighlightedObjects();
        switch (step) {
            case NONE_0: return Explain(Welcome_1, {.DialogueID = "ArenaTutorial_1"});
            case Welcome_1:
                return Explain(ExplainRank_2, {.DialogueID = "ArenaTutorial_2",
                                               .Highlighted = &currentRankingView->GetNode(),
                                               .Character = CharacterVerticalPosition::HighUp,
                                               .Bubble = DialogueVerticalPosition::Top,
                                               .Type = TutorialDialogueType::Slim});
            case ExplainRank_2:
                return Explain(WeeklyRewards_3, {.DialogueID = "ArenaTutorial_3",
                                                 .Highlighted = rankingAndRewardsContainer,
                                                 .Side = HorizontalPosition::Right,
                                                 .Bubble = DialogueVerticalPosition::Low,
                                                 .Type = TutorialDialogueType::Slim});
            case WeeklyRewards_3:
                // Stores no step of its own, unlike Explain. The callback continues at Armory_4
                // once that is the current step.
                return ArenaDisplay::OpenShop(ShopSections::ARMORY, GetGUIName(),
                                              WhileAlive([this] { ProgressNextStep(); }));
            case Armory_4:
                // The dialogue and the shop are closed first, since the next line highlights a
                // part of this screen.
                TutorialScreen::Hide();
                UI().DeactivateGUI("TileShopScreen");
                return Explain(SeasonRewards_5, {.DialogueID = "ArenaTutorial_5", .Highlighted = seasonTimerContainer});
            case SeasonRewards_5: return AskForName();
            default: return;
        }
    }

    // One line of dialogue and its layout. The defaults suit a plain line, so each step names only
    // what differs.
    struct TutorialLine {
        std::string DialogueID;
        Ref<Node> Highlighted;
        HorizontalPosition Side = HorizontalPosition::Left;
        CharacterVerticalPosition Character = CharacterVerticalPosition::Up;
        DialogueVerticalPosition Bubble = DialogueVerticalPosition::Middle;
        TutorialDialogueType Type = TutorialDialogueType::Normal;
    };

    void Explain(ArenaTutorialStep reached, const TutorialLine& line) {
        TutorialMessage message{.DialogueID = line.DialogueID,
                                .HorizontalPosition = line.Side,
                                .ContinueCallback = WhileAlive([this] { ProgressNextStep(); }),
                                .CharacterVerticalPosition = line.Character,
                                .DialogueVerticalPosition = line.Bubble,
                                .DialogueType = line.Type};
        // Lines without a node, such as the welcome, highlight nothing.
        if (line.Highlighted) message.HighlightObjectsList.push_back(line.Highlighted);
        TutorialScreen::Show(std::move(message));
        // Stored so that the continue callback picks up at the case for this step.
        TutorialManager::Instance().SetArenaTutorialCurrentStep(reached);
    }

    void AskForName() {
        // A player who already has a name skips this line and finishes at once.
        if (CurrentPlayer().GetUserFlag<bool>(Constants::PlayerNameSet)) return CompleteFTUE();
        TutorialLine line{.DialogueID = "ArenaTutorial_6"};
        if (Device().Platform == RuntimePlatform::WebGLPlayer) {
            line.Bubble = DialogueVerticalPosition::Top;
            line.Type = TutorialDialogueType::Slim;
        }
        // Stores the same step again, so continuing comes back here: the tutorial ends if the name
        // is set by then, and otherwise asks again.
        Explain(ArenaTutorialStep::SeasonRewards_5, line);
        if (TutorialScreen* overlay = TutorialScreen::TryGetScreen()) {
            overlay->PromptForValidPlayerName(WhileAlive([this] { CompleteFTUE(); }));
        }
    }

    // Undoes what StartTutorial changed and marks the tutorial as done before it enters the arena,
    // so the battle flow runs as for other players.
    void CompleteFTUE() {
        TutorialScreen::Hide();
        SetActive(helpButton, true);
        tutorialMode = false;
        TutorialManager::Instance().SetArenaTutorialCurrentStep(ArenaTutorialStep::DONE);
        EnterArena();
    }

    Ref<Node> helpButton, rankingAndRewardsContainer, seasonTimerContainer, deckPanel;
    Ref<Label> runesAmountText, rewardsTimerText, seasonTimerText, nextRankingTargetText;
    Ref<ModelList<TierRewardSlotModel>> weeklyTieredRewardsDataList;
    Ref<PelkCurrentArenaRankingView> currentRankingView;
    /// Highest league first.
    std::vector<TierRewardSlotModelWeekly> currentWeeklyLeagueRewards;
    // The row of the player's league, or -1 as long as no row has been achieved.
    int currentLeagueSlotIndex = -1;
    /// Until the runes are known, only the way back is open.
    bool isReady = false;
    // Blocks the back button and turns taps on the ranking into tutorial steps.
    bool tutorialMode = false;
};

REGISTER_COMPONENT(ArenaScreen);

}  // namespace Halvery::Vantrel::Screens
