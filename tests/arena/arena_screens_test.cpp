/*
 * Drives the arena's screens and popups the way a player would, with taps, typed text, the back
 * button and game time that is run forward. The checks look at shown text, pictures, player and
 * arena state, and the commands that went over the link to the test server. A test first starts a
 * player, then bends state or the link, then opens the arena; faults have to be in place before
 * the tap or restart that sends the command they are meant for. Player, arena manager and link are
 * shared with the running game, so a change made in a test takes effect on the screens at once.
 */
#include "app/data/game_data_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/battle/arena_opponent.hpp"
#include "arena/screens/arena_popup_parameters.hpp"
#include "arena/screens/go_to_pvp_popup_parameters.hpp"
#include "battle/rules/battle_manager.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_view.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/data/achievement_info.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "shop/views/shop_item_views.hpp"
#include "support/backend/backend_client.hpp"
#include "support/game/game_test.hpp"
#include "support/game/shop_tiles.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using Server::Fault;
using testing::HasSubstr;

// The start helpers build on one another: the regular player is a newcomer with arena history, and
// the newcomer is a veteran with all achievements. A test calls one of them, before it touches
// CurrentPlayer().
class ArenaScreens : public GameTest {
protected:
    static ArenaManager& Manager() { return ArenaManager::Instance(); }

    /// With every achievement earned, so that none of their popups gets in the way.
    void StartNewcomer() {
        // Comes first, so that the achievements go to the player this start leaves as the current
        // one.
        StartVeteran();
        for (const auto& [key, info] : GameDataManager::Instance().AchievementData())
            CurrentPlayer().EarnAchievement(key);
    }

    /// Past the bots, and inside the current round.
    void StartRegular() {
        StartNewcomer();
        CurrentPlayer().ArenaGamesWon = 10;
        CurrentPlayer().ArenaStart = true;
        // Marks the current round as entered. Without it, entry stops at ArenaNewWeekPopup, as it
        // does for a player from StartNewcomer, and a tap on the battle button would not be the
        // next step.
        Manager().UpdateLastPlayedArenaWithActual();
    }

    // Taps without waiting for ArenaScreen, because entry may lead to something else first: a
    // retry, a confirmation, a season's end or a new week. The caller waits for what it expects.
    void OpenArena() { game.Tap("MainMenuScreen/arena"); }

    /// Tells the server of battles won, without playing them.
    void Win(int battles) {
        // Start and finish are sent as a pair and waited for in turn, so the server never sees a
        // result ahead of its battle. Every win is worth 10 stars and every start costs a rune:
        // Win(5) leaves a regular player with 50 stars, a rank and no runes out of 5.
        ArenaOpponent bot;
        bot.GUIID = "-1";
        for (int i = 0; i < battles; ++i) {
            Finish(Manager().RunPVPBattleStartRequest(bot.GUIID));
            Finish(Manager().RunPVPBattleFinishRequest(bot, "win", {}, false));
        }
    }

    // Waits until the request is done but does not look at its result, so a test has to check the
    // effect of the request itself.
    void Finish(const Task<bool>& request) {
        game.RunUntil("the server's answer", [&] { return request.IsDone(); });
    }

    // Takes the "low" tier, which needs a usable opponent in that place of the offer.
    void PickOpponent() {
        game.Wait("AsynchOpponentPopup");
        game.Tap("AsynchOpponentPopup/low/pick");
    }

    void WaitForBattle() {
        // A battle may open with the choice to keep the hand or with cards that can be played
        // already; whichever can be tapped first ends the wait.
        game.RunUntil("the first hand", [&] { return game.CanTap("keepHand") || game.CanTap("handCard0"); });
    }

    /// The command, alone or in a batch, fails until the link is healed.
    void Break(const std::string& command) {
        game.AllowError("[Service Request Error]");
        // Always makes the fault outlast the first sending, so a retry fails too. Tests call
        // Link().Heal() before they tap retry.
        Link().Inject(Fault::GarbleRequest, command, Server::FaultyLink::Always);
    }

    void Show(const std::string& gui, const std::string& picture) {
        game.Wait(gui);
        // The extra second gives the screen time to settle. It matters most when the popup is open
        // already, as after a change of tab: the wait has nothing to wait for then, and the
        // picture would show the switch half done.
        game.Run(1s);
        game.Picture(picture);
    }
};

TEST_F(ArenaScreens, TheFirstVisitIsGuidedThroughTheArmoryToANameAndThreeBots) {
    StartNewcomer();
    // The start leaves a player who is past all this, so the lesson is set back to its beginning
    // and the name counts as not yet chosen. Both are needed to reach the name entry at the end.
    TutorialManager::Instance().SetArenaTutorialCurrentStep(ArenaTutorialStep::NONE_0);
    CurrentPlayer().SetUserFlag("PlayerNameSet", false);
    OpenArena();
    // Step 4 is the one that shows the shop and step 5 the one that shows the season; the two
    // EXPECT_EQ on `step` also check that neither appears in another step.
    for (int step = 1; step <= 5; ++step) {
        game.Run(1s);
        // The back button must neither close the lesson nor move it on; the step is compared after
        // it for that reason.
        game.Back();
        Show("TutorialScreen", fmt::format("ArenaScreen-tutorial{}", step));
        EXPECT_EQ(TutorialManager::Instance().ArenaTutorialCurrentStep(), ArenaTutorialStep{step});
        EXPECT_EQ(game.IsShown("TileShopScreen"), step == 4);
        // The lesson's shop names the section whose tiles it shows.
        if (step == 4) {
            EXPECT_EQ(game.Text("TileShopScreen/title"), "ARMORY");
            ExpectTheGuideHidesNoLitPrice();
        }
        EXPECT_EQ(game.Find("TutorialScreen/season") != nullptr, step == 5);
        // A tap on a bare point moves the lesson on. The fifth one leads from step 5 to the name
        // entry.
        game.Tap(Vec2(512, 760));
    }
    Show("TutorialScreen", "ArenaScreen-tutorial6");
    game.Tap("TutorialScreen/nameEntry/name");
    game.Type("Juniper");
    game.Tap("TutorialScreen/submitName");

    Show("AsynchOpponentPopup", "AsynchOpponentPopup-bots");
    EXPECT_TRUE(TutorialManager::Instance().IsArenaTutorialComplete());
    EXPECT_THAT(CurrentPlayer().PlayerName, HasSubstr("Juniper"));
    EXPECT_EQ(game.FindAll("AsynchOpponentPopup/pick").size(), 3);
    // The first three opponents are bots the client has by itself, so no matches may be asked of
    // the server.
    EXPECT_TRUE(Link().Sent("getPVPMatches").empty());
    // The bots are one of each type, and each name goes into the text of its type.
    for (const char* tier : OpponentTiers) {
        const ArenaBotOpponent* bot = Manager().GetNewbieOpponents().Find(tier);
        // Stops the test here, since the bot is read through this pointer right below.
        ASSERT_TRUE(bot);
        // The card has one text per type: an Item bot is named in enchanterName, an Attack bot in
        // attackName, and what remains in healerName.
        const char* named = bot->ThaumerType == ThaumerType::Item     ? "enchanterName"
                            : bot->ThaumerType == ThaumerType::Attack ? "attackName"
                                                                      : "healerName";
        EXPECT_EQ(game.Text(fmt::format("AsynchOpponentPopup/{}/{}", tier, named)), bot->Name) << tier;
        // The "~" looks a node up by its shown text. Exactly one hit means that the name was not
        // written into the texts of the other types as well.
        EXPECT_EQ(game.FindAll(fmt::format("AsynchOpponentPopup/{}/~{}", tier, bot->Name)).size(), 1) << tier;
    }
}

TEST_F(ArenaScreens, AnUnrankedPlayerLooksAroundAndIsSentToBattle) {
    StartRegular();
    OpenArena();
    Show("ArenaScreen", "ArenaScreen-unranked");
    // Five battles in the round bring a rank. This player has fought none of them, so all 5 are
    // still to go.
    EXPECT_THAT(game.Text("ArenaScreen/nextTarget"), HasSubstr("5 more"));

    game.Tap("ArenaScreen/help");
    Show("ArenaInfoPopup", "ArenaInfoPopup-unranked");
    game.Back();
    game.Tap("ArenaScreen/runes/button");
    Show("ArenaRunesInfoPopup", "ArenaRunesInfoPopup-unranked");
    game.Back();
    game.Tap("ArenaScreen/decks/chooseDeck");
    game.Wait("DeckSelectionPopup");
    game.LetRest();
    game.Tap("DeckSelectionPopup/help");
    game.Wait("DeckSelectHelpPopup");
    game.LetRest();
    game.Back();
    // The help lies over the deck selection. It has to be gone before the next back, which is
    // meant for the popup beneath it.
    game.WaitUntilClosed("DeckSelectHelpPopup");
    game.Back();
    game.WaitUntilClosed("DeckSelectionPopup");

    game.Tap("ArenaScreen/leaderboard");
    // Without a rank the board offers this button instead, and it leads straight to the choice of
    // opponents.
    game.Tap("ArenaLeaderboardPopup/unavailableButton");
    Show("AsynchOpponentPopup", "AsynchOpponentPopup-unranked");
    EXPECT_EQ(game.FindAll("AsynchOpponentPopup/pick").size(), 3);
}

TEST_F(ArenaScreens, ARankedPlayerSeesTheBoardsAndLadders) {
    StartRegular();
    Win(5);
    OpenArena();
    Show("ArenaScreen", "ArenaScreen-ranked");
    // Five wins at 10 stars each make 50, which is still Copper; the next target is therefore the
    // league above it.
    EXPECT_EQ(game.Text("ArenaScreen/ranking/stars"), "50");
    EXPECT_EQ(game.Text("ArenaScreen/ranking/league"), "Copper League");
    EXPECT_THAT(game.Text("ArenaScreen/nextTarget"), HasSubstr("Bronze League"));

    game.Tap("ArenaScreen/ranking/info");
    Show("ArenaLeaderboardPopup", "ArenaLeaderboardPopup-board");
    EXPECT_TRUE(game.Find("ArenaLeaderboardPopup/~" + CurrentPlayer().PlayerName));

    game.Tap("ArenaLeaderboardPopup/firstRewardsTab");
    Show("ArenaLeaderboardPopup", "ArenaLeaderboardPopup-weekly");
    game.Tap("ArenaLeaderboardPopup/firstRewards/plate[2]");
    // This notice goes away by itself, so the test waits for it to come and to close without a
    // tap.
    game.Wait("GenericSmallPopup");
    game.WaitUntilClosed("GenericSmallPopup");

    game.Tap("ArenaLeaderboardPopup/secondRewardsTab");
    Show("ArenaLeaderboardPopup", "ArenaLeaderboardPopup-season");
    game.Tap("ArenaLeaderboardPopup/help");
    Show("ArenaHelpPopup", "ArenaHelpPopup-ranked");
    // The help was opened from the season tab, and its title follows that tab.
    EXPECT_EQ(game.Text("ArenaHelpPopup/title"), "Season Prizes");
}

TEST_F(ArenaScreens, RunesAreRefilledForGemsOnlyWhenTheServerAgrees) {
    StartRegular();
    Win(5);
    // Read after the battles, as the balance that both failed refills must leave untouched.
    const int gems = CurrentPlayer().PremiumBalance;
    OpenArena();
    // The five wins used up the runes, so the battle button brings the offer of a refill instead
    // of opponents.
    game.Tap("ArenaScreen/battle");
    Show("BuyPVPTokenPopup", "BuyPVPTokenPopup-gems");
    game.Tap("BuyPVPTokenPopup/notify");
    // First of three tries: here the request never reaches the server in readable form, so neither
    // runes nor gems may change.
    Break("savePVPEnergyChange");
    game.Tap("BuyPVPTokenPopup/buy");
    game.WaitUntilClosed("ProcessingPopup");
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems);
    // A good answer that brings no runes is no refill to pay for.
    Link().Heal();
    Link().Inject(Fault::DropReplyData, "savePVPEnergyChange");
    game.Tap("ArenaScreen/runes/button");
    game.Tap("BuyPVPTokenPopup/buy");
    game.WaitUntilClosed("ProcessingPopup");
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems);

    Link().Heal();
    game.Tap("ArenaScreen/runes/button");
    game.Tap("BuyPVPTokenPopup/buy");
    game.WaitUntilClosed("ProcessingPopup");
    EXPECT_EQ(game.Text("ArenaScreen/runes/value"), "5/5");

    // The price and the notification switch are checked after a restart, so that they are read
    // from what was stored and not from what was left in memory.
    game.Kill();
    game.Start();
    WaitForStartup();
    // The exact price is not fixed here; it is enough that the one successful refill cost
    // something.
    EXPECT_LT(CurrentPlayer().PremiumBalance, gems);
    EXPECT_FALSE(CurrentPlayer().GetUserFlag<bool>(Player::PlayerPVPNotif));
}

TEST_F(ArenaScreens, ARuneThatChargedWhileTheArenaWasOpenIsCountedBeforeTheBattle) {
    StartRegular();
    Win(5);
    OpenArena();
    game.Wait("ArenaScreen");
    // One full recharge time and a second on top, so that a rune is certainly due when the battle
    // button is tapped.
    game.Run(std::chrono::seconds(Manager().ArenaRuneRechargeTime) + 1s);
    // Read before the server has answered, the runes would still be none, and the rune is offered for gems.
    game.Tap("ArenaScreen/battle");
    game.Wait("AsynchOpponentPopup");
    EXPECT_FALSE(game.IsShown("BuyPVPTokenPopup"));
}

TEST_F(ArenaScreens, WithoutItsShopItemTheRuneOfferOnlyTellsOfTheWait) {
    StartRegular();
    Win(5);
    game.AllowError("There is no Shop Item with key PVPSpeedUp");
    // Game data from the server may lack it; its price would be read from nothing.
    GameDataManager::Instance().CardPackShopItemData().erase("PVPSpeedUp");
    OpenArena();
    game.Tap("ArenaScreen/battle");
    Show("BuyPVPTokenPopup", "BuyPVPTokenPopup-unsold");
    // With no item there is no price and so no buy button; the popup still opens and can be left
    // through its wait button.
    EXPECT_FALSE(game.Find("BuyPVPTokenPopup/buy"));
    game.Tap("BuyPVPTokenPopup/wait");
    game.WaitUntilClosed("BuyPVPTokenPopup");
}

TEST_F(ArenaScreens, TheSeasonsAndTheWeeksPrizesAreEachCollectedOnce) {
    StartRegular();
    // Lands one hour before the season ends, so that the wins below still belong to it. The two
    // hours away further down then cross the end by about an hour: with 10 hours left, the clock
    // moves 9 hours and later 2 more.
    game.Away(Manager().ArenaSeasonEndDate - game.Now() - 1h);
    game.Run(5s);
    Win(5);
    // Taken after the wins, so that whatever the battles paid is already in it and the prizes are
    // the whole difference.
    const int orbs = CurrentPlayer().PVPCurrencyBalance;
    game.Away(2h);
    OpenArena();

    Show("ArenaSeasonCompletePopup", "ArenaSeasonCompletePopup-rank");
    game.Tap("ArenaSeasonCompletePopup/next");
    Show("ArenaSeasonCompletePopup", "ArenaSeasonCompletePopup-prize");
    // Back must not close the prize page; the tap on its button right after would find nothing
    // otherwise.
    game.Back();
    game.Tap("ArenaSeasonCompletePopup/next");
    Show("ArenaWeeklyRewardPopup", "ArenaWeeklyRewardPopup-prize");
    game.Back();
    Show("ArenaNewWeekPopup", "ArenaNewWeekPopup-prize");
    EXPECT_EQ(game.Text("ArenaNewWeekPopup/cost/amount"), "50");
    // Worked out while the prize is still unclaimed, because the last rank is read from it. The
    // sum is the old balance, the weekly award of league 2 and the tokens of the season's league.
    const int league =
        ArenaManager::CalculateArenaSeasonLeague(Manager().UnclaimedArenaPrize->LastRank, Manager().ArenaSeasonRanks);
    const int expected = orbs + Manager().ArenaData()[2].Award + Manager().GetRewardForArenaSeason(league).Tokens;

    // The prizes have been shown by now. A restart at this point would reveal one that is paid
    // again or lost, since the balance must match the sum exactly.
    game.Kill();
    game.Start();
    WaitForStartup();
    OpenArena();
    game.Tap("ArenaNewWeekPopup/enter");
    game.Wait("AsynchOpponentPopup");
    EXPECT_EQ(CurrentPlayer().PVPCurrencyBalance, expected);
    EXPECT_EQ(Manager().LastLeague(), 2);

    // The league of the week gone by opens the armory's second tier.
    CurrentPlayer().AchievementList.erase("Greed2Power");
    game.Tap("AsynchOpponentPopup/close");
    game.WaitUntilClosed("AsynchOpponentPopup");
    game.Tap("ArenaScreen/armory");
    game.Wait("TileShopScreen");
    game.Run(1s);
    TapShopTile(game, "Greed2Power");
    game.Tap("ShopItemStandardDetailsPopup/buy");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    game.Wait("GenericPurchasePopup");
    EXPECT_TRUE(CurrentPlayer().HasUnlockedPVPPower("Greed2"));
    EXPECT_EQ(CurrentPlayer().PVPCurrencyBalance, expected - 300);
}

TEST_F(ArenaScreens, AnAbandonedBattleIsBookedAsOneLoss) {
    StartRegular();
    // A streak to lose; from zero, the reset to 0 below would prove nothing.
    CurrentPlayer().ArenaWinStreak = 3;
    // The start is sent and no finish follows. Saving and restarting now leaves a battle that the
    // next entry finds still open.
    Finish(Manager().RunPVPBattleStartRequest("-1"));
    PlayerDataManager::Instance().SaveGame();
    RestartToMenu();
    OpenArena();
    game.Tap("ConfirmationPopup/confirm");
    game.Tap("ArenaScreen/battle");
    game.Wait("AsynchOpponentPopup");
    EXPECT_EQ(CurrentPlayer().ArenaGamesLost, 1);
    EXPECT_EQ(CurrentPlayer().ArenaWinStreak, 0);
    // One play in the week: settling the old battle must not book it a second time.
    EXPECT_EQ(Manager().ArenaWeeklyPlays(), 1);
}

TEST_F(ArenaScreens, AResultThatWasNotDeliveredIsSentAgainAndCountsOnce) {
    StartRegular();
    ArenaOpponent bot;
    bot.GUIID = "-1";
    Finish(Manager().RunPVPBattleStartRequest(bot.GUIID));
    // Set after the start has gone through, so that the result is the first thing to be lost.
    Break("asynchPVPBattleFinished");
    // A list and not a single number, so that a callback run twice shows up: it would hold 10 and
    // 10, and ElementsAre(10) would fail.
    std::vector<int> changes;
    const Task<bool> report =
        Manager().RunPVPBattleFinishRequest(bot, "win", [&](int stars) { changes.push_back(stars); }, true);
    game.Wait("RetryPopup");
    Link().Heal();
    game.Tap("RetryPopup/retry");
    // The same task that failed to deliver is finished by the retry; no second request is made by
    // the test. Waiting for it also keeps `changes` alive for as long as the callback may use it.
    Finish(report);
    EXPECT_THAT(changes, testing::ElementsAre(10));
    EXPECT_EQ(Manager().ArenaWeeklyPlays(), 1);
}

TEST_F(ArenaScreens, RunesThatStartupMissedAreFetchedOnEntryAndAnUnreachableServerDoesNotHoldTheScreen) {
    StartRegular();
    PlayerDataManager::Instance().SaveGame();
    // Broken before the restart, so that startup already fails to get the arena's data and entry
    // has to ask again.
    Break("getArenaPlayerData");
    RestartToMenu();
    // Waiting for runes that no reply brings would leave the player on a screen where nothing answers.
    OpenArena();
    Show("RetryPopup", "RetryPopup-ArenaScreen");
    EXPECT_FALSE(Manager().ArenaDataInitialized);
    // Giving up leads back to the menu, from where the arena can be entered afresh.
    game.Tap("RetryPopup/close");
    game.Wait("MainMenuScreen");

    OpenArena();
    game.Wait("RetryPopup");
    // With the link healed first, the retry brings the data and the same entry goes on to a
    // working screen.
    Link().Heal();
    game.Tap("RetryPopup/retry");
    game.Tap("ArenaScreen/battle");
    game.Wait("AsynchOpponentPopup");
    EXPECT_EQ(game.Text("ArenaScreen/runes/value"), "5/5");
}

TEST_F(ArenaScreens, RunesWhoseLimitStartupMissedAreAskedForOnEntry) {
    StartRegular();
    // The time of the last rune lives in the save; the limit comes only with the server's rune values.
    Manager().MaxArenaRunes = 0;
    // Startup has sent this command before, so the count is taken now and entry must add exactly
    // one to it.
    const auto asked = Link().Sent("getAsynchPVPValues").size();
    OpenArena();
    game.Wait("ArenaScreen");
    EXPECT_EQ(Link().Sent("getAsynchPVPValues").size(), asked + 1);
    EXPECT_THAT(game.Text("ArenaScreen/runes/value"), testing::EndsWith("/5"));
}

TEST_F(ArenaScreens, AHostileOfferShowsNamesAsWrittenAndHidesBrokenDecks) {
    StartRegular();
    // The offer has to be in the cache before it is edited, hence the second of game time;
    // CachedOpponents is dereferenced right after.
    Manager().GetAsynchOpponentsWithCallback({});
    game.Run(1s);
    JsonObject& offer = *CurrentPlayer().CachedOpponents;
    // One flaw per tier: a name with markup in it, an empty deck and a deck that cannot be read.
    // The name does no harm to its opponent, so one of the three remains to be picked.
    offer["low"].at(0).at("player_name") = "<size=400>Big";
    offer["med"].at(0).at("deck") = "";
    offer["high"].at(0).at("deck") = "no,cards";
    OpenArena();
    game.Tap("ArenaScreen/battle");
    game.Wait("AsynchOpponentPopup");
    EXPECT_EQ(game.FindAll("AsynchOpponentPopup/pick").size(), 1);
    // The tag is found as part of the text, so it was shown as plain letters and not taken as a
    // size.
    EXPECT_TRUE(game.Find("AsynchOpponentPopup/low/~<size=400>Big"));

    game.Back();
    // Breaks the last usable deck as well; with nobody left, the popup has to say so instead of
    // showing an empty list.
    CurrentPlayer().CachedOpponents->at("low").at(0).at("deck") = "";
    game.Tap("ArenaScreen/battle");
    Show("AsynchOpponentPopup", "AsynchOpponentPopup-nobody");
    EXPECT_TRUE(game.Find("AsynchOpponentPopup/noOpponents"));
    EXPECT_EQ(Manager().GetOpponentListCount("low"), 0);
}

TEST_F(ArenaScreens, AnOfferThatComesAfterTheSearchGaveUpStandsBesideItsNoticeAndIsPickedOnce) {
    StartRegular();
    OpenArena();
    game.Wait("ArenaScreen");
    // Without this the popup could be filled from the cache and would not have to search.
    CurrentPlayer().CachedOpponents.reset();
    // The screen may be fetching an offer already.
    Link().Inject(Fault::DelayReply, "getPVPMatches", 2, 70s);
    game.Tap("ArenaScreen/battle");
    game.Wait("AsynchOpponentPopup");
    // The search has given up after 62 seconds while the answer is held back for 70. The next 10
    // seconds bring the clock to 72, so the late offer is in by then.
    game.Run(62s);
    EXPECT_TRUE(game.Find("AsynchOpponentPopup/noOpponents"));
    game.Run(10s);
    Show("AsynchOpponentPopup", "AsynchOpponentPopup-late");
    EXPECT_TRUE(game.Find("AsynchOpponentPopup/noOpponents"));
    EXPECT_EQ(game.FindAll("AsynchOpponentPopup/pick").size(), 3);
    game.Tap("AsynchOpponentPopup/low/pick");
    // The first pick locks the other buttons; a second one could start another battle, which the
    // count of sent commands rules out below.
    EXPECT_FALSE(game.CanTap("AsynchOpponentPopup/med/pick"));
    WaitForBattle();
    EXPECT_EQ(Link().Sent("asynchPVPBattleStarted").size(), 1);
}

TEST_F(ArenaScreens, NoBattleStartsOnceTheRoundIsOver) {
    StartRegular();
    OpenArena();
    game.Tap("ArenaScreen/battle");
    game.Wait("AsynchOpponentPopup");
    // Ends the round a second ago while the opponents are still on show, so the pick itself has to
    // notice it.
    Manager().NextArenaReset = game.Now() - 1s;
    PickOpponent();
    game.Tap("ConfirmationPopup/confirm");
    EXPECT_TRUE(Link().Sent("asynchPVPBattleStarted").empty());

    // With the time left unknown, entering the new week cannot go on to a battle and ends in a
    // message.
    Break("getWeeklyLeaderboardTimeLeft");
    game.Tap("ArenaScreen/battle");
    game.Tap("ArenaNewWeekPopup/enter");
    Show("ArenaMessagePopup", "ArenaMessagePopup-roundOver");
}

TEST_F(ArenaScreens, NoBattleLoadsWhenMaintenanceBeginsBeforeTheServerAnswers) {
    StartRegular();
    // Set before the restart and reckoned from the game's own clock, as its times are.
    game.Backend().SetMaintenance(std::chrono::sys_seconds(std::chrono::seconds(game.Now().UnixSeconds() + 20)));
    PlayerDataManager::Instance().SaveGame();
    RestartToMenu();
    OpenArena();
    game.Tap("ArenaScreen/battle");
    // The reply is held for 25 seconds and maintenance begins at most 20 seconds from its setting,
    // so it has begun before the answer comes. The 30 seconds below cover both.
    Link().Inject(Fault::DelayReply, "asynchPVPBattleStarted", 1, 25s);
    PickOpponent();
    game.Run(30s);
    EXPECT_TRUE(game.IsShown("MaintenanceModePopup"));
    // The server did accept the start, so the rune is spent, 5 down to 4, though no battle is
    // loaded.
    EXPECT_EQ(Manager().GetPVPEnergy(), 4);
    EXPECT_FALSE(BattleManager::Instance());
}

TEST_F(ArenaScreens, ARivalIsFoughtForARuneAndTheOfferIsUsedUp) {
    StartRegular();
    OpenArena();
    game.Tap("ArenaScreen/battle");
    PickOpponent();
    WaitForBattle();
    EXPECT_TRUE(BattleManager::Instance()->IsPVPRegularMatch());
    EXPECT_EQ(Manager().GetPVPEnergy(), 4);
    // The pick was from "low", yet "high" is empty too: one battle uses up the whole offer.
    EXPECT_EQ(Manager().GetOpponentListCount("high"), 0);
}

TEST_F(ArenaScreens, AWinOverABotEarnsItsStarsAndLeadsBackToTheArena) {
    StartNewcomer();
    OpenArena();
    // A newcomer has not entered this round yet, so the new week's popup stands before the
    // opponents.
    game.Tap("ArenaNewWeekPopup/enter");
    PickOpponent();
    game.PlayBattle();
    game.RunUntil("the way on", [&] { return game.CanTap("BattleResultsScreen/battle"); });
    EXPECT_EQ(CurrentPlayer().ArenaGamesWon, 1);

    game.Tap("BattleResultsScreen/battle");
    game.Wait("AsynchOpponentPopup");
    // One win brings 10 stars, and its start took one of the 5 runes.
    EXPECT_EQ(game.Text("ArenaScreen/ranking/stars"), "10");
    EXPECT_EQ(game.Text("ArenaScreen/runes/value"), "4/5");
}

TEST_F(ArenaScreens, AnotherPlayerOnTheBoardIsChallengedWithTheirSavedDeck) {
    StartRegular();
    // A second client on the same backend plays the other player, so that the board holds someone
    // real to the server.
    const Server::BackendClient other(game.Backend());
    const int otherId = other.NewPlayer().PlayerId;
    const auto saveDeck = [&](const std::string& deck) {
        other.Command("savePlayerStats",
                      {{"playerId", otherId}, {"playerName", "Marigold"}, {"playerLevel", 9}, {"deckStr", deck}});
    };
    // Five battles are what it takes to be ranked, and the player needs their own five below to
    // see the board.
    for (int battle = 0; battle < 5; ++battle) {
        other.Command("asynchPVPBattleStarted", {{"playerId", otherId}, {"opponentId", -1}});
        other.Command("asynchPVPBattleFinished", {{"playerId", otherId}, {"opponentId", -1}, {"outcome", "win"}});
    }
    Win(5);
    saveDeck("garbage");
    game.AllowError("getDirectPVPOpponent failed");
    OpenArena();
    game.Tap("ArenaScreen/leaderboard");
    game.Wait("ArenaLeaderboardPopup");
    game.Run(1s);
    const Node* name = game.Find("ArenaLeaderboardPopup/~Marigold");
    ASSERT_TRUE(name);
    // Held by a Ref, since the button is tapped again after the failed challenge, when many frames
    // have passed.
    const Ref<Node> fight = name->Parent()->FindDescendant("fight");
    const Node* own = game.Find("ArenaLeaderboardPopup/~" + CurrentPlayer().PlayerName);
    ASSERT_TRUE(own);
    // The player's own row may lack the button or keep it inactive; either will do.
    const Node* ownFight = own->Parent()->FindDescendant("fight");
    EXPECT_TRUE(!ownFight || !ownFight->ActiveInHierarchy()) << "a player offered a fight against themself";
    // The saved deck cannot be read, so the challenge ends in a notice and the board stays usable.
    game.Tap(fight);
    game.Wait("GenericSmallPopup");
    game.WaitUntilClosed("GenericSmallPopup");

    // The rival now gets the player's own defense deck, a valid one, which is why the deck sizes
    // can be compared at the end.
    saveDeck(CurrentPlayer().ConvertDefenseDeckToServerStr().value());
    game.Tap(fight);
    WaitForBattle();
    EXPECT_TRUE(BattleManager::Instance()->IsPVPDirectChallenge());
    EXPECT_EQ(BattleManager::Instance()->Opponent().Name, "Marigold");
    EXPECT_EQ(BattleManager::Instance()->Opponent().Deck.size(), CurrentPlayer().Deck().size());
}

TEST_F(ArenaScreens, TheFifthDailyWinOpensTheChest) {
    StartRegular();
    // The count stands at the fifth win, so that the reset to 0 can be seen after the chest was
    // opened.
    CurrentPlayer().SetUserFlag(ArenaManager::PVPAwardCount, 5);
    PVPRewardPopupParameters award;
    award.IsAward = true;
    award.Gems = 5;
    UI().ActivateGUI("PVPRewardPopup", award);
    game.Run(2s);
    Show("PVPRewardPopup", "PVPRewardPopup-chest");
    EXPECT_EQ(game.Text("PVPRewardPopup/message"), "The chest held 5 gems!");
    game.Back();
    game.WaitUntilClosed("PVPRewardPopup");
    EXPECT_TRUE(CurrentPlayer().HasDeclinedPopup("PVPAwards"));

    // Opened without parameters, the same popup shows the way to the next chest and not an award.
    UI().ActivateGUI("PVPRewardPopup");
    Show("PVPRewardPopup", "PVPRewardPopup-pending");
    EXPECT_EQ(CurrentPlayer().GetUserFlag<int>(ArenaManager::PVPAwardCount), 0);
    game.Tap("PVPRewardPopup/battle");
    game.Wait("ArenaScreen");
}

TEST_F(ArenaScreens, TheInvitationClosesAndRunsItsCallback) {
    game.LeaveGallery();  // The invitation opens here over the menu; a player meets it over the bosses after a win.
    StartRegular();
    bool accepted = false;
    GoToPvPPopupParameters invitation;
    invitation.ConfirmCallback = [&] { accepted = true; };
    UI().ActivateGUI("GoToPvPPopup", invitation);
    Show("GoToPvPPopup", "GoToPvPPopup-invitation");
    game.Tap("GoToPvPPopup/goToArena");
    // The popup is closed before the flag is read, and before `accepted`, which the callback holds
    // by reference, goes out of scope.
    game.WaitUntilClosed("GoToPvPPopup");
    EXPECT_TRUE(accepted);
}

}  // namespace
}  // namespace Halvery::Vantrel
