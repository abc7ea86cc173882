/*
 * Drives shared widgets through a running interface and checks what a player would read and tap:
 * currency counters, the energy clock, countdown timers, tooltips, the level lock, the reward
 * popup and a leaderboard. The fixture registers a few templates, starts the interface and sets
 * known balances. Each widget test then opens a screen, changes player data or calls a widget, and
 * runs simulated time before reading labels by path, so the durations given to Run decide which
 * stage of an animation is seen. The last test uses the same fixture for the notice about a save
 * that cannot be used.
 */
#include <gtest/gtest.h>

#include "app/screens/currency_reward_popup_parameters.hpp"
#include "app/widgets/countdown_timers.hpp"
#include "arena/screens/base_leaderboard_popup.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/pools/pool_manager.hpp"
#include "framework/widgets/pelk_level_lock_view.hpp"
#include "framework/widgets/tool_tip_view.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "player/views/currency_hud.hpp"
#include "player/views/energy_counter_view.hpp"
#include "support/framework/gui_test.hpp"
#include "support/game/player_fixture.hpp"

namespace Halvery::Vantrel {
namespace {

// Serves as the row of both sample lists: each list passes its own model type and overload
// resolution picks the matching Populate. The label is looked up from the row component itself, so
// the SampleRow template has to stay a label that carries this class.
struct SampleRow : Component {
    void Populate(const LeaderboardEntry& entry) { GetComponent<Label>()->SetText(entry.Name); }
    void Populate(const TierRewardSlotModel& model) { GetComponent<Label>()->SetText(model.TitleString); }
};
using SampleEntries = DataList<SampleRow, LeaderboardEntry>;
using SampleRewards = DataList<SampleRow, TierRewardSlotModel>;

// Feeds the base popup through its virtual hooks, which are private here and so are reached
// through the base class. Availability follows ArenaWeeklyPlays: at 0 the popup offers the message
// and button below, from 1 on it shows the boards.
class FixtureBoard : public BaseLeaderboardPopup {
    void InitGlobalLeaderboard() override {
        globalLeaderboards = std::make_shared<Leaderboard>(LeaderboardType::Global);
    }
    void InitPersonalLeaderboard() override {
        personalLeaderboard = std::make_shared<Leaderboard>(LeaderboardType::PersonalHeroic);
    }
    void InitFirstRewardsInfoList() override {}
    // Makes Tier 0 to Tier 29 and marks index 20 as reached, far enough down that the list has to
    // scroll to it. The leaderboard test measures where that scroll ends.
    void InitSecondRewardsInfoList() override {
        for (int tier = 0; tier < 30; ++tier)
            secondRewardsTabInfoList.push_back({.TitleString = fmt::format("Tier {}", tier)});
        secondRewardsTabAchievedIndex = 20;
    }
    bool HasStaticTitle() const override { return false; }
    bool IsLeaderboardAvailable() const override { return CurrentPlayer().ArenaWeeklyPlays > 0; }
    std::string GetLeaderboardUnavailableMessage() const override { return "Play a battle to be ranked."; }
    std::string GetLeaderboardUnavailableButtonText() const override { return "Battle"; }
};

struct SampleScreen : Screen {};

// The templates name these classes as plain text, so a class missing here would fail when its
// template is used and not at compile time. Both lists are registered under their alias names,
// which entryList and rewardList repeat.
REGISTER_COMPONENT(SampleRow);
REGISTER_COMPONENT(SampleEntries);
REGISTER_COMPONENT(SampleRewards);
REGISTER_COMPONENT(FixtureBoard);
REGISTER_COMPONENT(SampleScreen);

// The ids given here, such as event, generic, edge and lock, are the paths the tests look up, so
// renaming one breaks tests at run time. The edge button sits at the left anchor for the tooltip
// test.
constexpr const char* Templates = R"(<templates>
  <gui id="SharedWidgets" class="SampleScreen" picturedByHand="true">
    <backdrop sprite="Landscape/Dusk"/>
    <use template="TopBar" into="/" energy="true" dust="true" orbs="true"/>
    <use template="CurrencyHUD" id="skulls" currency="Skulls" pos="-200 180"/>
    <use template="CurrencyHUD" id="manual" currency="Keys" manualUpdate="true" pos="0 180"/>
    <use template="EventCountdownTimer" id="event" pos="-200 100"/>
    <use template="GenericCountdownTimer" id="generic" pos="60 100"/>
    <use template="TurningDropdown" options="Name; Power" pos="320 100"/>
    <button id="edge" text="Edge" anchor="left" size="100 60" y="-100"/>
    <use id="arena" template="HomeTile" icon="drawing/crossed-swords" text="Arena" y="-200">
      <use template="LevelLock" id="lock" margin="3 3 3 8" lockSize="44"><set target="padlock" y="28"/></use>
    </use>
  </gui>
  <label id="SampleRow" class="SampleRow" style="heading" size="820 64"/>
  <use id="FixtureBoard" template="LeaderboardFrame" class="FixtureBoard" picturedByHand="true" entryList="SampleEntries" entryRow="SampleRow"
       rewardList="SampleRewards" rewardRow="SampleRow" firstRewards="Weekly Rewards" secondRewards="Season Rewards">
    <set target="title" text="Leaderboard"/>
  </use>
</templates>)";

class Widgets : public StarterFixture {
protected:
    // The member ui is already constructed when this body passes it on. Pools are instantiated
    // just when no manager is ready, so one that is already there is reused. The balances are set
    // before a screen opens and are the starting points of the sums below, as in 2450 + 1000 =
    // 3450.
    Widgets() {
        Global<TemplateLibrary>().Add(Templates, "widgets_test.cpp");
        StartInterface(ui);
        if (!PoolManager::IsReady()) Template::Find("Pools").Instantiate();
        player->CurrencyBalance = 2450;
        player->PremiumBalance = 85;
        player->DustBalance = 0;
    }

    void Open(const std::string& gui = "SharedWidgets", AnyParameters parameters = {}) {
        UI().ActivateGUI(gui, std::move(parameters));
        ui.Wait(gui);
    }

    // Hands out the component itself for calls that the driver does not offer. The screen must
    // already be open and the node must carry a T.
    template <class T>
    static T& Get(std::string_view path) {
        return *Ref<T>(Ref<Node>(GuiDriver::Find(path))->GetComponent<T>());
    }

    GuiDriver ui;
};

TEST_F(Widgets, ACounterRollsToTheNewBalance) {
    Open();
    EXPECT_EQ(ui.Text("dust/value"), "0");
    CurrenciesManager::Instance().EarnedCoins(1000, "test", "earned");
    CurrenciesManager::Instance().SpendGems(5, "test", "spent");
    CurrenciesManager::Instance().EarnedLTECurrency(4, "test", "earned");
    ui.Run(Seconds(0.7));
    EXPECT_EQ(ui.Text("coins/change"), "+1000");
    EXPECT_EQ(ui.Text("gems/change"), "-5");
    // These compare strings, not numbers. The order still holds because both bounds and the
    // rolling value have four digits.
    EXPECT_GT(ui.Text("coins/value"), "2450");
    EXPECT_LT(ui.Text("coins/value"), "3450");
    ui.Run(Get<CurrencyHUD>("coins").ChangeAnimationDuration());
    EXPECT_EQ(ui.Text("coins/value"), "3450");
    EXPECT_EQ(ui.Text("manual/value"), "0");

    CurrencyHUD& coins = Get<CurrencyHUD>("coins");
    // Starts a second roll and cuts it short with SetValue. Without the cancel, the roll would go
    // on writing its own numbers over the 7.
    coins.AddValue(500, CurrencyChange::Earn);
    ui.Run(Seconds(0.7));
    coins.SetValue(7);
    ui.Run(Seconds(0.2));
    EXPECT_EQ(ui.Text("coins/value"), "7") << "a value set at once stops the roll";

    // The currency changes while the counter is inactive. Once active again it must show the Keys
    // value, which is SpinsPurchased, and ignore the coin earned next. The lookup by name also
    // finds "keys" in lower case.
    coins.SetActive(false);
    coins.ChangeCurrencyType("Keys");
    coins.SetActive(true);
    CurrenciesManager::Instance().EarnedCoins(1, "test", "earned");
    ui.Run(Seconds(3));
    EXPECT_EQ(ui.Text("coins/value"), std::to_string(player->SpinsPurchased));
    EXPECT_FALSE(CurrencyHUD::IsCurrencyVisible("Coins"));
    EXPECT_TRUE(CurrencyHUD::IsCurrencyVisible("keys"));
}

// The tutorial has to be active before the screen opens. Completing it gives back the button and
// the plus sign on the screen already open, with no reopening.
TEST_F(Widgets, CountersRestDuringTheMainTutorial) {
    TutorialManager::Instance().SetTutorialActive(true);
    Open();
    EXPECT_FALSE(ui.CanTap("gems/button"));
    EXPECT_FALSE(ui.Find("gems/plus"));
    TutorialManager::Instance().CompleteMainTutorial();
    EXPECT_TRUE(ui.CanTap("gems/button"));
    EXPECT_TRUE(ui.Find("gems/plus"));
}

TEST_F(Widgets, EnergyRechargesAcrossTimeAway) {
    const int full = player->GetMaxEnergy();
    player->SetEnergy(0);
    // Read right after the energy drops to 0, so it is one full recharge period. Two periods away
    // must then give exactly 2 energy.
    const int period = player->GetTimeToNextEnergyRecharge();
    Open();
    PassTime(Seconds(2 * period));
    ui.Run(Seconds(0.1));
    EXPECT_EQ(ui.Text("energy/value"), fmt::format("2/{}", full));

    EnergyCounterView& energy = Get<EnergyCounterView>("energy");
    int finished = 0;
    player->SetEnergy(full);
    // The two runs bracket the animation: at 0.6 seconds the text is already full but the callback
    // has not come, and by 1.2 seconds it has come once.
    energy.PlayRechargeAnimation([&] { ++finished; });
    ui.Run(Seconds(0.6));
    EXPECT_EQ(ui.Text("energy/value"), fmt::format("{0}/{0}", full));
    EXPECT_EQ(finished, 0);
    ui.Run(Seconds(0.6));
    EXPECT_EQ(finished, 1);
    ui.Tap("energy/button");
    ui.Wait("GenericSmallPopup");

    // An inactive view cannot play the animation, so the callback has to come at once, before any
    // time is run. A caller waiting for it would otherwise be stuck.
    energy.SetActive(false);
    energy.PlayRechargeAnimation([&] { ++finished; });
    EXPECT_EQ(finished, 2);
}

// With a recharge time of 0 there is no period to count down or divide by. The frames must still
// run, and the energy stays at 0 instead of filling up.
TEST_F(Widgets, AnEnergyClockWithoutAPeriodLeavesTheGameRunning) {
    GameData().Settings().AdventureEnergyRechargeTime = 0;
    player->SetEnergy(0);
    Open();
    ui.Run(Seconds(3));
    EXPECT_EQ(ui.Text("energy/value"), fmt::format("0/{}", player->GetMaxEnergy()));
}

TEST_F(Widgets, CountdownsTickOnTheLastDayAndFinishOnlyOnTheirOwnScreen) {
    ui.LeaveGallery();  // The reward pops up over the widget sheet, where a player never meets it.
    Open();
    auto& event = Get<EventCountdownTimer>("event");
    auto& generic = Get<GenericCountdownTimer>("generic");
    // Part days are dropped: 3.5 days reads "3 Days" and 1.5 days reads "1 Day", in the singular.
    event.Populate(Now().AddDays(3.5), {}, {}, "Ends in {0}");
    generic.Populate(Now().AddDays(1.5));
    EXPECT_EQ(ui.Text("event"), "Ends in 3 Days");
    EXPECT_EQ(ui.Text("generic"), "1 Day");

    std::vector<std::string> calls;
    // The next Populate replaces this timer along with its callback, so "replaced" must never turn
    // up in calls.
    generic.Populate(Now().AddSeconds(1.5), {}, [&] { calls.push_back("replaced"); });
    generic.Populate(Now().AddSeconds(5.5), "SharedWidgets", [&] { calls.push_back("generic"); }, "in {0}");
    // The generic timer starts at 5.5 seconds, so the 60 second mark has already passed and is
    // reported early, at "in 00:04". The 2 second mark comes at "in 00:01".
    for (const int time : {2, 60}) generic.AddTimedCallback(time, [&] { calls.push_back(ui.Text("generic")); });
    event.Populate(Now().AddSeconds(3.5), {}, [&] { calls.push_back(ui.Text("event")); });
    CurrencyRewardPopupParameters reward;
    reward.RewardType = "coin";
    reward.RewardAmount = 150;
    Open("CurrencyRewardPopup", reward);
    // Eight seconds outlast both timers. The event timer names no screen and finishes under the
    // popup, while the generic one is tied to SharedWidgets and holds its finish back until the
    // popup has gone. Sorting makes the check independent of the order of the calls.
    ui.Run(Seconds(8));
    std::ranges::sort(calls);
    EXPECT_EQ(calls, (std::vector<std::string>{"00:00", "in 00:01", "in 00:04"}));
    ui.Back();
    ui.Run(Seconds(2));
    EXPECT_EQ(calls.back(), "generic");

    // An end time in the past finishes inside Populate itself, and the text is written after the
    // callback. So "in 00:00" replaces "Ended" here, and below the callback's own Populate with 90
    // seconds survives as "01:30".
    generic.Populate(Now().AddSeconds(-30), {}, [&] { Get<Label>("generic/timerText").SetText("Ended"); }, "in {0}");
    EXPECT_EQ(ui.Text("generic"), "in 00:00");
    generic.Populate(Now().AddSeconds(-30), {}, [&] { generic.Populate(Now().AddSeconds(90)); });
    EXPECT_EQ(ui.Text("generic"), "01:30");
}

TEST_F(Widgets, ATooltipStaysOnScreenUntilAPressOrItsTimeIsUp) {
    Open();
    Get<EventCountdownTimer>("event").Populate(Now().AddHours(5));
    Get<GenericCountdownTimer>("generic").Populate(Now().AddDays(4));
    Get<PelkLevelLockView>("lock").ShowLocked(5);
    CurrenciesManager::Instance().EarnedGems(20, "test", "earned");
    const Ref<Node> edge = ui.Find("edge");
    int closed = 0;
    const auto show = [&](ToolTipView::Pointing pointing) {
        const Ref<ToolTipView> tip = TakeFromPool<ToolTipView>(PoolType::ToolTipView);
        // The tip comes from a pool and may still carry subscribers from an earlier use, which
        // would upset the count.
        tip->OnClosed.Clear();
        tip->OnClosed.Subscribe(tip.Get(), [&] { ++closed; });
        tip->Initialize(edge, "Poison deals 3 damage at the start of every turn.", pointing);
        ui.Run(Seconds(0.4));
        // The body lines up with the button's left side while the tip's own origin stays over the
        // button's centre, so the pointer still marks the target.
        EXPECT_NEAR(tip->GetNode().FindDescendant("body")->WorldRect().X, edge->WorldRect().X, 0.5);
        EXPECT_NEAR(tip->GetNode().WorldPosition().x, edge->WorldRect().Center().x, 0.5);
    };
    show(ToolTipView::Pointing::Down);
    show(ToolTipView::Pointing::Up);
    ui.Picture("SharedWidgets");
    // By now the first tip has been open for about 4.2 seconds and the second for about 3.8, so
    // time has closed just the first. The tap that follows closes the second.
    ui.Run(Seconds(3.4));
    EXPECT_EQ(closed, 1);
    ui.Tap(Vec2(900, 600));
    ui.Run(Seconds(0.05));
    EXPECT_EQ(closed, 2);
}

TEST_F(Widgets, ALockReportsWhenItHasOpened) {
    Open();
    auto& lock = Get<PelkLevelLockView>("lock");
    lock.ShowLocked(5);
    EXPECT_EQ(ui.Text("lock/level"), "Level 5");
    std::string opened;
    // The callback gets back the name passed as the second argument. Appending it, rather than
    // assigning, would expose a second call as "arenaarena".
    lock.Unlock([&](const std::string& feature) { opened += feature; }, "arena");
    EXPECT_EQ(opened, "");
    ui.Run(Seconds(3));
    EXPECT_EQ(opened, "arena");
}

TEST_F(Widgets, ATutorialRewardClosesOnlyByItsButton) {
    ui.LeaveGallery();  // The reward pops up over the widget sheet, where a player never meets it.
    Open();
    bool completed = false;
    CurrencyRewardPopupParameters reward;
    reward.Title = "Daily Reward";
    reward.Message = "The cauldron has brewed something for you.";
    reward.Button = "Collect";
    reward.RewardType = "GEM";
    reward.RewardAmount = 25;
    reward.TutorialActive = true;
    reward.Completed = [&] { completed = true; };
    Open("CurrencyRewardPopup", reward);
    // Neither the back key nor a tap beside the popup may close a tutorial reward. The amount is
    // read a second later to prove that the popup is still there.
    ui.Back();
    ui.Tap(Vec2(20, 700));
    ui.Run(Seconds(1));
    EXPECT_EQ(ui.Text("CurrencyRewardPopup/amount"), "25");
    ui.Picture("CurrencyRewardPopup-tutorial");
    ui.Tap("CurrencyRewardPopup/close");
    ui.WaitUntilClosed("CurrencyRewardPopup");
    EXPECT_TRUE(completed);
}

TEST_F(Widgets, ALeaderboardShowsTheBoardLastAskedForAtThePlayersRow) {
    JsonArray scores;
    // The scores arrive in falling rank, with the player's id on rank 25. Sorted by rank that row
    // has index 24, and the list is expected to open about a row and a half above it, at 22.5; in
    // the order of arrival it would be at index 15.
    for (int rank = 40; rank > 0; --rank) {
        scores.push_back(JsonObject{
            {"name", fmt::format("Rank {}", rank)}, {"rank", std::to_string(rank)}, {"playerId", rank == 25 ? 7 : 0}});
    }
    network->AnswerCommand("getWeeklyScoreLeaderboard", JsonObject{{"scores", scores}});
    network->AnswerCommand("getHeroicScoreLeaderboard", JsonObject{});
    player->ArenaWeeklyPlays = 1;
    LeaderboardPopupParameters parameters;
    parameters.StartingTab = LeaderboardTab::SecondRewardsTab;
    Open("FixtureBoard", parameters);
    ui.Run(Seconds(0.2));
    // A sliver of the row above may show.
    EXPECT_NEAR(Get<SampleRewards>("secondRewards").GetTopVisibleElementIdx(), 18.5, 0.5);

    Get<Toggle>("myLeagueTab").SetIsOn(true);
    ui.Run(Seconds(0.2));
    // Switches boards twice with no time in between, so replies can come in for a board no longer
    // asked for. The heroic board, which is empty, was chosen last and must show its status text
    // without rows.
    Get<Toggle>("worldWideTab").SetIsOn(true);
    Get<Toggle>("myLeagueTab").SetIsOn(true);
    ui.Run(Seconds(0.2));
    EXPECT_FALSE(Get<SampleEntries>("entries").HasRows());
    EXPECT_TRUE(ui.Find("board/status"));

    ui.Tap("worldWideTab");
    ui.Run(Seconds(0.2));
    EXPECT_NEAR(Get<SampleEntries>("entries").GetTopVisibleElementIdx(), 22.5, 0.5);
    EXPECT_TRUE(ui.Find("entries/~Rank 25"));
    // Coming back to the world board must use the scores already received, so one request covers
    // both visits.
    EXPECT_EQ(network->Commands("getWeeklyScoreLeaderboard").size(), 1);
}

// ArenaWeeklyPlays is not raised here, so the board is unavailable. Its button must both close the
// popup and run the caller's callback.
TEST_F(Widgets, AnUnrankedPlayerIsSentToBattle) {
    bool sent = false;
    LeaderboardPopupParameters parameters;
    parameters.OnLeaderboardUnavailableButton = [&] { sent = true; };
    Open("FixtureBoard", parameters);
    ui.Picture("FixtureBoard-unranked");
    ui.Tap("unavailableButton");
    ui.WaitUntilClosed("FixtureBoard");
    EXPECT_TRUE(sent);
}

using UnusableSave = Widgets;

TEST_F(UnusableSave, IsBackedUpAndNamedToThePlayer) {
    ui.LeaveGallery();  // The notice stands alone here, over no start-up screen.
    // The last two bytes lie outside ASCII, so the backup is expected as a note line followed by
    // the data in base64.
    PlayerBlobVersioning::VersionedPlayerErrors errors("caf\xc3\xa9");
    errors.SetIsCorruptionLocal(true);
    errors.UploadBlobToPlayerService();
    ui.Wait("TerminalPopup");
    // The popup prints the backup's name after this marker, and at(1) throws if the marker is
    // missing.
    const std::string name = Split(ui.Text("TerminalPopup/message"), "(Local) ").at(1);
    EXPECT_EQ(backend.Backup(name),
              "(Original data had non-ASCII characters, please base64 decode the next line.)\nY2Fmw6k=");

    // Closes the first notice, so that the next Wait can be met only by a new one.
    Await(UI().CloseAllGUIs());
    // From here on the server answers with status 500. The body of the reply still ends up in the
    // message, and its tag must appear as plain characters instead of being taken as markup.
    network->Tamper = [](const HttpRequest&, HttpResponse& response) {
        response = HttpResponse::Answered(500, "<b>Oops");
    };
    errors.UploadBlobToPlayerService();
    ui.Wait("TerminalPopup");
    EXPECT_TRUE(ui.Text("TerminalPopup/message").ends_with("(Local) <b>Oops")) << "the reply names the file";
    EXPECT_TRUE(log.TakeError("Oops"));

    Await(UI().CloseAllGUIs());
    errors.SetUploadName("<b>name");
    errors.ShowBlobCorruptionPopup();
    ui.Wait("TerminalPopup");
    EXPECT_TRUE(ui.Text("TerminalPopup/message").ends_with("(Local) <b>name"));
}

}  // namespace
}  // namespace Halvery::Vantrel
