/*
 * Runs animations, motion, layout and text widgets on nodes built from short markup, and compares
 * the outcome with numbers worked out from that markup. Show builds the nodes, a call or a tap
 * sets them going, and RunFor or Step lets frames pass before the values are read. That wait
 * matters, since much of the tested work happens in frame updates and not in the call that asks
 * for it. SequencerTest adds named presets for tween sequences; the other groups use the plain
 * UiTest fixture.
 */
#include "engine/render/bitmap.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/animation/animation_event_relays.hpp"
#include "framework/animation/animator_doober.hpp"
#include "framework/animation/animator_extensions.hpp"
#include "framework/animation/motion.hpp"
#include "framework/animation/tween_sequence.hpp"
#include "framework/animation/tween_utils.hpp"
#include "framework/screens/transition_controller.hpp"
#include "framework/time/frame_time.hpp"
#include "framework/widgets/grid_sizers.hpp"
#include "framework/widgets/mesh_graphics.hpp"
#include "framework/widgets/progress_bar.hpp"
#include "framework/widgets/tab.hpp"
#include "framework/widgets/text_effects.hpp"
#include "support/engine/ui_test.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

// Registers its presets in the global template library before a test builds nodes, so that markup
// can name them by id. Play shows a box with one preset and starts it, and ExpectWhereItStarted
// checks the return to that same start.
class SequencerTest : public UiTest {
protected:
    SequencerTest() {
        Global<TemplateLibrary>().Add(R"(<templates>
            <TweenSequencePreset id="Hop">
              <step type="Move" value="40 0" time="1"/>
              <step type="Scale3D" value="3 3 3" time="1" withPrevious="true"/>
              <step type="Reverse" withPrevious="true"/>
            </TweenSequencePreset>
            <TweenSequencePreset id="Detour">
              <step type="Move" value="100 0" time="1"/>
              <step type="ScaleAll" value="2" time="1"/>
              <step type="Move" value="40 0" time="1" withPrevious="true"/>
              <step type="Reverse"/>
            </TweenSequencePreset>
            <TweenSequencePreset id="Nudge"><step type="Move" value="10 0" time="5"/></TweenSequencePreset>
            <TweenSequencePreset id="Uneven" loop="true">
              <step type="Move" value="10 0"/><step type="ScaleAll" time="2" withPrevious="true"/>
              <step type="Move" value="5 0" time="0.5" delay="0.5"/>
            </TweenSequencePreset></templates>)",
                                      "presets.xml");
    }
    float X() { return At("box").LocalPosition().x; }

    TweenSequence& Play(const std::string& preset) {
        // The box starts at x 7 and not at 0, so a restore to the origin is not mistaken for a
        // restore to the start, and a relative move shows as 7 plus its value.
        Show(fmt::format(R"(<node id="box" size="10" x="7"><TweenSequence preset="{}"/></node>)", preset));
        auto& sequence = Get<TweenSequence>("box");
        sequence.StartSequence();
        return sequence;
    }

    // Fits boxes made by Play, whose x of 7 is repeated here; change both together.
    void ExpectWhereItStarted() {
        EXPECT_FLOAT_EQ(X(), 7);
        EXPECT_EQ(At("box").LocalScale(), Vec3(1));
    }
};

TEST_F(SequencerTest, ReverseUndoesTheGroupBeforeItAndStopRestoresTheTarget) {
    auto& sequence = Play("Hop");
    RunFor(1s);
    // One second takes the box from 7 to 47 with its scale at 3. The Reverse step is marked
    // withPrevious, yet it begins after the group it undoes, and it takes the second that follows.
    EXPECT_FLOAT_EQ(X(), 47);
    EXPECT_EQ(At("box").LocalScale(), Vec3(3));
    RunFor(1s);
    EXPECT_FALSE(sequence.IsPlaying());
    ExpectWhereItStarted();

    sequence.StartSequence();
    // Stops halfway through the undo. The two seconds after it give a tween that outlived the stop
    // time to move the box away again.
    RunFor(1.5s);
    sequence.Stop();
    RunFor(2s);
    ExpectWhereItStarted();
}

TEST_F(SequencerTest, ASequenceStoppedBeforeItsUndoUndoesOnlyTheNextRun) {
    Show(R"(<node id="box" size="10"><TweenSequence>
              <step type="Rotate2D" value="90" time="1"/><step type="Reverse" time="1"/>
            </TweenSequence></node>)");
    auto& sequence = Get<TweenSequence>("box");
    sequence.StartSequence();
    // The first run stops before it gets to Reverse, so its rotation is never undone by that step.
    // If the rotation stayed on record, the undo of the second run would turn the box back too far
    // and miss 0.
    RunFor(0.5s);
    sequence.Stop();
    sequence.StartSequence();
    RunFor(3s);
    EXPECT_NEAR(At("box").LocalEulerAngles().z, 0, 0.01);
}

// Only the first step of a group leads its undo; the undo of the move beside it would run on after a stop.
TEST_F(SequencerTest, StopHaltsTheUndoOfEveryStepOfAGroup) {
    auto& sequence = Play("Detour");
    // The box is at 107 after one second and at 147 after two, and then the undo brings it back
    // towards 107. At 2.5 seconds it is still above 107, so the stop comes in the middle of the
    // undo.
    RunFor(2.5s);
    EXPECT_GT(X(), 107);
    sequence.Stop();
    RunFor(1s);
    ExpectWhereItStarted();
}

TEST_F(SequencerTest, ATransitionReportsItsLengthAndCompletesOnePassOfTheLoopBefore) {
    Show(
        R"(<node id="gui"><TweensTransitionController><enter target="box" preset="Uneven"/></TweensTransitionController>
            <node id="box" size="10"/></node>)");
    auto& transition = Get<TransitionController>("gui");
    // The first group lasts as long as its longer step, 2 seconds; the second adds a delay of 0.5
    // and a time of 0.5, and one frame comes on top. A looping preset reports the length of a
    // single pass.
    EXPECT_NEAR(transition.Enter(), 3 + FrameLength.count(), 1e-5);
    Step(5);
    // No exit tweens are given, so the length is 0, but the call still finishes the running entry.
    // The box ends at 10 + 5 = 15, and five more seconds do not start another pass.
    EXPECT_EQ(transition.Exit(), 0);
    RunFor(5s);
    EXPECT_FLOAT_EQ(X(), 15);
}

TEST_F(SequencerTest, BadStepsAreLoggedAndTheSequenceGoesOn) {
    Show(R"(<node id="box" size="10"><TweenSequence playOnStart="true">
              <step type="Reverse" time="0.1"/><step type="Opacity" time="0.1"/><step type="Color" time="0.1"/>
              <step type="Move" value="5 0" time="0.1"/><step type="Move" value="5 0" time="0.1" withPrevious="true"/>
            </TweenSequence></node>)");
    // Indices in the messages count from 0, so the fifth step is index 4. It is a second Move in
    // the same group and is left out, which is why x ends at 5 and not at 10.
    RunFor(1s);
    for (const char* problem : {"Can't start with Reverse", "for Opacity tween", "No image component for Color tween!",
                                "same type (Move) at index 4"}) {
        EXPECT_TRUE(log.TakeError(problem)) << problem;
    }
    EXPECT_FLOAT_EQ(X(), 5);
}

TEST_F(SequencerTest, ButtonFeedbackFinishesTheOneBeforeAndIgnoresADisabledButton) {
    Show(R"(<button id="box" size="200 80" class="ButtonTweenFeedback" downPreset="Nudge" upPreset="Nudge"/>)");
    // The tap is over long before the five-second press tween is. The release first completes that
    // tween to 10 and then adds its own 10; if it broke the tween off where it stood, x would end
    // below 20.
    hand.Tap(At("box"));
    RunFor(6s);
    EXPECT_FLOAT_EQ(X(), 20);
    // A disabled button must start neither tween, so x stays where the first tap left it.
    Get<Selectable>("box").SetInteractable(false);
    hand.Tap(At("box"));
    RunFor(6s);
    EXPECT_FLOAT_EQ(X(), 20);
}

using AnimationHelperTest = UiTest;

TEST_F(AnimationHelperTest, AProjectileTurnsFliesAndFades) {
    Show(R"(<image id="bolt" color="#fff/0" size="10"/>)");
    std::vector<float> alphas;
    // The bolt starts with an alpha of 0, so the first reading of 1 shows that the sequence makes
    // it visible before it reports the first time. The second reading comes after the fade.
    const auto note = [&] { alphas.push_back(Get<Image>("bolt").Alpha()); };
    TweenUtils::ProjectileSequence(At("bolt"), {}, {-1, -1, 0}, {}, {}, 2, note, note);
    // The angle is set at once, before a frame has passed. A turn of 135 degrees about z takes (0,
    // 1) to about (-0.71, -0.71), the direction of (-1, -1).
    EXPECT_NEAR(At("bolt").LocalEulerAngles().z, 135, 0.01);
    RunFor(1s);
    EXPECT_THAT(alphas, ElementsAre(1, 0));
}

TEST_F(AnimationHelperTest, ADooberCompletesOnArrivalAndStillReportsItsEnd) {
    Show(R"(<node id="from" size="10" pos="-100 0"/><node id="to" size="10" pos="200 50" scale="2"/>
            <node id="doober" class="AnimatorDoober RectTransformTweenlikeForAnimator" size="10">
              <Animator controller="Doober"/><node id="start"/><node id="end"/><node id="target"/></node>)");
    auto& doober = Get<AnimatorDoober>("doober");
    doober.Initialize(At("from"), At("to"), 1);
    // Initializing already places the target node on the starting point, before the flight begins.
    EXPECT_EQ(At("target").WorldPosition(), At("from").WorldPosition());

    bool finished = false;
    // The awaited call ends on arrival, while the callback reports the end of the animation, which
    // comes later. Code that needs the whole animation to be over has to wait for the callback.
    Await(doober.StartDooberAsync(true, "StartDoober", [&] { finished = true; }));
    EXPECT_FALSE(finished);
    EXPECT_LT(glm::distance(At("target").WorldPosition(), At("to").WorldPosition()), 0.01);
    // The target takes on the scale of its destination, 2, as well as its position.
    EXPECT_FLOAT_EQ(At("target").LocalScale().x, 2);
    RunFor(0.5s);
    EXPECT_TRUE(finished);
}

TEST_F(AnimationHelperTest, BehavioursActOncePerVisit) {
    Show(R"(<node id="actor" class="AnimationEventTrigger"><Animator triggers="A B" bools="A_gate lit" ints="n=1">
              <state name="Idle"/>
              <state name="Act" length="0.5" next="Idle">
                <SendAnimationEventBehavior function="AnimationEvent" when="AfterDelay" delay="0.2"/>
                <SetBoolBehavior parameter="lit" value="Toggle" when="OnExit"/><SetBoolBehavior parameter="unknown"/>
                <SetIntegerBehavior parameter="n" value="4"/>
                <SetRandomTriggerBehavior triggers="A B" probabilities="5000 1"/>
              </state></Animator></node>)");
    auto& animator = Get<Animator>("actor");
    int sent = 0;
    Get<AnimationEventTrigger>("actor").OnAnimationEvent.Subscribe(&animator, [&] { ++sent; });
    // Two visits show that the delayed event is armed again on entry and fires once: not yet at
    // 0.1 seconds, once by 1.1. The toggle on exit turns lit on after the first visit and off
    // after the second.
    for (const int visit : {1, 2}) {
        animator.Play("Act");
        RunFor(0.1s);
        EXPECT_EQ(sent, visit - 1);
        RunFor(1s);
        EXPECT_EQ(sent, visit);
        EXPECT_EQ(animator.GetBool("lit"), visit == 1);
    }
    // A outweighs B by 5000 to 1, so finding B set and A not, after two visits, shows that A is
    // kept out of the draw while A_gate is off.
    EXPECT_TRUE(animator.GetBool("B") && !animator.GetBool("A"));
    EXPECT_EQ(animator.GetInteger("n"), 4);
    // Resetting clears the triggers and returns n to its declared 1, not to 0.
    AnimatorHelper::ResetParameters(animator);
    EXPECT_FALSE(animator.GetBool("B"));
    EXPECT_EQ(animator.GetInteger("n"), 1);
}

TEST_F(AnimationHelperTest, AClipDrivesItsTargetsAndItsFellowSubscribers) {
    Show(R"xml(<node class="AnimationEventSubscriberCollection">
        <node id="sender" class="AnimationEventHelper" targets="target" subscribeToBroadcaster="true">
          <Animator ints="n" bools="lit=true"><state name="A">0.1 SendAnimationSetInt(n, 3); 0.1 MatchAnimatorBoolParameter(lit)</state></Animator></node>
        <node id="target"><Animator ints="n" bools="lit"/></node>
        <node id="fellow" class="AnimationEventHelper" subscribeToBroadcaster="true"><Animator ints="n"/></node></node>)xml");
    // Long enough to pass the clip's events at 0.1 seconds.
    RunFor(0.2s);
    // The sender passes the value on without taking it itself. The target gets it through the
    // targets list, and the fellow through the collection that both helpers subscribe to.
    EXPECT_EQ(Get<Animator>("sender").GetInteger("n"), 0);
    EXPECT_EQ(Get<Animator>("target").GetInteger("n"), 3);
    EXPECT_EQ(Get<Animator>("fellow").GetInteger("n"), 3);
    // The match copies the sender's own value of lit, which starts as true, where the target's
    // starts as false.
    EXPECT_TRUE(Get<Animator>("target").GetBool("lit"));
}

using MotionTest = UiTest;

TEST_F(MotionTest, NodesSwingStepAndFinishTheirTurn) {
    Show(R"(<node id="swing" class="OscillatePosition" size="1" axis="0 5 0" amplitude="10" frequency="3.14159"/>
            <node id="steps" class="DiscreteRotation"/>
            <node id="turn" class="RotateOverAxis" axis="0 0 1" velocity="180"/>)");
    RunFor(1.1s);
    EXPECT_NEAR(At("swing").LocalPosition().y, -9.1, 0.1);
    EXPECT_NEAR(At("steps").LocalEulerAngles().z, 60, 0.01);
    // At 180 degrees a second the turn has reached about 198. Told to finish, it goes on to the
    // end of this round and stops just short of 360; running freely for three more seconds, it
    // would show about 18.
    Get<RotateOverAxis>("turn").SetFinishRotation(true);
    RunFor(3s);
    EXPECT_NEAR(At("turn").LocalEulerAngles().z, 357, 2);
}

TEST_F(MotionTest, SlowMotionEasesInAndOutInRealTime) {
    Show(R"(<node class="TimeInterpolator FpsMeter"/>)");
    auto& time = TimeInterpolator::Instance();
    // Asking for normal speed when nothing has been slowed has to leave the state as it is.
    time.BackToNormal();
    EXPECT_EQ(time.GetState(), TimeInterpolator::State::Normal);
    time.SetTargetTime(0, 1, 0.5f);
    RunFor(1s);
    // The scale falls from 1 to 0.5 in the first second and to 0 in the next. The easing has to
    // run on unscaled time: at a scale of 0, scaled time stands still and the return to normal
    // could never begin.
    EXPECT_NEAR(Time().TimeScale(), 0.5, 0.02);
    RunFor(1s);
    EXPECT_EQ(Time().TimeScale(), 0);
    // With time stopped the meter has no reading to offer, so a caller should ask HasFPS before it
    // uses GetFPS.
    EXPECT_FALSE(FpsMeter::Instance().HasFPS());
    time.BackToNormal();
    RunFor(1.5s);
    EXPECT_EQ(Time().TimeScale(), 1);
    EXPECT_NEAR(FpsMeter::Instance().GetFPS(), 60, 1);
}

using SizingWidgetTest = UiTest;

TEST_F(SizingWidgetTest, GridsFitTheirWidth) {
    Show(R"(<node id="narrow" class="GridLayoutGroupAutoWidth" size="500 100" cell="200"/>
            <node id="wide" class="GridLayoutGroupAutoWidth" size="1000 100" cell="150"/>
            <node id="shrunk" class="GridLayoutGroupAutoCellSizer" size="400 400" fixedColumns="3" maxSpacing="20"/>
            <node id="forced" class="GridLayoutGroupForceColumns" size="430 400" columns="2" cell="100 50" minSpacing="10" minPaddingLeft="20"/>
            <grid id="matched" class="GridLayoutGroupCellSizer" columns="2" rectReference="#narrow" matchWidth="true" paddingWidth="-20"/>)");
    EXPECT_EQ(Get<GridLayout>("narrow").ConstraintCount(), 2);
    EXPECT_EQ(Get<GridLayout>("narrow").Spacing().x, 35);
    EXPECT_EQ(Get<GridLayout>("wide").ConstraintCount(), 5);
    // Five cells of 150 take 750 of the 1000, and the remaining 250 are shared by four gaps, 62.5
    // each.
    EXPECT_EQ(Get<GridLayout>("wide").Spacing().x, 62.5);
    // A third of 400 is 133.3, which is cut to a whole 133.
    EXPECT_EQ(Get<GridLayout>("shrunk").CellSize(), Vec2(133));
    // The reference is 500 wide; less the padding of 20, two columns get 480 / 2 = 240 each.
    EXPECT_EQ(Get<GridLayout>("matched").CellSize().x, 240);
    EXPECT_EQ(Get<GridLayout>("forced").CellSize(), Vec2(100, 50));
    // This sizer acts during the following frames, so the cell has its old size until then. The
    // width less padding and gap, 430 - 20 - 10, gives 200 for each of two columns, and the height
    // doubles along with it.
    Step(2);
    EXPECT_EQ(Get<GridLayout>("forced").CellSize(), Vec2(200, 100));
}

TEST_F(SizingWidgetTest, AProgressBarStaysInsideItsTrack) {
    Show(
        R"(<image id="bar" class="ProgressBar" size="200 20"><image id="fillImage" anchor="left" size="1 20"/></image>)");
    // Progress is a percentage: 25 fills 50 of the 200. Values beyond 0 to 100 are held at the
    // ends, so the fill neither leaves the track nor gets a negative width. The width follows on
    // the next frame, hence the Step.
    for (const auto& [progress, width] : {std::pair{25.0f, 50}, {150.0f, 200}, {-20.0f, 0}}) {
        Get<ProgressBar>("bar").Progress = progress;
        Step();
        EXPECT_EQ(At("fillImage").Width(), width);
    }
}

TEST_F(SizingWidgetTest, TabsShowOnePageAndTellEachChangeOnce) {
    Show(R"(<tabs><tab id="a" class="Tab" tabObject="#pageA"/><tab id="b" class="Tab" tabObject="#pageB"/></tabs>
            <node id="pageA"/><node id="pageB"/>)");
    int shown = 0;
    Get<Tab>("b").OnShowCallback = [&](Tab&) { ++shown; };
    Get<Tab>("a").SelectTab();
    EXPECT_TRUE(At("pageA").ActiveSelf() && !At("pageB").ActiveSelf());
    hand.Tap(At("b"));
    // Selecting the tab that is already selected must not call back again, so the count stays at
    // 1.
    Get<Tab>("b").SelectTab();
    EXPECT_TRUE(!At("pageA").ActiveSelf() && At("pageB").ActiveSelf());
    EXPECT_EQ(shown, 1);
}

TEST_F(SizingWidgetTest, ASkinnedMeshFollowsItsBones) {
    Show(
        R"(<node id="mesh" class="CanvasRendererAnimatedSkinnedMesh SkinnedMeshRenderer" size="80" vertices="0 0; 2 0; 0 2"
                  triangles="0 1 2" weights="0; 0.5; 0"><node id="bone" size="1"/></node>)");
    // A weight of 0.5 passes on half of the bone's move of 2, so vertex 1 goes from (2, 0) to (2,
    // 1). On the canvas this comes out 20 times as large, at (40, 20).
    At("bone").SetLocalPosition({0, 2, 0});
    Step();
    Mesh mesh;
    Get<MeshGraphic>("mesh").PopulateMesh(mesh);
    EXPECT_EQ(mesh.Vertices.at(1).Position, Vec2(40, 20));
}

using TextEffectTest = UiTest;

TEST_F(TextEffectTest, ACurveLiftsTheTextAndOnlyWatchedChangesRedrawIt) {
    Show(R"(<label id="text" class="CurveTextLabel" text="" fontSize="60" curve="0:10 0.5:10 1:10"/>)");
    // Lists the rows of the captured picture that hold bright pixels, counted from the top. The
    // frames before the capture let a pending redraw happen.
    const auto inkedRows = [&] {
        Step(2);
        const Bitmap picture = CaptureDisplay();
        std::vector<int> rows;
        for (int y = 0; y < picture.Height(); ++y) {
            if (std::any_of(picture.Row(y), picture.Row(y) + picture.Width(), [](Pixel p) { return p.R > 128; }))
                rows.push_back(y);
        }
        return rows;
    };
    Get<Label>("text").SetText("HHHH");
    const auto lifted = inkedRows();
    // Stops here if nothing was drawn, because front() below needs at least one row.
    ASSERT_FALSE(lifted.empty());

    auto& effect = Get<CurveTextLabel>("text");
    // Writing to a key in place is not watched, so the picture stays as it was until something
    // else causes a redraw.
    effect.VertexCurve.Keys[2].Value = 0;
    EXPECT_EQ(inkedRows(), lifted);
    // The scale is watched, and at 0 it cancels the whole curve, including the changed key. The
    // text falls back by the 100 rows that the curve had lifted it.
    effect.CurveScale = 0;
    EXPECT_EQ(inkedRows().front(), lifted.front() + 100);
}

TEST_F(TextEffectTest, ImagesCoverAsManyPlaceholdersAsTheyHaveEntries) {
    Show(R"(<label id="text" text="a⬜b⬜c⬜"><node id="images" class="ImagesOverText"/></label>)");
    auto& images = Get<ImagesOverText>("images");
    images.SetImagesInfo({{Color::Red, Rect{0, 0, 0.5f, 1}}, {Color::Green, Rect{0.5f, 0, 0.5f, 1}}});
    Mesh mesh;
    images.PopulateMesh(mesh);
    // Two entries make two quads of four vertices, so the third placeholder stays without an
    // image.
    ASSERT_EQ(mesh.Vertices.size(), 8u);
    // Vertex 4 opens the second quad and belongs to the second placeholder. Its index 3 counts
    // characters and not bytes, as the placeholder takes several bytes in UTF-8.
    EXPECT_NEAR(mesh.Vertices[4].Position.x, Get<Label>("text").Layout().Characters[3].Origin.x, 0.5);
    EXPECT_EQ(mesh.Vertices[4].Uv, Vec2(0.5f, 0));
}

}  // namespace
}  // namespace Halvery::Vantrel
