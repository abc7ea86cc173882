/*
 * Plays the portal event from the menu to its end: the lobby, the tier track with its free and
 * paid rewards, the pass, the chests and the claim left over after the event. The fixture takes
 * the first current event and keeps its pointer, so a test can change tiers or the end date in
 * place and the screens follow. Progress, keys and chest counts are written straight into
 * PortalManager and the wallet before a screen opens, which reads them from there. Checks then
 * compare texts, balances, heard clicks and the places of nodes on screen.
 */
#include "app/data/game_data_manager.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/battle_manager.hpp"
#include "engine/render/display.hpp"
#include "engine/scene/template.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_parameters.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "framework/lists/data_list.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::StartsWith;

class PortalEvents : public GameTest {
protected:
    void SetUp() override {
        StartVeteran();
        // Needs the game started by StartVeteran. at(0) throws when no event is running, which
        // ends the test here and not later at an empty pointer.
        event = Portals().GetAllCurrentPortalEvents().at(0);
        // Starts every test without keys, so the key balances expected below are exactly what the
        // test itself granted.
        Wallet().SetLTEKeyBalance(0);
    }

    static PortalManager& Portals() { return PortalManager::Instance(); }
    static CurrenciesManager& Wallet() { return CurrenciesManager::Instance(); }

    // Writes the whole progress record of the event, not just the two numbers: fields left out
    // take their defaults. Tests call it before Enter, so that the screen is built from it.
    void SetProgress(int tier, int wins) {
        Portals().SavePortalProgressInfo(
            {.PortalSaveName = event->SaveName, .PortalCurrentTier = tier, .PortalBattleWins = wins});
    }

    void TapIn(const std::string& gui, const std::string& button) {
        game.Wait(gui);
        game.Tap(gui + "/" + button);
    }

    // Takes the player's way, so the main menu has to be on screen. Opening the event from the
    // lobby also selects it, which tests that open a popup by its name have to do themselves.
    void Enter() {
        game.Tap("MainMenuScreen/events");
        TapIn("PortalLobbyPopup", "open");
    }

    /// As by its name: no screen of the game leads to the chests.
    void OpenChests() {
        LTEChestsScreenParameters parameters;
        parameters.CurrentEvent = event;
        parameters.DisplayedPrizePool = event->AllPrizes();
        // RESTORE_LAST together with DISABLE_OTHERS keeps the screen below for the way back: the
        // portal screen in one test, the main menu in another.
        parameters.ExitMode = FlowModeExit::RESTORE_LAST;
        UI().ActivateGUI("LTEChestsScreen", parameters, FlowModeEnter::DISABLE_OTHERS);
    }

    /// With one key, drawn from the selected event.
    void OpenOneChest(PortalEventPtr selected) {
        Wallet().SetLTEKeyBalance(1);
        // The selection is set before the screen opens. It may be null: the screen still shows the
        // prizes of the fixture's event, but the draw has no event to take from.
        Portals().SelectedPortal = std::move(selected);
        OpenChests();
        TapIn("LTEChestsScreen", "open");
        Confirm();
    }

    void FillChestCounts() {
        // Taken by reference, as a copy would leave the manager's counts as they were. The index
        // also creates the entry for an event from which nothing has been drawn.
        auto& counts = Portals().PortalCardLimits()[event->SaveName];
        for (const CardPtr& card : event->AllPrizes()) {
            // A card drawn as often as its limit allows has no chest left. With this done for the
            // whole pool, every chest of the row counts as open.
            counts[card->CardName()] = PortalEvent::GetLimitsForCardType(*card);
        }
    }

    void Confirm() {
        game.Wait("PrePurchaseConfirmationPopup");
        game.Tap("PrePurchaseConfirmationPopup/confirm");
    }

    /// Only its own buttons close the popup.
    void ExpectATapBesideItLeavesIt(const std::string& gui) {
        // The tap goes to the popup's own background, and the second that follows is time enough
        // for a popup that wrongly closes.
        game.Tap(gui + "/background");
        game.Run(1s);
        EXPECT_TRUE(GuiDriver::IsShown(gui)) << gui;
    }

    /// What the track shows lies inside its viewport.
    static Rect TrackShown() {
        // The viewport is measured and not the list's content, which reaches far beyond the
        // visible part. World coordinates make it comparable with nodes from other parts of the
        // screen.
        return GuiDriver::Find("PortalScreen/track")->GetComponent<DataListBase>()->Scroll()->Viewport().WorldRect();
    }

    /// The pinned last tier stands beside the scrolling track, never over a tier it shows.
    static void ExpectTheSpotlightHidesNoTier() {
        const Node* spotlight = GuiDriver::Find("PortalScreen/spotlight");
        // The spotlight is absent while the last tier is visible in the track, so this helper is
        // only for positions where it is expected to stand.
        ASSERT_TRUE(spotlight);
        EXPECT_FALSE(spotlight->WorldRect().Overlaps(TrackShown()));
    }

    /// The card the portal lesson holds up, lifted over the guide's shade, hides no tier, the track's or the pinned
    /// one, and lies clear of the guide's words.
    static void ExpectTheLessonsCardHidesNoTier() {
        const Node* card = GuiDriver::Find("TutorialScreen/highlighted/tutorialCard");
        const Node* spotlight = GuiDriver::Find("PortalScreen/spotlight");
        const Node* words = GuiDriver::Find("TutorialScreen/bubble");
        ASSERT_TRUE(card && spotlight && words);
        EXPECT_FALSE(card->WorldRect().Overlaps(TrackShown()));
        EXPECT_FALSE(card->WorldRect().Overlaps(spotlight->WorldRect()));
        EXPECT_FALSE(card->WorldRect().Overlaps(words->WorldRect()));
    }

    // Shared with the game: zeroing an energy cost or moving EndDate here changes the event that
    // the open screens work with.
    PortalEventPtr event;
};

TEST_F(PortalEvents, TheTutorialEndsAndBackLeadsToTheMenu) {
    TutorialManager::Instance().RestartFTUELTE();
    Enter();
    game.Wait("PortalOpenPopup");
    EXPECT_TRUE(game.Find("PortalScreen/tutorial"));
    game.Tap("PortalOpenPopup/enter");
    for (const std::string picture : {"PortalScreen.tutorialCard", "PortalScreen.tutorialTime"}) {
        // Four seconds let the guide reach its next message. Picture and card check come before
        // the tap, which moves the lesson on; only the first message holds up the card.
        game.Run(4s);
        game.Picture(picture);
        if (picture == "PortalScreen.tutorialCard") ExpectTheLessonsCardHidesNoTier();
        game.Tap("TutorialScreen/background");
    }
    game.Wait("PortalScreen");
    EXPECT_EQ(TutorialManager::Instance().LTETutorialCurrentStep(), 101);
    EXPECT_FALSE(game.Find("PortalScreen/tutorial"));
    game.Back();
    game.Wait("PortalLobbyPopup");
    game.Back();
    game.Wait("MainMenuScreen");
}

TEST_F(PortalEvents, WithoutASelectionOrAScreenBelowItStillLeadsSomewhere) {
    // Nothing is selected and CLOSE_OTHERS leaves no screen below. The title shows that the screen
    // falls back to the first current event, and Back has to open the lobby since there is nothing
    // to return to.
    UI().ActivateGUI("PortalScreen", FlowModeEnter::CLOSE_OTHERS);
    game.Wait("PortalScreen");
    EXPECT_EQ(game.Text("PortalScreen/title"), event->DisplayName);
    game.Back();
    TapIn("PortalLobbyPopup", "back");
    game.Wait("MainMenuScreen");
}

TEST_F(PortalEvents, ABattleCostsEnergyAndAWinCompletesTheFirstTier) {
    Enter();
    game.Wait("PortalScreen");
    const int energy = CurrentPlayer().CurrentEnergy;
    game.Tap("PortalScreen/battle");
    // Checked before the battle is played: the energy is paid on the tap, whatever the outcome.
    EXPECT_EQ(CurrentPlayer().CurrentEnergy, energy - event->GetTier(1).EnergyCost);
    game.PlayBattle();
    EXPECT_EQ(Portals().GetPortalProgressInfo(event->SaveName).PortalCurrentTier, 2);
}

TEST_F(PortalEvents, AFreeBossShowsItsCostWithoutTheEnergy) {
    // The reference is what makes this change the event's own tiers. All are set, so the test does
    // not depend on which tier is current.
    for (auto& [number, tier] : event->Tiers) tier.EnergyCost = 0;
    CurrentPlayer().CurrentEnergy = 0;
    Enter();
    game.Wait("PortalScreen");
    EXPECT_EQ(game.Text("PortalScreen/battleCost/cost"), "0");
    // A free battle keeps its cost text, "0", but drops the energy icon and the energy counter;
    // with no energy left the button must still start the battle.
    EXPECT_FALSE(game.Find("PortalScreen/battleCost/energyIcon"));
    EXPECT_FALSE(game.Find("PortalScreen/energy"));
    game.Picture("PortalScreen.free");
    ExpectTheSpotlightHidesNoTier();
    game.Tap("PortalScreen/battle");
    game.PlayBattle();
    EXPECT_EQ(Portals().GetPortalProgressInfo(event->SaveName).PortalBattleWins, 1);
}

TEST_F(PortalEvents, AnEventWithoutBattlegroundEffectsShowsNone) {
    // Emptied before the screen opens, as the effect is looked up for the event on entering. The
    // large tier view has to appear all the same.
    GameDataManager::Instance().BattleEffectConfigData().clear();
    Enter();
    game.Wait("PortalScreen");
    EXPECT_TRUE(game.Find("PortalScreen/large"));
    EXPECT_FALSE(game.Find("PortalScreen/effect"));
}

TEST_F(PortalEvents, AReachedTierIsClaimedOnceAndTheListShowsTheRest) {
    SetProgress(1, 2);
    Enter();
    game.Wait("PortalScreen");
    // Two wins are stored and the view reads 1 / 2. This fits a first tier that takes one win, as
    // in the battle test above, with the other win counting towards the second.
    EXPECT_EQ(game.Text("PortalScreen/large/wins"), "1 / 2");
    // A portal key shows only its number.
    EXPECT_EQ(game.Text("PortalScreen/track/free[0]/rewardText"), "1");
    EXPECT_TRUE(game.Find("PortalScreen/large/free/icon"));
    EXPECT_FALSE(game.Find("PortalScreen/track/free[0]/icon"));
    game.Drag("PortalScreen/track", {300, 0});
    game.Run(2s);
    game.Picture("PortalScreen.claimed");
    ExpectTheSpotlightHidesNoTier();
    game.Tap("PortalScreen/track/free");
    // The second tap finds the reward already claimed: the balance below is 1, not 2.
    game.Tap("PortalScreen/track/free");
    EXPECT_EQ(Wallet().LTEKeyBalance(), 1);
    // The claim is the tier's, not the view's: a view that the list gives the tier again shows it claimed.
    game.Drag("PortalScreen/track", {-4000, 0});
    game.Run(2s);
    game.Drag("PortalScreen/track", {4000, 0});
    game.Run(2s);
    EXPECT_TRUE(game.Find("PortalScreen/track/free[0]/claimed"));
    EXPECT_FALSE(game.Find("PortalScreen/track/free[0]/claimable"));

    game.Tap("PortalScreen/toLastTier");
    game.Run(1s);
    // The last tier now stands in the track itself, so its pinned copy has to go.
    EXPECT_FALSE(game.Find("PortalScreen/spotlight"));

    game.Tap("PortalScreen/allRewards");
    game.Wait("PortalRewardListPopup");
    game.LetRest();
    EXPECT_EQ(game.Text("PortalRewardListPopup/detail"), "");
    TapIn("PortalRewardListPopup", "tap[1]");
    game.Wait("GenericSmallPopup");
    // The space before the 1 belongs to the check: without it "11 more time" would match too.
    EXPECT_THAT(game.Text("GenericSmallPopup/message"), testing::EndsWith(" 1 more time to win this reward!"));
}

TEST_F(PortalEvents, TheRewardListNamesEachTiersPrize) {
    const CardList prizes = event->AllPrizes();
    const auto diamond =
        std::ranges::find_if(prizes, [](const CardPtr& card) { return !card->IsUpgrade() && card->IsRarityDiamond(); });
    // Stops the test if the pool holds no Diamond card; the cases below dereference the iterator
    // while they are being built.
    ASSERT_NE(diamond, prizes.end());
    const struct {
        PortalRewardData Reward;
        std::string Detail;
        bool Icon;
    } cases[] = {
        // Captioned "Rare" whatever its rarity, a Diamond card would be misnamed.
        {{.RewardType = "Card", .RewardValue = (*diamond)->CardName()}, "Diamond Card", false},
        {{.RewardType = "Coins", .RewardValue = "100"}, "100 Coins", true},
        // Keys and dust are named by nothing, also not by the row's last tier from the pool.
        {{.RewardType = "Wheel", .RewardValue = "2"}, "", false},
        {{.RewardType = "Gems", .RewardValue = "5"}, "5 Gems", true},
        {{.RewardType = "Dust", .RewardValue = "80"}, "", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Detail);
        // The first tier's free rewards are replaced by the one under test, so the detail the list
        // shows on opening is that reward's.
        event->Tiers.begin()->second.FreeRewards = {each.Reward};
        PortalRewardListParameters parameters;
        parameters.CurrentEvent = event;
        UI().ActivateGUI("PortalRewardListPopup", parameters);
        game.Wait("PortalRewardListPopup");
        EXPECT_EQ(game.Text("PortalRewardListPopup/detail"), each.Detail);
        // The icon node is looked up as a child and asked whether it is active, as it stays in the
        // row even for rewards without one.
        const Node* icon = game.Find("PortalRewardListPopup/tap")->FindChild("icon");
        EXPECT_EQ(icon->ActiveInHierarchy(), each.Icon);
        game.Tap("PortalRewardListPopup/close");
        game.WaitUntilClosed("PortalRewardListPopup");
    }
}

TEST_F(PortalEvents, TheRewardListClicksForTheTabItSwitchesToAndForEachTabShown) {
    const struct {
        PortalRewardsTabTypes Tab;
        int Clicks;
    } cases[] = {
        // The tier tab is shown from the start: only the switch clicks.
        {PortalRewardsTabTypes::Tier, 1},
        {PortalRewardsTabTypes::Treasure, 2},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.Tab));
        // Clicks are counted per step: a LetRest comes before each count, so the numbers expected
        // are those of the one action and not a running total.
        game.LetRest();
        PortalRewardListParameters parameters;
        parameters.CurrentEvent = event;
        parameters.Tab = each.Tab;
        UI().ActivateGUI("PortalRewardListPopup", parameters);
        EXPECT_EQ(ClicksHeard(), each.Clicks);
        game.Wait("PortalRewardListPopup");
        game.Tap("PortalRewardListPopup/close");
        game.WaitUntilClosed("PortalRewardListPopup");
    }

    // The buttons that open the list make no sound of their own beside the list's.
    Enter();
    game.Wait("PortalScreen");
    game.LetRest();
    game.Tap("PortalScreen/allRewards");
    EXPECT_EQ(ClicksHeard(), 1);
    game.Wait("PortalRewardListPopup");
    game.LetRest();
    // Tapping a tab in the open list makes one click, while opening the list straight on that tab
    // makes two: one for the tab shown first and one for the switch.
    game.Tap("PortalRewardListPopup/treasureTab");
    EXPECT_EQ(ClicksHeard(), 1);
    game.Tap("PortalRewardListPopup/close");
    game.WaitUntilClosed("PortalRewardListPopup");
    Portals().SelectedPortal = event;
    OpenChests();
    game.Wait("LTEChestsScreen");
    game.LetRest();
    // The chests open the list on its treasure tab, hence 2 as in the table above, where the
    // track's button gives 1.
    game.Tap("LTEChestsScreen/seeRewards");
    EXPECT_EQ(ClicksHeard(), 2);
}

TEST_F(PortalEvents, APreviewShowsAtMostFourRewardsAndNoKeys) {
    game.LeaveGallery();  // The previews hold the test's own rewards and open over the menu, not the track.
    PortalPreviewTierRewardPopupParameters parameters;
    parameters.Rewards = {{.RewardType = "Wheel", .RewardValue = "2"},
                          {.RewardType = "Coins", .RewardValue = "100"},
                          {.RewardType = "Gems", .RewardValue = "5"},
                          {.RewardType = "Dust", .RewardValue = "80"},
                          {.RewardType = "Upgrade", .RewardValue = "Rare:3"}};
    parameters.Tier = "2";
    parameters.Rewardtype = PortalManager::EventpassType::PaidPass;
    UI().ActivateGUI("PortalPreviewTierRewardPopup", parameters);
    game.Wait("PortalPreviewTierRewardPopup");
    // Five rewards go in. The portal key is left out, and the remaining four fill the popup; the
    // loop below makes sure that no amount reads "x2", as the key's would.
    EXPECT_EQ(game.Find("PortalPreviewTierRewardPopup/rewards")->ChildCount(), 4);
    for (const Ref<Node>& amount : GuiDriver::FindAll("PortalPreviewTierRewardPopup/amount")) {
        EXPECT_NE(amount->GetComponent<Label>()->VisibleText(), "x2");
    }
    game.Picture("PortalPreviewTierRewardPopup.mixed");
    ExpectATapBesideItLeavesIt("PortalPreviewTierRewardPopup");
    game.Tap("PortalPreviewTierRewardPopup/close");
    game.WaitUntilClosed("PortalPreviewTierRewardPopup");

    // A currency reward is shown with its value, whatever that value is.
    parameters.Rewards = {{.RewardType = "Coins", .RewardValue = "0"}, {.RewardType = "Gems", .RewardValue = "-5"}};
    UI().ActivateGUI("PortalPreviewTierRewardPopup", parameters);
    game.Wait("PortalPreviewTierRewardPopup");
    std::vector<std::string> amounts;
    for (const Ref<Node>& amount : GuiDriver::FindAll("PortalPreviewTierRewardPopup/amount")) {
        amounts.push_back(amount->GetComponent<Label>()->VisibleText());
    }
    // ElementsAre also compares the order: the amounts are found with the gems before the coins,
    // the reverse of how the rewards were listed.
    EXPECT_THAT(amounts, testing::ElementsAre("x-5", "x0"));
    game.Picture("PortalPreviewTierRewardPopup.nothing");
}

TEST_F(PortalEvents, APassForAnEventThatHasEndedIsNotSold) {
    Portals().SelectedPortal = event;
    UI().ActivateGUI("PortalEventpassPopup");
    game.Wait("PortalEventpassPopup");
    // The event ends while the popup is already open, so the check has to happen when the purchase
    // is confirmed, not just when the pass is offered.
    event->EndDate = game.Now() - 1s;
    game.Tap("PortalEventpassPopup/purchase");
    Confirm();
    game.Wait("GenericSmallPopup");
    EXPECT_EQ(game.Text("GenericSmallPopup/message"), Localized("UI_EventPassEventEnded"));
    EXPECT_FALSE(GuiDriver::IsShown("GenericPurchasePopup"));
    EXPECT_FALSE(GuiDriver::IsShown("PortalEventpassPopup"));
}

TEST_F(PortalEvents, TheSpotlightLeavesWhenAWiderWindowShowsTheLastTier) {
    Enter();
    game.Wait("PortalScreen");
    EXPECT_TRUE(game.Find("PortalScreen/spotlight"));
    // At 5000 pixels the track has room for its last tier, and the pinned copy has to leave
    // without the player scrolling.
    Global<Display>().Resize({5000, 1080});
    game.Run(1s);
    EXPECT_FALSE(game.Find("PortalScreen/spotlight"));
    // The display is global and not part of the fixture, so the test sets a smaller size again.
    // The check above is an EXPECT, so this line is reached even when it fails.
    Global<Display>().Resize({1024, 768});
}

TEST_F(PortalEvents, ThePassOpensThePaidTrackAtOnce) {
    SetProgress(2, 1);
    Enter();
    game.Wait("PortalScreen");
    game.Drag("PortalScreen/track", {300, 0});
    game.Run(2s);
    game.Tap("PortalScreen/track/paid");
    game.Wait("PortalPreviewTierRewardPopup");
    game.LetRest();
    TapIn("PortalPreviewTierRewardPopup", "getPass");
    TapIn("PortalEventpassPopup", "seeAll");
    game.Wait("PortalEndEventClaimPopup");
    // Seen from the pass, the list of rewards is a preview: without an ok button there is nothing
    // to claim, and Back leads to the pass popup again.
    EXPECT_FALSE(game.Find("PortalEndEventClaimPopup/ok"));
    game.Picture("PortalEndEventClaimPopup.preview");
    ExpectATapBesideItLeavesIt("PortalEndEventClaimPopup");
    game.Back();
    ExpectATapBesideItLeavesIt("PortalEventpassPopup");
    game.Tap("PortalEventpassPopup/purchase");
    Confirm();
    // Waits for the saved progress to say that the pass is unlocked; the purchase popup and the
    // paid track both follow from it.
    game.RunUntil("the pass", [&] { return Portals().GetPortalProgressInfo(event->SaveName).PortalEventpassUnlocked; });
    TapIn("GenericPurchasePopup", "ok");

    game.Wait("PortalScreen");
    // An owner would otherwise be offered the pass again, and pay for nothing.
    EXPECT_FALSE(game.Find("PortalScreen/pass"));
    // Counted after the purchase and before the tap, so the added card can only come from claiming
    // the paid tier and not from buying the pass.
    const int owned = CurrentPlayer().GetNumberOwned(event->ComboCard->CardName());
    game.Tap("PortalScreen/track/paid");
    EXPECT_EQ(CurrentPlayer().GetNumberOwned(event->ComboCard->CardName()), owned + 1);
}

TEST_F(PortalEvents, ABoughtKeyOpensTheLastChestWhichRefillsTheRow) {
    FillChestCounts();
    // One draw of the combo card is left and every other card is at its limit, so the next chest
    // can hold nothing else. This is what makes the prize below certain.
    --Portals().PortalCardLimits()[event->SaveName][event->ComboCard->CardName()];
    // The shop's way in only remembers that it came for the chests; nothing on the screen leads to them.
    PortalScreenParameters portal;
    portal.GoToSpinner = true;
    UI().ActivateGUI("PortalScreen", portal, FlowModeEnter::DISABLE_OTHERS);
    game.Wait("PortalScreen");
    game.Run(1s);
    EXPECT_FALSE(GuiDriver::IsShown("LTEChestsScreen"));
    EXPECT_FALSE(game.Find("PortalScreen/chests"));

    Portals().SelectedPortal = event;
    OpenChests();
    game.Wait("LTEChestsScreen");
    game.Tap("LTEChestsScreen/seeRewards");
    game.Wait("PortalRewardListPopup");
    game.Picture("PortalRewardListPopup.treasure");
    game.Tap("PortalRewardListPopup/close");
    game.Tap("LTEChestsScreen/open");
    // There is no key yet, so confirming opens the key shop instead of a chest. The pack bought
    // there brings the balance from 0 to 3.
    Confirm();
    game.Wait("LTEPortalKeysShop");
    game.LetRest();
    TapIn("LTEPortalKeysShop", "pack[1]/item");
    Confirm();
    game.Run(1s);
    EXPECT_EQ(game.Text("LTEChestsScreen/keyCount"), "x3");

    game.Tap("LTEChestsScreen/open");
    Confirm();
    game.Run(3s);
    game.Picture("LTEChestsScreen.prize");
    EXPECT_THAT(game.Text("LTEChestsScreen/rewardText"), testing::HasSubstr(event->ComboCard->DisplayName));
    game.Tap("LTEChestsScreen/ok");
    // That was the last card, so the row is refilled and starts at 0 opened. Of the 3 keys one was
    // used, which leaves 2.
    game.Wait("LTEResetPopup");
    game.LetRest();
    TapIn("LTEResetPopup", "close");
    game.Wait("LTEChestsScreen");
    EXPECT_THAT(game.Text("LTEChestsScreen/chestsOpened"), StartsWith("0/"));
    EXPECT_EQ(Wallet().LTEKeyBalance(), 2);
    TapIn("LTEChestsScreen", "back");
    game.Wait("PortalScreen");
}

TEST_F(PortalEvents, ARowOpenedEarlierStartsAgainAtItsFirstChest) {
    FillChestCounts();
    Portals().SelectedPortal = event;
    OpenChests();
    game.Wait("LTEResetPopup");
    // Left at "N/N", the row would say every chest is open while the next key opens the first.
    EXPECT_THAT(game.Text("LTEChestsScreen/chestsOpened"), StartsWith("0/"));
    game.Picture("LTEChestsScreen.refilled");
    // The chest stands midway between the title and the button.
    const Node* title = game.Find("LTEResetPopup/titlePlate");
    const Node* chest = game.Find("LTEResetPopup/emblem");
    const Node* button = game.Find("LTEResetPopup/unlockTreasures");
    ASSERT_TRUE(title && chest && button);
    // Y is a rectangle's lower edge and Max().y its upper one. With a title from 600 up, a chest
    // from 300 to 500 and a button reaching 200, both gaps are 100; a difference of up to 8 is
    // accepted.
    const float above = title->WorldRect().Y - chest->WorldRect().Max().y;
    const float below = chest->WorldRect().Y - button->WorldRect().Max().y;
    EXPECT_NEAR(above, below, 8);
    ExpectATapBesideItLeavesIt("LTEResetPopup");
    game.Tap("LTEResetPopup/close");
    game.Wait("LTEChestsScreen");
}

TEST_F(PortalEvents, TheBackKeyLeavesTheChestsEvenWhileOneOpens) {
    OpenOneChest(event);
    // Long enough for the opening to begin and far short of its end; the test above waits 3
    // seconds for the prize to be shown.
    game.Run(0.2s);
    game.Back();
    game.Wait("MainMenuScreen");
    // Lets the interrupted opening run past its end, which must not bring the screen back. The key
    // is spent and the drawn card is recorded all the same, so leaving early costs the player
    // nothing.
    game.Run(3s);
    EXPECT_FALSE(GuiDriver::IsShown("LTEChestsScreen"));
    EXPECT_EQ(Wallet().LTEKeyBalance(), 0);
    EXPECT_FALSE(Portals().PortalCardLimits()[event->SaveName].empty());
}

TEST_F(PortalEvents, AChestThatFindsNoPrizeTakesNoKey) {
    // With no event selected the draw comes up empty. The key must stay, and the button has to
    // work again for another try.
    OpenOneChest(nullptr);
    game.Run(3s);
    EXPECT_EQ(Wallet().LTEKeyBalance(), 1);
    EXPECT_TRUE(game.CanTap("LTEChestsScreen/open"));
    EXPECT_FALSE(game.Find("LTEChestsScreen/reward"));
}

TEST_F(PortalEvents, TheMenuGrantsWhatAnEndedEventLeftUnclaimed) {
    SetProgress(7, 15);
    // Saved by hand because the restart reads the progress from the save. The 14 days away carry
    // the game past the event's end, so the menu finds it as an inactive event with rewards left.
    PlayerDataManager::Instance().SaveGame();
    game.Away(14 * 24h);
    RestartToMenu();
    game.RunUntil("the claim", [] { return GuiDriver::IsShown("PortalEndEventClaimPopup"); });
    game.LetRest();
    // Coins, gems and dust; the keys are granted without a view.
    EXPECT_TRUE(game.Find("PortalEndEventClaimPopup/amount[2]"));
    EXPECT_FALSE(game.Find("PortalEndEventClaimPopup/amount[3]"));
    TapIn("PortalEndEventClaimPopup", "ok");
    EXPECT_EQ(Wallet().LTEKeyBalance(), 3);
    // Confirming also clears the old event's progress; if it stayed, the next start would grant
    // the same rewards again.
    EXPECT_TRUE(Portals().GetInactivePortalProgressInfo().empty());
}

TEST_F(PortalEvents, TheMenuButtonCountsOnAfterTheGameWasAway) {
    const std::string events = "MainMenuScreen/events/time";
    game.Wait("MainMenuScreen");
    const std::string before = game.Text(events);
    game.Away(2 * 24h);
    game.Run(1s);
    const std::string resumed = game.Text(events);
    EXPECT_NE(resumed, before);

    game.Tap("MainMenuScreen/adventure");
    game.Wait("PelkAdventureWorldsScreen");
    game.Back();
    game.Wait("MainMenuScreen");
    // Differing from the old text does not prove the new one right. Leaving the menu and coming
    // back gives the same text, so the count after the pause agrees with that of a fresh visit.
    EXPECT_EQ(game.Text(events), resumed);
}

TEST_F(PortalEvents, WonCardsAreShownAndTheMirrorCountsTheDays) {
    // The call below names only a tier and a track, so the event they belong to has to be selected
    // first.
    Portals().SelectedPortal = event;
    Portals().ShowTierRewardsEarned(4, EventpassType::PaidPass);
    game.Wait("PortalRewardPopup");
    EXPECT_THAT(game.Text("PortalRewardPopup/message"), StartsWith("You won 3 "));
    game.LetRest();
    ExpectATapBesideItLeavesIt("PortalRewardPopup");

    // The view is placed in the popup's window only to have somewhere to stand; it is then found
    // under that popup's path.
    Template::Find("AdventureMirrorView").Instantiate(game.Find("PortalRewardPopup/window"));
    game.Run(0.1s);
    // The cast drops the part of a day: 5.9 days left read "5". The short run above lets the new
    // view fill in its text first.
    EXPECT_EQ(game.Text("PortalRewardPopup/AdventureMirrorView/amount"),
              std::to_string(static_cast<int>(TotalDays(event->EndDate - game.Now()))));
}

}  // namespace
}  // namespace Halvery::Vantrel
