/*
 * Draws the weekly trial from HeroicEventsManager and the current player, and turns clicks into
 * battles, popups and leaderboards. OnEnter first settles a completed attempt, then lets
 * RefreshAndShowDailyPopup choose the closed view, the open view, the tutorial or the continue
 * popup, and finally starts a loop that repeats this at the daily reset. ShowOpen reads the
 * standing, tickets and boss afresh each time, so callbacks call it after a change instead of
 * patching single labels. The weekly countdown ends in EndWeek, a free coroutine that can outlive
 * the screen. Callbacks that touch the screen are therefore wrapped in WhileAlive.
 */
#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/screens/internet_required_popup.hpp"
#include "app/widgets/countdown_timers.hpp"
#include "battle/rules/pvp_power.hpp"
#include "engine/animation/animator.hpp"
#include "events/battle/heroic_mode.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/screens/heroic_parameters.hpp"
#include "events/screens/notice.hpp"
#include "events/views/event_looks.hpp"
#include "events/views/reward_items.hpp"
#include "framework/assets/asset_utility.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/screen.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/shop_screen_parameters.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

// Steps 0 to 4 each show a message; reaching step 5 ends the tutorial.
constexpr int TutorialMessages = 5;
// The first two messages, steps 0 and 1, are accompanied by the greeting sound.
constexpr int TutorialGreetings = 2;
// A stored step of 100 or more counts as finished. Anything lower makes CheckTutorial start over,
// which is why TutorialDone has to stay at or above this value.
constexpr int TutorialFinishedFrom = 100;
constexpr int TutorialDone = 101;
constexpr Seconds WeekEndDelay{1.5};
constexpr Seconds TicketPoofDelay{0.5};
/// The shortest wait between two looks at the day's end, and the wait after a reset that has failed.
constexpr Seconds ResetCheckPause{1};
constexpr Seconds ResetRetryPause{10};

HeroicEventsManager& Trial() {
    return HeroicEventsManager::Instance();
}

/// The trial screen is set up once for a player, however often it is shown, though its template is made anew at
/// every opening; what it has hidden for good stays hidden at the next.
struct TrialScreenSetUp {
    // Empty until the first set-up. An empty optional equals no player id, so the first opening
    // always runs the set-up.
    std::optional<int> ForPlayer;
    bool NextRewardHidden = false;
};

/// What a league's prize could look like: its cards are draws of their own.
HeroicPrize PreviewOf(const HeroicTierRewardsData& table) {
    HeroicPrize prize{.FragmentsAmount = table.Frags,
                      .HeroicCurrency = table.HeroicCurrency,
                      .Coins = table.Coins,
                      .Gems = table.Gems};
    // At most two cards are previewed; a table with one card or none simply gives a shorter list.
    for (const std::string& code : table.Cards | std::views::take(2)) {
        prize.Cards.push_back(Trial().GetHeroicPrizeCard(code));
    }
    return prize;
}

/// Leaving the screen cancels only the wait for the refresh: the week still ends, with its notice, when the player has
/// left while the server was asked for the time.
Task<> EndWeek(std::shared_ptr<CancellationSource> wait, Action showClosed) {
    // Only when the known end of the week has been reached is the server asked for the time. If
    // the end still lies ahead, this step is skipped.
    if (SecondsUntil(Trial().NextHeroicWeeklyReset) == 0) co_await Trial().GetTimeToHeroicReset().Run(true);
    // The token is taken after the server request, not before it. A cancel that arrives during the
    // request therefore does not stop this run, while one that arrives later stops the delay or
    // the refresh.
    const CancellationToken token = wait->Restart();
    ProcessingPopup::ShowWaiting();
    co_await Delay(WeekEndDelay, token);
    co_await Trial().RefreshHeroicData(token, true);
    ProcessingPopup::Hide();
    // Prizes are checked after the refresh, so the check works on the refreshed data.
    Trial().CheckHeroicPrizes();
    // Always ends at a notice the player confirms, so that no reply of the server can start the countdown again.
    ShowNotice("Heroic Portal Closed",
               "The Heroic Portal has closed!\nIt will reopen in " + TimeUntilText(Trial().NextHeroicWeeklyReset) + "!",
               std::move(showClosed));
}

}  // namespace

/// The home of the heroic trial: the week's standing, the tickets and the next boss.
class HeroicTrialScreen : public Screen {
private:
    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind.All("whileOpen", openContainers);
        bind("closedEvent", closedEventContainer);
        bind("closedMessage", closedMessageText);
        bind("tickets/value", ticketsAmountText);
        bind("tickets", ticketPoofAnimator);
        bind("countdown", countdownTimer);
        bind("boss", bossImage);
        bind("bossNumber", bossNumberText);
        bind("bossReward", bossRewardsText);
        bind.All("duringAttempt", attemptContainers);
        bind("startCaption", battleButtonStartContainer);
        bind("points", coinsText);
        bind("rank", rankText);
        bind("boardTitle", rewardsBoardTitle);
        bind("nextReward", nextRewardText);
        bind.All("prize", heroicRewardItems);

        bind.OnClick("battle", &HeroicTrialScreen::OnBattleClicked);
        bind.OnClick("vault", &OpenVault);
        bind.OnClick("tickets/button", &ShowTicketInfo);
        bind.OnClick("dailyScore", [] { UI().ActivateGUI("HeroicAttemptScorePopup"); });
        bind.OnClick("bossInfo", [this] { OpenLeaderboard(LeaderboardTab::FirstRewardsTab); });
        bind.OnClick("allRewards", [this] { OpenLeaderboard(LeaderboardTab::SecondRewardsTab); });
        bind.OnClick("leaderboard", [this] { OpenLeaderboard(LeaderboardTab::MyLeagueLeaderboardTab); });
        // Opens the same tab as the button above, but with the previous week's flag set.
        bind.OnClick("lastWeek", [this] { OpenLeaderboard(LeaderboardTab::MyLeagueLeaderboardTab, true); });
    }

    void OnTamberUIInit() override {
        TrialScreenSetUp& setUp = Global<TrialScreenSetUp>();
        // The template is new at each opening, so the guard relies on the global record and not on
        // a member. Another player's id fails the comparison and runs the set-up again.
        if (setUp.ForPlayer == CurrentPlayer().PlayerId) return;
        // Assigning the whole struct also puts NextRewardHidden back to false, so one player's
        // hidden hint does not carry over to the next player.
        setUp = {.ForPlayer = CurrentPlayer().PlayerId};
        SettleScoreDebt();
    }

    void OnEnter() override {
        // Progress is the number of the boss to fight, with 0 for no running attempt. A value of
        // BattlesPerAttempt + 1 therefore means that the last boss has been passed. Progress is
        // cleared before the reward is granted and before the view is drawn below, so the screen
        // shows the start state and the next entry does not take this branch again.
        if (Trial().HeroicAttemptProgress() > HeroicEventsManager::BattlesPerAttempt) {
            Trial().SetHeroicAttemptProgress(0);
            Trial().GrantAttemptReward([] {
                ShowNotice("Congratulations!",
                           "You have successfully completed a trial and earned the maximum points!");
            });
        }
        Trial().CheckPreviousBattleHealth();
        RefreshAndShowDailyPopup();
        Trial().CheckHeroicPrizes();

        // Both loops below share this token, and OnAboutToBeClosed cancels it, so neither goes on
        // waiting for a closed screen.
        const CancellationToken token = timerLoops.Restart();
        if (!ConnectivityManager::Instance().IsConnectedToServer()) ReportTicketsOnceConnected(token);
        WatchForDailyReset(token);
    }

    void OnAboutToBeClosed() override { timerLoops.Cancel(); }

    void OnApplicationFocus(bool focused) override {
        // Populates the countdown again from the stored weekly end when the application regains
        // focus. The closed view has no running countdown, so an inactive trial is skipped.
        if (focused && Trial().HeroicActive) StartCountdown();
    }

    void OnBackButtonPressed() override {
        // The back button does nothing during the tutorial, so its messages cannot be left halfway
        // by this route.
        if (tutorialMode) return;
        Deactivate();
        UI().ActivateGUI(PelkAdventureWorldsScreenParameters::GUIName);
        // Stops the pending delay or refresh of EndWeek. timerLoops is a separate source with its
        // own cancel in OnAboutToBeClosed.
        weekEndWait->Cancel();
    }

    Task<> SettleScoreDebt() {
        ProcessingPopup::Show();
        // The points label is rewritten only when the check returns true; otherwise the value
        // already drawn stays.
        if (co_await Trial().CheckHeroicScoreIntegrity()) SetText(coinsText, CurrentPlayer().HeroicPoints);
        ProcessingPopup::Hide();
    }

    // Chooses what the player sees, both on entry and after a daily reset. The order matters: a
    // closed trial shows nothing else, and the tutorial comes before the notice of a failed
    // attempt or a new day.
    void RefreshAndShowDailyPopup() {
        if (!Trial().HeroicActive) return ShowClosed();
        ShowOpen();
        CheckTutorial();
        // Returning here leaves both player flags untouched, so the notice can still appear at a
        // later refresh.
        if (tutorialMode) return;

        Player& player = CurrentPlayer();
        // Either a lost battle or a pending daily reset is enough to go on; with neither, the open
        // view is all there is to show.
        if (!player.HeroicTrialFailed && !player.HeroicDailyResetNotificationPending) return;
        // A loss against the first boss is not worth a continue; a new day keeps its notice for a later attempt.
        if (Trial().HeroicAttemptProgress() < 2) {
            Trial().FailAttempt();
            // The view was drawn before the attempt was failed, so it is drawn again.
            return ShowOpen();
        }

        HeroicContinuePopupParameters parameters;
        parameters.HighScore = Trial().HeroicDailyPreviousHighScore;
        parameters.DailyReset = player.HeroicDailyResetNotificationPending;
        parameters.RefreshCallback = WhileAlive([this] { ShowOpen(); });
        // Closing the popup grants the attempt's reward only in the daily reset case. The callback
        // uses no member of the screen, so it needs no WhileAlive.
        if (parameters.DailyReset) parameters.CloseCallback = [] { Trial().GrantAttemptReward(); };
        UI().ActivateGUI("HeroicContinuePopup", parameters);
        // Cleared only after its value has gone into the parameters. Clearing it earlier would
        // open the popup as an ordinary loss, without the reward on closing.
        player.HeroicDailyResetNotificationPending = false;
    }

    void ShowContainers(bool open) {
        for (const Ref<Node>& container : openContainers) container->SetActive(open);
        closedEventContainer->SetActive(!open);
    }

    void ShowClosed() {
        ShowContainers(false);
        SetText(closedMessageText,
                "The Heroic Trial is closed!\nIt will reopen in " + TimeUntilText(Trial().NextHeroicWeeklyReset));
    }

    void ShowOpen() {
        ShowContainers(true);
        ShowStanding();
        ShowTickets();
        StartCountdown();
        ShowBoss();
    }

    // Zero points means unranked, whatever rank or tier the player's data holds.
    void ShowStanding() {
        const Player& player = CurrentPlayer();
        const bool isRanked = player.HeroicPoints != 0;
        SetText(coinsText, player.HeroicPoints);
        SetText(rankText, isRanked ? fmt::format("Rank {}", player.HeroicRank) : "Unranked");
        SetText(rewardsBoardTitle, isRanked ? "Current Weekly Prize" : "Win a battle to qualify!");

        // Leagues are numbered from 1 at the top, so the number of leagues is also the number of
        // the lowest one.
        const int lowestLeague = static_cast<int>(Trial().WeeklyHeroicRanks.size());
        // Unranked players, and ranked ones whose tier is still 0, are treated as being in the
        // lowest league. With 5 leagues, an unranked player gets league 5 and is shown the rank
        // needed for league 4.
        const int league = isRanked && player.HeroicTier != 0 ? player.HeroicTier : lowestLeague;
        // Once hidden, by the top league or a rank the server did not name, the hint stays hidden.
        bool& hintHidden = Global<TrialScreenSetUp>().NextRewardHidden;
        // League 1 has nothing above it, so no rank is looked up and the hint is hidden.
        const std::optional<int> nextRank =
            league > 1 && !hintHidden ? Trial().FindRankForLeague(league - 1) : std::nullopt;
        if (nextRank) {
            SetText(nextRewardText, fmt::format("Reach Rank {} for Next Prize!", *nextRank));
        } else {
            SetActive(nextRewardText, false);
            hintHidden = true;
        }

        // League is 0 when there are no weekly ranks and no tier. The lookup is then skipped, and
        // the reward items are given an empty prize.
        const HeroicTierRewardsData* table = league > 0 ? Trial().FindTierRewards(league) : nullptr;
        HeroicRewardItem::ShowPrize(heroicRewardItems, table ? PreviewOf(*table) : HeroicPrize{});
    }

    // A negative ticket balance is shown as 0.
    void ShowTickets() { SetText(ticketsAmountText, std::max(CurrentPlayer().HeroicEnergy, 0)); }

    void ShowBoss() {
        const int progress = Trial().HeroicAttemptProgress();
        // With no opponent, or one without a portrait, the image keeps its present sprite.
        if (const auto boss = Trial().GetNextHeroicOpponent(progress, 1); boss && !boss->Portrait.empty()) {
            SetSprite(bossImage, AssetUtility::LoadCardArtSprite(boss->Portrait));
        }
        // Exactly one of the two groups is visible: the start caption at progress 0, the attempt's
        // containers from the first boss on.
        for (const Ref<Node>& container : attemptContainers) container->SetActive(progress != 0);
        battleButtonStartContainer->SetActive(progress == 0);
        SetText(bossRewardsText, fmt::format("Reward: {}", Trial().GetHeroicPointRewardForBoss(progress)));
        SetText(bossNumberText, fmt::format("Boss {}", progress));
    }

    void StartCountdown() {
        countdownTimer->Populate(Trial().NextHeroicWeeklyReset, {}, WhileAlive([this] {
                                     // The countdown is populated again by each ShowOpen and each
                                     // return of focus, so it may run out more than once. A new
                                     // EndWeek starts only when the previous one is done, which
                                     // keeps two of them from running side by side.
                                     if (weekEnd.IsDone())
                                         weekEnd = EndWeek(weekEndWait, WhileAlive([this] { ShowClosed(); }));
                                 }));
    }

    Task<> ReportTicketsOnceConnected(CancellationToken token) {
        // Closing the screen cancels this wait, and then nothing is saved from here.
        co_await WaitUntil([] { return ConnectivityManager::Instance().IsConnectedToServer(); }, token);
        Trial().SaveHeroicEnergy();
    }

    // Loops until its token is cancelled. Each round either waits for a reset to finish and
    // redraws, or sleeps until the next one is due.
    Task<> WatchForDailyReset(CancellationToken token) {
        for (;;) {
            Log::Info("Heroic Reset - DailyResetCheck");
            if (Trial().IsHeroicDailyResetTime() || Trial().HeroicDailyResetInProgress) {
                Log::Info("Heroic Reset - DailyResetCheck Waiting");
                ProcessingPopup::ShowWaiting();
                // This wait takes no token on purpose of order: the popup shown above is hidden
                // first, and only then does the cancellation check end the loop, before a closed
                // screen is redrawn.
                co_await WaitWhile([] { return Trial().HeroicDailyResetInProgress; });
                ProcessingPopup::Hide();
                token.ThrowIfCancelled();
                RefreshAndShowDailyPopup();
                Log::Info("Heroic Reset - DailyResetCheck End Waiting");
                // A reset time that is still in the past means the reset did not move it on. The
                // ten-second pause keeps the loop from showing the waiting popup again at once.
                if (SecondsUntil(Trial().NextHeroicDailyReset) == 0) co_await RealDelay(ResetRetryPause, token);
            } else {
                const auto left = static_cast<float>(
                    TotalSeconds(Trial().NextHeroicDailyReset - TimeManager::Instance().GetCurrentTime()));
                Log::Info("Heroic Reset - DailyResetCheck Wait for the reset time. {}", left);
                // The lower bound covers a remaining time near or below zero: 0.4 seconds left
                // waits 1 second, 3600 left waits 3600. Without it the loop could spin around the
                // moment of the reset.
                co_await RealDelay(std::max(Seconds(left), ResetCheckPause), token);
            }
        }
    }

    Task<> OnBattleClicked() {
        co_await ConnectivityManager::Instance().CanContactServer();
        // Read once, before StartAttempt, so the choices below depend on the state at the click
        // and not on what starting changes.
        const bool isRunning = Trial().HeroicAttemptProgress() != 0;
        // Only a new attempt needs a ticket; a running one continues even with none left.
        if (!isRunning && CurrentPlayer().HeroicEnergy <= 0) co_return OfferRefill();

        ProcessingPopup::Show();
        if (!isRunning) Trial().StartAttempt();
        // A new attempt saves the tickets after StartAttempt, while a running one only asks the
        // server for the time. In both cases the result tells whether the server was reached.
        const Task<bool> contact = isRunning ? TimeManager::Instance().GetTimeFromServer() : Trial().SaveHeroicEnergy();
        const bool reachedServer = co_await contact;
        ProcessingPopup::Hide();
        if (reachedServer) {
            SwitchToBattle();
        } else {
            // The battle is handed over as a callback here, instead of being started directly.
            InternetRequiredPopup::Show(&SwitchToBattle);
        }
    }

    // Static, so it can be passed as a plain function to a popup that may outlast this screen.
    static void SwitchToBattle() {
        const Player& player = CurrentPlayer();
        // True when the attempt's recorded power is Master Healer but the player now uses another.
        // Only then does health matter: at -3 the notice appears and no battle starts, at 4 the
        // battle starts.
        const bool leftMasterHealer = player.HeroicPvpPowerName == PVPPower::MasterHealerPower &&
                                      player.PVPPowerName != PVPPower::MasterHealerPower;
        if (!leftMasterHealer || player.HeroicHealth > 0) return HeroicMode::StartNextBattle();
        ShowNotice("No Health!",
                   "You switched your thaumer power from Master Healer and will start the battle with less than 0 "
                   "health unless you switch back.",
                   {}, "Okay");
    }

    void OfferRefill() {
        HeroicRefillPopupParameters parameters;
        parameters.RefillCallback = WhileAlive([this] {
            PlayTicketAnimation();
            ShowOpen();
        });
        UI().ActivateGUI("HeroicRefillPopup", parameters);
    }

    // Starts the poof and its sound together, then writes the ticket count half a second later.
    Routine PlayTicketAnimation() {
        ticketPoofAnimator->Play("EnergyPoofAnimation");
        PlaySound(SoundId::PoofAppear);
        co_await Delay(TicketPoofDelay);
        ShowTickets();
    }

    static void OpenVault() {
        ShopGenericScreenParameters parameters;
        parameters.Type = ShopManager::ShopType::Heroic;
        UI().ActivateGUI("ShopGenericScreen", parameters);
    }

    static void ShowTicketInfo() {
        ShowNotice("Heroic Tickets",
                   fmt::format("Each day you will be given {} tickets that expire at end of the day to compete in "
                               "Heroic Trials!\nNew Tickets in: {}",
                               GameSettings().MaxHeroicEnergy, TimeUntilText(Trial().NextHeroicDailyReset)));
    }

    void OpenLeaderboard(LeaderboardTab tab, bool previousWeek = false) {
        HeroicLeaderboardPopupParameters parameters;
        parameters.StartingTab = tab;
        parameters.UsePrev = previousWeek;
        // Gives the popup's button the same path as the battle button, including the ticket check
        // and the refill offer.
        parameters.OnLeaderboardUnavailableButton = WhileAlive([this] { OnBattleClicked(); });
        UI().ActivateGUI("HeroicLeaderboardPopup", parameters);
    }

    void CheckTutorial() {
        if (TutorialManager::Instance().HeroicTutorialCurrentStep() >= TutorialFinishedFrom) return;
        // An unfinished tutorial starts from the beginning: a stored step of 3 goes back to 0.
        TutorialManager::Instance().SetHeroicTutorialCurrentStep(0);
        // Set before the first message, because TakeTutorialStep returns at once and
        // RefreshAndShowDailyPopup reads the flag right after.
        tutorialMode = true;
        TakeTutorialStep();
    }

    // Shows one message and stores the next step; the message's continue callback calls it again.
    // Step 0 shows HeroicTutorial_1 and stores 1, step 4 shows HeroicTutorial_5 and stores 5. The
    // next call finds 5, hides the tutorial and stores 101.
    void TakeTutorialStep() {
        TutorialManager& tutorial = TutorialManager::Instance();
        const int step = tutorial.HeroicTutorialCurrentStep();
        if (step >= TutorialMessages) {
            TutorialScreen::Hide();
            tutorialMode = false;
            return tutorial.SetHeroicTutorialCurrentStep(TutorialDone);
        }
        if (step < TutorialGreetings) PlaySound(SoundId::Hey);
        TutorialScreen::Show(TutorialMessage{.DialogueID = fmt::format("HeroicTutorial_{}", step + 1),
                                             .ContinueCallback = WhileAlive([this] { TakeTutorialStep(); }),
                                             .CharacterVerticalPosition = CharacterVerticalPosition::Up});
        tutorial.SetHeroicTutorialCurrentStep(step + 1);
    }

    std::vector<Ref<Node>> openContainers, attemptContainers;
    Ref<Node> closedEventContainer, battleButtonStartContainer;
    Ref<Label> closedMessageText, ticketsAmountText;
    Ref<Animator> ticketPoofAnimator;
    Ref<EventCountdownTimer> countdownTimer;
    Ref<Image> bossImage;
    Ref<Label> bossNumberText, bossRewardsText;
    Ref<Label> coinsText, rankText, rewardsBoardTitle, nextRewardText;
    std::vector<Ref<HeroicRewardItem>> heroicRewardItems;

    bool tutorialMode = false;
    CancellationSource timerLoops;
    // Kept so that StartCountdown can tell whether the last EndWeek has finished.
    Task<> weekEnd;
    // Shared with the EndWeek coroutine, which may still need it after the screen is gone.
    std::shared_ptr<CancellationSource> weekEndWait = std::make_shared<CancellationSource>();
};

REGISTER_COMPONENT(HeroicTrialScreen);

}  // namespace Halvery::Vantrel::Screens
