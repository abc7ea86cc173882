/*
 * Drives the adventure screens of the running game as a player would: it opens the world map or
 * the boss selection, taps nodes by path and checks the texts, popups and saved progress that
 * follow. Each test starts from the state the fixture's SetUp lays down and then bends the game
 * data or the player before the screen opens. OpenMap and ReturnFromWin bring a screen up, Read,
 * Dismiss, FightAndLeave and Forfeit carry the player through what comes next, and AwaitInput
 * marks the end of the boss screen's animations. Data, settings and player are shared singletons,
 * so a change made in a test reaches the screens directly. Tests about saving restart the game and
 * look at what was read back.
 */
#include "adventure/data/adventure_opponent.hpp"
#include "adventure/pelk_adventure_manager.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "adventure/screens/dialogue_scene_popup.hpp"
#include "adventure/screens/opponent_info_popup_parameters.hpp"
#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "adventure/screens/pelk_select_opponent_screen_parameters.hpp"
#include "adventure/views/dialogue_controller.hpp"
#include "adventure/views/older_views.hpp"
#include "app/data/game_data_manager.hpp"
#include "engine/render/display.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "home/data/achievement_info.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using Place = PelkAdventureProgressIdentifier;
using namespace std::chrono_literals;
using testing::HasSubstr;

// These names serve both as the screen to activate and as the first step of a node path, as in
// Bosses + "/battle", and also as the start of picture names.
const std::string WorldMap = "PelkAdventureWorldsScreen";
const std::string Bosses = "SelectOpponentScreen";
const std::string Dialogue = "DialogueScenePopup";
const std::string MapPrize = "AdventureMapPrizePopup";

/// A veteran who has not set foot in the first world yet, without goblins, suggestions or achievements to earn.
class AdventureScreensTest : public GameTest {
protected:
    // The order matters: StartVeteran comes first because the lines after it adjust the player and
    // progress it provides. A test's own changes come later still and may undo any of these.
    void SetUp() override {
        StartVeteran();
        // Assigning a whole record puts every field other than WorldRequirementsMet back to its
        // default, so no earlier progress in this world is left over.
        Map().AdventureWorldProgress()["World1"] = {.WorldRequirementsMet = true};
        Map().Initialize();
        // The tests that finish the first map wait for its prize, so the flag that marks it as
        // paid must not be set beforehand.
        CurrentPlayer().ClearUserFlag("World1Map0RewardOrvyfin1FirstPrize");
        for (const std::string& key : GameDataManager::Instance().AchievementData().Keys()) {
            CurrentPlayer().EarnAchievement(key);
        }
        // Keeps goblins from turning up by themselves; the tests that want one mostly place it
        // with ForceGoblin.
        GoblinSettings().UnlockLevel = 101;
        // With an empty list no suggestion follows a win. Tests about suggestions fill the list
        // themselves.
        GameDataManager::Instance().PrioritySettings().PostBattleWinPriority.clear();
    }

    static PelkAdventureManager& Map() { return PelkAdventureManager::Instance(); }
    static GoblinSettingsData& GoblinSettings() { return *GameDataManager::Instance().Settings().GoblinSettings; }

    // The place is taken by value because its BossKey is overwritten for each opponent in turn.
    // Each boss gains one star, which is enough for the map to count as finished in the test that
    // uses this.
    static void BeatEveryBossOf(Place location) {
        for (const std::string& boss : Map().GetLocationData(location.LocationKey).Opponents) {
            location.BossKey = boss;
            Map().IncreaseMastery(location, 1);
        }
    }

    /// Without a place, as the home screen opens it: at the last one played.
    void OpenMap(Place place = {}) {
        if (place.IsEmpty()) {
            UI().ActivateGUI(WorldMap, FlowModeEnter::CLOSE_OTHERS);
        } else {
            PelkAdventureWorldsScreenParameters parameters;
            parameters.ProgressId = std::move(place);
            UI().ActivateGUI(WorldMap, parameters, FlowModeEnter::CLOSE_OTHERS);
        }
        // Gives the screen a second to settle, so that checks made right after opening see the
        // finished map and not its entrance.
        game.Run(1s);
    }

    // Imitates the return from a won battle without playing one. The mastery passed in is the
    // total that already includes the new star: with 2, the screen first shows 1/15 and counts up
    // to 2/15 when the star lands. It returns as soon as the input blocker is up, so callers can
    // look at the state before the star arrives and then call AwaitInput.
    void ReturnFromWin(int masteryAfterwards, bool levelledUp = false) {
        Map().GetLocationProgress(nibbles)->BossesMastery["Nibbles"] = masteryAfterwards;
        PelkSelectOpponentScreenParameters parameters;
        parameters.ProgressId = nibbles;
        parameters.BattleResult = ResultTags::Won;
        parameters.RewardMastery = 1;
        parameters.XPTargetReached = levelledUp;
        UI().ActivateGUI(Bosses, parameters, FlowModeEnter::CLOSE_OTHERS);
        game.RunUntil("the bosses", [&] { return game.Find(Bosses + "/inputBlocker") != nullptr; });
    }

    // The battle button can be tapped again only when the star and whatever it sets off are done,
    // so this doubles as the wait for the final numbers. The limit is 15 seconds.
    void AwaitInput() {
        game.RunUntil("input", [&] { return game.CanTap(Bosses + "/battle"); }, 15s);
    }

    /// Taps through every line, which must be those of the dialogue with that key.
    void Read(const std::string& key) {
        // Lines are numbered from 1 in the localization keys, so a dialogue with two lines reads
        // key_Line_1 and key_Line_2. A failed assertion leaves only this helper; the calling test
        // goes on.
        for (int line = 1; line <= GameDataManager::Instance().DialoguesData().at(key).LinesCount; ++line) {
            // The text is compared only once the prompt is up, and the tap comes after that, so
            // each pass uses up exactly one line. A different dialogue on screen shows up as a
            // mismatch on its first line, which is how callers check the order of several
            // dialogues.
            game.RunUntil(key, [&] { return game.Find(Dialogue + "/tapPrompt") != nullptr; }, 10s);
            ASSERT_EQ(game.Text(Dialogue + "/line"), Localized(fmt::format("{}_Line_{}", key, line)));
            game.Tap(Dialogue + "/continue");
        }
    }

    // The second between the popup's appearance and the tap lets it finish opening. Waiting for it
    // to close keeps the next tap of the test from landing on it.
    void Dismiss(const std::string& popup, const std::string& button = "close") {
        game.Wait(popup);
        game.Run(1s);
        game.Tap(popup + "/" + button);
        game.WaitUntilClosed(popup);
    }

    // Works for either outcome: the results screen is left by the same green button after a win
    // and after a loss.
    void FightAndLeave() {
        game.PlayBattle();
        game.RunUntil("the way back", [&] { return game.CanTap("BattleResultsScreen/green"); });
        game.Tap("BattleResultsScreen/green");
    }

    // The opening hand has to be kept before the menu is used, so the battle has really begun when
    // it is given up.
    void Forfeit() {
        game.RunUntil("the first hand", [&] { return game.CanTap("keepHand"); });
        game.Tap("keepHand");
        game.Tap("menu");
        game.Tap("quit");
        game.Tap("ConfirmationPopup/confirm");
    }

    // The map index counts from 0 while the dialogue keys count from 1: map 0 of World1 has the
    // keys that begin with World1Map1.
    const Place nibbles{"World1", 0, "MossyGlade", "Nibbles"};
};

// A last played map of 9 still opens the first map of the world. TrollBridge is locked at this
// point and answers with a notice that goes away by itself.
TEST_F(AdventureScreensTest, ALocationTellsItsIntroOnceAndLeadsToItsBosses) {
    CurrentPlayer().LastPlayedMap = 9;
    OpenMap();
    EXPECT_EQ(game.Text("mapName"), "The Whispering Woods");
    game.Picture(WorldMap + "-Woods");
    game.Tap("TrollBridge/enter");
    game.Wait("GenericSmallPopup");
    game.WaitUntilClosed("GenericSmallPopup");

    game.Tap("MossyGlade/enter");
    game.Run(1s);
    game.Picture(Dialogue + "-intro");
    Read("World1Map1MossyGladeIntroDialogue");
    game.RunUntil("clouds", [&] { return game.IsShown("WorldMapToLocationTransition"); });
    // Catches the transition while the clouds are still on screen; waiting for the bosses first
    // would be too late for the picture.
    game.Run(0.15s);
    game.Picture("WorldMapToLocationTransition-clouds");
    game.Wait(Bosses);
    // Boss indices start at 0, so this is the second one. It is still locked: the tap brings a
    // notice and the title stays with Nibbles.
    game.Tap(Bosses + "/boss[1]/select");
    game.Wait("GenericSmallPopup");
    EXPECT_EQ(game.Text("bossTitle"), "Nibbles");
    game.WaitUntilClosed("GenericSmallPopup");

    game.Back();
    game.Wait(WorldMap);
    game.Tap("MossyGlade/enter");
    // Nothing is tapped on this second visit. Were the intro told again, it would wait for taps
    // and the bosses would not appear within 3 seconds.
    game.Wait(Bosses, 3s);
}

// The progress granted up front makes the first opening show a prize, which has to be dismissed
// before anything else can be tapped.
TEST_F(AdventureScreensTest, EveryMapOfEveryWorldCanBeVisited) {
    Map().CheatProgress("World1", 1, 1);
    OpenMap();
    Dismiss(MapPrize);
    for (const auto& [key, world] : Map().AdventureWorldsData()) {
        // World1 is already on show when the loop reaches it, so only the other worlds need their
        // tab.
        if (key != "World1") game.Tap(world.ToggleTemplate);
        for (int map = 0; map < 2; ++map) {
            game.Tap(fmt::format("MapPagerToggle[{}]", map));
            game.Run(0.6s);
            EXPECT_EQ(game.Text("mapName"), world.MapsData[map].Name);
            game.Picture(fmt::format("{}-{}Map{}", WorldMap, key, map + 1));
        }
    }
    // Carries on from where the loop stopped, the second map of the last world in the data.
    // EchoCanyon and the prize text below belong to that map, so a change in the order or number
    // of worlds affects these lines.
    game.Tap("dialogues");
    game.Tap("EchoCanyon/outro");
    Dismiss(Dialogue, "skip");
    game.Tap("prize");
    game.Wait(MapPrize);
    EXPECT_EQ(game.Text(MapPrize + "/message"), Localized("MapPrize_Quib2SecondPrize_Requirement"));
}

// A place named by a caller that the data no longer has: a map past the world's last shows its first, an unknown world
// shows no map, and either way the world tabs still lead on.
TEST_F(AdventureScreensTest, APlaceTheDataDoesNotHaveOpensWhatThereIs) {
    game.LeaveGallery();  // A world without places is not one a player meets.
    // The place has a world key, so OpenMap does not treat it as empty and passes it on to the
    // screen.
    OpenMap({"Nowhere", 0});
    EXPECT_FALSE(game.Find("MapPagerToggle"));
    game.Tap("World1Toggle");
    EXPECT_EQ(game.Text("mapName"), Map().FindMapData("World1", 0)->Name);
    game.Back();
    game.Wait("MainMenuScreen");
    OpenMap({"World1", 99});
    EXPECT_EQ(game.Text("mapName"), Map().FindMapData("World1", 0)->Name);
}

// A save whose newly opened place lies on a map the world no longer has: the map played is shown, with no story of a
// move to another map, and the flag is spent.
TEST_F(AdventureScreensTest, AnOpeningSavedForAMapTheWorldLacksShowsTheMapPlayed) {
    PelkAdventureWorldProgressData& world = Map().AdventureWorldProgress()["World1"];
    world.NewLocationUnlock = true;
    world.NewLocationMapIndex = 99;
    OpenMap({"World1", 0});
    // OpenMap has already run the game for a second, so a dialogue about the new place would be on
    // screen by now.
    EXPECT_FALSE(game.IsShown(Dialogue));
    EXPECT_EQ(game.Text("mapName"), Map().FindMapData("World1", 0)->Name);
    EXPECT_FALSE(Map().WasNewLocationUnlocked("World1"));
}

// Worlds still being filled in: one without maps shows its scenery and no map; one whose first map has no places yet
// shows that map empty and its pager closed. The other tabs lead on.
TEST_F(AdventureScreensTest, AWorldWithoutMapsShowsNoneAndLeavesTheOtherWorldsOpen) {
    // A reference to the live data. Both worlds have to be emptied before the map is opened.
    auto& worlds = GameDataManager::Instance().AdventureWorldsData();
    worlds.at("World2").MapsData.clear();
    worlds.at("World3").MapsData.at(0).Locations.clear();
    OpenMap();
    game.Tap("World3Toggle");
    EXPECT_EQ(game.Text("mapName"), worlds.at("World3").MapsData.at(0).Name);
    // The two cases differ: here the pager exists but cannot be used, while a world without maps
    // has no pager node at all.
    EXPECT_FALSE(game.Find("MapPagerToggle")->GetComponent<Toggle>()->IsInteractable());
    game.Tap("World2Toggle");
    EXPECT_FALSE(game.Find("MapPagerToggle"));
    EXPECT_EQ(game.Text("mapName"), Localized("LockedWorldMessage"));
    game.Tap("World1Toggle");
    EXPECT_EQ(game.Text("mapName"), Map().FindMapData("World1", 0)->Name);
}

TEST_F(AdventureScreensTest, AWorldWithoutItsBackgroundLeavesTheOtherWorldsOpen) {
    GameDataManager::Instance().AdventureWorldsData().at("World2").BackgroundTemplate = "Nowhere";
    // Names the one error this test provokes on purpose, so that it is not held against the test.
    game.AllowError("Missing background template 'Nowhere'");
    OpenMap();
    game.Tap("World2Toggle");
    EXPECT_FALSE(game.Find("MapPagerToggle"));
    game.Tap("World1Toggle");
    EXPECT_EQ(game.Text("mapName"), Map().FindMapData("World1", 0)->Name);
    game.Back();
    game.Wait("MainMenuScreen");
}

TEST_F(AdventureScreensTest, TheBossesOfAPlaceTheDataDoesNotHaveLeadBackToTheMap) {
    game.AllowError("SelectOpponentScreen was opened without a location");
    // The text passed in is only for the failure message, to tell which of the openings went
    // wrong.
    const auto expectTheMap = [&](const std::string& opening) {
        game.Wait(WorldMap);
        EXPECT_FALSE(game.IsShown(Bosses)) << opening;
    };
    OpenMap();
    UI().ActivateGUI(Bosses);
    expectTheMap("without parameters");
    // Three ways to have no valid location: nothing given at all, a world that is unknown, and a
    // known place under a map index that its world does not have.
    for (const Place& place : {Place{}, Place{"Nowhere", 0, "Nowhere"}, Place{"World1", 99, "MossyGlade"}}) {
        OpenMap();
        PelkSelectOpponentScreenParameters parameters;
        parameters.ProgressId = place;
        UI().ActivateGUI(Bosses, parameters);
        expectTheMap(place.ToString());
    }
}

TEST_F(AdventureScreensTest, FinishingAMapPlaysItsThreeDialoguesInTurnAndPaysItsPrizeOnce) {
    for (const std::string& location : Map().FindMapData("World1", 0)->Locations)
        BeatEveryBossOf({"World1", 0, location});
    // Counted before the map opens, because the prize is paid in the course of that opening.
    const int bears = CurrentPlayer().GetNumberOwned("Bear");
    OpenMap({"World1", 0});
    // The order is fixed: the end of the finished map, the end of its last place, then the start
    // of the next map. Read compares the text line by line, so a swapped pair fails.
    Read("World1Map1OutroDialogue");
    Read("World1Map1TrollBridgeOutroDialogue");
    Read("World1Map2IntroDialogue");
    game.Wait(MapPrize);
    EXPECT_EQ(game.Text(MapPrize + "/message"), Localized("MapPrize_Orvyfin1FirstPrize_Earned"));
    Dismiss(MapPrize);
    EXPECT_EQ(game.Text("mapName"), "The Old Heartwood");
    // The pager follows the reveal to the new map.
    const auto pagerShows = [&](int map) {
        return game.Find(fmt::format("MapPagerToggle[{}]", map))->GetComponent<Toggle>()->IsOn();
    };
    EXPECT_TRUE(pagerShows(1));
    EXPECT_FALSE(pagerShows(0));
    EXPECT_FALSE(Map().WasNewProgressMade("World1"));

    game.Tap("MapPagerToggle[0]");
    EXPECT_EQ(game.Text("mapName"), "The Whispering Woods");
    // The second opening is what proves the prize is paid once: no popup appears and the number of
    // bears stays one above the count at the start.
    OpenMap();
    EXPECT_FALSE(game.IsShown(MapPrize));
    EXPECT_EQ(CurrentPlayer().GetNumberOwned("Bear"), bears + 1);
}

TEST_F(AdventureScreensTest, AWorldOpensOnceItsLevelIsReached) {
    Player& player = CurrentPlayer();
    player.Level = 1;
    player.InitialWorld = "World1";
    Map().AdventureWorldProgress()["World2"].WorldRequirementsMet = false;
    OpenMap();
    game.Picture(WorldMap + "-Locked");
    // A locked world's tab names only the level that opens it: its own name would show through the lock's shade.
    EXPECT_TRUE(game.Find("World1Toggle/name"));
    EXPECT_FALSE(game.Find("World2Toggle/name"));
    EXPECT_EQ(game.Text("World2Toggle/lock/level"), fmt::format("Level {}", player.WorldUnlockLevel("World2")));
    game.Tap("World2Toggle");
    game.Wait("GenericSmallPopup");
    EXPECT_THAT(game.Text("GenericSmallPopup/message"), HasSubstr("Wenkora"));
    game.WaitUntilClosed("GenericSmallPopup");
    // The second map of the first world is locked too: a tap on it does nothing. The driver taps no locked control,
    // so the finger goes to the middle of it.
    const Vec2 lockedMap = PixelRect(*game.Find("pager/MapPagerToggle[1]")).Center();
    // Tap measures y from the opposite edge to PixelRect, so the value is flipped: on a display
    // 1000 high, a centre at y 200 is tapped at 800.
    game.Tap(Vec2(lockedMap.x, static_cast<float>(Global<Display>().Height()) - lockedMap.y));
    game.Run(0.5s);
    EXPECT_FALSE(game.IsShown("GenericSmallPopup"));
    EXPECT_EQ(game.Text("mapName"), "The Whispering Woods");
    game.Back();
    game.WaitUntilClosed(WorldMap);

    // Sets exactly the level required and not one above it, so the test also holds the boundary.
    player.Level = player.WorldUnlockLevel("World2");
    OpenMap();
    EXPECT_EQ(game.Text("mapName"), "The Sunny Shallows");
    EXPECT_TRUE(game.Find("World2Toggle/name"));
    EXPECT_TRUE(Map().AdventureWorldProgress()["World2"].WorldRequirementsMet);
    game.RunUntil("the guide", [&] { return game.IsShown("TutorialScreen"); }, 3s);
    game.Run(1s);
    game.Picture(WorldMap + "-WorldOpened");
    // The arrow shows the way to the new world's first place; the bubble leaves that place, name and stars, in view.
    const Rect place = game.Find("CoralGardens/enter")->WorldRect();
    // The point checked lies 16 units below the arrow container's position in y, and that point
    // has to fall inside the place. FindAll also returns bubbles that are not active, which is why
    // the loop below skips those.
    ASSERT_TRUE(place.Contains(Vec2(game.Find("TutorialScreen/arrowContainer")->WorldPosition()) - Vec2(0, 16)));
    for (const auto& bubble : game.FindAll("TutorialScreen/bubble"))
        if (bubble->ActiveInHierarchy()) EXPECT_FALSE(bubble->WorldRect().Overlaps(place));
    game.Tap("TutorialScreen/background");
    game.WaitUntilClosed("TutorialScreen");
    EXPECT_TRUE(game.CanTap("SeashellShore/enter"));
}

TEST_F(AdventureScreensTest, AStoryFlagOpensOnlyOnceThePlaceIsFinished) {
    OpenMap();
    // The button switches the books on and off, so it is tapped only when they are hidden; a tap
    // without the check could hide them.
    if (!game.Find("MossyGlade/outro")) game.Tap("dialogues");
    // The driver taps no locked control, so the finger goes to the middle of it.
    const Vec2 flag = PixelRect(*game.Find("MossyGlade/outro")).Center();
    game.Tap(Vec2(flag.x, static_cast<float>(Global<Display>().Height()) - flag.y));
    game.Run(0.5s);
    EXPECT_FALSE(game.IsShown("GenericSmallPopup"));
    EXPECT_FALSE(game.IsShown(Dialogue));

    const Place mossyGlade{"World1", 0, "MossyGlade"};
    // One star on the last boss alone finishes the place; the mastery of the other bosses is left
    // as it was.
    Map().GetOrCreateLocationProgress(mossyGlade)->BossesMastery[Map().GetLocationData("MossyGlade").Opponents.back()] =
        1;
    // The map is closed and opened again so that it is built from the changed progress.
    game.Back();
    game.WaitUntilClosed(WorldMap);
    OpenMap();
    if (!game.Find("MossyGlade/outro")) game.Tap("dialogues");
    game.Tap("MossyGlade/outro");
    Read("World1Map1MossyGladeOutroDialogue");
    EXPECT_FALSE(game.IsShown("GenericSmallPopup"));
}

TEST_F(AdventureScreensTest, ATapThatClosesTheLockedMapsNoticePressesNothingUnderIt) {
    OpenMap();
    const auto pixelOf = [&](const std::string& path) {
        const Vec2 centre = PixelRect(*game.Find(path)).Center();
        return Vec2(centre.x, static_cast<float>(Global<Display>().Height()) - centre.y);
    };
    // The Story button is a toggle, so what matters is whether the books changed and not whether
    // they are visible. The state before the taps is the one to compare with.
    const bool storyShown = game.Find("MossyGlade/intro") != nullptr;
    // Any time before the notice closes by itself; a press just as it does is dropped.
    for (const Seconds delay : {0.2s, 0.8s, 1.4s}) {
        SCOPED_TRACE(delay.count());
        ShowSmallPopup(Localized("UI_AdventureMap_LocationLocked_Message"));
        game.Wait("GenericSmallPopup");
        game.Run(delay);
        // Tapped by position, because the finger has to come down on the spot of the button while
        // the notice lies over it.
        game.Tap(pixelOf("dialogues"));
        game.WaitUntilClosed("GenericSmallPopup");
        // Leaves time for a late reaction of the button to show, so the comparison does not pass
        // merely by being early.
        game.Run(0.7s);
        EXPECT_EQ(game.Find("MossyGlade/intro") != nullptr, storyShown) << "the Story button took the tap";
    }
    // Once the notice has gone by itself, the same tap is the Story button's.
    ShowSmallPopup(Localized("UI_AdventureMap_LocationLocked_Message"));
    game.WaitUntilClosed("GenericSmallPopup");
    game.Run(0.7s);
    game.Tap(pixelOf("dialogues"));
    game.Run(0.5s);
    EXPECT_NE(game.Find("MossyGlade/intro") != nullptr, storyShown);
}

TEST_F(AdventureScreensTest, TheStoryButtonShowsTheBooksThatRetellAPlacesIntro) {
    OpenMap();
    // Brings the books to a known state, hidden, before the next tap is expected to show them.
    if (game.Find("MossyGlade/intro")) game.Tap("dialogues");
    EXPECT_FALSE(game.Find("MossyGlade/intro"));
    game.Tap("dialogues");
    game.Tap("MossyGlade/intro");
    Read("World1Map1MossyGladeIntroDialogue");
    EXPECT_TRUE(Map().WasLocationIntroDialogueShown({"World1", 0, "MossyGlade"}));
    // The check below means something only while the place is locked, so the test stops here if it
    // is not.
    ASSERT_FALSE(Map().IsLocationUnlocked({"World1", 0, "TrollBridge"}));
    EXPECT_FALSE(game.Find("TrollBridge/intro")) << "a locked place has no book";
}

TEST_F(AdventureScreensTest, ADialogueThatChangesSpeakersEndsAfterItsLastLine) {
    game.LeaveGallery();  // The dialogues play here over the menu, one of them for a map that does not exist.
    GameDataManager::Instance().DialoguesData().at("World1Map1MossyGladeIntroDialogue").Type = DialogueType::Random;
    int completions = 0;
    DialogueScenePopup::DisplayLocationDialogue(nibbles, CutsceneType::Intro, [&] { ++completions; });
    Read("World1Map1MossyGladeIntroDialogue");
    game.RunUntil("the end", [&] { return completions == 1; }, 3s);

    // No dialogue exists for this map, so the placeholder is played in its stead and the callback
    // still comes at its end.
    DialogueScenePopup::DisplayMapDialogue("Nowhere", 0, CutsceneType::Intro, [&] { ++completions; });
    Read("PlaceHolderDialogue");
    // The extra time would reveal a callback that runs more than once: the count has to be exactly
    // 2, one for each dialogue.
    game.Run(2s);
    EXPECT_EQ(completions, 2);
}

TEST_F(AdventureScreensTest, ASceneWithoutPortraitsSaysSoAndCanStillBeEnded) {
    // The template has the controls a scene uses but no portraits, which is what triggers the
    // configuration error allowed below.
    Global<TemplateLibrary>().Add(R"(<templates><node id="BareScene" class="DialogueController">
        <hotspot id="continue"/><button id="skip"/><label id="line"/><node id="tapPrompt"/>
        <node id="leftPointer"/><node id="rightPointer"/><Animator/></node></templates>)",
                                  "BareScene.xml");
    OpenMap();
    DialogueData& dialogue = GameDataManager::Instance().DialoguesData().at("World1Map1MossyGladeIntroDialogue");
    game.AllowError("Misconfigured dialog 'World1Map1MossyGladeIntroDialogue'");
    int completions = 0;
    auto& scene =
        Template::Find("BareScene").Instantiate<ThaumerCore::Views::DialogueController>(game.Find("mapContainer"));
    scene.Initialize(dialogue, [&] { ++completions; });
    // Ended without reading a line. The callback must still run, and just once, or whoever opened
    // the scene would wait for it forever.
    scene.EndDialogue();
    EXPECT_EQ(completions, 1);
}

TEST_F(AdventureScreensTest, TheFirstWinFliesItsStarAndOpensTheNextBoss) {
    ReturnFromWin(1);
    EXPECT_EQ(game.Text("boss[0]/wins"), "0/15");
    EXPECT_EQ(game.Text(Bosses + "/starsBar"), "0/60");
    // Going back while the star is still in flight does not leave the screen: the checks below
    // still find the bosses with the star counted.
    game.Back();
    AwaitInput();
    EXPECT_EQ(game.Text("boss[0]/wins"), "1/15");
    EXPECT_EQ(game.Text(Bosses + "/starsBar"), "1/60");
    EXPECT_EQ(game.Text("bossTitle"), "Slowcoach");
}

TEST_F(AdventureScreensTest, PrizesExplainThemselves) {
    // The awards are replaced before the screen is opened, so its slots show them: award 0 becomes
    // slot 0 with x20, award 1 the card in slot 1.
    auto& awards = Map().GetOpponentData("Nibbles")->Awards;
    awards[0] = "Dust:20";
    awards[1] = "Owl";
    // The tenth star belongs to the slot with index 9. That card shows three star images before
    // the flight and two once the star has landed.
    ReturnFromWin(10);
    const auto starsOnDiamondCard = [&] { return game.FindAll("prizeSlot[9]/tier/image").size(); };
    EXPECT_EQ(starsOnDiamondCard(), 3u);
    AwaitInput();
    EXPECT_EQ(starsOnDiamondCard(), 2u);
    game.Picture(Bosses + "-prizes");

    ShowBossInfo(Map().GetOpponentData("Nibbles"));
    game.Wait("OpponentInfoPopup");
    game.LetRest();
    Dismiss("OpponentInfoPopup");

    game.Tap("prizeSlot[0]/front");
    game.Wait("PrizePoolCurrencyPopup");
    EXPECT_EQ(game.Text("PrizePoolCurrencyPopup/quantity"), "x20");
    Dismiss("PrizePoolCurrencyPopup", "ok");
    game.Tap("prizeSlot[1]/front");
    Dismiss("PrizePoolCardPopup");
    game.Tap("prizeSlot[9]/cardBack");
    game.Run(0.3s);
    game.Picture(Bosses + "-LockedPrize");
    EXPECT_THAT(game.Text("prizePool/description"), HasSubstr("Diamond"));

    // The first tap only puts away the description left open by the locked card; the second brings
    // up the help text.
    game.Tap("help");
    EXPECT_FALSE(game.Find("prizePool/description"));
    game.Tap("help");
    game.Run(0.5s);
    game.Picture(Bosses + "-Help");
    EXPECT_THAT(game.Text("prizePool/description"), HasSubstr("mastery star"));
}

TEST_F(AdventureScreensTest, InputReturnsAlthoughTheStarHasNoCard) {
    game.AllowError("Bad rewards config");
    // With two awards left, the fifth star would need the one at index 4. The error is reported,
    // and the input blocker must still go away, or the player could not leave the screen.
    Map().GetOpponentData("Nibbles")->Awards.resize(2);
    ReturnFromWin(5);
    EXPECT_FALSE(game.CanTap(Bosses + "/battle"));
    AwaitInput();
    EXPECT_FALSE(game.Find(Bosses + "/inputBlocker"));
    game.Back();
    game.Wait(WorldMap);
}

TEST_F(AdventureScreensTest, TheBossesEndTheMainTutorialAlsoForTheNextStart) {
    TutorialManager::Instance().SetMainTutorialCurrentStep(MainTutorialStep::FinalStep_16);
    // Saves the unfinished tutorial first. After the restart it can be complete only if the
    // completion was saved after the bosses were shown.
    PlayerDataManager::Instance().SaveGame();
    ReturnFromWin(1);
    EXPECT_TRUE(TutorialManager::Instance().MainTutorialCompleted());
    RestartToMenu();
    EXPECT_TRUE(TutorialManager::Instance().MainTutorialCompleted());
}

TEST_F(AdventureScreensTest, TheGoblinButtonLeadsToTheGoblin) {
    PelkGoblinManager& goblins = PelkGoblinManager::Instance();
    goblins.ForceGoblin({"World2", 1, "SunkenCity"}, "GoldGoblin", 2);
    // Puts the goblin 20 seconds short of the point where its timer changes to the expiring text.
    // The timer therefore shows a time at first, and the 20 seconds run at the end carry it over.
    goblins.ForceSpawnTime(goblins.ExpireSoonTime() + 20);
    OpenMap();
    game.Tap(WorldMap + "/goblin");
    Dismiss("GoblinAlertPopup", "ok");
    EXPECT_EQ(game.Text("mapName"), "The Far Deeps");
    EXPECT_THAT(game.Text("goblinTimer"), HasSubstr(":"));
    game.Picture(WorldMap + "-Goblin");

    // With two attempts used up the free battle is gone, and only the paid one for 5 is offered.
    CurrentPlayer().GoblinBattleAttempts = 2;
    game.Tap("SunkenCity/challenge");
    game.Wait("GoblinPopup");
    EXPECT_FALSE(game.Find("GoblinPopup/freeBattle"));
    EXPECT_EQ(game.Text("GoblinPopup/cost"), "5");
    Dismiss("GoblinPopup");
    game.Run(20s);
    EXPECT_EQ(game.Text("goblinTimer"), Localized("Goblin_ExpiringSoon"));
}

TEST_F(AdventureScreensTest, AForfeitSpendsTheEnergyAndChangesNothingElse) {
    const int energy = CurrentPlayer().CurrentEnergy;
    const int losses = CurrentPlayer().GamesLost;
    // With the intro marked as shown, entering the place leads straight to the bosses.
    Map().MarkLocationIntroDialogueAsShown(nibbles);
    OpenMap();
    game.Tap("MossyGlade/enter");
    game.Tap(Bosses + "/battle");
    Forfeit();
    game.Wait(Bosses);
    game.Back();
    game.Wait(WorldMap);

    // After the kill and the new start the values come from the save, so the energy must have been
    // written and not just taken in memory. The losses and the boss's mastery have to be what they
    // were.
    game.Kill();
    game.Start();
    WaitForStartup();
    EXPECT_EQ(CurrentPlayer().CurrentEnergy, energy - 1);
    EXPECT_EQ(CurrentPlayer().GamesLost, losses);
    EXPECT_EQ(Map().GetBossMastery(nibbles), 0);
}

TEST_F(AdventureScreensTest, ASecondTapOnTheBattleButtonPaysNothingMore) {
    const int energy = CurrentPlayer().CurrentEnergy;
    Map().MarkLocationIntroDialogueAsShown(nibbles);
    OpenMap();
    game.Tap("MossyGlade/enter");
    game.Wait(Bosses);
    // The position is taken before the first tap, since the button may no longer be found
    // afterwards. The second tap then goes to the same spot, whatever is there by then.
    const Vec2 button = PixelRect(*game.Find(Bosses + "/battle")).Center();
    game.Tap(Bosses + "/battle");
    game.Tap(Vec2(button.x, static_cast<float>(Global<Display>().Height()) - button.y));
    Forfeit();
    game.Wait(Bosses);
    EXPECT_EQ(CurrentPlayer().CurrentEnergy, energy - 1);
}

TEST_F(AdventureScreensTest, BuyingEnergyStartsTheBattleAndItsWinIsKept) {
    CurrentPlayer().SetEnergy(0);
    Map().MarkLocationIntroDialogueAsShown(nibbles);
    OpenMap();
    game.Tap("MossyGlade/enter");
    game.Tap(Bosses + "/battle");
    game.Wait("BuyEnergyPopup");
    game.LetRest();
    game.Tap("BuyEnergyPopup/buy");
    // Confirming the purchase starts the battle by itself; the battle button is not tapped a
    // second time.
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    FightAndLeave();
    AwaitInput();
    EXPECT_EQ(game.Text("bossTitle"), "Slowcoach");

    RestartToMenu();
    EXPECT_EQ(Map().GetBossMastery(nibbles), 1);
}

TEST_F(AdventureScreensTest, ABoughtAttemptWinsTheGoblinsReward) {
    PelkGoblinManager& goblins = PelkGoblinManager::Instance();
    goblins.ForceGoblin({"World1", 0, "MossyGlade"}, "BronzeGoblin", 0);
    CurrentPlayer().GoblinBattleAttempts = 2;
    // The expected balance is worked out before the battle: with 100 gems and a reward of 10, it
    // is 100 - 5 + 10 = 105.
    const int gems = CurrentPlayer().PremiumBalance - 5 + AsInt(Member(goblins.GoblinReward(), "Gems"));
    OpenMap();
    game.Tap(WorldMap + "/goblin");
    game.Tap("GoblinPopup/paidBattle");
    game.Tap("PrePurchaseConfirmationPopup/confirm");
    FightAndLeave();
    game.Wait(WorldMap);
    EXPECT_EQ(CurrentPlayer().PremiumBalance, gems);
}

TEST_F(AdventureScreensTest, TheStarWaitsForTheEnergyRefill) {
    ReturnFromWin(2, true);
    game.Wait("EnergyRechargePopup");
    // The star must not move while the popup is open, so 3 seconds pass and the count still reads
    // 1/15. Only after Back has closed the popup does it reach 2/15.
    game.Run(3s);
    EXPECT_EQ(game.Text("boss[0]/wins"), "1/15");
    game.Back();
    AwaitInput();
    EXPECT_EQ(game.Text("boss[0]/wins"), "2/15");
}

TEST_F(AdventureScreensTest, AGoblinAttemptIsSpentAtTheStart) {
    PelkGoblinManager::Instance().ForceGoblin({"World1", 0, "MossyGlade"});
    // With a single attempt allowed, giving up the first battle uses it, and the goblin is gone
    // from the map.
    GoblinSettings().MaxBattleAttempts = 1;
    OpenMap();
    game.Tap(WorldMap + "/goblin");
    game.Tap("GoblinPopup/freeBattle");
    Forfeit();
    game.Wait(WorldMap);
    EXPECT_FALSE(game.Find(WorldMap + "/goblin"));
}

TEST_F(AdventureScreensTest, TheOlderViewsShowMasteryAndUnlock) {
    OpenMap();
    Node* parent = game.Find("mapContainer");
    auto& portrait = Template::Find("OpponentPortraitView").Instantiate<OpponentPortraitView>(parent);
    const auto boss = Map().GetOpponentData("Nibbles");
    boss->SetMastery(5);
    portrait.Populate(boss, {});
    game.Run(0.1s);
    EXPECT_EQ(game.FindAll("OpponentPortraitView/tiers").size(), 2u);

    bool portraitUnlocked = false;
    portrait.AnimateLock([&] { portraitUnlocked = true; });
    int unlocked = 0;
    for (const char* view : {"IsleLocationView", "RoadsideLocationView"})
        Template::Find(view).Instantiate<LocationView>(parent).RunUnlockSequence([&] { ++unlocked; });
    // One of the two views reports back at once, the other only after its sequence has run, which
    // the final count of 2 confirms.
    EXPECT_EQ(unlocked, 1);
    // The lock's second of opening runs 1.3 times as fast, and a pause of 0.4 s follows.
    game.Run(1.1s);
    // 1 / 1.3 + 0.4 is about 1.17 seconds, so the callback is still due after 1.1 and has come
    // after 1.25. A change to the speed or the pause needs new values here.
    EXPECT_FALSE(portraitUnlocked);
    game.Run(0.15s);
    EXPECT_TRUE(portraitUnlocked);
    game.Run(3s);
    EXPECT_EQ(unlocked, 2);
}

TEST_F(AdventureScreensTest, ALossLeadsThroughTheAdviceToTheDeckEditorAndBack) {
    Player& player = CurrentPlayer();
    // With dust, the results would suggest an upgrade instead.
    player.DustBalance = 0;
    // With one entry in the list, the advice after the loss can only be the deck editor.
    GameDataManager::Instance().PrioritySettings().PostBattleLossPriority = {PopupTypes::GoEditDeck};
    const auto boss = Map().GetOpponentData("Nibbles");
    // All five values are raised so that the battle is lost whichever of them applies.
    boss->BossHealth.assign(5, 5000);
    boss->CardLevel.assign(5, 10);
    Map().MarkLocationIntroDialogueAsShown(nibbles);
    OpenMap();
    game.Tap("MossyGlade/enter");
    game.Tap(Bosses + "/battle");
    FightAndLeave();
    game.Wait("PelkEditDeckScreen");
    game.Back();
    game.Tap("MainMenuScreen/adventure");
    game.Wait(WorldMap);
    EXPECT_EQ(Map().GetBossMastery(nibbles), 0);
}

TEST_F(AdventureScreensTest, AGoblinThatCameDueIsStillThereAfterARestartAndPaysWhatWasRolled) {
    // The restart drops the settings that SetUp changed, among them the goblin level of 101, which
    // would keep this goblin from coming.
    RestartToMenu();
    game.Away(24h);
    OpenMap();
    OpenMap();
    const JsonObject reward = PelkGoblinManager::Instance().GoblinReward();
    ASSERT_FALSE(reward.empty());

    RestartToMenu();
    EXPECT_TRUE(game.Find("MainMenuScreen/goblinAlert"));
    EXPECT_EQ(PelkGoblinManager::Instance().GoblinReward(), reward);
    // One point of health makes the win certain. It is set after the restart because the game data
    // is loaded again there.
    PelkGoblinManager::Instance().GetCurrentGoblinData()->BossHealth = {1};
    const int dust = CurrentPlayer().DustBalance;
    const int coins = CurrentPlayer().CurrencyBalance;
    OpenMap(PelkGoblinManager::Instance().GoblinLocationPath());
    game.Tap(WorldMap + "/challenge");
    game.Tap("GoblinPopup/freeBattle");
    FightAndLeave();
    game.Wait(WorldMap);
    EXPECT_FALSE(game.Find(WorldMap + "/goblin"));

    RestartToMenu();
    // The amounts are compared with the reward read before the first restart, so a reward rolled
    // anew on loading would be noticed.
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins + AsInt(Member(reward, "Coins")));
    EXPECT_EQ(CurrentPlayer().DustBalance, dust + AsInt(Member(reward, "Dust")));
    EXPECT_FALSE(PelkGoblinManager::Instance().CheckGoblin());
    // One minute more than the spawn time, so that the next goblin is surely due.
    game.Away(std::chrono::hours(GoblinSettings().SpawnTimeHours) + 1min);
    EXPECT_TRUE(PelkGoblinManager::Instance().CheckGoblin());
}

TEST_F(AdventureScreensTest, AWinIsFollowedByTheFirstSuggestionThatApplies) {
    using enum PopupTypes;
    // The list is tried in order. After the first win neither of the first two applies, so the
    // pack offer comes up; once the energy is at 0, DailyPVP applies and goes before GoShop.
    GameDataManager::Instance().PrioritySettings().PostBattleWinPriority = {StarterPack, DailyPVP, GoShop};
    ReturnFromWin(2);
    game.Wait("PostBattlePopup");
    // The armory has dearer goods, but not for coins.
    EXPECT_TRUE(game.Find("PostBattlePopup/~Rare Pack"));
    Dismiss("PostBattlePopup");
    AwaitInput();
    game.Tap(Bosses + "/home");
    game.WaitUntilClosed(Bosses);

    CurrentPlayer().SetEnergy(0);
    ReturnFromWin(3);
    game.Wait("GoToPvPPopup");
    game.LetRest();
    game.Tap("GoToPvPPopup/goToArena");
    game.WaitUntilClosed(Bosses);
    EXPECT_TRUE(game.IsShown("ArenaScreen"));
}

TEST_F(AdventureScreensTest, AClosedPackOfferIsNotMadeAgainUntilTheGameStartsAgain) {
    // Called again after the restart, which brings back the priorities of the game data.
    const auto offerPacksOnly = [] {
        GameDataManager::Instance().PrioritySettings().PostBattleWinPriority = {PopupTypes::GoShop};
    };
    const auto win = [&](int masteryAfterwards) {
        ReturnFromWin(masteryAfterwards);
        // Either the offer or a free boss screen ends the wait, since the second win is expected
        // to bring no offer. The second that follows catches an offer that comes up just after the
        // button became free.
        game.RunUntil(
            "the offer or the bosses",
            [&] { return GuiDriver::IsShown("PostBattlePopup") || game.CanTap(Bosses + "/battle"); }, 15s);
        game.Run(1s);
        const bool offered = GuiDriver::IsShown("PostBattlePopup");
        if (offered) Dismiss("PostBattlePopup");
        AwaitInput();
        game.Tap(Bosses + "/home");
        game.WaitUntilClosed(Bosses);
        return offered;
    };
    offerPacksOnly();
    EXPECT_TRUE(win(2));
    EXPECT_FALSE(win(3));

    RestartToMenu();
    offerPacksOnly();
    EXPECT_TRUE(win(4));
}

TEST_F(AdventureScreensTest, TheMapReturnsWhenTheEventsAreLeft) {
    OpenMap();
    game.Tap(WorldMap + "/events");
    game.Wait("PortalScreen");
    game.Back();
    // Leaving the events takes two steps: Back from the screen leads to the lobby popup, and that
    // popup's own button leads to the map.
    Dismiss("PortalLobbyPopup", "back");
    EXPECT_EQ(game.Text("mapName"), "The Whispering Woods");
    EXPECT_TRUE(game.CanTap("MossyGlade/enter"));
}

TEST_F(AdventureScreensTest, AFutureWorldIsEmptyATestWorldUnlistedAndAnUnknownGoblinUnseen) {
    auto& worlds = GameDataManager::Instance().AdventureWorldsData();
    worlds.at("World2").WorldType = WorldType::Future;
    worlds.at("World3").WorldType = WorldType::Test;
    PelkGoblinManager::Instance().ForceGoblin({"World1", 0, "MossyGlade"});
    // A valid goblin is placed first and only its id is then replaced, so the place and time are
    // in order and the missing data is all that keeps it off the map.
    CurrentPlayer().GoblinId = "Nobody";
    game.AllowError("No data for goblin 'Nobody'");
    Map().MarkLocationIntroDialogueAsShown(nibbles);
    // No boss has the index -1. The screen falls back to the first one, which the last check
    // expects to be Nibbles.
    Map().SaveSelectedBoss(nibbles, -1);
    OpenMap();
    EXPECT_FALSE(game.Find(WorldMap + "/goblin"));
    EXPECT_FALSE(game.Find("World3Toggle"));
    game.Tap("World2Toggle");
    EXPECT_EQ(game.Text("mapName"), Localized("LockedWorldMessage"));
    EXPECT_FALSE(game.Find("MapPagerToggle"));

    game.Tap("World1Toggle");
    game.Tap("MossyGlade/enter");
    game.Wait(Bosses);
    EXPECT_EQ(game.Text("bossTitle"), "Nibbles");
}

}  // namespace
}  // namespace Halvery::Vantrel
