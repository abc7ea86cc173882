/*
 * Drives the UI manager and the stock popups through a GuiDriver, as a player would, and checks
 * what opens, closes and comes back. Screens made for the purpose write each hook call into one
 * global log, and callbacks and sounds can be noted there too, so a test compares the order of
 * events in a single list. Most tests open GUIs, clear the log, act, wait for the fade to end and
 * compare. The last few leave the driver aside and work on a bare canvas, a singleton or an engine
 * without an interface.
 */
#include "engine/platform/device.hpp"
#include "engine/render/display.hpp"
#include "engine/scene/template_library.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/popups/input_field_confirmation_popup.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/button_back.hpp"
#include "framework/screens/canvas_manager.hpp"
#include "framework/screens/safe_area.hpp"
#include "framework/services.hpp"
#include "support/engine/ui_test.hpp"
#include "support/framework/gui_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Kept as a global, since the screens are made by the manager from templates and have no way to
// reach the test that opened them.
struct Hooks {
    std::vector<std::string> Calls;
};

void Note(std::string call) {
    Global<Hooks>().Calls.push_back(std::move(call));
}

// Puts its own name before each hook, so that the calls of two screens changing places can be told
// apart in one list.
struct NotingScreen : Screen {
    void OnTamberUIInit() override { Note(Name() + " init"); }
    void OnEnter() override { Note(Name() + " enter"); }
    void OnFocus() override { Note(Name() + " focus"); }
    void OnEnterAnimationEnded() override { Note(Name() + " entered"); }
    void OnAboutToBeClosed() override { Note(Name() + " closing"); }
    void OnExit() override { Note(Name() + " exit"); }
    void OnUIDestroy() override { Note(Name() + " destroy"); }
    // Leaves with RESTORE_LAST, so the back key on one of these screens brings back the screen
    // hidden below it.
    void OnBackButtonPressed() override { Deactivate(FlowModeExit::RESTORE_LAST); }
};
REGISTER_COMPONENT(NotingScreen);

/// Finds at once that it has nothing to show.
struct VanishingScreen : Screen {
    // Closes from within its own initialisation, before it has entered.
    void OnTamberUIInit() override { Deactivate(); }
};
REGISTER_COMPONENT(VanishingScreen);

struct Preferences : IPopupPreferences {
    bool ShowErrorPopup() const override { return true; }
    // Gives true once and false from then on, so the hint can be expected in the first small popup
    // of a test and in no later one.
    bool TakeTapToCloseHint() override { return std::exchange(Unseen, false); }
    bool Unseen = true;
};

struct ScreensTest : GuiTest {
    /// The game's popups stand here alone or over fixtures, where a player never meets them: they keep out of the
    /// gallery, unless nothing in the game opens the popup.
    explicit ScreensTest(bool inGallery = false) {
        if (!inGallery) ui.LeaveGallery();
        // The fixtures are no GUIs of the game and keep out of its gallery.
        Global<TemplateLibrary>().Add(R"(<templates>
            <gui id="FixtureHome" picturedByHand="true" class="NotingScreen"><backdrop sprite="Landscape/Dusk"/>
              <panel id="hud" into="/" layer="Plus1" class="HudElement"/></gui>
            <gui id="FixtureShop" picturedByHand="true" class="NotingScreen"><backdrop sprite="Landscape/Night"/></gui>
            <gui id="FixtureHall" picturedByHand="true" class="NotingScreen"><backdrop sprite="Landscape/Night"/>
              <panel id="hallHud" into="/" class="HudElement"/></gui>
            <gui id="FixtureNotice" picturedByHand="true" alwaysVisible="true"/>
            <gui id="FixtureDeckButton" picturedByHand="true"><button id="deck" size="300 120" y="-200"/></gui>
            <gui id="FixtureLater" picturedByHand="true" class="NotingScreen" precreate="true"/>
            <gui id="FixtureKept" picturedByHand="true" class="NotingScreen" destroyOnClose="false"/>
            <popup id="FixtureOffer" picturedByHand="true" class="BasePopup" showHudOnTop="true"/>
            <popup id="FixtureNote" picturedByHand="true" class="BasePopup"><use template="PopupFrame"/></popup>
            <popup id="FixtureTall" picturedByHand="true" class="BasePopup"><use template="PopupFrame" size="900 640"/></popup></templates>)",
                                      "screens.xml");
        Global<FrameworkServices>().Preferences = std::make_unique<Preferences>();
    }

    // Hands out the log and empties it, so each expectation sees only what happened since the last
    // call. A bare call drops the notes from opening GUIs.
    static std::vector<std::string> Calls() { return std::exchange(Global<Hooks>().Calls, {}); }

    /// Each sound the interface plays is noted among the calls.
    static void NoteSounds() {
        struct Listener : IInterfaceSounds {
            void Play(std::string_view soundId) override { Note(std::string(soundId)); }
        };
        Global<FrameworkServices>().Sounds = std::make_unique<Listener>();
    }

    // Returns once the GUI has arrived, so its entering hooks are already in the log. The notice
    // alone is not waited for.
    void Open(const std::string& name, AnyParameters parameters = {}, FlowModeEnter mode = FlowModeEnter::NORMAL) {
        UI().ActivateGUI(name, std::move(parameters), mode);
        if (name != "FixtureNotice") ui.Wait(name);
    }

    // Both answers leave a note, so a test sees which one was given and how often.
    static ConfirmationPopupParameters Question() {
        ConfirmationPopupParameters question;
        question.Title = "Leave the battle?";
        question.Message = "You will lose this battle and the energy that you spent on it.";
        question.OnConfirm = [] { Note("confirmed"); };
        question.OnCancel = [] { Note("cancelled"); };
        return question;
    }

    /// Shows a deck button that notes its presses, and gives a tap on it as the window would hand it over.
    std::function<void()> OpenDeckButton() {
        Open("FixtureDeckButton");
        Node& deck = *ui.Find("FixtureDeckButton/deck");
        deck.GetComponent<Button>()->OnClick.Subscribe(&deck, [] { Note("deck"); });
        // The pixel is worked out now, while nothing covers the deck. Later taps go to that spot
        // whatever lies over it then, which is the point of the tests that use it.
        return [this, pixel = *InputInjector::Reach(deck)] { TapPixels({pixel}); };
    }

    /// From one look at the queue: for each pixel in turn, the pointer arrives, presses and lets go.
    void TapPixels(std::initializer_list<Vec2> pixels) {
        // All events are queued before a frame runs, so taps on later pixels are already on their
        // way when the first one takes effect.
        for (const Vec2 pixel : pixels) {
            for (const auto kind :
                 {InputEvent::Kind::PointerMove, InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp})
                Global<Display>().Input.push_back({.Type = kind, .Position = pixel});
        }
        ui.Run(0.1s);
    }

    /// A popup over which the HUD rises.
    static BasePopupParameters Offer() {
        BasePopupParameters offer;
        offer.Title = "FixtureOffer";
        return offer;
    }
};

TEST_F(ScreensTest, EscapeCancelsThePopupAndThenRestoresTheScreenBelow) {
    Open("FixtureHome");
    EXPECT_THAT(Calls(),
                ElementsAre("FixtureHome init", "FixtureHome enter", "FixtureHome focus", "FixtureHome entered"));
    // DISABLE_OTHERS hides the home screen without closing it, so it can return when the shop
    // goes.
    Open("FixtureShop", {}, FlowModeEnter::DISABLE_OTHERS);
    Open("ConfirmationPopup", Question());
    // The name given is that of the GUI below the top of the stack, which here is the shop under
    // the popup.
    EXPECT_EQ(UI().GetLastGUIName(), "FixtureShop");
    Calls();

    ui.Back();
    ui.WaitUntilClosed("ConfirmationPopup");
    EXPECT_THAT(Calls(), ElementsAre("cancelled"));
    ui.Back();
    ui.Wait("FixtureHome");
    // The screen below enters before the closing one has exited, and its entering ends only after
    // the shop has been destroyed.
    EXPECT_THAT(Calls(), ElementsAre("FixtureShop closing", "FixtureHome enter", "FixtureHome focus",
                                     "FixtureShop exit", "FixtureShop destroy", "FixtureHome entered"));
}

TEST_F(ScreensTest, ClosingOthersSparesTheAlwaysVisibleAndDropsOpeningsMeanwhile) {
    Open("FixtureNotice");
    Open("FixtureHome");
    UI().ActivateGUI("FixtureShop", FlowModeEnter::CLOSE_OTHERS);
    // This opening falls into the time in which the others are being closed, and it is dropped:
    // the popup is not among the GUIs below.
    UI().ActivateGUI("ConfirmationPopup", Question());
    ui.Wait("FixtureShop");
    EXPECT_THAT(ui.Guis(), ElementsAre("FixtureNotice", "FixtureShop"));
    // Names are compared without regard to case, both for the GUI and for the list of exceptions.
    EXPECT_TRUE(UI().IsTheOnlyGUIActive("fixtureshop", {"FIXTURENOTICE"}));

    // Closing everything without a list takes the always visible notice too, which CLOSE_OTHERS
    // had spared.
    Await(UI().CloseAllGUIs());
    EXPECT_THAT(ui.Guis(), ElementsAre());
    UI().ActivateGUI("Nowhere");
    EXPECT_TRUE(log.TakeError("GUI template not found:  Nowhere"));
}

TEST_F(ScreensTest, ClosingTheLastShownGuiBringsBackTheHiddenScreen) {
    Open("FixtureHome");
    Open("ConfirmationPopup", Question());
    Open("FixtureShop", {}, FlowModeEnter::DISABLE_OTHERS);
    // The stack holds home, question and shop. Back closes the shop and leaves the question on
    // top; cancelling that has to bring back the home screen, hidden since the shop opened.
    ui.Back();
    ui.Tap("ConfirmationPopup/cancel");
    ui.Wait("FixtureHome");
}

TEST_F(ScreensTest, AQuestionWearsItsHighlightOnTheButtonItNames) {
    const auto faceOf = [this](const char* button) {
        return ui.Find(fmt::format("ConfirmationPopup/{}/background", button))->GetComponent<Image>()->GetSprite();
    };
    for (const HighlightButton highlighted : {HighlightButton::Cancel, HighlightButton::Confirm}) {
        ConfirmationPopupParameters question = Question();
        question.HighlightButton = highlighted;
        Open("ConfirmationPopup", question);
        const Sprite main = faceOf(highlighted == HighlightButton::Cancel ? "cancel" : "confirm");
        const Sprite other = faceOf(highlighted == HighlightButton::Cancel ? "confirm" : "cancel");
        EXPECT_EQ(main.Name(), "UI/Button/Go");
        EXPECT_EQ(other.Name(), "UI/Button/Plain");
        // The popup has to be gone before the next round, so that the other highlight is seen on a
        // fresh opening.
        ui.Back();
        ui.WaitUntilClosed("ConfirmationPopup");
    }
}

TEST_F(ScreensTest, APrecreatedGuiWaitsHiddenAndIsInitialisedWhenFirstOpened) {
    // The manager has started before this test's templates were added.
    UI().PrecreateGUIs();
    const Ref<UIRoot> later = UI().GetActiveGUI("FixtureLater");
    ASSERT_TRUE(later);
    // The node exists from the start, but no hook has run yet; the calls below show that
    // initialising waits for the first opening.
    EXPECT_FALSE(later->IsActive() || later->Initialized());
    Open("FixtureHome");
    Open("FixtureLater");
    // Waiting hidden gives the GUI no place in the stack; it goes on top, over the home screen,
    // when it is opened.
    EXPECT_EQ(UI().GetLastGUIName(), "FixtureHome");
    EXPECT_THAT(Calls(),
                ElementsAre("FixtureHome init", "FixtureHome enter", "FixtureHome focus", "FixtureHome entered",
                            "FixtureLater init", "FixtureLater enter", "FixtureLater focus", "FixtureLater entered"));

    UI().DeactivateGUI("FixtureLater", FlowModeExit::RESTORE_LAST);
    ui.WaitUntilClosed("FixtureLater");
    // Being made in advance does not keep a GUI alive: it is destroyed on closing like others, and
    // the reference becomes empty.
    EXPECT_FALSE(later);
    EXPECT_THAT(ui.Guis(), ElementsAre("FixtureHome"));
}

TEST_F(ScreensTest, AKeptGuiStaysStackedAndClosingAllSparesOnlyItsList) {
    Open("FixtureHome");
    Open("FixtureKept");
    UI().DeactivateGUI("FixtureKept", FlowModeExit::RESTORE_LAST);
    ui.WaitUntilClosed("FixtureKept");
    EXPECT_THAT(ui.Guis(), ElementsAre("FixtureHome"));
    // The kept GUI is hidden but still on top of the stack, so the one below it is the home
    // screen.
    EXPECT_EQ(UI().GetLastGUIName(), "FixtureHome");
    Calls();
    ui.Back();
    EXPECT_THAT(Calls(), ElementsAre()) << "the hidden GUI on top takes the back key";

    const Task<> closing = UI().CloseAllGUIs({"FixtureHome"});
    // The shop is opened while the close of everything is under way. It ends up destroyed without
    // being told that it is about to close, as it never got to be shown.
    UI().ActivateGUI("FixtureShop");
    Await(closing);
    EXPECT_THAT(ui.Guis(), ElementsAre("FixtureHome"));
    EXPECT_FALSE(UI().GetActiveGUI("FixtureShop"));
    EXPECT_THAT(Calls(), AllOf(Contains("FixtureKept exit"), Contains("FixtureShop destroy"),
                               Not(Contains("FixtureShop closing")), Not(Contains("FixtureHome closing"))));
    // The log names every GUI it went through, also the one it spared.
    EXPECT_EQ(log.Count("[UI] CloseAllGUIs FixtureHome"), 1);
    EXPECT_EQ(log.Count("[UI] CloseAllGUIs FixtureKept"), 1);
}

// The note's completion closes the shop and opens it again, in the middle of the close of everything.
TEST_F(ScreensTest, AGuiThatAnExitHookClosesMeanwhileIsClosedOnceAndItsSuccessorStays) {
    BasePopupParameters note;
    note.Title = "FixtureNote";
    // Runs while CloseAllGUIs is still at work with the shop on its list, so the shop goes and a
    // new one of the same name takes its place.
    note.Completed = [] {
        UI().DeactivateGUI("FixtureShop");
        UI().ActivateGUI("FixtureShop");
    };
    Open("FixtureNote", note);
    Open("FixtureShop");
    Calls();

    Await(UI().CloseAllGUIs());
    ui.Run(0.5s);
    const auto calls = Calls();
    // One exit and one destroy belong to the old shop. A second of either would mean that the
    // close of everything had also hit the new one.
    EXPECT_EQ(std::ranges::count(calls, "FixtureShop exit"), 1);
    EXPECT_EQ(std::ranges::count(calls, "FixtureShop destroy"), 1);
    EXPECT_THAT(ui.Guis(), ElementsAre("FixtureShop"));
    EXPECT_TRUE(UI().IsActive("FixtureShop"));
}

TEST_F(ScreensTest, OnlyTheDefaultCanvasStaysOnWithoutPanels) {
    const auto shownCanvases = [] {
        std::vector<std::string> names;
        for (const auto& child : UI().GetNode().Children()) {
            if (child->Name().starts_with("_Canvas_") && child->ActiveSelf()) names.push_back(child->Name());
        }
        return names;
    };
    // The canvas of layer 3 is on although it has no panel; the others come on only while
    // something stands in them.
    EXPECT_THAT(shownCanvases(), ElementsAre("_Canvas_3"));
    Open("ConfirmationPopup", Question());
    EXPECT_THAT(shownCanvases(), ElementsAre("_Canvas_3", "_Canvas_5"));
    ui.Tap("ConfirmationPopup/cancel");
    ui.WaitUntilClosed("ConfirmationPopup");
    EXPECT_THAT(shownCanvases(), ElementsAre("_Canvas_3"));
}

TEST_F(ScreensTest, ThePopupBackgroundClosesLikeTheCloseButtonOnceHoweverOftenItWasInitialised) {
    NoteSounds();
    BasePopupParameters note;
    note.Title = "Chapter complete";
    note.Completed = [] { Note("completed"); };
    // The first way taps near a corner, outside the popup's frame. The second opens the popup
    // three times over before closing it, so a subscription added with each opening would show as
    // repeated sounds and completions.
    const std::pair<Action, int> ways[] = {{[&] { ui.Tap(Vec2(20, 20)); }, 1},
                                           {[&] { ui.Tap("FixtureNote/close"); }, 3}};
    for (const auto& [leave, openings] : ways) {
        for (int opening = 0; opening < openings; ++opening) UI().ActivateGUI("FixtureNote", true, note);
        ui.Wait("FixtureNote");
        leave();
        ui.WaitUntilClosed("FixtureNote");
        EXPECT_THAT(Calls(), ElementsAre("ButtonClick", "completed"));
    }
}

TEST_F(ScreensTest, TheHudRisesOverAPopupAndDoesNotOutliveItsScreen) {
    Open("FixtureHome");
    const Ref<Node> hud = ui.Find("hud");
    Open("FixtureOffer", Offer());
    // The template puts the HUD on Plus1. The popup's showHudOnTop raises it to Plus4 while the
    // popup is open.
    EXPECT_EQ(CanvasManager::GetParentCanvas(hud)->SortLayer(), PanelSortLayer::Plus4);

    // The canvas is remembered now, as it can no longer be found through the HUD once that is
    // destroyed.
    const Ref<Node> topCanvas = CanvasManager::GetParentCanvas(hud)->GetNode();
    UI().GetActiveGUI("FixtureHome")->SetActive(false);
    UI().DeactivateGUI("FixtureHome", FlowModeExit::NORMAL, false);
    Step();
    // The HUD was moved out of its screen's node by into="/", so it has to be destroyed along with
    // the screen explicitly. The canvas it was raised to is then empty and switched off.
    EXPECT_FALSE(hud);
    EXPECT_FALSE(topCanvas->ActiveSelf());
}

TEST_F(ScreensTest, EveryHudRisesOverAPopupAlsoOneThatAppearsMeanwhile) {
    const auto layerOf = [this](const char* name) {
        return CanvasManager::GetParentCanvas(ui.Find(name))->SortLayer();
    };
    Open("FixtureHome");
    Open("FixtureOffer", Offer());
    EXPECT_EQ(layerOf("hud"), PanelSortLayer::Plus4);
    // This HUD appears when the popup is already open and has to be raised as well, without
    // lowering the first.
    Open("FixtureHall");
    EXPECT_EQ(layerOf("hallHud"), PanelSortLayer::Plus4);
    EXPECT_EQ(layerOf("hud"), PanelSortLayer::Plus4);

    UI().DeactivateGUI("FixtureOffer");
    ui.WaitUntilClosed("FixtureOffer");
    Step();
    // Each HUD goes back to the layer of its own template: Plus1 for the first, and the default
    // for the one that names none.
    EXPECT_EQ(layerOf("hud"), PanelSortLayer::Plus1);
    EXPECT_EQ(layerOf("hallHud"), PanelSortLayer::Default);
}

TEST_F(ScreensTest, AScreenAnswersTapsWhileItFadesIn) {
    Global<TemplateLibrary>().Add(R"(<templates><gui id="Menu" class="NotingScreen">
        <button id="play" size="200 80"/></gui></templates>)",
                                  "menu.xml");
    Open("FixtureHome");
    UI().ActivateGUI("Menu", FlowModeEnter::CLOSE_OTHERS);
    ui.RunUntil("the menu to show", [] { return GuiDriver::IsShown("Menu"); }, 1s);
    const UIRoot& menu = *UI().GetActiveGUI("Menu");
    // The test means something only while the menu is still entering, so it stops here if the fade
    // is already over. The same check after the tap shows that the press did not have to wait for
    // the end.
    ASSERT_TRUE(menu.IsEntering());
    int presses = 0;
    ui.Find("Menu/play")->GetComponent<Button>()->OnClick.Subscribe(&menu.GetNode(), [&] { ++presses; });

    ui.Tap("Menu/play");
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(menu.IsEntering());
}

TEST_F(ScreensTest, AGuiThatClosesAsItOpensTakesNoTapOnItsWayOut) {
    Global<TemplateLibrary>().Add(R"(<templates><gui id="FixtureGone" class="VanishingScreen">
        <button id="play" size="200 80"/></gui></templates>)",
                                  "gone.xml");
    UI().ActivateGUI("FixtureGone");
    Step();
    ASSERT_TRUE(ui.Find("play")) << "it fades out";
    // The button is still in the tree during the fade, so being found does not mean that it can be
    // tapped.
    EXPECT_FALSE(ui.CanTap("play"));
    ui.RunUntil("it is gone", [this] { return !ui.Find("play"); }, 2s);
}

TEST_F(ScreensTest, AForcedConfirmationIgnoresEscapeAndAClosingOneTakesNoInput) {
    auto question = Question();
    question.ForceConfirmation = true;
    Open("ConfirmationPopup", question);
    // The key has no effect: the popup is still there to be confirmed below, and "cancelled" is
    // missing from the calls.
    ui.Back();
    EXPECT_FALSE(ui.Find("cancel"));
    EXPECT_FALSE(ui.Find("closeButtonContainer")) << "the close button goes with what holds it";
    ui.Tap("ConfirmationPopup/confirm");
    EXPECT_TRUE(ui.Find("confirm"));
    // The fade has begun with the first tap, so the button is still there but no longer takes a
    // press.
    EXPECT_FALSE(ui.CanTap("confirm"));
    EXPECT_THAT(Calls(), ElementsAre("confirmed"));
}

TEST_F(ScreensTest, AConfirmationShrinksItsMessageOnlyWhenAskedTo) {
    auto question = Question();
    // The popup stays open between the rounds and is initialised again, so the second round also
    // shows that the shrinking is undone.
    for (const bool autoSize : {true, false}) {
        question.AutoSizeMessage = autoSize;
        UI().ActivateGUI("ConfirmationPopup", true, question);
        ui.Wait("ConfirmationPopup");
        EXPECT_EQ(ui.Find("ConfirmationPopup/message")->GetComponent<Label>()->Style().MinSize > 0, autoSize);
    }
}

RetryPopupParameters AMustSucceedRetry() {
    RetryPopupParameters retry;
    retry.Message = "The latest cards could not be downloaded.";
    retry.MustSucceed = true;
    retry.FailedAgainMessage = "Still no luck.";
    return retry;
}

TEST_F(ScreensTest, AMustSucceedRetryClosesOnlyOnSuccess) {
    int tries = 0;
    RetryPopupParameters retry = AMustSucceedRetry();
    retry.DoRetry = [&] {
        // Notes whether the processing popup is already up when the try begins, so the player is
        // not left with a popup that seems to do nothing.
        Note(UI().IsActive("ProcessingPopup") ? "waiting" : "not waiting");
        // The first try gives false and the second true.
        return Finished(++tries == 2);
    };
    retry.RetrySucceeded = [] { Note("succeeded"); };
    Open("RetryPopup", retry);
    // The back key must not offer a way out of a retry that has to succeed; the popup is still
    // there for the tap that follows.
    ui.Back();
    ui.Tap("RetryPopup/retry");
    EXPECT_TRUE(ui.IsShown("ProcessingPopup"));
    ui.WaitUntilClosed("ProcessingPopup");
    EXPECT_EQ(ui.Text("RetryPopup/message"), "Still no luck.");
    ui.Tap("RetryPopup/retry");
    ui.Run(1s);
    // Success closes the retry popup by itself, and the processing popup is gone as well.
    EXPECT_THAT(ui.Guis(), ElementsAre());
    EXPECT_THAT(Calls(), ElementsAre("waiting", "waiting", "succeeded"));
}

TEST_F(ScreensTest, ARetryThatThrowsCountsAsAFailedTry) {
    int tries = 0;
    RetryPopupParameters retry = AMustSucceedRetry();
    retry.DoRetry = [&] {
        // Thrown before any task is returned. The popup has to treat it like a try that gave
        // false: log it, take down the processing popup and offer the button again.
        if (++tries == 1) throw std::runtime_error("the connection dropped");
        return Finished(true);
    };
    retry.RetrySucceeded = [] { Note("succeeded"); };
    Open("RetryPopup", retry);
    ui.Tap("RetryPopup/retry");
    ui.WaitUntilClosed("ProcessingPopup");
    EXPECT_TRUE(log.TakeError("the connection dropped"));
    EXPECT_EQ(ui.Text("RetryPopup/message"), "Still no luck.");
    ui.Tap("RetryPopup/retry");
    ui.Run(1s);
    EXPECT_THAT(ui.Guis(), ElementsAre());
    EXPECT_THAT(Calls(), ElementsAre("succeeded"));
}

TEST_F(ScreensTest, ADelayedHideOfTheProcessingPopupSparesItsSuccessor) {
    ProcessingPopup::Show();
    ui.Wait("ProcessingPopup");
    // This hide is due in two seconds, but the next line closes the popup at once and a new one
    // opens. The run of three seconds passes the due time, and the new popup must still be there.
    ProcessingPopup::Hide(2);
    ProcessingPopup::Hide();
    ProcessingPopup::ShowWaiting();
    ui.Run(3s);
    // The back key does not close the popup either, so its text can still be read.
    ui.Back();
    EXPECT_EQ(ui.Text("ProcessingPopup/message"), "Please wait...");
}

TEST_F(ScreensTest, ASmallPopupClosesItselfAndHintsOnce) {
    for (const bool hinted : {true, false}) {
        // An empty title is replaced by "Notice". The two rounds differ in the hint as well, as
        // the preferences give it out only once.
        ShowSmallPopup("Your deck needs at least five cards.", hinted ? "" : "Deck too small");
        EXPECT_EQ(ui.Text("GenericSmallPopup/title"), hinted ? "Notice" : "Deck too small");
        // The hint is looked for after two seconds, while the popup is still open; one second
        // later it has closed itself.
        ui.Run(2s);
        EXPECT_EQ(ui.Find("GenericSmallPopup/tapToClose") != nullptr, hinted);
        ui.Run(1s);
        EXPECT_THAT(ui.Guis(), ElementsAre());
    }
    ErrorPopup::Show("");
    ui.Wait("ErrorPopup");
    // An empty message is replaced, so the popup does not come up blank.
    EXPECT_EQ(ui.Text("ErrorPopup/message"), "Unspecified Error");
    ui.Tap("ErrorPopup/close");
    EXPECT_THAT(ui.Guis(), ElementsAre());
}

TEST_F(ScreensTest, ASmallPopupClosedFromOutsideLeavesTheNextOneOpen) {
    ShowSmallPopup("Reach level 5 to unlock Daily Rewards!");
    ui.Wait("GenericSmallPopup");
    // Long enough that the first popup's own closing falls due within the second that is run
    // further down, when a different popup of the same name is open.
    ui.Run(1.7s);
    // Closed by another screen just before its own delay ends, and followed by one that waits for its button.
    ASSERT_TRUE(GuiDriver::IsShown("GenericSmallPopup"));
    UI().DeactivateGUI("GenericSmallPopup");
    GenericSmallPopupParameters stays;
    stays.Message = "Your progress could not be saved.";
    stays.CloseButtonEnabled = true;
    UI().ActivateGUI("GenericSmallPopup", stays);
    ui.Run(1s);
    EXPECT_TRUE(GuiDriver::IsShown("GenericSmallPopup"));
    EXPECT_EQ(ui.Text("GenericSmallPopup/message"), "Your progress could not be saved.");
}

TEST_F(ScreensTest, ATapOnItsWayToASmallPopupThatClosesItselfPressesNothingBeneathIt) {
    const auto tapDeck = OpenDeckButton();

    ShowSmallPopup("Reach level 5 to unlock Daily Rewards!");
    ui.Wait("GenericSmallPopup");
    // The tap is aimed at the deck, but the popup now lies over it and takes the press.
    tapDeck();
    ui.WaitUntilClosed("GenericSmallPopup");
    EXPECT_THAT(Calls(), ElementsAre()) << "the tap closed the popup alone";

    ShowSmallPopup("Reach level 6 to keep more than one deck.");
    ui.Wait("GenericSmallPopup");
    ui.RunUntil("the popup closes itself", [] { return !GuiDriver::IsShown("GenericSmallPopup"); });
    ui.Run(0.2s);
    ASSERT_THAT(ui.Guis(), ElementsAre("FixtureDeckButton")) << "it has faded away";
    tapDeck();
    // For a short while after the popup has faded, taps on its place are swallowed. Half a second
    // later the same tap reaches the deck.
    EXPECT_THAT(Calls(), ElementsAre()) << "a tap just after it vanished was meant for it";
    ui.Run(0.5s);
    tapDeck();
    EXPECT_THAT(Calls(), ElementsAre("deck"));
}

TEST_F(ScreensTest, APopupOnItsWayOutTakesNoSecondTapAndCoversWhatItUncovers) {
    const auto tapDeck = OpenDeckButton();
    // Taken before the popup opens, as the deck cannot be reached once it is covered.
    const Vec2 deck = *InputInjector::Reach(*ui.Find("FixtureDeckButton/deck"));
    Open("ConfirmationPopup", Question());
    const Vec2 confirm = *InputInjector::Reach(*ui.Find("ConfirmationPopup/confirm"));
    // Both a second press on confirm and one on the deck beneath land while it fades out.
    TapPixels({confirm, confirm, deck});
    // Of the three taps only the first counts: the second meets a button that has already been
    // used, and the third is held off the deck by the fading popup.
    EXPECT_THAT(Calls(), ElementsAre("confirmed"));
    ui.WaitUntilClosed("ConfirmationPopup");
    tapDeck();
    EXPECT_THAT(Calls(), ElementsAre("deck"));
}

TEST_F(ScreensTest, TheBackKeyReachesNothingWhileAPopupIsOnItsWayOut) {
    Open("FixtureHome");
    Open("ConfirmationPopup", Question());
    Calls();
    ui.Back();
    ASSERT_TRUE(ui.Find("confirm")) << "it fades out";
    // The second press lands during the fade. If it went through to the home screen, that would
    // close, as its hook for the back key does.
    ui.PressKey(Key::Escape);
    ui.WaitUntilClosed("ConfirmationPopup");
    EXPECT_THAT(Calls(), ElementsAre("cancelled")) << "the screen beneath was not closed by the second press";
    EXPECT_TRUE(GuiDriver::IsShown("FixtureHome"));
    ui.Back();
    // Once the popup has gone, the same key does reach the screen.
    EXPECT_THAT(Calls(), Contains("FixtureHome closing"));
}

TEST_F(ScreensTest, EachWayOfLeavingATextEntryHandsBackOneText) {
    TextEntryPopupParameters entry;
    entry.Message = "What shall this deck be called?";
    entry.InitialString = "Wölfe";
    entry.CharacterLimit = 8;
    entry.OnSubmit = Note;
    // Five characters are there and eight are allowed, so of " 1234" only " 12" fits. The first
    // three ways hand back the typed text, and the close button hands back the initial one.
    const std::pair<Action, const char*> ways[] = {{[&] { ui.Tap("ok"); }, "Wölfe 12"},
                                                   {[&] { ui.PressKey(Key::Return); }, "Wölfe 12"},
                                                   {[&] { ui.Back(); }, "Wölfe 12"},
                                                   {[&] { ui.Tap("close"); }, "Wölfe"}};
    for (const auto& [leave, expected] : ways) {
        Open("TextEntryPopup", entry);
        // The counter goes by characters: "Wölfe" counts as 5, although it takes six bytes in
        // UTF-8.
        EXPECT_EQ(ui.Text("counter"), "5/8");
        ui.Type(" 1234");
        leave();
        ui.WaitUntilClosed("TextEntryPopup");
        EXPECT_THAT(Calls(), ElementsAre(expected));
    }
}

TEST_F(ScreensTest, ATextEntryThatStaysOnSubmitClosesSilentlyOnTheBackKey) {
    NoteSounds();
    TextEntryPopupParameters entry;
    entry.InitialString = "Wren";
    entry.CloseOnSubmit = false;
    entry.OnSubmit = Note;
    Open("TextEntryPopup", entry);
    ui.Type("a");
    ui.Tap("ok");
    EXPECT_TRUE(GuiDriver::IsShown("TextEntryPopup"));
    // The tap on the button may add a sound of its own, so the list is only searched for the text.
    EXPECT_THAT(Calls(), Contains("Wrena"));
    ui.Back();
    ui.WaitUntilClosed("TextEntryPopup");
    // The back key submits the text once more and closes the popup. Sounds are noted in this test,
    // so a click would show up as a further entry.
    EXPECT_THAT(Calls(), ElementsAre("Wrena"));
}

/// Nothing in the game opens the input confirmation, so its picture is the one this test shows.
struct UnopenedPopupTest : ScreensTest {
    UnopenedPopupTest() : ScreensTest(true) {}
};

TEST_F(UnopenedPopupTest, AnInputConfirmationReportsBothFields) {
    InputFieldConfirmationPopup::InputFieldConfirmationParameters form;
    form.Title = "Sign in";
    form.Message = "Enter your name and your secret word.";
    form.MainInputFieldPlaceholder = "Name";
    form.MainInputFieldInitialValue = "Wren";
    form.SecondaryInputFieldPlaceholder = "Secret word";
    // The second field is optional and may be dereferenced here only because the form sets a
    // placeholder for it.
    form.OnConfirm = [](auto& popup) { Note(popup.MainInputTextValue() + "/" + *popup.SecondaryInputTextValue()); };
    Open("InputFieldConfirmationPopup", form);
    // The popup rests before anything is typed, so its picture shows the form as it opens.
    ui.LetRest();
    ui.Tap("secondaryInput");
    ui.Type("owl");
    ui.Tap("confirm");
    EXPECT_THAT(Calls(), ElementsAre("Wren/owl"));
}

TEST_F(ScreensTest, PanelsFollowTheSafeArea) {
    Open("FixtureShop");
    Global<Display>().Resize({2200, 1000});
    Global<Display>().SetSafeArea(Rect{200, 0, 2000, 1000});
    const Node& panel = *ui.Find("FixtureShop");
    // The canvas keeps its height of 768 units while the window is 1000 pixels high. The left edge
    // is measured in pixels and follows the start of the safe area at 200.
    EXPECT_NEAR(panel.Height(), 768, 0.1);
    EXPECT_NEAR(PixelRect(panel).X, 200, 0.1);
}

TEST_F(ScreensTest, TheSafeAreaIsAnnouncedBeforeItCountsAsApplied) {
    auto& helper = *UI().GetNode().FindChild("_Canvas_3")->GetComponent<SafeAreaHelper>();
    std::vector<bool> appliedWhenAnnounced;
    helper.OnSafeAreaUpdated.Subscribe(&helper, [&] { appliedWhenAnnounced.push_back(helper.WasSafeAreaApplied()); });
    Global<Display>().SetSafeArea(Rect{100, 0, 824, 768});
    // The one entry shows that the event came once, and that the flag was still false inside it. A
    // listener therefore cannot rely on WasSafeAreaApplied during the announcement.
    EXPECT_THAT(appliedWhenAnnounced, ElementsAre(false));
    EXPECT_TRUE(helper.WasSafeAreaApplied());
}

using BackButtonTest = UiTest;

TEST_F(BackButtonTest, TheBackKeyPressesOnlyAnUncoveredUsableBackButton) {
    Show(R"(<button id="back" size="120 60" text="Back" class="ButtonBack"/>
        <image id="cover" size="200 100" active="false"/>)");
    Button& back = Get<Button>("back");
    int presses = 0;
    back.OnClick.Subscribe(canvas.Get(), [&] { ++presses; });
    const auto pressBackKey = [&] {
        // Comes from the injector without a driver, so nothing but the button itself can react to
        // the key.
        hand.PressKey(Key::Escape);
        Step();
    };
    pressBackKey();
    EXPECT_EQ(presses, 1);

    // The cover lies over the button without disabling it, which separates this case from the next
    // one.
    At("cover").SetActive(true);
    pressBackKey();
    At("cover").SetActive(false);
    back.SetInteractable(false);
    pressBackKey();
    EXPECT_EQ(presses, 1);

    back.SetInteractable(true);
    // On this platform the key does nothing, even though the button is uncovered and usable again.
    Device().Platform = RuntimePlatform::IPhonePlayer;
    pressBackKey();
    EXPECT_EQ(presses, 1);
}

struct Manager : Singleton<Manager> {
    Task<> Work() {
        // Puts off the note to the next frame, which leaves time to release the singleton while
        // the task is waiting.
        co_await NextFrame();
        Note("worked");
    }
    void OnRelease() override { Note("released"); }
};

TEST_F(ScreensTest, ReleasingASingletonCancelsItsTasks) {
    const Ref<Manager> first = Manager::Instance();
    first->Work();
    SingletonBase::ReleaseAll();
    EXPECT_FALSE(first || Manager::IsReady());
    // Asking for the instance after the release makes a new one, whose task runs to its end.
    Manager::Instance().Work();
    Step(2);
    // A single "worked" belongs to the second instance; the task of the first was cancelled along
    // with it.
    EXPECT_THAT(Calls(), ElementsAre("released", "worked"));
}

using ErrorPopupAlone = EngineTest;

TEST_F(ErrorPopupAlone, AnErrorBeforeTheInterfaceIsUpShowsNothing) {
    // The preferences allow error popups, so it is the absence of the interface alone that keeps
    // this one from being shown.
    Global<FrameworkServices>().Preferences = std::make_unique<Preferences>();
    EXPECT_FALSE(UIManager::IsReady());
    EXPECT_NO_THROW(ErrorPopup::Show("The save could not be read."));
}

}  // namespace
}  // namespace Halvery::Vantrel
