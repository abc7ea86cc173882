#include <algorithm>
#include <set>

#include "adventure/pelk_adventure_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/scene/battle_screen.hpp"
#include "home/daily_login/daily_login_rewards_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;

constexpr char MapScreen[] = "PelkAdventureWorldsScreen";

/// A new player's way from a fresh install through every unlock to a battle in each mode, by real input, with
/// time skipped where the game makes one wait. With VANTREL_GALLERY set it leaves a picture of each new screen.
class FiveModes : public GameTest {
protected:
    /// A picture of every new set of screens on the way.
    void Look() {
        const std::string shown = fmt::format("{}", fmt::join(game.Guis(), "+"));
        if (!seen.insert(shown).second) return;
        game.Run(1s);
        game.Picture(fmt::format("Journey{:02}", ++pictures));
    }

    void Tutorial() {
        while (!game.IsShown("TutorialThaumerTypeScreen")) game.Tap("TutorialScreen/background");
        game.Wait("TutorialThaumerTypeScreen");
        game.Tap("TutorialThaumerTypeScreen/enchanter");
        game.Run(1s);
        game.Tap("TutorialThaumerTypeScreen/continue");
        game.PlayBattle();
        UntilSettled({MapScreen});
    }

    /// Taps the first of the ways that can be tapped.
    bool TapFirst(const std::vector<std::string>& ways) {
        const auto way = std::ranges::find_if(ways, GuiDriver::CanTap);
        if (way != ways.end()) game.Tap(*way);
        return way != ways.end();
    }

    /// What the guide waits for: a name for the arena, a tap to go on, the way back from the arena's shop.
    static std::vector<std::string> GuideWays(std::vector<std::string> first = {}) {
        first.insert(first.end(), {"TutorialScreen/submitName", "TutorialScreen/background", "TileShopScreen/back"});
        return first;
    }

    /// Does what the guide points at, or else the first of the ways.
    void Guide(const std::vector<std::string>& ways = {}) {
        if (game.Find("TutorialScreen/arrow") && game.Find("TutorialScreen/highlighted")) {
            game.Tap(game.Find("TutorialScreen/highlighted")->Child(0));
        } else {
            TapFirst(GuideWays(ways));
        }
    }

    /// Starts a battle with the path's button, plays it, and taps on until one of the screens is alone.
    void Fight(const std::string& start, BattleType mode, const std::vector<std::string>& screens) {
        const Seconds deadline = Time().RealTime() + GuiDriver::Patience;
        // The guide may press the button itself; an opponent or a portal may still have to be chosen.
        while (!BattleScreen::Current()) {
            ASSERT_LT(Time().RealTime(), deadline) << "No battle after " << start << "\n" << game.Tree();
            Look();
            Guide({start, "AsynchOpponentPopup/~Fight", "PortalOpenPopup/enter"});
            game.Run(0.5s);
        }
        EXPECT_EQ(BattleScreen::Current()->GetBattleManager().BattleMode().GetBattleType(), mode) << start;
        fought.insert(mode);
        game.PlayBattle();
        Look();
        ASSERT_NO_FATAL_FAILURE(UntilSettled(screens));
    }

    /// Taps the path as soon as the guide, if it speaks, lets it be reached.
    void Press(const std::string& path) {
        const Seconds deadline = Time().RealTime() + GuiDriver::Patience;
        while (!game.CanTap(path)) {
            ASSERT_LT(Time().RealTime(), deadline) << "Cannot reach " << path << "\n" << game.Tree();
            Look();
            Guide();
            game.Run(0.5s);
        }
        Look();
        game.Tap(path);
    }

    /// In the first slot, as the guide shows it.
    void LearnACombo() {
        ASSERT_NO_FATAL_FAILURE(Press("MainMenuScreen/research"));
        game.Wait("ResearchScreen");
        ASSERT_NO_FATAL_FAILURE(Press("ResearchScreen/slot[0]"));
        const int learned = std::ssize(CurrentPlayer().LearnedComboResults);
        const Seconds deadline = Time().RealTime() + GuiDriver::Patience;
        while (!TutorialManager::Instance().IsResearchTutorialComplete()) {
            ASSERT_LT(Time().RealTime(), deadline) << "The guide to research did not end\n" << game.Tree();
            Look();
            // The learned combo comes in over its circle: its picture waits until it has.
            if (!game.Guis().empty() && game.Guis().back() == "ResearchFinishedPopup") game.LetRest();
            Guide({"ConfirmResearchPopup/ok", "FinishResearchPopup/finish", "ResearchFinishedPopup/background"});
            game.Run(0.5s);
        }
        ASSERT_NO_FATAL_FAILURE(UntilSettled({"ResearchScreen"}));
        EXPECT_EQ(std::ssize(CurrentPlayer().LearnedComboResults), learned + 1);
    }

    /// Taps on through whatever the game shows after a battle, until one of the screens is alone.
    void UntilSettled(const std::vector<std::string>& screens) {
        const Seconds deadline = Time().RealTime() + GuiDriver::Patience;
        const auto alone = [&] { return game.Guis().size() == 1 && std::ranges::count(screens, game.Guis()[0]); };
        bool resultsRested = false;
        // A popup may follow the screen by a moment.
        while (!alone() || (game.Run(3s), !alone())) {
            ASSERT_LT(Time().RealTime(), deadline)
                << "Still not alone on " << fmt::format("{}", fmt::join(screens, " or ")) << "\n"
                << game.Tree();
            game.Run(1s);
            // The results bring in their rewards one by one: their picture waits until all are in.
            if (!resultsRested && !game.Guis().empty() && game.Guis().back() == "BattleResultsScreen") {
                game.LetRest();
                resultsRested = true;
            }
            Look();
            std::vector<std::string> ways = {"TutorialScreen/adventure",    "TutorialScreen/background",
                                             "BattleResultsScreen/blue",    "BattleResultsScreen/green",
                                             "BattleResultsScreen/topBack", "DialogueScenePopup/skip",
                                             "DailyLoginRewardsPopup/claim"};
            for (const std::string& gui : game.Guis()) ways.push_back(gui + "/close");
            TapFirst(ways);
        }
    }

    /// The last open location on the map shown.
    static std::string NewestLocation() {
        PelkAdventureManager& adventure = PelkAdventureManager::Instance();
        std::string newest;
        for (const auto& [world, data] : adventure.AdventureWorldsData()) {
            for (int map = 0; adventure.FindMapData(world, map); ++map) {
                for (const std::string& location : adventure.FindMapData(world, map)->Locations) {
                    if (adventure.IsLocationUnlocked({world, map, location}) && GuiDriver::CanTap(location + "/enter"))
                        newest = location;
                }
            }
        }
        return newest;
    }

    /// From the map or a location, a battle against the strongest open boss of the newest location.
    void AdventureBattle() {
        Look();
        if (!game.IsShown("SelectOpponentScreen")) {
            game.Tap(NewestLocation() + "/enter");
            game.Run(2s);
            Look();
            if (game.CanTap("DialogueScenePopup/skip")) game.Tap("DialogueScenePopup/skip");
            game.Wait("SelectOpponentScreen");
        }
        ASSERT_NO_FATAL_FAILURE(UntilSettled({"SelectOpponentScreen"}));
        for (int boss = 4; boss > 0; --boss) {
            const std::string path = fmt::format("SelectOpponentScreen/boss[{}]", boss);
            if (game.Find(path + "/padlock") || !game.CanTap(path + "/select")) continue;
            game.Tap(path + "/select");
            break;
        }
        if (CurrentPlayer().CurrentEnergy < 3) game.Away(1h);
        Fight("SelectOpponentScreen/battle", BattleType::Adventure, {"SelectOpponentScreen", MapScreen});
    }

    void ToMap() {
        if (game.IsShown("MainMenuScreen")) game.Tap("MainMenuScreen/adventure");
        if (game.IsShown("SelectOpponentScreen")) game.Tap("SelectOpponentScreen/back");
        game.Wait(MapScreen);
        UntilSettled({MapScreen});
    }

    void Home() {
        if (game.IsShown("SelectOpponentScreen")) game.Tap("SelectOpponentScreen/home");
        if (game.IsShown(MapScreen)) game.Tap("PelkAdventureWorldsScreen/back");
        game.Wait("MainMenuScreen");
        UntilSettled({"MainMenuScreen"});
    }

    std::set<BattleType> fought;
    std::set<std::string> seen;
    int pictures = 0;
};

TEST_F(FiveModes, AFreshInstallUnlocksAndFightsInEach) {
    StartFresh();
    ASSERT_NO_FATAL_FAILURE(Tutorial());
    while (CurrentPlayer().Level < 4) ASSERT_NO_FATAL_FAILURE(AdventureBattle());

    // The first visit after the level is reached rolls the first goblin, which comes a period later.
    ASSERT_NO_FATAL_FAILURE(ToMap());
    ASSERT_NO_FATAL_FAILURE(Home());
    game.Away(9h);
    ASSERT_NO_FATAL_FAILURE(ToMap());
    ASSERT_NO_FATAL_FAILURE(Press("PelkAdventureWorldsScreen/challenge"));
    ASSERT_NO_FATAL_FAILURE(Fight("GoblinPopup/freeBattle", BattleType::Goblin, {MapScreen}));

    while (CurrentPlayer().Level < 9) ASSERT_NO_FATAL_FAILURE(AdventureBattle());
    ASSERT_NO_FATAL_FAILURE(Home());
    ASSERT_NO_FATAL_FAILURE(LearnACombo());
    ASSERT_NO_FATAL_FAILURE(Press("ResearchScreen/back"));
    ASSERT_NO_FATAL_FAILURE(UntilSettled({"MainMenuScreen"}));

    game.Tap("MainMenuScreen/daily");
    game.Wait("DailyLoginRewardsPopup");
    ASSERT_NO_FATAL_FAILURE(UntilSettled({"MainMenuScreen"}));
    EXPECT_NE(DailyLoginRewardsManager::Instance().LastClaimedTime(), DateTime());

    ASSERT_NO_FATAL_FAILURE(Press("MainMenuScreen/arena"));
    game.Wait("ArenaScreen");
    ASSERT_NO_FATAL_FAILURE(Fight("ArenaScreen/battle", BattleType::Arena, {"ArenaScreen"}));
    game.Tap("ArenaScreen/back");
    game.Wait("MainMenuScreen");
    ASSERT_NO_FATAL_FAILURE(UntilSettled({"MainMenuScreen"}));

    ASSERT_NO_FATAL_FAILURE(Press("MainMenuScreen/events"));
    game.Wait("PortalLobbyPopup");
    ASSERT_NO_FATAL_FAILURE(Press("PortalLobbyPopup/open"));
    game.Wait("PortalScreen");
    ASSERT_NO_FATAL_FAILURE(Fight("PortalScreen/battle", BattleType::Portal, {"PortalScreen"}));
    game.Tap("PortalScreen/back");
    game.Tap("PortalLobbyPopup/back");
    game.Wait("MainMenuScreen");
    ASSERT_NO_FATAL_FAILURE(UntilSettled({"MainMenuScreen"}));

    ASSERT_NO_FATAL_FAILURE(ToMap());
    ASSERT_NO_FATAL_FAILURE(Press("PelkAdventureWorldsScreen/heroic/open"));
    game.Wait("HeroicTrialScreen");
    ASSERT_NO_FATAL_FAILURE(Fight("HeroicTrialScreen/battle", BattleType::Heroic, {"HeroicTrialScreen"}));

    EXPECT_EQ(fought, (std::set{BattleType::Adventure, BattleType::Goblin, BattleType::Arena, BattleType::Portal,
                                BattleType::Heroic}));
}

}  // namespace
}  // namespace Halvery::Vantrel
