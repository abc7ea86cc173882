/*
 * Shows small pieces of markup on a test canvas, drives them with pointer input and checks how the
 * widgets react: which presses they accept, which sounds they ask for, and how tints, positions,
 * scales and opacity change. Time advances only through the steps a test asks for, at sixty to the
 * second, so waits are written as numbers of frames. Sounds are not played but collected by a
 * listener that the fixture installs in the global services.
 */
#include "framework/widgets/input_widgets.hpp"

#include "engine/render/display.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/services.hpp"
#include "support/engine/ui_test.hpp"

namespace Halvery::Vantrel {
namespace {

using testing::ElementsAre;

class InputWidgets : public UiTest {
protected:
    // Holds a reference to the fixture's vector, so it must not be asked to play anything after
    // the fixture is gone.
    struct Listener : IInterfaceSounds {
        explicit Listener(std::vector<std::string>& into) : Heard(into) {}
        void Play(std::string_view soundId) override { Heard.emplace_back(soundId); }
        std::vector<std::string>& Heard;
    };

    InputWidgets() { Global<FrameworkServices>().Sounds = std::make_unique<Listener>(sounds); }

    /// Unlike the injector, it does not wait its turn.
    void TapNow(Vec2 pixel) {
        // Assigning replaces whatever was still queued. Press and release arrive together, and two
        // frames pass before the call returns, which counts towards the distances between taps
        // below.
        Global<Display>().Input = {{InputEvent::Kind::PointerDown, pixel}, {InputEvent::Kind::PointerUp, pixel}};
        Step(2);
    }

    static constexpr Vec2 Middle{512, 384};
    std::vector<std::string> sounds;
};

// From the first accepted tap, the next one on the button comes 2 + 4 = 6 frames later, 0.1 s, and
// is refused. The one after it comes at 12 frames, 0.2 s, and is accepted as click 2, so a refused
// tap does not restart the wait. After 26 more frames the count begins again at 1.
TEST_F(InputWidgets, PressesKeepTheirDistanceInRealTime) {
    Show(R"(<button id="ok" class="TimeLimitedPointerInputModule"/>)");
    std::vector<int> clickCounts;
    Get<Button>("ok").OnClick.Subscribe(canvas.Get(), [&] { clickCounts.push_back(Input().Pointer().ClickCount); });
    // With game time stopped, the distance between presses can only be measured in real time.
    Time().SetTimeScale(0);
    Step(20);

    TapNow({5, 5});
    TapNow(Middle);
    Step(4);
    TapNow(Middle);
    EXPECT_THAT(clickCounts, ElementsAre(1)) << "0.1 s is too soon, but a tap on nothing does not count";
    Step(4);
    TapNow(Middle);
    Step(24);
    TapNow(Middle);
    hand.Tap(At("ok"));
    EXPECT_THAT(clickCounts, ElementsAre(1, 2, 1, 2));
}

TEST_F(InputWidgets, AHeldPointerShutsOutOthersUntilReleasedOrFocusIsLost) {
    Show(R"(<button id="ok" class="TimeLimitedPointerInputModule"/>)");
    auto& module = Get<EventSystems::TimeLimitedPointerInputModule>("ok");
    hand.Press(Middle);
    // Half a second passes, so the refusal below comes from the held pointer and not from the
    // distance between presses.
    Step(30);
    PointerEvent second{.PointerId = 1, .Hit = At("ok")};
    module.Press(second);
    EXPECT_FALSE(second.PressTarget);
    // Releasing a pointer that was refused must not free the module from the one that still holds
    // it.
    module.Release(second);
    EXPECT_FALSE(module.AcceptsPress());

    Global<Display>().Input.push_back({.Type = InputEvent::Kind::FocusLost});
    Step();
    EXPECT_TRUE(module.AcceptsPress());
}

TEST_F(InputWidgets, AClickSoundReplacesTheUsualOneWhileUsable) {
    // Without a usual click sound in place, the test could not tell a replaced sound from one that
    // was merely added.
    Global<ControlSounds>().Click = PlayButtonClick;
    Show(R"(<button id="ok" class="ClickSound" sound="Card"/>)");
    TapNow(Middle);
    Get<Button>("ok").SetInteractable(false);
    TapNow(Middle);
    EXPECT_THAT(sounds, ElementsAre("Card"));
}

TEST_F(InputWidgets, SeveralGraphicsFollowOneControl) {
    Show(
        R"(<node id="button" class="MultiGraphicsButton MultiTargetGraphics" targetGraphics="a b" disabledTint="#ff000080">
              <image id="a"/><image id="b"/><image id="other"/></node>
            <node id="toggle" class="Toggle MultiGraphicToggle"><image id="onElements"/><image id="offElements"/></node>)");
    auto& button = Get<MultiGraphicsButton>("button");
    button.SetInteractable(false);
    Step(10);
    EXPECT_EQ(Get<Graphic>("b").Tint(), button.Colors().Disabled);
    EXPECT_EQ(Get<Graphic>("other").Tint(), Color::White);
    // A state outside the known ones falls back to white, and at once, as the second argument asks
    // for no transition.
    button.DoStateTransition(static_cast<SelectionState>(9), true);
    EXPECT_EQ(Get<Graphic>("b").Tint(), Color::White);

    EXPECT_FALSE(At("onElements").ActiveSelf());
    Get<Toggle>("toggle").SetIsOn(true);
    EXPECT_TRUE(At("onElements").ActiveSelf());
    EXPECT_FALSE(At("offElements").ActiveSelf());
    // Both graphics are found although one of them is inactive at this point.
    EXPECT_EQ(Get<MultiGraphicToggle>("toggle").GetAll<Graphic>().size(), 2U);
}

TEST_F(InputWidgets, AShapedButtonSlidesItsPanelAwayAndBack) {
    Show(R"(<node class="MoveHorizontallyAnim" pointX="-200"><node id="item" size="50" x="30"/>
              <image class="Button ButtonWithShape" sprite="UI/Circle" size="200" onClick="OnClickButton"/></node>)");
    // The offset is added to x and y alike, so 90 lies inside the square of half size 100 but
    // about 127 from its centre, outside the circle: nothing moves or sounds. The next tap slides
    // from 30 to 30 - 200 = -170, the last one back.
    for (const auto [offset, x] : {std::pair{90.0f, 30.0f}, {0, -170}, {0, 30}}) {
        TapNow(Middle + offset);
        Step(30);
        EXPECT_FLOAT_EQ(At("item").LocalPosition().x, x);
    }
    EXPECT_THAT(sounds, ElementsAre("ButtonClick", "ButtonClick"));
}

TEST_F(InputWidgets, PulsesAndFadesKeepTime) {
    Show(
        R"(<node id="pulse" class="ObjectScaler" minSize="1" maxSize="3"/><node id="still" class="ObjectScaler" scale="5"/>
            <image id="glow" class="OscillateOpacity"/><node id="title" class="CanvasGroup FadingTitleView" showOnEnable="true"/>)");
    struct Moment {
        float Scale, Glow, Title;
    };
    // The moments lie half a second apart. The scale needs two seconds for a full swing between 1
    // and 3, the glow only one. The title stays full for a second and has faded out by the second
    // one.
    for (const Moment expected : {Moment{2, 0.5f, 1}, {3, 1, 1}, {2, 0.5f, 0.25f}, {1, 1, 0}}) {
        Step(30);
        EXPECT_NEAR(At("pulse").LocalScale().x, expected.Scale, 0.08);
        EXPECT_NEAR(Get<Graphic>("glow").Alpha(), expected.Glow, 0.08);
        EXPECT_NEAR(Get<CanvasGroup>("title").Alpha(), expected.Title, 0.08);
    }
    EXPECT_EQ(At("still").LocalScale().x, 5);
}

}  // namespace
}  // namespace Halvery::Vantrel
