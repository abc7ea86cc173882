/*
 * Plays the heroic trial from both ends: through its screens, by taps and texts, and through
 * HeroicEventsManager, whose attempts, scores and prizes the screens show. Link() stands between
 * game and server, so a test can make named requests fail, count those sent and heal the
 * connection again. Results are read from the screens, the wallet, CurrentPlayer() and the log of
 * sent requests. Order matters throughout: balances and request counts are taken before the step
 * they measure, and faults are injected only once the state the server should already hold has
 * been saved.
 */
#include "battle/rules/battle_manager.hpp"
#include "events/battle/heroic_mode.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/screens/heroic_purchase_failed_popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "player/views/currency_hud.hpp"
#include "shop/screens/shop_screen_parameters.hpp"
#include "shop/shop_manager.hpp"
#include "support/game/game_test.hpp"
#include "support/game/turn_driver.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// Serves both as the name a screen is opened and awaited by and as the first part of the paths of
// its buttons and texts.
constexpr const char* TrialScreen = "HeroicTrialScreen";
// The request is known by this one name in three places: the errors a test allows, the faults it
// injects and the log of what was sent. Scores and refilled tickets both travel under it, so a
// count of it covers both.
constexpr const char* Report = "heroicBattleFinished";

class HeroicTrial : public GameTest {
protected:
    void SetUp() override { StartVeteran(); }

    static HeroicEventsManager& Trial() { return HeroicEventsManager::Instance(); }
    static CurrenciesManager& Wallet() { return CurrenciesManager::Instance(); }

    // CLOSE_OTHERS opens the trial without the way through the map, so tests can call this from
    // wherever they stand. Several tests leave with Back and call it again, because the continue
    // offer and the weekly prize are looked for on entering.
    static void Open() { UI().ActivateGUI(TrialScreen, FlowModeEnter::CLOSE_OTHERS); }
    /// With no tickets left, so the trial offers a refill.
    void TapBattleWithoutTickets() {
        // The zero is saved and its reply awaited before the screen opens. The server then holds 0
        // tickets, so a 3 read back from it later can only come from a refill that was reported.
        CurrentPlayer().HeroicEnergy = 0;
        Await(Trial().SaveHeroicEnergy());
        Open();
        game.Wait(TrialScreen);
        game.Tap("HeroicTrialScreen/battle");
    }

    void Await(const auto& task) {
        // Waits for the task to be done, not for it to succeed: tests that lose the report still
        // pass through here and look at the debt afterwards. Game time runs on meanwhile.
        game.RunUntil("the server's reply", [&] { return task.IsDone(); });
    }

    /// Decides the attempt's next battle and reports it. A win is played out, as the week's board shows the turns it
    /// took; a loss adds no turns and is decided at once.
    void Fight(ResultTags result) {
        // The opponent follows from the attempt's progress at the time of the call, so two wins in
        // a row meet two different bosses. StartAttempt has to come before the first call.
        const auto battle = std::make_shared<BattleManager>(
            std::make_shared<HeroicMode>(Trial().GetNextHeroicOpponent(Trial().HeroicAttemptProgress(), 0)));
        if (result == ResultTags::Won) {
            const auto driver = std::make_shared<TurnDriver>(battle);
            driver->Start();
            // A failed ASSERT leaves only Fight, not the test that called it; the battle is then
            // not reported and the test's own checks run on without it.
            ASSERT_TRUE(driver->PlayToEnd());
            ASSERT_EQ(battle->Result, ResultTags::Won);
        } else {
            // The battle is started before it is concluded, so that the loss ends a running game.
            battle->StartGame();
            battle->ConcludeBattle(result);
        }
        Await(Trial().SaveHeroicScoreToServer(battle, {}));
    }

    void LoseReports() {
        // The error is allowed first, as the lost request is expected to log one. The fault then
        // meets every report until Link().Heal().
        game.AllowError(Report);
        Link().Inject(Server::Fault::DropRequest, Report, Server::FaultyLink::Always);
    }

    /// Every later request for the time left meets the fault.
    void BreakTimeLeft(Server::Fault fault) {
        // The fault is set on getHeroicTimeLeft alone, yet errors are allowed under both names, as
        // a batchRequest may complain about it as well.
        game.AllowError("batchRequest");
        game.AllowError("getHeroicTimeLeft");
        Link().Inject(fault, "getHeroicTimeLeft", Server::FaultyLink::Always);
    }

    // Leaves a running attempt with progress 2 and 25 points: 10 for the first win and 15 for the
    // second. The scores, debts and coins expected in many tests below rest on these numbers.
    void WinTwo() {
        Trial().StartAttempt();
        Fight(ResultTags::Won);
        Fight(ResultTags::Won);
    }

    void TapIn(const std::string& gui, const std::string& button) {
        game.Wait(gui);
        game.Tap(gui + "/" + button);
    }

    void Buy(const std::string& gui) {
        // The purchase takes two taps, the popup's own button and then the shared confirmation,
        // which has to be shown before it can be tapped.
        TapIn(gui, "buy");
        game.Wait("PrePurchaseConfirmationPopup");
        game.Tap("PrePurchaseConfirmationPopup/confirm");
    }
};

TEST_F(HeroicTrial, IsReachedFromTheMapAndATicketStartsABattle) {
    TutorialManager::Instance().RestartFTUEHeroic();
    game.Tap("MainMenuScreen/adventure");
    game.Wait("PelkAdventureWorldsScreen");
    game.Tap("PelkAdventureWorldsScreen/heroic/open");
    // Taps through the guide's messages until its step reaches 100. The limit of 20 messages, 40
    // seconds of game time, keeps a guide that stands still from hanging the test; the wait for
    // the trial below then fails instead.
    for (int message = 0; message < 20 && TutorialManager::Instance().HeroicTutorialCurrentStep() < 100; ++message) {
        game.Run(2s);
        game.Tap("TutorialScreen/background");
    }
    game.Wait(TrialScreen);
    EXPECT_EQ(game.Text("HeroicTrialScreen/rank"), "Unranked");

    game.Tap("HeroicTrialScreen/leaderboard");
    game.Wait("HeroicLeaderboardPopup");
    game.LetRest();
    game.Tap("HeroicLeaderboardPopup/unavailableButton");
    // Both conditions are needed: the battle may exist while the trial is still on screen, and
    // PlayBattle should start from the battle's own view.
    game.RunUntil("the battle", [] { return BattleManager::Instance() && !GuiDriver::IsShown(TrialScreen); });
    EXPECT_TRUE(BattleManager::Instance()->IsHeroicBattle());
    EXPECT_EQ(CurrentPlayer().HeroicEnergy, 2);

    game.PlayBattle();
    game.RunUntil("the report", [this] { return Link().Sent(Report).size() == 2; });
    // Wins and losses are summed because the test does not care how the battle ended, only that it
    // was counted once.
    EXPECT_EQ(CurrentPlayer().HeroicTotalWins + CurrentPlayer().HeroicTotalLosses, 1);
}

TEST_F(HeroicTrial, ALostAttemptIsContinuedOnceAndThenPaidOut) {
    // Both balances are taken before the attempt, so the checks below measure the whole of it: 10
    // gems spent and 80 coins gained.
    const int gems = Wallet().PremiumBalance(), coins = Wallet().CurrencyBalance();
    WinTwo();
    Fight(ResultTags::Lost);
    Open();
    Buy("HeroicContinuePopup");
    game.Run(1s);
    game.Back();
    game.Wait(TrialScreen);
    EXPECT_EQ(Wallet().PremiumBalance(), gems - 10);
    // Two bosses were beaten and the third won, so a continued attempt stands at boss 3 again and
    // does not start over.
    EXPECT_EQ(game.Text("HeroicTrialScreen/bossNumber"), "Boss 3");
    game.Picture(fmt::format("{}.continued", TrialScreen));

    game.Tap("HeroicTrialScreen/dailyScore");
    game.Wait("HeroicAttemptScorePopup");
    game.LetRest();
    // The best score is 10 + 15 = 25: the lost battle added nothing, and the continue took nothing
    // away.
    EXPECT_EQ(game.Text("HeroicAttemptScorePopup/best/score"), "25");
    TapIn("HeroicAttemptScorePopup", "close");
    game.Tap("HeroicTrialScreen/bossInfo");
    TapIn("HeroicLeaderboardPopup", "close");

    // The results of a lost battle lead back to the trial, which offers the continue as it is entered.
    Fight(ResultTags::Lost);
    game.Back();
    game.Wait("PelkAdventureWorldsScreen");
    Open();
    game.Wait("HeroicContinuePopup");
    // The first continue cost 10 gems. The second is offered at 20, so the price has to follow the
    // number of continues already bought.
    EXPECT_THAT(game.Text("HeroicContinuePopup/refillMessage"), HasSubstr("20"));
    game.Tap("HeroicContinuePopup/noThanks");
    TapIn("HeroicCoinsWonPopup", "confirm");
    // Ending the game right after the confirmation shows that the payout was already kept: coins
    // and progress are read after a new start, not from the old session's memory.
    game.Kill();
    RestartToMenu();
    EXPECT_EQ(Wallet().CurrencyBalance(), coins + 80);
    EXPECT_EQ(Trial().HeroicAttemptProgress(), 0);
}

TEST_F(HeroicTrial, TheLastWinEndsWithCoinsAndCongratulations) {
    Trial().StartAttempt();
    // Jumps to progress 40 without fighting the bosses before it, so that the single win below is
    // the one that completes the trial.
    Trial().SetHeroicAttemptProgress(40);
    Fight(ResultTags::Won);
    Open();
    game.Wait("HeroicCoinsWonPopup");
    game.LetRest();
    EXPECT_EQ(game.Text("HeroicCoinsWonPopup/coinsAmount"), "1600");
    // The congratulations follow only when the coins are confirmed; both popups are not expected
    // at the same time.
    game.Tap("HeroicCoinsWonPopup/confirm");
    game.Wait("ConfirmationPopup");
    EXPECT_EQ(game.Text("ConfirmationPopup/title"), "Congratulations!");
}

TEST_F(HeroicTrial, AScoreThatWasNotDeliveredIsKeptAndSentOnce) {
    Trial().StartAttempt();
    Fight(ResultTags::Won);
    // The fault starts between the two wins. The first win's 10 points reach the server, the
    // second's 15 do not and become the debt.
    LoseReports();
    Fight(ResultTags::Won);
    EXPECT_EQ(CurrentPlayer().HeroicScoreDebt, 15);
    Link().Heal();
    RestartToMenu();
    // The player sees 25 straight after the restart, 10 delivered and 15 owed, although no visit
    // to the trial has sent the debt yet.
    EXPECT_EQ(CurrentPlayer().HeroicPoints, 25);

    // Counted after the restart, so that the reports dropped earlier are left out. Two visits may
    // then add one report only, from the first of them.
    const auto sent = Link().Sent(Report).size();
    for (int visit = 0; visit < 2; ++visit) {
        Open();
        game.Wait(TrialScreen);
        game.Tap("HeroicTrialScreen/home");
        game.Wait("MainMenuScreen");
    }
    EXPECT_EQ(Link().Sent(Report).size(), sent + 1);
    // Replaces the local numbers with the server's. A debt credited twice would show here as 25 +
    // 15 = 40 points.
    Await(Trial().RefreshHeroicData({}, true));
    EXPECT_EQ(CurrentPlayer().HeroicScoreDebt, 0);
    EXPECT_EQ(CurrentPlayer().HeroicPoints, 25);

    // The screen is set up once: a later visit leaves a new debt to the next start.
    LoseReports();
    Fight(ResultTags::Won);
    // The connection is healed before the visit, so a report that is still missing was held back
    // by the game and not lost on the way.
    Link().Heal();
    const auto owed = Link().Sent(Report).size();
    Open();
    game.Wait(TrialScreen);
    game.Run(5s);
    EXPECT_EQ(Link().Sent(Report).size(), owed);
    EXPECT_NE(CurrentPlayer().HeroicScoreDebt, 0);
}

TEST_F(HeroicTrial, ALossThatWasNotDeliveredOwesNoPoints) {
    WinTwo();
    // The comparison value is taken after the two wins and before the loss, as the loss must
    // change neither points nor debt.
    const int points = CurrentPlayer().HeroicPoints;
    LoseReports();
    Fight(ResultTags::Lost);
    // Owing the points of the boss that beat the player would credit them for a lost battle at the next start.
    EXPECT_EQ(CurrentPlayer().HeroicScoreDebt, 0);
    EXPECT_EQ(CurrentPlayer().HeroicPoints, points);
}

TEST_F(HeroicTrial, PaidTicketsSurviveALostReport) {
    TapBattleWithoutTickets();
    // Set only after the empty ticket count was saved and before the refill is bought, so the
    // server still believes in 0 tickets while the player has paid for 3.
    LoseReports();
    game.Wait("HeroicRefillPopup");
    game.LetRest();
    Buy("HeroicRefillPopup");
    game.Run(2s);
    EXPECT_EQ(game.Text("HeroicTrialScreen/tickets/value"), "3");

    Link().Heal();
    RestartToMenu();
    game.Run(2s);
    // The flag marks a refill the server has not yet acknowledged. It survives the restart, and
    // its being gone two seconds later means that the report was sent again without the player
    // opening the trial.
    EXPECT_FALSE(CurrentPlayer().HasUserFlag(HeroicEventsManager::HeroicRefillUnreported));
    // Without the delivered report this refresh would overwrite the 3 paid tickets with the
    // server's 0.
    Await(Trial().RefreshHeroicData({}, true));
    EXPECT_EQ(CurrentPlayer().HeroicEnergy, 3);
}

TEST_F(HeroicTrial, ARefusedTicketReportWaitsForTheNextScoreReply) {
    TapBattleWithoutTickets();
    game.AllowError(Report);
    // Refuse differs from DropRequest in that the server does answer. A lost report is worth
    // repeating; a refused one waits for the next occasion.
    Link().Inject(Server::Fault::Refuse, Report, Server::FaultyLink::Always);
    Buy("HeroicRefillPopup");
    game.RunUntil("the refill", [] { return CurrentPlayer().HeroicEnergy == 3; });
    // Long enough for the request's own retries.
    game.Run(10s);
    const auto refused = Link().Sent(Report).size();
    game.Run(60s);
    // The server answered: asking it again every few seconds would only be refused again.
    EXPECT_EQ(Link().Sent(Report).size(), refused);
    EXPECT_TRUE(CurrentPlayer().HasUserFlag(HeroicEventsManager::HeroicRefillUnreported));

    Link().Heal();
    // The reply to this refresh is the occasion on which the waiting report goes out. Only the
    // second refresh below, after the flag is gone, reads back what the server made of it.
    Await(Trial().RefreshHeroicData({}, true));
    game.RunUntil("the report",
                  [] { return !CurrentPlayer().HasUserFlag(HeroicEventsManager::HeroicRefillUnreported); });
    Await(Trial().RefreshHeroicData({}, true));
    EXPECT_EQ(CurrentPlayer().HeroicEnergy, 3);
}

TEST_F(HeroicTrial, ANewDayPaysTheEndedAttemptAndIsAnnouncedOnceTheNextOneGoesOn) {
    WinTwo();
    Open();
    game.Wait(TrialScreen);
    game.Away(24h);
    // The new day has ended the attempt: its coins come at once, the notice waits for an attempt worth continuing.
    TapIn("HeroicCoinsWonPopup", "confirm");
    game.Wait(TrialScreen);
    EXPECT_FALSE(GuiDriver::IsShown("HeroicContinuePopup"));
    EXPECT_EQ(game.Text("HeroicTrialScreen/tickets/value"), "3");
    // The day's end closes the attempt and refills the tickets, but the 25 points belong to the
    // week and stay.
    EXPECT_EQ(game.Text("HeroicTrialScreen/points"), "25");
    EXPECT_TRUE(CurrentPlayer().HeroicDailyResetNotificationPending);

    // A second attempt with progress gives the pending notice something to continue. The trial is
    // then left and entered again, because the notice is shown on entering.
    WinTwo();
    game.Back();
    game.Wait("PelkAdventureWorldsScreen");
    Open();
    game.Wait("HeroicContinuePopup");
    EXPECT_EQ(game.Text("HeroicContinuePopup/previousScore"), "Previous high score: 25");
    game.Picture("HeroicContinuePopup.newDay");
    game.Tap("HeroicContinuePopup/ok");
    game.WaitUntilClosed("HeroicContinuePopup");
    EXPECT_FALSE(CurrentPlayer().HeroicDailyResetNotificationPending);
}

TEST_F(HeroicTrial, TheWeekEndsWithOnePrize) {
    WinTwo();
    const int skulls = Wallet().HeroicCurrencyBalance();
    // Stops 15 seconds before the reset, of which the next line uses 3, so the week ends while the
    // trial is being shown and not while the game is away.
    game.Away(Seconds(TotalSeconds(Trial().NextHeroicWeeklyReset - game.Now())) - 15s);
    game.Run(3s);
    // The days gone by have left a notice of their own, and the ended attempt has coins to pay.
    // Settling both beforehand makes the closed notice the first popup.
    CurrentPlayer().HeroicDailyResetNotificationPending = false;
    Trial().AwardCoinsForHeroicFinish();
    Open();
    game.Wait("ConfirmationPopup");
    EXPECT_EQ(game.Text("ConfirmationPopup/title"), "Heroic Portal Closed");
    game.Tap("ConfirmationPopup/confirm");
    game.Wait("HeroicWeeklyRewardPopup");
    game.LetRest();
    TapIn("HeroicWeeklyRewardPopup", "confirm");
    game.Wait(TrialScreen);
    // The counters have the prize to roll up first.
    game.Run(game.Find("coins")->GetComponent<CurrencyHUD>()->ChangeAnimationDuration());
    game.Picture("HeroicTrialScreen.closed");
    game.Tap("HeroicTrialScreen/lastWeek");
    game.Wait("HeroicLeaderboardPopup");
    EXPECT_FALSE(game.Find("HeroicLeaderboardPopup/firstRewardsTab"));

    // Asks for the prize again after the popup has already granted it. The balance below may
    // therefore hold the league's reward once: skulls + HeroicCurrency, not twice that amount.
    Trial().GrantWeeklyPrize();
    EXPECT_FALSE(Trial().CheckHeroicPrizes());
    const int league = Trial().LastHeroicPrize.LastLeague;
    EXPECT_EQ(Wallet().HeroicCurrencyBalance(), skulls + Trial().FindTierRewards(league)->HeroicCurrency);
}

TEST_F(HeroicTrial, APrizeOfALeagueWithoutATableIsClaimedAndGivesNothing) {
    game.AllowError("There are no rewards for league");
    // League 99 has no rewards in the data. With a date set, the prize still counts as pending,
    // which the ASSERT makes sure of; otherwise the checks below would pass without anything being
    // claimed.
    Trial().LastHeroicPrize.LastLeague = 99;
    Trial().LastHeroicPrize.PrizeDate = game.Now();
    ASSERT_TRUE(Trial().HasWeeklyPrize());
    const int coins = Wallet().CurrencyBalance(), gems = Wallet().PremiumBalance();
    Trial().GrantWeeklyPrize();
    game.Run(1s);
    EXPECT_FALSE(Trial().HasWeeklyPrize());
    EXPECT_FALSE(GuiDriver::IsShown("HeroicWeeklyRewardPopup"));
    EXPECT_EQ(Wallet().CurrencyBalance(), coins);
    EXPECT_EQ(Wallet().PremiumBalance(), gems);
}

TEST_F(HeroicTrial, AWeekEndThatTheServerCannotConfirmStopsAtTheClosedNotice) {
    BreakTimeLeft(Server::Fault::DropRequest);
    // A reset time one second in the past makes the trial find the week over as soon as it opens,
    // without the clock being moved.
    Trial().NextHeroicWeeklyReset = game.Now() - 1s;
    Open();
    game.Wait("ConfirmationPopup");
    EXPECT_EQ(game.Text("ConfirmationPopup/title"), "Heroic Portal Closed");
    // Counted once the notice is shown. The number has to stand still for 30 seconds behind the
    // notice and for 30 more after it is closed, or the screen would be asking in a loop.
    const std::size_t asked = Link().Sent("getHeroicTimeLeft").size();
    game.Run(30s);
    EXPECT_EQ(Link().Sent("getHeroicTimeLeft").size(), asked);
    game.Tap("ConfirmationPopup/confirm");
    game.WaitUntilClosed("ConfirmationPopup");
    game.Run(30s);
    EXPECT_EQ(Link().Sent("getHeroicTimeLeft").size(), asked);
    EXPECT_FALSE(GuiDriver::IsShown("ConfirmationPopup"));
    EXPECT_TRUE(game.Find("HeroicTrialScreen/closedEvent"));
}

TEST_F(HeroicTrial, LeavingWhileTheWeeksEndIsConfirmedStillShowsTheNotice) {
    // Only the first request is delayed, by 5 seconds, which leaves time to go back to the map
    // while its reply is under way.
    Link().Inject(Server::Fault::DelayReply, "getHeroicTimeLeft", 1, 5s);
    Trial().NextHeroicWeeklyReset = game.Now() - 1s;
    const std::size_t asked = Link().Sent("getHeroicTimeLeft").size();
    Open();
    // Going back before the request has been sent would test a visit that never asked, so the test
    // waits for the log to grow first.
    game.RunUntil("the server to be asked", [&] { return Link().Sent("getHeroicTimeLeft").size() > asked; });
    game.Back();
    game.Wait("PelkAdventureWorldsScreen");
    game.Wait("ConfirmationPopup");
    EXPECT_EQ(game.Text("ConfirmationPopup/title"), "Heroic Portal Closed");
    game.Tap("ConfirmationPopup/confirm");
    game.Wait("PelkAdventureWorldsScreen");
}

TEST_F(HeroicTrial, ADayEndTheServerCannotConfirmIsAskedAgainAfterAPause) {
    BreakTimeLeft(Server::Fault::Refuse);
    Trial().NextHeroicDailyReset = game.Now() - 1s;
    Open();
    // Waits for the reset to begin before waiting for it to end; the second condition alone would
    // already hold before anything had started.
    game.RunUntil("the day's reset", [] { return Trial().HeroicDailyResetInProgress; });
    game.RunUntil("its failure",
                  [] { return !Trial().HeroicDailyResetInProgress && !GuiDriver::IsShown("ProcessingPopup"); });
    // Not at once again, behind a waiting popup that would never leave, but after a pause.
    const std::size_t asked = Link().Sent("getHeroicTimeLeft").size();
    // Nothing is asked for 9 seconds and something is by 12, so the pause after a failure lies
    // between the two. A change of that pause has to be followed here.
    game.Run(9s);
    EXPECT_EQ(Link().Sent("getHeroicTimeLeft").size(), asked);
    EXPECT_FALSE(GuiDriver::IsShown("ProcessingPopup"));
    game.Run(3s);
    EXPECT_GT(Link().Sent("getHeroicTimeLeft").size(), asked);
}

TEST_F(HeroicTrial, ALeagueTheDataDoesNotKnowShowsNoPrizeAndNoHint) {
    game.AllowError("There are no rewards for league");
    Player& player = CurrentPlayer();
    // With 400 points the player has a rank to show, so the rank text is expected although league
    // 99 yields neither a prize nor a next goal.
    player.HeroicPoints = 400;
    player.HeroicTier = 99;
    Open();
    game.Wait(TrialScreen);
    EXPECT_EQ(game.Text("HeroicTrialScreen/rank"), fmt::format("Rank {}", player.HeroicRank));
    EXPECT_FALSE(game.Find("HeroicTrialScreen/nextReward"));
    EXPECT_FALSE(game.Find("HeroicTrialScreen/prize"));
}

TEST_F(HeroicTrial, AWeekThatEndedWhileAwayPaysItsPrizeOnReturn) {
    WinTwo();
    Open();
    game.Wait(TrialScreen);
    // Two hours past the weekly reset the next week is already running. The old attempt's coins
    // come first, on return.
    game.Away(Seconds(TotalSeconds(Trial().NextHeroicWeeklyReset - game.Now())) + 2h);
    TapIn("HeroicCoinsWonPopup", "confirm");
    // The trial is open again: the past week's prize waits for the next time the player enters.
    game.Run(3s);
    EXPECT_TRUE(Trial().HasWeeklyPrize());
    game.Back();
    game.Wait("PelkAdventureWorldsScreen");
    Open();
    TapIn("HeroicWeeklyRewardPopup", "confirm");
    game.Wait(TrialScreen);
    EXPECT_FALSE(Trial().HasWeeklyPrize());
}

TEST_F(HeroicTrial, TheNextPrizeIsNamedBelowTheTopLeagueOnly) {
    Player& player = CurrentPlayer();
    player.HeroicPoints = 400;
    // Leagues count downwards: from league 2 the next prize is league 1's, so the hint names the
    // rank that league 1 requires.
    player.HeroicTier = 2;
    Open();
    game.Wait(TrialScreen);
    EXPECT_EQ(game.Text("HeroicTrialScreen/nextReward"),
              fmt::format("Reach Rank {} for Next Prize!", *Trial().FindRankForLeague(1)));

    // Once the top league has hidden the hint, it stays hidden at later visits too.
    for (const int league : {1, 2}) {
        player.HeroicTier = league;
        game.Back();
        game.Wait("PelkAdventureWorldsScreen");
        Open();
        game.Wait(TrialScreen);
        EXPECT_FALSE(game.Find("HeroicTrialScreen/nextReward")) << league;
    }
}

TEST_F(HeroicTrial, TheVaultSaysWhyAnItemCannotBeBought) {
    ShopGenericScreenParameters vault;
    // The vault and the popup are opened with parameters of the test's own, so no failed purchase
    // is needed, and the title can be compared with what was passed in.
    vault.Type = ShopManager::ShopType::Heroic;
    UI().ActivateGUI("ShopGenericScreen", vault);
    game.Wait("ShopGenericScreen");
    HeroicPurchaseFailedPopupParameters parameters;
    parameters.Title = "Heroic Tier Required";
    parameters.Message = "You must earn Heroic Tier 2 in the last event to purchase this item!";
    UI().ActivateGUI("HeroicPurchaseFailedPopup", parameters);
    game.Wait("HeroicPurchaseFailedPopup");
    game.LetRest();
    EXPECT_EQ(game.Text("HeroicPurchaseFailedPopup/title"), parameters.Title);
    game.Picture("HeroicPurchaseFailedPopup.battle");
    // Neither the battle button nor a tap beside the popup closes it.
    for (const char* target : {"battle", "background"}) {
        game.Tap(fmt::format("HeroicPurchaseFailedPopup/{}", target));
        // Gives a popup that wrongly reacts to the tap time to close before it is looked for.
        game.Run(1s);
        EXPECT_TRUE(GuiDriver::IsShown("HeroicPurchaseFailedPopup")) << target;
    }
    TapIn("HeroicPurchaseFailedPopup", "close");
    game.WaitUntilClosed("HeroicPurchaseFailedPopup");
}

}  // namespace
}  // namespace Halvery::Vantrel
