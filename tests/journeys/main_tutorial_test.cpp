/*
 * Plays the tutorial through its screens, from a fresh install to the adventure map, and on to the
 * second location. A shared fixture holds the stages: hear the welcome, choose a class, let a
 * pilot fight while the tutorial step is watched, then tap through the results to the map. They
 * depend on that order, since each waits for a screen the one before leads to. Most tests end or
 * interrupt the run with a restart, so what they check afterwards has outlived the running game.
 */
#include "adventure/pelk_adventure_manager.hpp"
#include "driver/battle_pilot.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using enum MainTutorialStep;

constexpr char MapScreen[] = "PelkAdventureWorldsScreen";

MainTutorialStep CurrentStep() {
    return TutorialManager::Instance().MainTutorialCurrentStep();
}

// Button is both the last part of the path that Choose taps and the name of the test case, so it
// must be unique and made of letters, digits or underscores.
struct ClassChoice {
    const char* Button;
    ThaumerType Type;
    const char* Portrait;
};

class MainTutorial : public GameTest {
protected:
    /// Several runs walk the same steps; only one of them leaves the gallery its pictures.
    bool takesPictures = false;

    // Taps nothing if the choice is already on screen, so it also serves after a restart, wherever
    // in the welcome the game resumes.
    void HearTheWelcome() {
        while (!game.IsShown("TutorialThaumerTypeScreen")) game.Tap("TutorialScreen/background");
        game.Wait("TutorialThaumerTypeScreen");
    }

    void Choose(const std::string& button) {
        game.Tap("TutorialThaumerTypeScreen/" + button);
        game.Run(1s);
        game.Tap("TutorialThaumerTypeScreen/continue");
    }

    /// Reads each step before acting on it.
    void BattleUntil(const std::function<bool()>& done) {
        BattlePilot pilot(game);
        for (MainTutorialStep read = CurrentStep(); !done(); pilot.Act()) {
            // The exchange stores the current step and yields the one seen last turn, so a pause
            // follows only a change of step. The step at entry gets none, nor does one that begins
            // while the tutorial screen is hidden. The continue still runs pilot.Act().
            if (std::exchange(read, CurrentStep()) == CurrentStep() || !game.IsShown("TutorialScreen")) continue;
            game.Run(1.2s);
            // Pictures are numbered one below the step's value: step 5 gives MainTutorial4.
            if (takesPictures) game.Picture(fmt::format("MainTutorial{}", static_cast<int>(read) - 1));
        }
    }

    // The assertion leaves only this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    void PlayToTheMap() {
        BattleUntil([this] { return game.IsShown("BattleResultsScreen"); });
        const Seconds deadline = Time().RealTime() + GuiDriver::Patience;
        while (!game.IsShown(MapScreen)) {
            ASSERT_LT(Time().RealTime(), deadline) << game.Tree();
            game.Run(1s);
            if (takesPictures && game.CanTap("TutorialScreen/adventure")) game.Picture("MainTutorial15");
            // Either button may come first or be absent, so each is tapped only when it can be,
            // once a second until the map shows.
            for (const char* way : {"TutorialScreen/adventure", "BattleResultsScreen/green"}) {
                if (game.CanTap(way)) game.Tap(way);
            }
        }
        game.RunUntil("the tutorial's end", [] { return CurrentStep() == DONE; });
    }
};

class MainTutorialByClass : public MainTutorial, public testing::WithParamInterface<ClassChoice> {};

TEST_P(MainTutorialByClass, LeadsFromAFreshInstallToTheMap) {
    takesPictures = GetParam().Type == ThaumerType::Healing;
    StartFresh();
    HearTheWelcome();
    Choose(GetParam().Button);
    ASSERT_NO_FATAL_FAILURE(PlayToTheMap());
    EXPECT_FALSE(TutorialManager::Instance().TutorialActive());

    RestartToMenu();
    game.Run(1s);
    // Fetched after the restart, so the checks below see the player as loaded again.
    const Player& player = CurrentPlayer();
    EXPECT_FALSE(game.IsShown("TutorialScreen"));
    EXPECT_EQ(player.GamesWon, 1);
    EXPECT_EQ(player.ThaumerType, GetParam().Type);
    EXPECT_EQ(player.SelectedPortrait, GetParam().Portrait);
    EXPECT_GE(std::ssize(player.Deck()), 20);
}

INSTANTIATE_TEST_SUITE_P(, MainTutorialByClass,
                         testing::Values(ClassChoice{"healer", ThaumerType::Healing, "StarterWater"},
                                         ClassChoice{"elementalist", ThaumerType::Attack, "StarterFire"},
                                         ClassChoice{"enchanter", ThaumerType::Item, "StarterEarth"}),
                         [](const auto& choice) { return std::string(choice.param.Button); });

TEST_F(MainTutorial, GoesOnAfterQuittingInTheWelcomeTheChoiceTheBattleAndTheResults) {
    StartFresh();
    game.Tap("TutorialScreen/background");
    RestartToMenu();
    HearTheWelcome();
    RestartToMenu();
    HearTheWelcome();
    Choose("healer");
    // Compares by the order of the enum, so a pilot that passes step 10 within one action still
    // ends the loop.
    BattleUntil([] { return CurrentStep() >= BattleActionCardSelect_10; });
    RestartToMenu();
    HearTheWelcome();
    // A different class from the first choice, so the check for Item at the end shows that the
    // later choice replaced healer.
    Choose("enchanter");
    BattleUntil([this] { return game.IsShown("BattleResultsScreen"); });

    RestartToMenu();
    game.Tap("TutorialScreen/adventure");
    game.RunUntil("the tutorial's end", [] { return CurrentStep() == DONE; });
    EXPECT_EQ(CurrentPlayer().ThaumerType, ThaumerType::Item);
}

TEST_F(MainTutorial, SkippingLeavesAWorkingHomeScreen) {
    StartFresh();
    // Only developers ever see the button.
    game.Find("TutorialScreen/background")->Parent()->FindChild("skip")->SetActive(true);
    game.Tap("TutorialScreen/skip");
    game.Tap("MainMenuScreen/adventure");
    game.Wait(MapScreen);
    // No class was chosen on the way here; skipping alone leaves the player with Attack.
    EXPECT_EQ(CurrentPlayer().ThaumerType, ThaumerType::Attack);
}

TEST_F(MainTutorial, ABeginnerGoesOnToClearTheFirstLocation) {
    StartFresh();
    HearTheWelcome();
    Choose("enchanter");
    ASSERT_NO_FATAL_FAILURE(PlayToTheMap());
    game.Tap("MossyGlade/enter");
    game.Tap("DialogueScenePopup/skip");
    game.Tap("SelectOpponentScreen/boss[1]/select");

    const PelkAdventureProgressIdentifier second{"World1", 0, "ToadstoolHollow"};
    const auto isOpen = [&] { return PelkAdventureManager::Instance().IsLocationUnlocked(second); };
    // Waits for both the unlocked state and a map button that can be tapped, since one may come
    // before the other. A battle's outcome is not looked at: after a loss the loop simply goes on,
    // up to 150 turns.
    for (int turn = 0; !isOpen() || !game.CanTap("ToadstoolHollow/enter"); ++turn) {
        ASSERT_LT(turn, 150) << game.Tree();
        game.Run(2s);
        for (const char* way : {"TutorialScreen/background", "DialogueScenePopup/skip", "PostBattlePopup/close",
                                "EnergyRechargePopup/close", "BattleResultsScreen/blue", "BattleResultsScreen/green"}) {
            if (game.CanTap(way)) game.Tap(way);
        }
        // Turns that only close popups or wait end here, and count towards the limit too.
        if (!game.CanTap("SelectOpponentScreen/battle")) continue;
        game.Tap("SelectOpponentScreen/battle");
        game.PlayBattle();
    }

    RestartToMenu();
    EXPECT_TRUE(isOpen());
}

}  // namespace
}  // namespace Halvery::Vantrel
