/*
 * Works buttons, toggles, input fields, sliders, layouts and scrolling strips through a simulated
 * hand and checks what they report and where they end up. Scenes come from markup; pointer and key
 * input goes through the hand or straight into the display's input queue and takes effect as
 * frames are stepped. Events are turned into text in one list, which is emptied whenever it is
 * read, so a check covers what happened since the previous one. Expected boxes are in canvas units
 * from the canvas's middle, while pointer positions are in pixels.
 */
#include "engine/input/event_system.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/display.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_snap.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "support/engine/ui_test.hpp"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Hears clicks in two ways: a handler bound to a button's id in code, and a named method that the
// markup calls with an argument. Both write into one list, so their order relative to the click
// sound can be checked.
class ClickRecorder : public Component {
public:
    std::vector<std::string> Heard;

private:
    void Bind(Binder& bind) override {
        bind.OnClick("bound", [this] { Heard.emplace_back("bound"); });
        bind.Method("Choose", &ClickRecorder::Choose);
    }
    void Choose(std::string choice) { Heard.push_back(std::move(choice)); }
};
REGISTER_COMPONENT(ClickRecorder);

// Fixture for the control tests. The recorded list is private because it should be read through
// Heard, which also empties it.
class Controls : public UiTest {
protected:
    template <class... Args>
    void Record(Event<Args...>& event, std::string name) {
        // The text is the name followed by the event's values, so a toggle recorded as "a" gives
        // "a false" and an event without values gives just the name.
        event.Subscribe(canvas.Get(), [this, name](const Args&... values) {
            heard.push_back((name + ... + fmt::format(" {}", values)));
        });
    }
    std::vector<std::string> Heard() { return std::exchange(heard, {}); }

    Vec2 Middle(std::string_view path) const { return PixelRect(At(path)).Center(); }
    /// In the canvas, from its middle.
    Rect Box(std::string_view path) const { return At(path).WorldRect(); }

    // The copies share one id when the element has one. Looking up that id in these tests yields
    // the first copy.
    static std::string Repeat(std::string_view element, int count) {
        std::string elements;
        while (count-- > 0) elements += element;
        return elements;
    }

private:
    std::vector<std::string> heard;
};

TEST_F(Controls, ClicksReachBoundAndAuthoredHandlersThenSound) {
    Show(R"(<node id="owner" class="ClickRecorder">
              <button id="bound" y="100"/>
              <button id="authored" onClick="Choose" argument="blue" clickSound="false"/>
            </node>)");
    auto& recorder = Get<ClickRecorder>("owner");
    Global<ControlSounds>().Click = [&] { recorder.Heard.emplace_back("sound"); };
    // The button leaves the owner's subtree after it was built, and its click must still reach the
    // owner's method.
    At("authored").SetParent(canvas.Get());

    EXPECT_TRUE(hand.Tap(At("bound")));
    EXPECT_TRUE(hand.Tap(At("authored")));
    // The sound comes after the handler, and the button with clickSound off adds none after
    // "blue".
    EXPECT_THAT(recorder.Heard, ElementsAre("bound", "sound", "blue"));
}

TEST_F(Controls, CoveredDisabledOrAbandonedButtonsDoNotClick) {
    // The cover comes later in the markup, so it lies on top of the button and takes its taps.
    Show(R"(<node id="group" class="CanvasGroup"><button id="ok"/></node><image id="cover" color="dim"/>)");
    auto& button = Get<Button>("ok");
    Record(button.OnClick, "click");
    // Tries both a tap aimed at the node, which reports whether it got through, and one at the
    // bare screen position. Reading Heard also clears the list for the next case.
    const auto expectDeaf = [&](const char* why) {
        EXPECT_FALSE(hand.Tap(At("ok"))) << why;
        hand.Tap(Middle("ok"));
        EXPECT_THAT(Heard(), IsEmpty()) << why;
    };

    expectDeaf("covered");
    At("cover").SetActive(false);
    button.SetInteractable(false);
    expectDeaf("disabled");
    EXPECT_TRUE(At("ok/disabled").ActiveSelf());
    button.SetInteractable(true);
    Get<CanvasGroup>("group").SetInteractable(false);
    expectDeaf("locked by its group");
    Get<CanvasGroup>("group").SetInteractable(true);
    Input().SetEnabled(false);
    expectDeaf("input off");
    Input().SetEnabled(true);

    // A press that is dragged off the button and released elsewhere is no click.
    hand.Press(Middle("ok"));
    hand.Move({5, 5});
    hand.Release();
    hand.Press(Middle("ok"));
    // Losing the window's focus drops the press, so the release that follows must not count as a
    // click. The tap at the end shows that the button still works afterwards.
    Global<Display>().Input.push_back({.Type = InputEvent::Kind::FocusLost});
    Step();
    EXPECT_FALSE(Input().PointerHeld());
    hand.Release();
    EXPECT_THAT(Heard(), IsEmpty());

    EXPECT_TRUE(hand.Tap(At("ok")));
    EXPECT_THAT(Heard(), ElementsAre("click"));
}

TEST_F(Controls, PressAndReleaseNeverShareAFrame) {
    Show(R"(<button id="ok"/>)");
    Record(Get<Button>("ok").OnClick, "click");
    // Both events arrive before the same frame. The release is held back to the next one, so code
    // that polls for a press sees it for a whole frame even when the tap is very quick.
    Global<Display>().Input = {{InputEvent::Kind::PointerDown, Middle("ok")},
                               {InputEvent::Kind::PointerUp, Middle("ok")}};

    Step();
    EXPECT_TRUE(Input().AnyPress());
    EXPECT_THAT(Heard(), IsEmpty());
    Step();
    EXPECT_FALSE(Input().AnyPress());
    EXPECT_THAT(Heard(), ElementsAre("click"));
}

TEST_F(Controls, APressedButtonSinksAndRecoversEvenIfHiddenMeanwhile) {
    Show(R"(<image id="ok" class="Button" sprite="UI/Tile" size="100" scale="2"/>)");
    // With game time stopped, the press animation has to run on real time, as in a paused game.
    Time().SetTimeScale(0);
    hand.Press(Middle("ok"));
    Step(20);
    EXPECT_LT(At("ok").LocalScale().x, 2);
    EXPECT_NE(Get<Graphic>("ok").Tint(), Color::White);

    // Hiding the button in mid-press must restore the authored scale of 2, not 1, and clear the
    // tint, although the release finds it hidden.
    At("ok").SetActive(false);
    hand.Release();
    At("ok").SetActive(true);
    EXPECT_EQ(At("ok").LocalScale().x, 2);
    EXPECT_EQ(Get<Graphic>("ok").Tint(), Color::White);
}

TEST_F(Controls, AGroupKeepsOneToggleOnAndReportsRealChangesOnly) {
    Show(R"(<tabs><tab id="a" on="true"/><tab id="b"/></tabs>)");
    Record(Get<Toggle>("a").OnValueChanged, "a");
    Record(Get<Toggle>("b").OnValueChanged, "b");

    hand.Tap(At("b"));
    hand.Tap(At("b"));
    Get<Toggle>("b").SetIsOn(true);
    // The second tap and the setter change nothing and report nothing. The toggle being switched
    // off reports before the one switched on.
    EXPECT_THAT(Heard(), ElementsAre("a false", "b true"));
    // The silent setter still enforces one toggle per group and updates what is shown.
    Get<Toggle>("a").SetIsOnWithoutNotify(true);
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_TRUE(At("a/whenOn").ActiveSelf());
    EXPECT_FALSE(At("b/whenOn").ActiveSelf());
}

TEST_F(Controls, AFieldEditsCharactersWithinItsLimit) {
    Show(R"(<input id="name" limit="5" type="Password"/>)");
    auto& field = Get<InputField>("name");
    Record(field.OnSubmit, "submit");
    Record(field.OnEndEdit, "end");
    // The field has no focus yet, so this text must go nowhere.
    hand.Type("unheard");
    hand.Tap(At("name"));
    // The line break is dropped and leaves "zoë!". Left and Backspace remove the "ë", and of the
    // three new letters two fit before the limit. The limit counts characters: "zoéè!" is five of
    // them but seven bytes in UTF-8.
    hand.Type("zo\në!");
    hand.PressKey(Key::Left);
    hand.PressKey(Key::Backspace);
    hand.Type("éèê");
    EXPECT_EQ(field.Text(), "zoéè!");
    EXPECT_EQ(field.TextLabel().Text(), "•••••");
    hand.PressKey(Key::Return);
    EXPECT_THAT(Heard(), ElementsAre("submit zoéè!", "end zoéè!"));

    field.Activate();
    hand.PressKey(Key::Backspace);
    // Queued directly so that the key can be examined in the very frame it arrives. Escape brings
    // back the text from before the edit and reports an end without a submit.
    Global<Display>().Input.push_back({.Type = InputEvent::Kind::KeyDown, .Code = Key::Escape});
    Step();
    EXPECT_FALSE(Input().KeyDown(Key::Escape)) << "leaving the field must not also close its popup";
    EXPECT_TRUE(field.WasCanceled());
    EXPECT_THAT(Heard(), ElementsAre("end zoéè!"));
}

TEST_F(Controls, ALongLineKeepsItsCaretInTheField) {
    Show(R"(<input id="name" width="160"/>)");
    hand.Tap(At("name"));
    hand.Type("a line much longer than the field");
    // The text must scroll to keep the caret visible at the end of the line and, after Home, back
    // at its start.
    EXPECT_TRUE(Box("name").Contains(Box("caret").Center()));
    hand.PressKey(Key::Home);
    EXPECT_TRUE(Box("name").Contains(Box("caret").Center()));
}

TEST_F(Controls, ADropdownOpensOverItsNeighboursAndStaysOnScreen) {
    Show(R"(<dropdown id="sort" anchor="bottom" options="A B C"/><button id="other" anchor="bottom" y="100"/>)");
    auto& dropdown = Get<Dropdown>("sort");
    Record(dropdown.OnValueChanged, "value");
    Record(Get<Button>("other").OnClick, "other");

    hand.Tap(At("sort"));
    // The list opens over the other button, which must not receive this tap. Options count from 0,
    // so "option2" is the "C" that is reported as 2.
    EXPECT_TRUE(hand.Tap(At("option2")));
    EXPECT_EQ(Get<Label>("sort/label").Text(), "C");
    hand.Tap(At("sort"));
    // A tap outside closes the list without reporting a value.
    hand.Tap(Vec2(5, 700));
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_THAT(Heard(), ElementsAre("value 2"));
}

TEST_F(Controls, ASliderFollowsThePointerInWholeSteps) {
    Show(R"(<slider id="level" width="340" min="1" max="4" value="1" wholeNumbers="true"/>)");
    Record(Get<Slider>("level").OnValueChanged, "value");
    hand.Drag(At("handle"), {500, 0});
    // The middle stands for 2.5, on the border between two steps. 50 units to the left is clearly
    // nearest to 2. The long drag before it reports the steps it crosses once each, up to the
    // maximum.
    hand.Tap(Middle("level") - Vec2(50, 0));
    EXPECT_THAT(Heard(), ElementsAre("value 2", "value 3", "value 4", "value 2"));
}

TEST_F(Controls, RowsHugShareAndFollowTheirChildren) {
    Show(
        R"(<row id="hug" anchor="center" gap="10" padding="5"><node id="a" size="40 20"/><node id="b" size="60 30"/></row>
            <row size="300 50"><node size="100 10"/><spacer id="rest"/><node id="last" width="50"/></row>)");
    // Width is 5 + 40 + 10 + 60 + 5 = 120, and height is the taller child's 30 plus padding.
    EXPECT_EQ(Box("hug"), (Rect{-60, -20, 120, 40}));
    EXPECT_EQ(Box("b"), (Rect{-5, -15, 60, 30}));
    // The spacer takes what the fixed widths leave: 300 - 100 - 50. The last node has no height of
    // its own and is stretched to the row's 50.
    EXPECT_EQ(At("rest").Width(), 150);
    EXPECT_EQ(Box("last"), (Rect{100, -25, 50, 50}));

    At("a").SetActive(false);
    At("b").SetSize({80, 30});
    Step();
    // A hidden child gives up its gap too: 80 + 2 * 5 = 90.
    EXPECT_EQ(Box("hug"), (Rect{-45, -20, 90, 40}));
}

TEST_F(Controls, AStackKeepsTheSizeOfItsLargestChildWhicheverIsShown) {
    Show(R"(<column id="frame" anchor="center" gap="10">
              <stack id="pages"><column id="tall"><node size="200 120"/></column>
                <column id="short" active="false"><node id="line" size="100 40"/></column></stack>
              <node id="foot" size="50 10"/></column>)");
    const Rect frame = Box("frame");
    // The hidden page counts towards the stack's size as well. The frame is 120 + 10 + 10 = 140
    // high, and swapping the pages must not move the foot.
    EXPECT_EQ(frame, (Rect{-100, -70, 200, 140}));

    At("tall").SetActive(false);
    At("short").SetActive(true);
    Step();
    EXPECT_EQ(Box("frame"), frame);
    // The smaller page is given the stack's whole box, and its line is centred within it.
    EXPECT_EQ(Box("short"), (Rect{-100, -50, 200, 120}));
    EXPECT_EQ(Box("line"), (Rect{-50, -10, 100, 40}));
    EXPECT_EQ(Box("foot"), (Rect{-25, -70, 50, 10}));
}

TEST_F(Controls, TextPushesNestedLayoutsApart) {
    Show(
        R"(<column id="page" width="200"><column><label id="story" text="Short"/></column><node id="below" size="20"/></column>)");
    const float oneLine = At("story").Height();
    Get<Label>("story").SetText("A story long enough to wrap over several lines of the page");
    Step();
    EXPECT_GT(At("story").Height(), 2 * oneLine);
    // One frame must carry the new text height through the inner column to the outer one and push
    // down the node below it. Y is the lower edge of a box, so the last check says that the two
    // touch.
    EXPECT_EQ(At("page").Height(), At("story").Height() + 20);
    EXPECT_FLOAT_EQ(Box("below").Max().y, Box("story").Y);
}

TEST_F(Controls, LayoutIsLeftAloneUntilSomethingChanges) {
    Show(R"(<grid id="grid" width="250" cell="100 50" gap="10"><node/><node/><node id="third"/></grid>)");
    // Two cells and a gap take 210 of the 250, so the third cell starts a second row.
    EXPECT_EQ(Box("third"), (Rect{-105, -55, 100, 50}));
    // A position set by hand stays as long as nothing else asks for a new layout.
    At("third").SetLocalPosition({7, 7, 0});
    Step(2);
    EXPECT_EQ(At("third").LocalPosition(), Vec3(7, 7, 0));

    At("grid").SetSize({320, 0});
    // Applies the pending layout without waiting for a frame. At 320 three cells fit exactly, 3 *
    // 100 + 2 * 10, and the third is put back in line at 60.
    Layout::Flush();
    EXPECT_EQ(Box("third"), (Rect{60, -25, 100, 50}));
}

TEST_F(Controls, AScrollViewDragsCoastsAndComesBackInRange) {
    Show(R"(<scroll id="list" size="300 200" gap="0" padding="0">)" + Repeat(R"(<button id="row" height="100"/>)", 12) +
         "</scroll>");
    auto& view = Get<ScrollView>("list");
    Record(Get<Button>("row").OnClick, "click");

    hand.Drag(At("row"), {0, 120});
    Step(60);
    // The first 10 or so units of the drag are used up in recognising it, so 120 moves the content
    // by 110. The first row is then entirely above the view, which is why a tap on it fails.
    EXPECT_NEAR(view.Content().AnchoredPosition().y, 110, 1);
    EXPECT_THAT(Heard(), IsEmpty()) << "a drag is no click";
    EXPECT_FALSE(hand.Tap(At("row"))) << "it is masked";

    // The last argument makes the hand let go while still moving, so the content must coast on
    // well past the release point.
    hand.Drag(At("list"), {0, 120}, true);
    const float letGo = view.Content().AnchoredPosition().y;
    Step(120);
    EXPECT_GT(view.Content().AnchoredPosition().y, letGo + 100);

    view.SetVerticalNormalizedPosition(1);
    // 1 is the top. Dragging beyond it is allowed while the hand holds on, and afterwards the view
    // returns into range. The wheel, by contrast, stops at the end.
    hand.Drag(At("list"), {0, -200});
    EXPECT_GT(view.VerticalNormalizedPosition(), 1);
    Step(60);
    EXPECT_NEAR(view.VerticalNormalizedPosition(), 1, 1e-4);

    hand.Wheel(Middle("list"), -100);
    EXPECT_NEAR(view.VerticalNormalizedPosition(), 0, 1e-4);
    hand.Tap(Middle("scrollbar"));
    EXPECT_NEAR(view.VerticalNormalizedPosition(), 0.5, 0.01);
}

TEST_F(Controls, AScrollViewReportsOnceAFrameAndNotFromItsSetter) {
    Show(R"(<scroll id="list" size="300 200"><node height="1000"/></scroll>)");
    auto& view = Get<ScrollView>("list");
    int reports = 0;
    view.OnValueChanged.Subscribe(&view, [&] { ++reports; });
    // Two changes in one frame, silent inside the setters, are merged into a single report once
    // frames run, and idle frames add none.
    view.SetVerticalNormalizedPosition(0.2f);
    view.SetVerticalNormalizedPosition(0.4f);
    EXPECT_EQ(reports, 0);
    Step(5);
    EXPECT_EQ(reports, 1);
}

TEST_F(Controls, AShortRowCentresInItsScrollViewAndALongOneStartsAtItsLeft) {
    const auto strip = [](std::string_view id, int tiles) {
        return fmt::format(
                   R"(<scroll id="{}" horizontal="true" centerShort="true" size="400 100" gap="0" padding="0">)", id) +
               Repeat(R"(<node id="tile" size="100"/>)", tiles) + "</scroll>";
    };
    Show("<column>" + strip("short", 2) + strip("long", 5) + "</column>");
    Step(2);
    // Two tiles fill 200 of the 400, so half of the remaining 200 is left on either side. Five
    // tiles are wider than the view and must start at its left edge.
    EXPECT_NEAR(Box("short/tile").X - Box("short").X, 100, 0.5);
    EXPECT_NEAR(Box("long/tile").X - Box("long").X, 0, 0.5);
    EXPECT_NEAR(Get<ScrollView>("long").HorizontalNormalizedPosition(), 0, 1e-4);
}

TEST_F(Controls, ASnapStripAlwaysReportsItsArrival) {
    Show(R"(<snap id="strip" size="600 200" pitch="100">)" + Repeat(R"(<node size="80"/>)", 5) + "</snap>");
    auto& strip = Get<ScrollSnap>("strip");
    Record(strip.OnPanelChanged, "changed");
    // Empty means that no selection was announced. Going to a panel by code leaves it empty, in
    // contrast to the drag below.
    std::optional<int> selecting;
    strip.OnPanelSelecting.Subscribe(&strip, [&](int index) { selecting = index; });

    // Panel 0 is already in place and still reports its arrival. Index 99 is brought down to the
    // last of the five panels, 4.
    for (const int index : {0, 99}) {
        strip.GoToPanel(index);
        Step(90);
    }
    EXPECT_THAT(Heard(), ElementsAre("changed 0", "changed 4"));
    EXPECT_FALSE(selecting);

    strip.SetLooping(true);
    // A drag of a little over two pitches from panel 4 wraps past the end: 4 + 2 is 6, and 6 - 5
    // is panel 1. Panel 4 must then lie two pitches to its left, with panel 0 between them.
    hand.Drag(At("strip"), {-230, 0});
    Step(90);
    EXPECT_EQ(selecting, 1);
    EXPECT_THAT(Heard(), ElementsAre("changed 1"));
    EXPECT_NEAR(strip.Panel(1).WorldPosition().x, 0, 0.01);
    EXPECT_NEAR(strip.Panel(4).WorldPosition().x, -200, 0.01);
}

TEST_F(Controls, ASnapStripThatCentresShortRowsRestsBetweenTwoPanelsAndALongOneOnAPanel) {
    const auto strip = [](std::string_view id, int panels) {
        return fmt::format(R"(<snap id="{}" size="600 100" pitch="100" centerShort="true">)", id) +
               Repeat(R"(<node size="80"/>)", panels) + "</snap>";
    };
    Show("<column>" + strip("short", 4) + strip("long", 7) + "</column>");
    auto& shortStrip = Get<ScrollSnap>("short");
    auto& longStrip = Get<ScrollSnap>("long");
    Record(shortStrip.OnPanelChanged, "changed");
    Step(2);
    const auto panelX = [](const ScrollSnap& snap, int index) {
        return snap.Panel(index).WorldPosition().x - snap.GetNode().WorldPosition().x;
    };
    // Four panels at a pitch of 100 span 300 from the first centre to the last, so the centred row
    // runs from -150 to 150. The longer row rests with panel 0 in the middle.
    EXPECT_NEAR(panelX(shortStrip, 0), -150, 0.01);
    EXPECT_NEAR(panelX(shortStrip, 3), 150, 0.01);
    EXPECT_NEAR(panelX(longStrip, 0), 0, 0.01);

    // The middle starts between panels 1 and 2. Dragging the row left by 130 brings it nearest to
    // panel 3, which is reported although the row then returns to its centred place.
    hand.Drag(At("short"), {-130, 0});
    Step(90);
    EXPECT_THAT(Heard(), ElementsAre("changed 3"));
    EXPECT_NEAR(panelX(shortStrip, 0), -150, 0.01);
    longStrip.GoToPanel(3);
    Step(90);
    EXPECT_NEAR(panelX(longStrip, 3), 0, 0.01);
}

TEST_F(Controls, EveryThemedControlBuildsAndDraws) {
    // Puts the themed controls on one screen in various states, such as locked, switched on and
    // filled in. The result is a gallery picture to be looked at; nothing about its appearance is
    // asserted.
    Show(R"(<image color="panelDark"/>
      <column margin="30" gap="22" align="top">
        <row gap="16">
          <button text="Not now"/><button style="go" text="Research"/>
          <button style="danger" text="A very long caption" icon="drawing/coin"/><button style="go" text="Locked" interactable="false"/>
        </row>
        <row gap="30">
          <button style="main" size="320 88" fontSize="36" iconSize="56" icon="drawing/world-map" text="Adventure"/>
          <round icon="drawing/trophy" text="Goals"/><round sprite="UI/Close" size="52"/><round style="go" icon="UI/Mark/Plus" interactable="false"/>
          <switch on="true"/><switch/>
        </row>
        <row gap="20"><toggle text="Remember me" on="true"/><toggle text="Music"/><slider value="0.4"/></row>
        <row gap="20"><input placeholder="Your name" width="280"/><input id="typed" width="280"/><bar style="blue" value="0.6" text="240 / 400"/></row>
        <row gap="20" align="top">
          <column>
            <tabs><tab text="Packs" on="true"/><tab text="Gems" icon="drawing/gem-stone"/></tabs>
            <scroll size="420 270" sprite="UI/Inset" color="white" cell="88">)" +
         Repeat(R"(<image sprite="UI/Tile"/>)", 18) + R"(</scroll>
          </column>
          <dropdown id="sort" options="Name Rarity Attack Defense" value="1"/>
          <scroll size="250 150" sprite="UI/Inset" color="white" horizontal="true">)" +
         Repeat(R"(<image sprite="UI/Tile" width="90"/>)", 5) + R"(</scroll>
        </row>
      </column>)");
    hand.Tap(At("typed"));
    // The typed text contains a tag, so the picture shows how a field displays it.
    hand.Type("Wren <b>");
    Get<Dropdown>("sort").Show();
    Step(10);
    SaveToGallery(CaptureDisplay(), "Controls");
}

}  // namespace
}  // namespace Engine
