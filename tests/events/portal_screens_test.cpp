#include "battle/rules/battle_manager.hpp"
#include "engine/render/display.hpp"
#include "engine/scene/template.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_parameters.hpp"
#include "events/screens/portal_screen_parameters.hpp"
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
        event = Portals().GetAllCurrentPortalEvents().at(0);
        Wallet().SetLTEKeyBalance(0);
    }

    static PortalManager& Portals() { return PortalManager::Instance(); }
    static CurrenciesManager& Wallet() { return CurrenciesManager::Instance(); }

    void SetProgress(int tier, int wins) {
        Portals().SavePortalProgressInfo(
            {.PortalSaveName = event->SaveName, .PortalCurrentTier = tier, .PortalBattleWins = wins});
    }

    void TapIn(const std::string& gui, const std::string& button) {
        game.Wait(gui);
        game.Tap(gui + "/" + button);
    }

    void Enter() {
        game.Tap("MainMenuScreen/events");
        TapIn("PortalLobbyPopup", "open");
    }

    void Confirm() {
        game.Wait("PrePurchaseConfirmationPopup");
        game.Tap("PrePurchaseConfirmationPopup/confirm");
    }

    PortalEventPtr event;
};

TEST_F(PortalEvents, TheTutorialEndsAndBackLeadsToTheMenu) {
    TutorialManager::Instance().RestartFTUELTE();
    Enter();
    TapIn("PortalOpenPopup", "enter");
    for (const char* picture : {"PortalScreen.tutorialCard", "PortalScreen.tutorialTime"}) {
        game.Run(4s);
        game.Picture(picture);
        game.Tap("TutorialScreen/background");
    }
    game.Wait("PortalScreen");
    EXPECT_EQ(TutorialManager::Instance().LTETutorialCurrentStep(), 101);
    game.Back();
    game.Wait("PortalLobbyPopup");
    game.Back();
    game.Wait("MainMenuScreen");
}

TEST_F(PortalEvents, WithoutASelectionOrAScreenBelowItStillLeadsSomewhere) {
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
    EXPECT_EQ(CurrentPlayer().CurrentEnergy, energy - event->GetTier(1).EnergyCost);
    game.PlayBattle();
    EXPECT_EQ(Portals().GetPortalProgressInfo(event->SaveName).PortalCurrentTier, 2);
}

TEST_F(PortalEvents, AReachedTierIsClaimedOnceAndTheListShowsTheRest) {
    SetProgress(1, 2);
    Enter();
    game.Wait("PortalScreen");
    EXPECT_EQ(game.Text("PortalScreen/large/wins"), "1 / 2");
    // A portal key shows only its number.
    EXPECT_EQ(game.Text("PortalScreen/track/free[0]/rewardText"), "1");
    EXPECT_TRUE(game.Find("PortalScreen/large/free/icon"));
    EXPECT_FALSE(game.Find("PortalScreen/track/free[0]/icon"));
    game.Drag("PortalScreen/track", {300, 0});
    game.Run(2s);
    game.Picture("PortalScreen.claimed");
    game.Tap("PortalScreen/track/free");
    game.Tap("PortalScreen/track/free");
    EXPECT_EQ(Wallet().LTEKeyBalance(), 1);

    game.Tap("PortalScreen/toLastTier");
    game.Run(1s);
    EXPECT_FALSE(game.Find("PortalScreen/spotlight"));

    game.Tap("PortalScreen/allRewards");
    game.Wait("PortalRewardListPopup");
    game.LetRest();
    EXPECT_EQ(game.Text("PortalRewardListPopup/detail"), "1 Portal Key");
    TapIn("PortalRewardListPopup", "tap[1]");
    game.Wait("GenericSmallPopup");
    EXPECT_THAT(game.Text("GenericSmallPopup/message"), testing::EndsWith(" 1 more time to win this reward!"));
}

TEST_F(PortalEvents, TheRewardListNamesEachTiersPrize) {
    const CardList prizes = event->AllPrizes();
    const auto diamond =
        std::ranges::find_if(prizes, [](const CardPtr& card) { return !card->IsUpgrade() && card->IsRarityDiamond(); });
    ASSERT_NE(diamond, prizes.end());
    const struct {
        PortalRewardData Reward;
        std::string Detail;
    } cases[] = {
        // Captioned "Rare" whatever its rarity, a Diamond card would be misnamed.
        {{.RewardType = "Card", .RewardValue = (*diamond)->CardName()}, "Diamond Card"},
        {{.RewardType = "Dust", .RewardValue = "80"}, "80 Dust"},
        {{.RewardType = "Wheel", .RewardValue = "2"}, "2 Portal Keys"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Detail);
        event->Tiers.begin()->second.FreeRewards = {each.Reward};
        PortalRewardListParameters parameters;
        parameters.CurrentEvent = event;
        UI().ActivateGUI("PortalRewardListPopup", parameters);
        game.Wait("PortalRewardListPopup");
        EXPECT_EQ(game.Text("PortalRewardListPopup/detail"), each.Detail);
        game.Tap("PortalRewardListPopup/close");
        game.WaitUntilClosed("PortalRewardListPopup");
    }
}

TEST_F(PortalEvents, APreviewOfATierOfKeysShowsTheKeys) {
    PortalPreviewTierRewardPopupParameters parameters;
    parameters.Rewards = {{.RewardType = "Wheel", .RewardValue = "2"}};
    parameters.Tier = "2";
    parameters.Rewardtype = PortalManager::EventpassType::PaidPass;
    UI().ActivateGUI("PortalPreviewTierRewardPopup", parameters);
    game.Wait("PortalPreviewTierRewardPopup");
    EXPECT_EQ(game.Text("PortalPreviewTierRewardPopup/amount"), "x2");
}

TEST_F(PortalEvents, TheSpotlightLeavesWhenAWiderWindowShowsTheLastTier) {
    Enter();
    game.Wait("PortalScreen");
    EXPECT_TRUE(game.Find("PortalScreen/spotlight"));
    Global<Display>().Resize({5000, 1080});
    game.Run(1s);
    EXPECT_FALSE(game.Find("PortalScreen/spotlight"));
    Global<Display>().Resize({1024, 768});
}

TEST_F(PortalEvents, ThePassOpensThePaidTrackAtOnce) {
    SetProgress(2, 1);
    Enter();
    game.Wait("PortalScreen");
    game.Drag("PortalScreen/track", {300, 0});
    game.Run(2s);
    game.Tap("PortalScreen/track/paid");
    TapIn("PortalPreviewTierRewardPopup", "getPass");
    TapIn("PortalEventpassPopup", "seeAll");
    game.Wait("PortalEndEventClaimPopup");
    EXPECT_FALSE(game.Find("PortalEndEventClaimPopup/ok"));
    game.Picture("PortalEndEventClaimPopup.preview");
    game.Back();
    game.Tap("PortalEventpassPopup/purchase");
    Confirm();
    game.RunUntil("the pass", [&] { return Portals().GetPortalProgressInfo(event->SaveName).PortalEventpassUnlocked; });
    TapIn("GenericPurchasePopup", "ok");

    game.Wait("PortalScreen");
    const int owned = CurrentPlayer().GetNumberOwned(event->ComboCard->CardName());
    game.Tap("PortalScreen/track/paid");
    EXPECT_EQ(CurrentPlayer().GetNumberOwned(event->ComboCard->CardName()), owned + 1);
}

TEST_F(PortalEvents, ABoughtKeyOpensTheLastChestWhichRefillsTheRow) {
    auto& counts = Portals().PortalCardLimits()[event->SaveName];
    for (const CardPtr& card : event->AllPrizes()) counts[card->CardName()] = PortalEvent::GetLimitsForCardType(*card);
    --counts[event->ComboCard->CardName()];
    PortalScreenParameters parameters;
    parameters.GoToSpinner = true;
    UI().ActivateGUI("PortalScreen", parameters, FlowModeEnter::DISABLE_OTHERS);

    game.Wait("LTEChestsScreen");
    game.Tap("LTEChestsScreen/seeRewards");
    game.Wait("PortalRewardListPopup");
    game.Picture("PortalRewardListPopup.treasure");
    game.Tap("PortalRewardListPopup/close");
    game.Tap("LTEChestsScreen/open");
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
    game.Wait("LTEResetPopup");
    game.LetRest();
    TapIn("LTEResetPopup", "close");
    game.Wait("LTEChestsScreen");
    EXPECT_THAT(game.Text("LTEChestsScreen/chestsOpened"), StartsWith("0/"));
    EXPECT_EQ(Wallet().LTEKeyBalance(), 2);
    TapIn("LTEChestsScreen", "back");
    game.Wait("PortalScreen");
}

TEST_F(PortalEvents, TheMenuGrantsWhatAnEndedEventLeftUnclaimed) {
    SetProgress(7, 15);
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
    EXPECT_EQ(game.Text(events), resumed);
}

TEST_F(PortalEvents, WonCardsAreShownAndTheMirrorCountsTheDays) {
    Portals().SelectedPortal = event;
    Portals().ShowTierRewardsEarned(4, EventpassType::PaidPass);
    game.Wait("PortalRewardPopup");
    EXPECT_THAT(game.Text("PortalRewardPopup/message"), StartsWith("You won 3 "));
    game.LetRest();

    Template::Find("AdventureMirrorView").Instantiate(game.Find("PortalRewardPopup/window"));
    game.Run(0.1s);
    EXPECT_EQ(game.Text("PortalRewardPopup/AdventureMirrorView/amount"),
              std::to_string(static_cast<int>(TotalDays(event->EndDate - game.Now()))));
}

}  // namespace
}  // namespace Halvery::Vantrel
