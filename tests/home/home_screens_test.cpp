/*
 * Plays the home screen and the popups and screens it leads to as a player would: by tapping nodes
 * named by path, pressing keys and letting game time pass, and then reading what is shown or what
 * the player's data holds. A test first starts a veteran's or a new player's save, since the
 * shared managers it goes on to change belong to the running game. Many cases edit those managers
 * directly and enter the menu again, because the menu decides on entry which popups or lessons to
 * show. Errors that a case provokes are allowed before the step that causes them.
 */
#include <set>

#include <gmock/gmock.h>

#include "app/analytics/analytics_manager.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "app/net/time_manager.hpp"
#include "cards/views/card_ui_view.hpp"
#include "driver/typical_session.hpp"
#include "engine/animation/animator.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/platform/browser.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/panel.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/achievements/achievement_manager.hpp"
#include "home/daily_login/daily_login_rewards_manager.hpp"
#include "home/inbox/inbox_message_manager.hpp"
#include "home/screens/achievement_complete_popup_parameters.hpp"
#include "home/screens/main_menu_screen.hpp"
#include "home/screens/main_menu_screen_parameters.hpp"
#include "home/screens/tracking_consent_popup_parameters.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/shop_manager.hpp"
#include "support/backend/backend_client.hpp"
#include "support/game/game_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

// The helpers keep no state of their own and work through `game`, so a test may mix them freely
// with direct taps and waits.
class HomeScreens : public GameTest {
protected:
    // Returns as soon as the GUI is there, which can be before it has finished growing in. A test
    // that measures or pictures it lets some more time run first.
    void Open(const std::string& button, const std::string& guiName) {
        game.Tap("MainMenuScreen/" + button);
        game.Wait(guiName);
    }

    // The button is looked up inside the GUI it closes. A popup without a node named `close` needs
    // the name of another button, such as `cancel` or `ok`.
    void Close(const std::string& guiName, const std::string& button = "close") {
        game.Tap(guiName + "/" + button);
        game.WaitUntilClosed(guiName);
    }

    // Continues a lesson that goes on with a tap anywhere, after giving the step time to appear. A
    // step that lifts a button has to be continued by tapping that button instead.
    void GoOn() {
        game.Run(0.6s);
        game.Tap("TutorialScreen/background");
    }

    // The message is read before the wait, as there is nothing to read once the popup has gone. No
    // button is pressed, so this fits only messages that leave by themselves; one that stays has
    // to be closed with `Close`.
    std::string ReadSmallPopup() {
        game.Wait("GenericSmallPopup");
        const std::string message = game.Text("GenericSmallPopup/message");
        game.WaitUntilClosed("GenericSmallPopup");
        return message;
    }

    // Clears the field from its end with sixteen backspaces, so the start of a longer text would
    // be left standing before the new one. Return submits the entry, and the half second leaves
    // room for the answer.
    void Retype(const std::string& field, const std::string& text) {
        game.Tap(field);
        game.PressKey(Key::End);
        for (int i = 0; i < 16; ++i) game.PressKey(Key::Backspace);
        game.Type(text);
        game.PressKey(Key::Return);
        game.Run(0.5s);
    }

    /// The newest GUI once the menu has run its entry chain.
    std::string EnterMenu() {
        // A result of `MainMenuScreen` means that the entry chain opened nothing over the menu.
        UI().ActivateGUI("MainMenuScreen");
        game.Run(1s);
        return game.Guis().back();
    }

    // The close button can be tapped only when the reveal is over, so waiting for it is waiting
    // for the cards.
    void OpenPack() {
        game.RunUntil("the cards", [&] { return game.CanTap("RevealPackPopup/close"); });
        game.LetRest();
        Close("RevealPackPopup");
    }

    // Letters are posted to the backend and not to the running game, so the game spends a minute
    // away before the inbox is opened. The list is ready to read once the processing popup has
    // gone.
    void OpenInbox() {
        game.Away(1min);
        Open("inbox", "InboxPopup");
        game.WaitUntilClosed("ProcessingPopup");
    }

    // A personal letter is addressed by the player's id, any other to `System`. The rewards are
    // JSON text, a list of objects with a type and an amount, and may be empty for a letter that
    // only brings news.
    void PostLetter(const std::string& title, const std::string& rewards, bool personal) {
        game.Backend().PostInboxMessage({.PlayerId = personal ? std::to_string(CurrentPlayer().PlayerId) : "System",
                                         .Sender = "Stick",
                                         .Title = title,
                                         .Message = "With best wishes.",
                                         .Payload = rewards});
    }
};

TEST_F(HomeScreens, LockedButtonsNameTheirLevelAndTheBackKeyAsksBeforeQuitting) {
    StartVeteran([](JsonObject& save) {
        save["level"] = 1;
        save["experience"] = 0;
        save["arenaRequirementsMet"] = save["researcRequirementsMet"] = false;
    });
    // The events button is missing altogether at this level, while the locked ones below stay in
    // place and explain themselves when tapped.
    EXPECT_FALSE(game.Find("MainMenuScreen/events"));
    // Nothing calls the player to a feature that is still locked.
    EXPECT_FALSE(game.Find("MainMenuScreen/daily/claimable"));
    game.Picture("MainMenuScreen-levelOne");
    for (const auto& [button, feature] : {std::pair{"arena", "Arena"}, {"research", "Research"}, {"daily", "Daily"}}) {
        game.Tap(std::string("MainMenuScreen/") + button);
        EXPECT_THAT(ReadSmallPopup(), HasSubstr(feature));
    }
    // On the home screen the back key has no screen to return to, so it asks first, and cancelling
    // keeps the game running.
    game.Back();
    game.Wait("ConfirmationPopup");
    Close("ConfirmationPopup", "cancel");

    // Tapped, the apprentice talks, and nothing here gives it words that would end its talking.
    game.Tap("MainMenuScreen/apprentice/figure");
    game.Run(4s);
    EXPECT_TRUE(game.Find("MainMenuScreen/apprentice/behaviour")->GetComponent<Animator>()->IsInState("Talking"));
    EXPECT_FALSE(game.Find("MainMenuScreen/apprentice/walk")->GetComponent<Animator>()->Enabled());
}

// Holds the menu's own list against what really happens, in both directions: a listed button must
// open its GUI, and an unlisted one may open nothing that is missing from the list. A new button
// needs a name in the loop below and, if it opens something of its own, an entry in the list.
TEST_F(HomeScreens, WhatEachButtonOfTheMenuOpensIsOnTheMenusList) {
    StartVeteran();
    std::vector<std::string> listed;
    for (const MainMenuScreen::OpenedScreen& screen : MainMenuScreen::OpenedScreens) listed.emplace_back(screen.Gui);
    // Gives an empty string for a button that is not listed, which the checks below take to mean
    // that it has no GUI of its own.
    const auto gui = [](std::string_view button) {
        const auto entry =
            std::ranges::find(MainMenuScreen::OpenedScreens, button, &MainMenuScreen::OpenedScreen::Button);
        return entry == std::end(MainMenuScreen::OpenedScreens) ? std::string() : std::string(entry->Gui);
    };
    // Every button of the menu's template, and what a player may tap on it besides.
    for (const std::string button :
         {"adventure", "arena", "research", "shop", "events", "upgrade", "deck", "profile", "goals", "options", "inbox",
          "daily", "salePack", "goblinAlert", "apprentice/figure"}) {
        SCOPED_TRACE(button);
        const std::string path = "MainMenuScreen/" + button;
        // Taken before the tap, so that only what the tap added counts as opened.
        const std::vector<std::string> before = game.Guis();
        // A button that cannot be tapped is acceptable only if the list does not promise anything
        // for it.
        if (!game.CanTap(path)) {
            EXPECT_EQ(gui(button), "") << "listed, yet not there to tap";
            continue;
        }
        game.Tap(path);
        game.Run(1.5s);
        std::vector<std::string> opened;
        for (const std::string& shown : game.Guis())
            if (std::ranges::find(before, shown) == before.end()) opened.push_back(shown);
        if (gui(button).empty()) {
            // Nothing of its own: at most what another listed button opens.
            for (const std::string& shown : opened) EXPECT_THAT(listed, testing::Contains(shown));
        } else {
            EXPECT_THAT(opened, testing::Contains(gui(button)));
        }
        // Back to the starting point, so that the next button is not judged by what this one left
        // open.
        for (const std::string& shown : opened) TypicalSession::BackToMenu(game, shown);
        game.Wait(TypicalSession::MainMenu);
        EXPECT_EQ(game.Guis(), before);
    }
}

// A locked feature's popup comes without a click, and so does the events button's.
TEST_F(HomeScreens, TheMenuClicksForWhatItOpensAndNotForALockedFeature) {
    // The expected number belongs to one tap and is no running total: it is 1 again for each of
    // the last five buttons. The three seconds before a tap keep it apart from the closing of the
    // screen before.
    const auto tapEach = [&](std::initializer_list<std::pair<const char*, int>> cases) {
        for (const auto& [button, expected] : cases) {
            SCOPED_TRACE(button);
            game.Run(3s);
            game.Tap(std::string("MainMenuScreen/") + button);
            // Read at once after the tap, before the way back to the menu can add a sound.
            EXPECT_EQ(ClicksHeard(), expected);
            game.Run(1s);
            for (const std::string& shown : game.Guis())
                if (shown != TypicalSession::MainMenu) TypicalSession::BackToMenu(game, shown);
            game.Wait(TypicalSession::MainMenu);
        }
    };
    StartVeteran([](JsonObject& save) {
        save["level"] = 1;
        save["experience"] = 0;
        save["arenaRequirementsMet"] = save["researcRequirementsMet"] = false;
    });
    tapEach({{"research", 0}, {"arena", 0}});

    // A second start in the same test, now with the features unlocked, so that the same two
    // buttons are heard to click.
    StartVeteran();
    tapEach({{"events", 0}, {"research", 1}, {"arena", 1}, {"shop", 1}, {"upgrade", 1}, {"adventure", 1}});
}

TEST_F(HomeScreens, BlockingTheEntryPopupsLastsForOneEntry) {
    StartVeteran();
    // At this step the main tutorial still has something to show at home, so its absence after the
    // first entry can only come from the block.
    TutorialManager::Instance().SaveFTUEProgress(TutorialManager::FTUEMainTutorial, 12);
    MainMenuScreenParameters parameters;
    parameters.BlockEntryPopups = true;
    UI().ActivateGUI("MainMenuScreen", true, parameters);
    game.Run(1s);
    EXPECT_FALSE(game.IsShown("TutorialScreen"));

    // Entered without parameters the menu shows the lesson, so the block was not remembered.
    UI().ActivateGUI("MainMenuScreen");
    game.Run(1s);
    // The overlay lifts the way to the map above itself and keeps taps from the rest of the menu.
    EXPECT_TRUE(game.CanTap("TutorialScreen/adventure"));
    EXPECT_FALSE(game.CanTap("MainMenuScreen/shop"));
}

TEST_F(HomeScreens, OneOfferIsShownPerCooldownAndADeclinedOneDoesNotReturn) {
    StartVeteran();
    // With these two marks cleared there are two offers that the menu may show, one for each round
    // of the loop.
    CurrentPlayer().SaveDoNotShowForPack("StarterPack1", false);
    CurrentPlayer().SaveDoNotShowForPack("QuibPrimer", false);
    // A stored time that cannot be read must not hold offers back: the first entry below still has
    // to show one.
    Prefs().SetString("LastPopupTime", "not a date");

    // Titles are collected in a set, so a size of 2 proves that two different offers were shown
    // and not one of them twice.
    std::set<std::string> offers;
    for (int offer = 0; offer < 2; ++offer) {
        const std::string popup = EnterMenu();
        ASSERT_NE(popup, "MainMenuScreen");
        offers.insert(game.Text(popup + "/title"));
        Close(popup);
        // Entered again straight away, the menu shows nothing, as the cooldown is running. The
        // four minutes away that follow are long enough to end it.
        EXPECT_EQ(EnterMenu(), "MainMenuScreen");
        game.Away(4min);
    }
    EXPECT_EQ(offers.size(), 2u);
    // The cooldown is over here too, so what keeps the menu empty is that both offers have been
    // closed.
    EXPECT_EQ(EnterMenu(), "MainMenuScreen");

    // What was closed is forgotten when the game starts again.
    RestartToMenu();
    game.Run(1s);
    const std::string popup = game.Guis().back();
    ASSERT_NE(popup, "MainMenuScreen");
    EXPECT_TRUE(offers.contains(game.Text(popup + "/title")));
}

TEST_F(HomeScreens, AnOverlayLeftOnAnotherScreenDoesNotCoverTheOffersAtHome) {
    StartVeteran([](JsonObject& save) {
        // With the second world's requirement still unmet in the save, the worlds screen has a
        // message to show, which brings up the overlay this case needs.
        save["adventureWorldProgress"].as_object()["World2"].as_object()["worlRequirementsMet"] = false;
    });
    CurrentPlayer().SaveDoNotShowForPack("StarterPack1", false);
    Prefs().SetString("LastPopupTime", "not a date");
    Open("adventure", "PelkAdventureWorldsScreen");
    // The message must be up before the back key is pressed, otherwise no overlay would be left
    // behind and the case would prove nothing.
    game.RunUntil("the new world's message", [&] { return game.CanTap("TutorialScreen/background"); });

    game.Back();
    game.Wait("MainMenuScreen");
    game.Run(1s);
    // The overlay has to go along with the screen it was opened on; the offer can then be the
    // topmost GUI.
    EXPECT_FALSE(game.IsShown("TutorialScreen"));
    const std::string offer = game.Guis().back();
    ASSERT_NE(offer, "MainMenuScreen");
    Close(offer);
}

TEST_F(HomeScreens, TheOverlayPutsLiftedSiblingsBackAndSurvivesTheirLoss) {
    StartVeteran();
    const Ref<Node> row = game.Find("MainMenuScreen/shop")->Parent();
    const auto tiles = row->ChildRefs();

    // The order 2, 0, 4 is not the order in the row. Putting the tiles back by simply appending
    // them, or by the order of lifting, would leave the row changed.
    TutorialScreen::Show(TutorialMessage{.HighlightObjectsList = {tiles[2], tiles[0], tiles[4]}});
    game.Run(0.2s);
    TutorialScreen::RestoreHighlightedObjects();
    EXPECT_EQ(row->ChildRefs(), tiles);

    TutorialScreen::Show(TutorialMessage{.InteractiveObjectsList = {tiles[2], tiles[3]}});
    // A lifted node may be destroyed while the overlay still holds it. Hiding must pass over the
    // lost one and still bring its neighbour home.
    tiles[3]->Destroy();
    game.Run(0.2s);
    TutorialScreen::Hide();
    EXPECT_EQ(tiles[2]->Parent(), row.Get());
}

TEST_F(HomeScreens, ABubbleStandsAtItsStepsHeightWhateverTheStepLifts) {
    StartVeteran();
    const Ref<Node> tile = game.Find("MainMenuScreen/shop")->Parent()->ChildRefs()[2];
    // Shows one step and returns the place of the bubble that is active, as the overlay holds more
    // than one. The failure is added without leaving the lambda, since GoogleTest's fatal
    // assertions cannot be used where a value is returned.
    const auto bubbleAt = [&](DialogueVerticalPosition height, std::vector<Ref<Node>> lifted) {
        TutorialScreen::Show(TutorialMessage{.DialogueID = "MainTutorial_1",
                                             .HighlightObjectsList = std::move(lifted),
                                             .DialogueVerticalPosition = height});
        game.Run(0.5s);
        for (const auto& bubble : game.FindAll("TutorialScreen/bubble"))
            if (bubble->ActiveInHierarchy()) return bubble->WorldRect();
        ADD_FAILURE() << "No bubble is shown";
        return Rect{};
    };

    const Rect low = bubbleAt(DialogueVerticalPosition::Bottom, {});
    EXPECT_EQ(bubbleAt(DialogueVerticalPosition::Bottom, {tile}), low);
    // Puts the tile back before the next measurement, so that only the height differs between the
    // two steps.
    TutorialScreen::RestoreHighlightedObjects();
    const Rect high = bubbleAt(DialogueVerticalPosition::Top, {});
    // World coordinates grow upwards, so the top position has the larger Y.
    EXPECT_GT(high.Y, low.Y);
    EXPECT_EQ(high.X, low.X);
}

TEST_F(HomeScreens, ANewStepCancelsTheOneBeforeAndAMissingStepStillContinues) {
    StartVeteran();
    // No time runs between the two calls, so the second step arrives while the guide of the first
    // is still coming in. Two seconds later only the second speech may stand in the bubble.
    TutorialScreen::Show(TutorialMessage{.DialogueID = "MainTutorial_0", .CharacterStatus = CharacterStatus::In});
    TutorialScreen::Show(TutorialMessage{.DialogueID = "MainTutorial_1"});
    game.Run(2s);
    EXPECT_THAT(game.Text("TutorialScreen/bubble"), HasSubstr("I'm Stick"));

    // A step that is missing from the data is logged and passed over. Its callback comes in a
    // later frame and not inside `Show`, which is why the flag is checked both before and after
    // some time has run.
    bool continued = false;
    game.AllowError("Invalid FTUE step 'Nothing:0'");
    TutorialScreen::Show(
        TutorialStep{.FtueKey = "Nothing", .FtueStep = 0, .ContinueCallback = [&] { continued = true; }});
    EXPECT_FALSE(continued);
    game.Run(0.1s);
    EXPECT_TRUE(continued);
}

// A lesson that hides its guide and at once shows its next step keeps the step: the guide's way out does not close it.
TEST_F(HomeScreens, AStepShownWhileTheGuideLeavesStaysOnScreen) {
    StartVeteran();
    TutorialScreen::Show(TutorialMessage{.DialogueID = "MainTutorial_0", .CharacterStatus = CharacterStatus::In});
    game.Run(2s);
    bool hidden = false;
    TutorialScreen::Hide(true, [&] { hidden = true; });
    // Short enough to land in the middle of the guide's way out, which is the moment this case is
    // about.
    game.Run(0.05s);
    TutorialScreen::Show(TutorialMessage{.DialogueID = "MainTutorial_1", .CharacterStatus = CharacterStatus::In});
    game.Run(2s);
    // The callback of `Hide` still comes, although the overlay itself stays for the new step. Code
    // that waits for it must not be left waiting.
    EXPECT_TRUE(hidden);
    ASSERT_TRUE(game.IsShown("TutorialScreen"));
    EXPECT_THAT(game.Text("TutorialScreen/bubble"), HasSubstr("I'm Stick"));
}

TEST_F(HomeScreens, TheGuideComesInBeforeItSpeaks) {
    StartFresh();
    game.RunUntil("the guide", [&] { return game.IsShown("TutorialScreen"); });
    // An early moment on purpose: the guide exists, the shade is still partly clear and no bubble
    // is active yet.
    game.Run(0.1s);
    // Null while no bubble is active. The overlay has several, so the test has to ask for the
    // active one.
    const auto shownBubble = [&]() -> const Node* {
        for (const auto& bubble : game.FindAll("TutorialScreen/bubble"))
            if (bubble->ActiveInHierarchy()) return bubble.Get();
        return nullptr;
    };
    EXPECT_TRUE(game.Find("TutorialScreen/character"));
    EXPECT_LT(game.Find("TutorialScreen/dim")->GetComponent<CanvasGroup>()->Alpha(), 1) << "The shade fades in";
    EXPECT_FALSE(shownBubble()) << "The guide speaks once it has come in";

    game.RunUntil("the speech", [&] { return shownBubble() != nullptr; }, 3s);
    const Node& bubble = *shownBubble();
    // While the guide is there the bubble wears its `talking` part, and its `floating` part stays
    // hidden.
    EXPECT_TRUE(bubble.FindDescendant("talking")->ActiveInHierarchy());
    EXPECT_FALSE(bubble.FindDescendant("floating")->ActiveInHierarchy());
    game.Run(0.6s);
    EXPECT_EQ(game.Find("TutorialScreen/dim")->GetComponent<CanvasGroup>()->Alpha(), 1);
    game.Picture("TutorialScreen");
}

// The player has just won the first battle and is sent on to the map: guide, speech and arrow leave every word of the
// home screen that they do not cover whole readable, and the guide keeps above the row of buttons.
TEST_F(HomeScreens, TheGuidesLastWordAtHomeCutsNoLabel) {
    StartFresh();
    // The new game runs until its tutorial has really begun. Only then is the progress moved ahead
    // and saved, so that the restart opens the menu at the step after the first battle.
    game.RunUntil("the first speech", [&] { return game.CanTap("TutorialScreen/background"); });
    TutorialManager::Instance().SetMainTutorialCurrentStep(MainTutorialStep::BattleOpponentDefeated_12);
    PlayerDataManager::Instance().SaveGame();
    RestartToMenu();
    game.RunUntil("the last step", [&] { return game.CanTap("TutorialScreen/adventure"); });
    game.Run(0.6s);

    // Measures the letters that can be seen and not the label's own rectangle, which may hold
    // empty room around them. Both corners of a character go through the node's transform and are
    // then sorted by `min` and `max`, since a transform may swap them. A label without a visible
    // character gives no value.
    const auto inkOf = [](const Label& label) {
        std::optional<Rect> ink;
        for (const PlacedCharacter& character : label.Layout().Characters) {
            if (!character.IsVisible()) continue;
            const Rect box = character.Bounds();
            const Node& node = label.GetNode();
            const Vec3 a = node.ToWorld({box.Min(), 0}), b = node.ToWorld({box.Max(), 0});
            const Rect world = Rect::FromCorners(glm::min(Vec2(a), Vec2(b)), glm::max(Vec2(a), Vec2(b)));
            ink = ink ? Rect::FromCorners(glm::min(ink->Min(), world.Min()), glm::max(ink->Max(), world.Max())) : world;
        }
        return ink;
    };
    // A label is cut when it is covered in part. With equal heights, ink from 0 to 10 under a
    // cover from 5 to 20 is cut; under a cover from -1 to 20 it is hidden whole and counts as
    // fine, as it does when nothing touches it.
    const auto cuts = [](const Rect& cover, const Rect& ink) {
        return cover.Overlaps(ink) && !(cover.Contains(ink.Min()) && cover.Contains(ink.Max()));
    };
    std::vector<Rect> covers;
    for (const auto& bubble : game.FindAll("TutorialScreen/bubble"))
        if (bubble->ActiveInHierarchy()) covers.push_back(bubble->WorldRect());
    covers.push_back(game.Find("TutorialScreen/singleArrow")->WorldRect());
    // One active bubble and the arrow. More or fewer would mean that the checks below look at the
    // wrong things.
    ASSERT_EQ(covers.size(), 2u);
    int labels = 0;
    for (const auto& panel : UI().GetActiveGUI("MainMenuScreen")->Panels()) {
        for (const auto& label : panel->GetNode().GetComponentsInChildren<Label>()) {
            if (!label->GetNode().ActiveInHierarchy()) continue;
            const auto ink = inkOf(*label);
            if (!ink) continue;
            ++labels;
            for (const Rect& cover : covers) EXPECT_FALSE(cuts(cover, *ink)) << label->VisibleText();
        }
    }
    // Guards the loop above, which would also pass if it had found no labels to check.
    EXPECT_GT(labels, 10);
    const Rect guide = game.Find("TutorialScreen/character")->WorldRect();
    for (const char* button : {"arena", "research", "deck", "upgrade", "shop"})
        EXPECT_FALSE(guide.Overlaps(game.Find(fmt::format("MainMenuScreen/{}", button))->WorldRect())) << button;

    // The bubble takes no tap: one on it goes to what lies beneath, here the lifted way to the map.
    const Node* bubble = nullptr;
    for (const auto& shownBubble : game.FindAll("TutorialScreen/bubble"))
        if (shownBubble->ActiveInHierarchy()) bubble = shownBubble.Get();
    ASSERT_TRUE(bubble);
    const Node& adventure = *game.Find("TutorialScreen/adventure");
    const Rect shown = bubble->WorldRect(), target = adventure.WorldRect();
    // Takes the middle of the bubble and walks from each node hit up to the root, because a hit on
    // a child of the bubble would stop the tap just as well.
    for (const auto& hit : HitTestAll(LocalToPixel(*bubble, bubble->LocalRect().Min() + bubble->Size() * 0.5f)))
        for (const Node* node = hit.Get(); node; node = node->Parent()) ASSERT_NE(node, bubble);
    // Aims at the middle of the part that the bubble and the button share, so that the tap really
    // goes through the bubble. With the bubble from 0 to 10 and the button from 6 to 20 that is 8.
    // If they do not meet, the middle of the button will do.
    const Vec2 aim = shown.Overlaps(target)
                         ? (glm::max(shown.Min(), target.Min()) + glm::min(shown.Max(), target.Max())) * 0.5f
                         : target.Min() + target.Size() * 0.5f;
    const Vec2 pixel = LocalToPixel(adventure, adventure.FromWorld({aim, 0}));
    // `Tap` counts Y from the opposite edge of the display, hence the height minus the pixel's Y.
    game.Tap({pixel.x, static_cast<float>(Global<Display>().Height()) - pixel.y});
    game.Wait("PelkAdventureWorldsScreen");
}

// Each welcome speech is continued by a tap on it; with a speech missing there would be nothing to tap, and the
// home screen's buttons wait for the tutorial.
TEST_F(HomeScreens, MissingWelcomeSpeechesDoNotStrandANewPlayer) {
    StartFresh();
    game.RunUntil("the first speech", [&] { return game.CanTap("TutorialScreen/background"); });
    // Done while the first speech is already on screen: that one step remains in the data and the
    // ones after it are gone.
    GameDataManager::Instance().FTUEsStepsData().Find(TutorialManager::FTUEMainTutorial)->resize(1);
    // The pattern stops before the step's number, so it covers the error of any missing step in
    // this tutorial.
    game.AllowError("Invalid FTUE step 'FTUEMainTutorial:");
    // One tap has to carry the player past the missing speeches to the choice of type.
    GoOn();
    game.Wait("TutorialThaumerTypeScreen");
}

// A cap on the tutorial's steps may end it between two speeches: the overlay goes, and the home screen answers again.
TEST_F(HomeScreens, ACapThatEndsTheWelcomeSpeechesFreesTheHomeScreen) {
    StartFresh();
    game.RunUntil("the first speech", [&] { return game.CanTap("TutorialScreen/background"); });
    // The cap is lowered while the tutorial is running, so it takes effect between two speeches
    // and not at the start.
    GameDataManager::Instance().Settings().MaxFTUEStepAllowed = 2;
    // At most six rounds, so an overlay that stays ends in a failed check below and not in an
    // endless loop.
    for (int taps = 0; game.IsShown("TutorialScreen") && taps < 6; ++taps) {
        game.Run(1.5s);
        if (game.CanTap("TutorialScreen/background")) game.Tap("TutorialScreen/background");
    }
    game.Run(1s);
    EXPECT_FALSE(game.IsShown("TutorialScreen"));
    // The confirmation shows that the home screen itself receives the back key again.
    game.Back();
    game.Wait("ConfirmationPopup");
}

TEST_F(HomeScreens, TheOverlayAsksForANameUntilOneIsAccepted) {
    StartVeteran();
    TutorialScreen::Show(TutorialMessage{.DialogueID = "ArenaTutorial_6",
                                         .CharacterStatus = CharacterStatus::In,
                                         .DialogueVerticalPosition = DialogueVerticalPosition::High});
    // The task finishes only when a name has been accepted; the refused "x" leaves it waiting and
    // the field open for another try.
    const auto name = TutorialScreen::TryGetScreen()->PromptForValidPlayerName();
    game.Run(1s);
    Retype("TutorialScreen/name", "x");
    game.Picture("TutorialNamePrompt");
    EXPECT_FALSE(name.IsDone());
    Retype("TutorialScreen/name", "Juniper");
    ASSERT_TRUE(name.IsDone());
    EXPECT_EQ(CurrentPlayer().PlayerName, "Juniper");

    bool hidden = false;
    TutorialScreen::Hide(true, [&] { hidden = true; });
    game.WaitUntilClosed("TutorialScreen");
    EXPECT_TRUE(hidden);
}

TEST_F(HomeScreens, TheDailyRewardIsTaughtOnceAndClaimedOnTwoDays) {
    StartVeteran();
    // A veteran has this lesson behind it, so it is set back to be taught again.
    TutorialManager::Instance().RestartFTUDailyLoginRewards();
    const int coins = CurrentPlayer().CurrencyBalance;
    EXPECT_TRUE(game.Find("MainMenuScreen/daily/claimable"));
    game.Tap("MainMenuScreen/daily");
    // The welcome lifts nothing, and the popup is too tall to leave whole: the bubble still keeps the week of presents
    // in view, every day's name, picture and caption.
    game.Run(0.6s);
    game.Picture("DailyLoginTutorialWelcome");
    for (const auto& bubble : game.FindAll("TutorialScreen/bubble")) {
        if (!bubble->ActiveInHierarchy()) continue;
        for (const char* part : {"day", "reward", "details"}) {
            const auto days = game.FindAll(fmt::format("DailyLoginRewardsPopup/{}", part));
            ASSERT_EQ(days.size(), 7u) << part;
            for (const auto& day : days) EXPECT_FALSE(bubble->WorldRect().Overlaps(day->WorldRect())) << part;
        }
    }
    // Collects the days that are still inside the popup. A day that the overlay has lifted is
    // found under `TutorialScreen` and is missing here.
    const auto dayPlaces = [&] {
        std::vector<Rect> places;
        for (const auto& day : game.FindAll("DailyLoginRewardsPopup/day")) places.push_back(day->WorldRect());
        return places;
    };
    const std::vector<Rect> before = dayPlaces();
    GoOn();
    // The back key must not end the lesson: the checks that follow expect its next step to be
    // showing.
    game.Back();
    game.Run(0.6s);
    game.Picture("DailyLoginTutorial");
    // The streak's lesson lifts the first day's present; the bubble leaves it in view, and the other days keep their
    // places in the rows.
    const auto lifted = game.FindAll("TutorialScreen/day");
    ASSERT_EQ(lifted.size(), 1u);
    // Six places are left, and they equal the old ones from the second day on. If the rows had
    // closed the gap of the lifted day, the others would have moved.
    EXPECT_THAT(dayPlaces(), testing::ElementsAreArray(before.begin() + 1, before.end()));
    EXPECT_EQ(game.Text("TutorialScreen/day"), "Day 1");
    for (const auto& bubble : game.FindAll("TutorialScreen/bubble")) {
        if (!bubble->ActiveInHierarchy()) continue;
        EXPECT_FALSE(bubble->WorldRect().Overlaps(lifted.front()->WorldRect()));
        // A step that goes on with a tap still leaves the bubble no target of its own.
        for (const auto& hit : HitTestAll(LocalToPixel(*bubble, bubble->LocalRect().Min() + bubble->Size() * 0.5f)))
            for (const Node* node = hit.Get(); node; node = node->Parent()) EXPECT_NE(node, bubble.Get());
    }
    GoOn();
    // The bubble leaves the reward popup whole, heading and all, and the counters that the popup lifts: when it points
    // into it, and when it is already showing as the claim opens the popup under it.
    const auto expectRewardInView = [&](const char* moment) {
        for (const auto& bubble : game.FindAll("TutorialScreen/bubble")) {
            if (!bubble->ActiveInHierarchy()) continue;
            for (const char* part :
                 {"CurrencyRewardPopup/window", "CurrencyRewardPopup/titlePlate", "MainMenuScreen/counters"})
                EXPECT_FALSE(bubble->WorldRect().Overlaps(game.Find(part)->WorldRect())) << moment << ": " << part;
        }
    };
    // The arrow comes down on Claim through the gap under the days, over none of their names, pictures and captions.
    game.Run(0.6s);
    game.Picture("DailyLoginTutorialClaim");
    const Node* arrow = game.Find("TutorialScreen/singleArrow");
    ASSERT_TRUE(arrow && arrow->ActiveInHierarchy());
    for (const char* part : {"day", "reward", "amount", "details"}) {
        for (const auto& day : game.FindAll(fmt::format("DailyLoginRewardsPopup/{}", part)))
            EXPECT_FALSE(arrow->WorldRect().Overlaps(day->WorldRect())) << part;
    }
    // The popup is too tall for the bubble to leave it whole, but the short bubble finds room under the heading, over
    // the line that says what it says: the heading, the close button, the days, the arrow and Claim stay in view.
    for (const auto& bubble : game.FindAll("TutorialScreen/bubble")) {
        if (!bubble->ActiveInHierarchy()) continue;
        const Rect shown = bubble->WorldRect();
        for (const char* part :
             {"DailyLoginRewardsPopup/titlePlate", "DailyLoginRewardsPopup/close", "DailyLoginRewardsPopup/topRow",
              "DailyLoginRewardsPopup/bottomRow", "TutorialScreen/claim", "TutorialScreen/singleArrow"})
            EXPECT_FALSE(shown.Overlaps(game.Find(part)->WorldRect())) << part;
    }
    // The button has been lifted out of the popup, so it is found under the overlay for as long as
    // the step lasts.
    game.Tap("TutorialScreen/claim");
    game.Run(1.2s);
    expectRewardInView("after the claim");
    GoOn();
    game.Run(0.6s);
    game.Picture("DailyLoginTutorialReward");
    expectRewardInView("pointing at its button");
    game.Tap("TutorialScreen/close");
    game.WaitUntilClosed("DailyLoginRewardsPopup");
    EXPECT_FALSE(game.IsShown("TutorialScreen"));
    // Closing the last popup also ends the lesson, and the recorded step shows it.
    EXPECT_EQ(TutorialManager::Instance().DailyRewardsTutorialCurrentStep(), 101);
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins + 200);

    // While it charges there is nothing to teach.
    TutorialManager::Instance().RestartFTUDailyLoginRewards();
    // The lesson has been set back, but today's present is already claimed, so the popup opens
    // plain and offers no claim.
    Open("daily", "DailyLoginRewardsPopup");
    game.Run(1s);
    game.Picture("DailyLoginRewardsPopup-secondDay");
    EXPECT_FALSE(game.CanTap("DailyLoginRewardsPopup/claim"));
    Close("DailyLoginRewardsPopup");

    // The second day gives cards, so there is no currency popup for the last step to point at.
    game.Away(21h);
    game.Run(2s);
    game.Tap("MainMenuScreen/daily");
    GoOn();
    GoOn();
    game.Tap("TutorialScreen/claim");
    GoOn();
    // The lesson must count as finished here too, although its last step found no currency popup
    // to point at.
    game.Wait("CardRewardPopup");
    EXPECT_EQ(TutorialManager::Instance().DailyRewardsTutorialCurrentStep(), 101);

    game.Back();
    game.WaitUntilClosed("DailyLoginRewardsPopup");
    EXPECT_EQ(DailyLoginRewardsManager::Instance().CurrentStreakDay(), 3);
}

TEST_F(HomeScreens, ClaimingAllSumsWhatWasGrantedAndNothingReturns) {
    StartVeteran();
    // The letters differ in every way that matters to the claim: sent to all or to one player,
    // with rewards or without, with a reward type that occurs twice and one that the game reports
    // as not implemented.
    PostLetter("For all",
               R"([{"type": 2, "amount": 50}, {"type": 5, "amount": 1, "cardName": "Fire", "cardLevel": 3}])", false);
    PostLetter("For you", R"([{"type": 2, "amount": 50}, {"type": 3, "amount": 9}, {"type": 9, "amount": 2}])", true);
    PostLetter("News", "", true);
    const int coins = CurrentPlayer().CurrencyBalance;
    game.AllowError("'Stars' not implemented");
    OpenInbox();
    // The letter without rewards is counted as well.
    EXPECT_EQ(game.Text("MainMenuScreen/inbox/count"), "3");
    game.Tap("InboxPopup/~For all");
    game.Run(0.5s);
    game.Picture("InboxPopup-claimAll");

    game.Tap("InboxPopup/claimAll");
    game.Wait("InboxClaimedRewardsPopup");
    game.Run(1s);
    // The five rewards give three amounts, as rewards of one type are added up. The popup shows
    // what was granted, and the coins checked at the end have grown by the same 200.
    EXPECT_EQ(game.FindAll("InboxClaimedRewardsPopup/amount").size(), 3u);
    EXPECT_TRUE(game.Find("InboxClaimedRewardsPopup/~x200"));
    Close("InboxClaimedRewardsPopup", "ok");

    game.Tap("InboxPopup/clearRead");
    game.Tap("ConfirmationPopup/confirm");
    game.Run(2s);
    EXPECT_TRUE(game.Find("InboxPopup/empty"));
    Close("InboxPopup");

    // The inbox is asked for again after a restart, so letters that were cleared only on the
    // screen would come back here, and a second claim would show in the coins.
    RestartToMenu();
    OpenInbox();
    EXPECT_TRUE(game.Find("InboxPopup/empty"));
    EXPECT_EQ(CurrentPlayer().CurrencyBalance, coins + 200);
}

TEST_F(HomeScreens, AFailedClaimKeepsItsMessageAndStillShowsTheOthers) {
    StartVeteran();
    PostLetter("For you", R"([{"type": 0, "amount": 5}])", true);
    OpenInbox();
    game.AllowError("[PlayerService]");
    // Injected after the inbox has been loaded, so the request that gets lost is the claim and not
    // the fetching of the list.
    Link().Inject(Server::Fault::DropRequest, "/Inbox");
    game.Tap("InboxPopup/claimAll");
    EXPECT_THAT(ReadSmallPopup(), HasSubstr("could not be claimed"));
    game.Wait("InboxClaimedRewardsPopup");
    // The letter is kept, so its reward is not lost and can be claimed at another time.
    EXPECT_EQ(InboxMessageManager::Instance().Messages().size(), 1u);
}

TEST_F(HomeScreens, AnAddressNothingOpensIsGivenToThePlayer) {
    StartVeteran();
    const auto desktop = std::make_shared<DetachedBrowser>();
    // Makes opening an address fail, so the game has to show the address itself. The browser is
    // put in place before the options are opened.
    desktop->TakesAddresses = false;
    Provide<Browser>(desktop);
    Open("options", "OptionsPopup");
    game.Run(0.5s);
    const std::pair<std::string, std::string> links[] = {{"contact", GameSettings().SupportData.Email},
                                                         {"policy", AnalyticsManager::PrivacyPolicyURL()}};
    for (const auto& [button, address] : links) {
        // The policy button is on the second tab, the contact button on the first.
        if (button == "policy") game.Tap("OptionsPopup/privacyTab");
        game.Tap("OptionsPopup/" + button);
        game.Wait("GenericSmallPopup");
        EXPECT_THAT(game.Text("GenericSmallPopup/message"), HasSubstr(address));
        // Long enough to copy the address out.
        game.Run(10s);
        game.Picture("GenericSmallPopup-" + button + "-unopened");
        Close("GenericSmallPopup");
    }
    // An address that was refused is recorded as well, so this counts the attempts, one for each
    // link.
    EXPECT_EQ(desktop->Opened.size(), 2u);

    // The same browser now accepts addresses, and the popup must stay away.
    desktop->TakesAddresses = true;
    game.Tap("OptionsPopup/policy");
    game.Run(1s);
    EXPECT_FALSE(game.IsShown("GenericSmallPopup"));
}

TEST_F(HomeScreens, OptionsTakeEffectAndLast) {
    StartVeteran();
    // The taps below switch music and sound over, so the old values are kept to compare with after
    // the restart.
    const bool music = CurrentPlayer().MusicOn;
    const bool sound = CurrentPlayer().SoundOn;
    Open("options", "OptionsPopup");
    // Past the picture the gallery takes of a popup at rest, which would show the next tab.
    game.Run(2s);
    game.Picture("OptionsPopup-changed");
    // Both tabs have to keep the window in the same place and size, so that it does not jump when
    // the player changes between them.
    const auto frame = [&] { return game.Find("OptionsPopup/window")->WorldRect(); };
    const Rect onFirstPage = frame();
    for (const char* control : {"music", "sound", "speedFastest", "privacyTab"})
        game.Tap(std::string("OptionsPopup/") + control);
    game.Run(0.3s);
    game.Picture("OptionsPopupPrivacy");
    EXPECT_EQ(frame(), onFirstPage);
    game.Tap("OptionsPopup/optOut");
    game.Tap("ConfirmationPopup/confirm");
    game.WaitUntilClosed("ConfirmationPopup");
    // Opting out cannot be done twice: its button leaves as soon as the choice is confirmed.
    EXPECT_FALSE(game.Find("OptionsPopup/optOut"));
    game.Tap("OptionsPopup/optionsTab");
    game.Run(0.3s);
    EXPECT_EQ(frame(), onFirstPage);
    Close("OptionsPopup");

    // The restart proves that the choices were saved and do not merely live in the running game.
    RestartToMenu();
    EXPECT_NE(CurrentPlayer().MusicOn, music);
    EXPECT_NE(CurrentPlayer().SoundOn, sound);
    EXPECT_EQ(CurrentPlayer().CurrentBattleSpeed, BattleSpeeds::Fastest);
    EXPECT_TRUE(CurrentPlayer().HasOptedOutTracking);
}

TEST_F(HomeScreens, TheProfileIsTaughtOnceAndTakesOnlyAGoodName) {
    StartVeteran();
    TutorialManager::Instance().RestartFTUEProfile();
    game.Tap("MainMenuScreen/profile");
    // Waits for the lesson to accept a tap and not just for the screen, so that what it lifts is
    // measured in its final place.
    game.RunUntil("the first lesson", [&] { return game.CanTap("TutorialScreen/background"); });
    // Lifted out of a popup that was still growing in, it would stay small and off its place.
    const Rect lifted = game.Find("TutorialScreen/changeType")->WorldRect();
    // "Tap here" needs an arrow over what to tap.
    const auto expectArrowOver = [&](const Rect& subject) {
        const Node* arrow = game.Find("TutorialScreen/arrow");
        ASSERT_TRUE(arrow);
        EXPECT_NEAR(arrow->WorldRect().Center().x, subject.Center().x, 1);
        EXPECT_GT(arrow->WorldRect().Center().y, subject.Center().y);
    };
    // Too tall for the room left beside what it points at, the bubble holds its words in less and leaves the
    // player's figures readable.
    const auto expectFiguresInView = [&] {
        for (const auto& bubble : game.FindAll("TutorialScreen/bubble")) {
            if (!bubble->ActiveInHierarchy()) continue;
            for (const char* figure : {"wins", "arenaWins", "cards", "combos"})
                EXPECT_FALSE(
                    bubble->WorldRect().Overlaps(game.Find(fmt::format("ProfileScreen/{}", figure))->WorldRect()))
                    << figure;
            EXPECT_FALSE(bubble->FindDescendant("text")->GetComponent<Label>()->Layout().Overflows);
        }
    };
    expectArrowOver(lifted);
    expectFiguresInView();
    GoOn();
    game.Run(0.6s);
    expectArrowOver(game.Find("TutorialScreen/changeAvatar")->WorldRect());
    expectFiguresInView();
    game.Picture("ProfileTutorial");
    game.Tap("TutorialScreen/changeAvatar");
    EXPECT_EQ(TutorialManager::Instance().ProfileTutorialCurrentStep(), 101);
    // Once the lesson is over the button is back in its screen. It must stand where it stood while
    // lifted, to within one unit, or the player would see it jump.
    const Rect atHome = game.Find("ProfileScreen/changeType")->WorldRect();
    EXPECT_NEAR(lifted.Center().x, atHome.Center().x, 1);
    EXPECT_NEAR(lifted.Center().y, atHome.Center().y, 1);
    EXPECT_NEAR(lifted.Width, atHome.Width, 1);
    game.Run(1s);
    game.Picture("ProfileScreen-named");
    game.LetRest();  // The profile's own picture shows the player's name, before a refused one is typed.

    const std::string before = CurrentPlayer().PlayerName;
    // This name is refused by the field itself with an error beside it; the taken name below is
    // refused in a popup. In both cases the player keeps the old name.
    Retype("ProfileScreen/name", "Bollocks");
    EXPECT_TRUE(game.Find("ProfileScreen/nameError"));
    EXPECT_EQ(CurrentPlayer().PlayerName, before);
    // A second client on the same backend takes the name first, so the refusal is a real one from
    // the server.
    const Server::BackendClient other(game.Backend());
    other.Command("validateAndSetPlayerName", {{"playerId", other.NewPlayer().PlayerId}, {"playerName", "Hazel"}});
    Retype("ProfileScreen/name", "Hazel");
    EXPECT_EQ(ReadSmallPopup(), Localized("PlayerName_Invalid_Taken", {{"name", "Hazel"}}));
    EXPECT_EQ(game.Find("ProfileScreen/name")->GetComponent<InputField>()->Text(), before);
    Retype("ProfileScreen/name", "Juniper");
    Close("ProfileScreen");
    EXPECT_EQ(game.Text("MainMenuScreen/profile/name"), "Juniper");
}

TEST_F(HomeScreens, AGoalWithoutACountShowsNoEmptyBar) {
    // Without its entry in the save the goal is open again and has to be listed among those still
    // to be reached.
    StartVeteran([](JsonObject& save) { save["achievementList"].as_object().erase("GreedPower"); });
    Open("goals", "AchievementScreen");
    game.Run(1s);
    ASSERT_TRUE(game.Find("AchievementScreen/~Buy Greed I in the armory."));
    // The goal may stand far down the list, so the list is dragged up several times before the
    // picture is taken.
    for (int page = 0; page < 4; ++page) game.Drag("AchievementScreen/slots", Vec2(0, -900));
    game.Run(1s);
    game.Picture("AchievementScreen-purchaseGoal");
    const auto bars = game.FindAll("AchievementScreen/progress/label");
    // Without any bar the loop below would pass without checking anything.
    EXPECT_FALSE(bars.empty());
    for (const Ref<Node>& bar : bars) EXPECT_NE(bar->GetComponent<Label>()->VisibleText(), "0/0");
}

TEST_F(HomeScreens, AnEarnedAchievementIsAnnouncedAndBecomesAPortrait) {
    StartVeteran();
    Open("goals", "AchievementScreen");
    game.Run(1s);
    // The screen must show one requirement for each achievement that the manager calls visible.
    EXPECT_EQ(game.FindAll("AchievementScreen/requirement").size(),
              AchievementManager::Instance().GetVisibleAchievements().size());
    Close("AchievementScreen", "back");

    game.Away(1min);
    // Counted before the change, so that only the achievements earned by this test are added up
    // below.
    const std::size_t unseen = CurrentPlayer().GetUserFlag<std::vector<std::string>>(Player::NewAchievements).size();
    // The number is high enough to reach five goals in one go, which tests how the toast deals
    // with several at once.
    CurrentPlayer().FusedCards = 1000;
    ASSERT_TRUE(AchievementManager::Instance().CheckAchievementCompletion(AchievementTypes::Fuse));
    game.Run(1s);
    game.Picture("AchievementCompletePopup-earned");
    EXPECT_TRUE(game.CanTap("MainMenuScreen/profile"));
    const Rect toast = game.Find("AchievementCompletePopup/window")->WorldRect();
    for (const char* counter : {"profile", "energy", "coins", "gems"}) {
        EXPECT_FALSE(toast.Overlaps(game.Find(fmt::format("MainMenuScreen/{}", counter))->WorldRect())) << counter;
    }
    const auto fused = CurrentPlayer().GetUserFlag<std::vector<std::string>>(Player::NewAchievements);
    ASSERT_EQ(fused.size(), unseen + 5);
    // Each goal opens the toast anew with its own title; the first opening's delay closes it.
    EXPECT_EQ(game.Find("AchievementCompletePopup/achievement")->GetComponent<Label>()->Text(),
              Localized("Achievement_Earned", {{"title", Achievement(fused.back()).Title()}}));
    // The toast takes no tap while shown, nor while it fades: what lies beside it stays in reach.
    game.RunUntil("the toast to leave", [] { return UI().AnyGUIClosing(); });
    EXPECT_TRUE(game.CanTap("MainMenuScreen/profile"));
    game.Run(2s);
    EXPECT_FALSE(game.IsShown("AchievementCompletePopup"));

    // Sorted by when they were earned, with the newest in front, which is the one just won.
    const auto portraits = AchievementManager::Instance().GetObtainableAchievements(AchievementSortType::Earned);
    const std::string newest = portraits.front().Key();
    Open("profile", "ProfileScreen");
    game.Tap("ProfileScreen/changeAvatar");
    game.Wait("PortraitSelectionScreen");
    game.Tap("PortraitSelectionScreen/" + newest);
    game.Run(1s);
    // Choosing a portrait takes away its mark as new.
    EXPECT_FALSE(game.Find("PortraitSelectionScreen/" + newest + "/new"));
    // Pressed on the component itself, so the portrait does not have to be scrolled into reach for
    // a tap.
    game.Find("PortraitSelectionScreen/" + portraits.back().Key())->GetComponent<Button>()->Press();
    EXPECT_EQ(game.Text("PortraitSelectionScreen/portraitTitle"), portraits.back().Title());
    Close("PortraitSelectionScreen");

    game.Kill();
    game.Start();
    WaitForStartup();
    // Pressing the last portrait showed its title but did not change the choice: after the restart
    // the newest one is still selected.
    EXPECT_EQ(CurrentPlayer().SelectedPortrait, newest);
}

TEST_F(HomeScreens, OnlyAnUnlockedPowerIsEquipped) {
    StartVeteran();
    Open("profile", "ProfileScreen");
    game.Tap("ProfileScreen/changeType");
    game.Wait("ThaumerTypeSelectionScreen");
    game.Tap("ThaumerTypeSelectionScreen/Greed");
    game.Run(1s);
    game.Picture("ThaumerTypeSelectionScreen-locked");
    // A drag up or down never moves the row, so every "NEW" tag stays whole inside it; the chosen icon alone wears the
    // selected look.
    const auto tagsAreWhole = [&](const char* when) {
        const Rect row = game.Find("ThaumerTypeSelectionScreen/icons/viewport")->WorldRect();
        int tags = 0;
        for (const char* name : {"Greed", "QuickLearner", "Lucky", "Tiebreaker"}) {
            const Node* tag = game.Find(fmt::format("ThaumerTypeSelectionScreen/{}/new", name));
            // A power without an active tag is passed over, so the count below makes sure that at
            // least one tag was really checked.
            if (!tag || !tag->ActiveInHierarchy()) continue;
            ++tags;
            const Rect shown = tag->WorldRect();
            EXPECT_TRUE(row.Contains(shown.Min()) && row.Contains(shown.Max())) << name << " " << when;
        }
        EXPECT_GT(tags, 0) << when;
    };
    tagsAreWhole("as it opens");
    for (const float push : {-60.0f, 60.0f}) {
        game.Drag("ThaumerTypeSelectionScreen/icons", {0, push});
        tagsAreWhole(push < 0 ? "pushed up" : "pushed down");
    }
    for (const char* name : {"Healer", "Elementalist", "Enchanter", "Greed", "QuickLearner", "Lucky", "Tiebreaker"}) {
        const Node* look = game.Find(fmt::format("ThaumerTypeSelectionScreen/{}/selected", name));
        ASSERT_TRUE(game.Find(fmt::format("ThaumerTypeSelectionScreen/{}", name))) << name;
        // An icon without such a node counts as not selected. The icon itself is asserted just
        // before, so a misspelt name cannot pass as unselected.
        EXPECT_EQ(look && look->ActiveInHierarchy(), std::string_view(name) == "Greed") << name;
    }
    EXPECT_EQ(CurrentPlayer().PVPPowerName, "Greed");
    EXPECT_EQ(CurrentPlayer().ThaumerType, ThaumerType::Item);

    // A type without a power of its own also clears the power that was equipped.
    game.Tap("ThaumerTypeSelectionScreen/Healer");
    EXPECT_EQ(CurrentPlayer().PVPPowerName, "");
    // Greed depends on this achievement. Without it a tap still shows the power and why it is
    // locked, but the player stays a healer.
    CurrentPlayer().AchievementList.erase("GreedPower");
    game.Tap("ThaumerTypeSelectionScreen/Greed");
    EXPECT_TRUE(game.Find("ThaumerTypeSelectionScreen/lockedText"));
    EXPECT_EQ(CurrentPlayer().ThaumerType, ThaumerType::Healing);
    Close("ThaumerTypeSelectionScreen");
}

TEST_F(HomeScreens, TheOnyxExplainerHasFourPages) {
    StartVeteran();
    UI().ActivateGUI("OnyxTutorialPopup");
    game.Wait("OnyxTutorialPopup");
    // The numbers are the cards expected on the four pages in turn. The same button turns the page
    // and, on the last one, closes the popup.
    for (int page = 1; const std::size_t cards : {1, 0, 3, 3}) {
        game.Run(1s);
        EXPECT_EQ(game.Find("OnyxTutorialPopup/cards")->GetComponentsInChildren<CardUIView>().size(), cards);
        game.Picture(fmt::format("OnyxTutorialPopup-page{}", page++));
        game.Tap("OnyxTutorialPopup/ok");
    }
    game.WaitUntilClosed("OnyxTutorialPopup");
}

TEST_F(HomeScreens, TheConsentAndRatingPromptsRecordTheAnswer) {
    StartVeteran();
    std::string answer;
    // The popup reports through these callbacks, and the test notes which one was called. The
    // answers bear the names of the buttons, so the two can be compared directly.
    TrackingConsentParameters consent;
    consent.OnAccept = [&] { answer = "accept"; };
    consent.OnDeny = [&] { answer = "deny"; };
    for (const char* button : {"accept", "deny"}) {
        UI().ActivateGUI("TrackingConsentPopup", consent);
        game.Run(1s);
        Close("TrackingConsentPopup", button);
        EXPECT_EQ(answer, button);
    }

    // The popup is opened directly for each answer, so an earlier refusal does not keep it away.
    // The checks can wait until the end because the answers leave separate traces: two
    // preferences, one of them filed under the app's version, and a declined popup.
    for (const char* button : {"no", "later", "rate"}) {
        UI().ActivateGUI("RateUsPopup");
        game.Run(1s);
        Close("RateUsPopup", button);
    }
    EXPECT_EQ(Prefs().GetInt("OptedOutRating"), 1);
    EXPECT_TRUE(CurrentPlayer().HasDeclinedPopup("RateLater"));
    EXPECT_EQ(Prefs().GetInt(Device().AppVersion), 1);
}

TEST_F(HomeScreens, EveryButtonOpensItsScreenAndTheBackKeyReturns) {
    StartVeteran();
    for (const auto& [button, guiName] : {std::pair{"adventure", "PelkAdventureWorldsScreen"},
                                          {"research", "ResearchScreen"},
                                          {"deck", "PelkEditDeckScreen"},
                                          {"upgrade", "UpgradeRecycleScreen"},
                                          {"shop", "TileShopScreen"},
                                          {"events", "PortalLobbyPopup"},
                                          {"daily", "DailyLoginRewardsPopup"},
                                          {"inbox", "InboxPopup"},
                                          {"goals", "AchievementScreen"},
                                          {"options", "OptionsPopup"},
                                          {"profile", "ProfileScreen"}}) {
        Open(button, guiName);
        game.Back();
        game.WaitUntilClosed(guiName);
    }
    // The arena is checked apart from the others: it only has to open, without the way back.
    game.Tap("MainMenuScreen/arena");
    game.RunUntil("the arena", [&] { return game.IsShown("ArenaScreen"); });
}

TEST_F(HomeScreens, TheDailyStreakSurvivesRestartsUntilADayIsMissed) {
    StartVeteran();
    using State = DailyLoginRewardsCauldronState;
    // Leaves the game for a while, kills it and starts it again, so the state comes from what was
    // saved and from the clock and not from memory.
    const auto stateAfter = [this](Seconds absence) {
        game.Away(absence);
        game.Kill();
        game.Start();
        WaitForStartup();
        const auto& daily = DailyLoginRewardsManager::Instance();
        return std::pair(daily.CauldronState(), daily.CurrentStreakDay());
    };
    // The claim below moves the streak from day 4 to day 5, the day expected after the first two
    // absences.
    CurrentPlayer().DailyLoginRewardsCurrentStreakDay = 4;
    const std::size_t cards = CurrentPlayer().Library.size();
    game.Tap("MainMenuScreen/daily");
    game.Tap("DailyLoginRewardsPopup/claim");
    OpenPack();
    game.WaitUntilClosed("DailyLoginRewardsPopup");

    // The absences add up from the claim. After 1 hour the cauldron is charging; after 1 + 23 = 24
    // hours the present is ready and the streak still holds; 48 hours later a day has been missed
    // and the streak is back at day 1.
    EXPECT_EQ(stateAfter(1h), std::pair(State::Charging, 5));
    EXPECT_GT(CurrentPlayer().Library.size(), cards);
    EXPECT_EQ(stateAfter(23h), std::pair(State::ReadyTimer, 5));
    EXPECT_EQ(stateAfter(48h), std::pair(State::ReadyNoTimer, 1));

    // The cauldron follows its feature switch alone; a track without days only has nothing to claim.
    GameDataManager::Instance().DailyLoginRewardsConfig().DayRewardConfigs.clear();
    EnterMenu();
    game.Tap("MainMenuScreen/daily");
    game.Wait("DailyLoginRewardsPopup");
    EXPECT_FALSE(game.CanTap("DailyLoginRewardsPopup/claim"));
    game.Back();
    game.WaitUntilClosed("DailyLoginRewardsPopup");
}

TEST_F(HomeScreens, TheMenuAnnouncesADiscountSellsAnOfferAndSuggestsRecycling) {
    StartVeteran();
    Player& player = CurrentPlayer();
    const auto now = game.Now().UnixSeconds();
    // A discount that began a minute ago and runs for two more hours, so it is in force for the
    // whole test.
    GameDataManager::Instance().Settings().LimitedTimeDiscount = LimitedTimeDiscount{now - 60, now + 7200, 25};
    Prefs().SetString("LastPopupTime", "");
    // The discount goes before the other offers. It has to be seen and closed first, and the
    // minutes away then end the cooldown for the next popup.
    ASSERT_EQ(EnterMenu(), "DiscountSalePopup");
    Close("DiscountSalePopup");

    game.Away(4min);
    player.SaveDoNotShowForPack("QuibPrimer", false);
    const std::size_t cards = player.Library.size();
    // Whichever popup the entry opened is the one bought from, so its name serves as the path of
    // the button.
    const std::string offer = EnterMenu();
    game.Tap(offer + "/buy");
    OpenPack();
    game.WaitUntilClosed(offer);
    EXPECT_GT(player.Library.size(), cards);

    game.Away(4min);
    // With the pack put away and the recycling hint allowed again, the menu's next suggestion has
    // to be the hint. It also needs a card marked for recycling, here the last one in the library.
    player.SaveDoNotShowForPack("QuibPrimer", true);
    player.SaveDoNotShowForPack("Recycle", false);
    player.RecycleAvailable = player.Library.back();
    EnterMenu();
    EXPECT_TRUE(game.IsShown("PostBattlePopup"));
}

TEST_F(HomeScreens, ThePencilExplainsARefusedNameAndTakesAGoodOne) {
    StartVeteran();
    game.Tap("MainMenuScreen/profile");
    game.Tap("ProfileScreen/editName");
    // Closing the entry without typing leads back to the profile and not out of it.
    Close("TextEntryPopup");
    game.Run(1s);
    EXPECT_EQ(game.Guis().back(), "ProfileScreen");

    game.Tap("ProfileScreen/editName");
    game.Wait("TextEntryPopup");
    game.LetRest();  // The entry's own picture holds the player's name, before a refused one is typed.
    // A refused name leaves the entry open, so the next one is typed into the same field without
    // tapping the pencil again.
    Retype("TextEntryPopup/field", "No way!");
    EXPECT_THAT(ReadSmallPopup(), HasSubstr("letters and digits"));
    Retype("TextEntryPopup/field", "Juniper");
    game.WaitUntilClosed("TextEntryPopup");
    EXPECT_EQ(CurrentPlayer().PlayerName, "Juniper");
}

TEST_F(HomeScreens, TheOptionsSignInAndOfferToDeleteTheAccount) {
    StartVeteran();
    Open("options", "OptionsPopup");
    game.Tap("OptionsPopup/sync");
    // The button's own text tells when signing in is done: it then offers to log out.
    game.RunUntil("signing in", [&] { return game.Text("OptionsPopup/sync") == Localized("Options_LogOut"); });
    game.Run(1s);
    game.Tap("OptionsPopup/privacyTab");
    game.Tap("OptionsPopup/deleteAccount");
    game.Wait("AccountDeletionPopup");
}

TEST_F(HomeScreens, TheOptionsOfferTheTransferOfProgressOnlyWhileItIsOffered) {
    StartVeteran();
    Open("options", "OptionsPopup");
    game.Tap("OptionsPopup/migrate");
    game.Wait("MigrationPopup");
    EXPECT_EQ(game.Guis().back(), "MigrationPopup");
    game.Run(1s);
    game.Picture("MigrationPopup-offered");
    Close("MigrationPopup", "decline");

    // The offer ends on the second the settings name, by the server's clock.
    SettingsData& settings = GameDataManager::Instance().Settings();
    const auto now = static_cast<int>(TimeManager::Instance().GetCurrentTime().UnixSeconds());
    // Both sets of migration settings are ended, so the result does not depend on which of them
    // the game goes by.
    for (auto* migration : {&settings.MigrationSettings, &settings.MigrationSettingsBeta})
        migration->PromptEndTimestamp = now;
    Open("options", "OptionsPopup");
    EXPECT_FALSE(game.Find("OptionsPopup/migrate"));
    // Only the transfer goes away; the rest of the popup, such as signing in, must still work.
    EXPECT_TRUE(game.CanTap("OptionsPopup/sync"));
}

TEST_F(HomeScreens, TheFusionIconShowsOnlyThePlayersType) {
    StartVeteran();
    // The icon is built into the running menu from its own template and then given a moment to
    // start. The veteran's type is the elemental one, so the other two symbols have to be hidden.
    Template::Find("FusionIconView").Instantiate(game.Find("MainMenuScreen/profile"));
    game.Run(0.1s);
    EXPECT_TRUE(game.Find("FusionIconView/elemental"));
    EXPECT_FALSE(game.Find("FusionIconView/healer") || game.Find("FusionIconView/enchanter"));
}

}  // namespace
}  // namespace Halvery::Vantrel
