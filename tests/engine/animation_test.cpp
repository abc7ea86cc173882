/*
 * Drives tweens, animator clips, particle emitters and a video player through simulated time and
 * checks positions, event order and end states. A test builds a node or a small markup scene, lets
 * time pass with RunFor, Step or Await, then reads the result. Callbacks leave text in a list, the
 * tween tests' notes or the listener component's Heard, so one comparison covers order, repeats
 * and omissions. The animator tests share one scene, whose card rests at values that differ from
 * the defaults so that offsets and restored poses can be told apart.
 */
#include "engine/animation/animator.hpp"
#include "engine/animation/particle_emitter.hpp"
#include "engine/animation/tween.hpp"
#include "engine/platform/video_player.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "support/engine/ui_test.hpp"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

void SavePicture(const std::string& name) {
    SaveToGallery(CaptureDisplay(), name);
}

class TweenTest : public EngineTest {
protected:
    // The returned action writes into this fixture's list through the captured pointer, so it must
    // not run after the test has ended.
    Action Note(std::string text) {
        return [this, text] { notes.push_back(text); };
    }
    // Linear easing makes expected positions plain proportions of time: 60 units in 1s is 45 after
    // 0.75s.
    Tween MoveTo(float x, Seconds duration) {
        return Tweens::LocalMove(*node, {x, 0, 0}, duration).SetEase(Ease::Linear);
    }
    float X() const { return node->LocalPosition().x; }

    Ref<Node> node = Node::Create("node");
    std::vector<std::string> notes;
};

TEST(EasingTest, NamesChooseTheCurve) {
    // At t = 0.25 "in" gives t squared, 0.0625, and "out" gives 1 - 0.75 squared, 0.4375.
    // "in-back" is negative because that curve first pulls away from its goal.
    const std::pair<const char*, float> atOneQuarter[] = {
        {"linear", 0.25f},      {"in", 0.0625f},          {"out", 0.4375f},
        {"in-out", 0.125f},     {"in-cubic", 0.015625f},  {"out-sine", 0.38268f},
        {"in-back", -0.06414f}, {"out-bounce", 0.47266f}, {"step", 0}};
    for (const auto& [name, value] : atOneQuarter)
        EXPECT_NEAR(Eased(ParseEase(name).value(), 0.25f), value, 1e-4) << name;
    // The word starts with a valid name, so matching a prefix would wrongly accept it.
    EXPECT_FALSE(ParseEase("inside"));
}

TEST_F(TweenTest, StartsFromWhereTheTargetIsAfterItsDelay) {
    const Tween tween = MoveTo(100, 1s).SetDelay(0.5s).OnComplete(Note("done"));
    RunFor(0.25s);
    // The node is moved during the delay. The tween must take 50 as its start when the delay ends
    // at 0.5s, so at 1s it is halfway from 50 to 100, at 75. A start read at creation would give
    // 50.
    node->SetLocalPosition({50, 0, 0});
    RunFor(0.75s);
    EXPECT_NEAR(X(), 75, 0.01);
    RunFor(0.5s);
    EXPECT_EQ(X(), 100);
    EXPECT_THAT(notes, ElementsAre("done"));
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
    // The task is taken while the target still lives. Destroying the node skips the completion
    // handler, yet the waiter is released by a Cancelled exception.
    const Task<> wait = MoveTo(100, 0.2s).OnComplete(Note("done")).Finished();
    node->Destroy();
    RunFor(1s);
    EXPECT_THAT(notes, IsEmpty());
    EXPECT_THROW(wait.Result(), Cancelled);
}

TEST_F(TweenTest, SequenceCallbacksRunOnceInOrderHoweverItGetsThere) {
    // Three ways to the end: at 0.5 the 0.5s of content takes 1s and plays normally, at 1000 a
    // single frame spans it all, and at 0 time stands still so that Complete has to do all the
    // work. In the first two cases Complete comes after the end and must add no second "done".
    for (const float timeScale : {0.5f, 1000.0f, 0.0f}) {
        notes.clear();
        node->SetLocalPosition({});
        const Tween sequence = Sequence(*node)
                                   .AppendCallback(Note("start"))
                                   .Append(MoveTo(10, 0.2s))
                                   .AppendCallback([this] { notes.push_back(fmt::format("at {}", X())); })
                                   .AppendInterval(0.1s)
                                   .Append(MoveTo(30, 0.2s).OnComplete(Note("moved")))
                                   .SetTimeScale(timeScale)
                                   .OnComplete(Note("done"));
        RunFor(2s);
        sequence.Complete();
        EXPECT_THAT(notes, ElementsAre("start", "at 10", "moved", "done")) << timeScale;
        EXPECT_EQ(X(), 30);
    }
}

TEST_F(TweenTest, ACallbackMayKillItsOwnSequence) {
    const Sequence sequence(*node);
    // The callback holds its own copy of the handle and kills the sequence while it is being run.
    // Neither the next callback nor the completion handler may follow.
    sequence.AppendCallback([sequence] { sequence.Kill(); }).AppendCallback(Note("late")).OnComplete(Note("done"));
    Step(2);
    EXPECT_THAT(notes, IsEmpty());
}

TEST_F(TweenTest, ACompletionHandlerMayRewindItsTween) {
    const Tween tween = MoveTo(60, 0.1s);
    // Rewinding from the completion handler has to win over the finished state: the node is back
    // at 0 and the tween does not start again.
    tween.OnComplete([tween] { tween.Rewind(); });
    RunFor(0.5s);
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, LoopsRewindAndRestart) {
    // The two loops are one pass out and one back, 2s in all. At 1.25s the return has covered 15
    // of 60, which leaves 45. SetReusable is there because the finished tween is restarted below.
    const Tween tween = Sequence(*node)
                            .Append(MoveTo(60, 1s))
                            .AppendCallback(Note("there"))
                            .SetLoops(2, LoopType::PingPong)
                            .SetReusable();
    RunFor(1.25s);
    EXPECT_NEAR(X(), 45, 0.01);
    Await(tween.Finished());
    EXPECT_EQ(X(), 0);

    tween.Restart();
    RunFor(1.5s);
    EXPECT_NEAR(X(), 30, 0.01);
    tween.Rewind();
    RunFor(1s);
    EXPECT_EQ(X(), 0);
    // One "there" per run: the callback fires on the way out and not again on the way back.
    EXPECT_THAT(notes, ElementsAre("there", "there"));
}

TEST_F(TweenTest, OverlappingShakesAndPathsEndWhereTheyShould) {
    node->SetLocalPosition({5, 0, 0});
    Tweens::Shake(*node, 0.6s, {10, 0, 0}, 20);
    Step(4);
    EXPECT_NE(X(), 5);
    // The second shake begins while the first has the node displaced. It must return to the
    // resting 5, not to the shaken position it found.
    Await(Tweens::Shake(*node, 0.6s, {10, 0, 0}, 20).Finished());
    EXPECT_FLOAT_EQ(X(), 5);

    // The three points act as two control points and an end point of a cubic curve from (5, 0).
    // Halfway, y is (3 * 100 + 3 * 100) / 8 = 75, where straight segments would pass through y =
    // 100.
    Tweens::FollowPath(*node, {{5, 100, 0}, {105, 100, 0}, {105, 0, 0}}, 1s).SetEase(Ease::Linear);
    RunFor(0.5s);
    EXPECT_LT(glm::distance(node->WorldPosition(), Vec3(55, 75, 0)), 0.1);
    RunFor(0.5s);
    EXPECT_EQ(node->WorldPosition(), Vec3(105, 0, 0));
}

// Receives the events of the clips under test. Besides recording text, it can pause the animator
// or switch its state from within an event, which exercises changes made while a frame is still
// handing out events. Level is a plain field that tracks can animate.
class ClipListener : public Component {
public:
    std::vector<std::string> Heard;
    float Level = 0;

private:
    void Bind(Binder& bind) override {
        bind.Method("Note", [this](const Message& message) { Heard.push_back(message.Text); });
        bind.Method("Pause", [this](const Message&) { GetComponent<Animator>()->SetSpeed(0); });
        bind.Method("Go", [this](const Message& message) { GetComponent<Animator>()->Play(message.Text); });
        bind.Animated("Level", Level);
    }
};
REGISTER_COMPONENT(ClipListener);

class AnimatorTest : public UiTest {
protected:
    // Puts the given states after an empty "Idle" and the attributes on the Animator tag. The card
    // rests at x 100, scale 2 and half alpha, which expected values must take into account. The
    // returned reference belongs to the scene and is good until the canvas is destroyed.
    Animator& Make(std::string_view states, std::string_view attributes = {}) {
        Show(fmt::format(R"(<node id="actor" class="ClipListener"><Animator {}><state name="Idle"/>{}</Animator>
                              <image id="card" color="#fff/0.5" size="50" x="100" scale="2"/></node>)",
                         attributes, states));
        return Get<Animator>("actor");
    }
    std::vector<std::string>& Heard() { return Get<ClipListener>("actor").Heard; }
    float CardX() { return At("card").AnchoredPosition().x; }

    // Events are written out of time order, two share a moment, one argument contains a comma and
    // a comment sits between them. Sorted by time they give a, b1, "b, 2", c, d, then "exit" from
    // the next state. The sound event leaves no text.
    static constexpr std::string_view Clash = R"xml(
        <state name="Clash" length="1" next="Exit">
          0.7 Note(c); 0 Note(a)
          <!-- Two at one moment. -->
          0.3 Note(b1); 0.3 Note("b, 2"); 0.5 sound(Hit)
          end Note(d)
        </state>
        <state name="Exit" length="0.1" next="Idle">0 Note(exit)</state>)xml";
};

TEST_F(AnimatorTest, EventsFireOnceInOrderAtAnySpeedAndFromTheMiddle) {
    Animator& animator = Make(Clash);
    // From ten seconds for the clip down to a fraction of one frame. The exchange empties the
    // list, so one speed's events do not leak into the next.
    for (const float speed : {0.1f, 1.0f, 10.0f, 5000.0f}) {
        animator.SetSpeed(speed);
        animator.Play("Clash");
        Await(animator.WaitUntilStateBegins("Idle"));
        EXPECT_THAT(std::exchange(Heard(), {}), ElementsAre("a", "b1", "b, 2", "c", "d", "exit")) << speed;
    }
    // Starting exactly on an event still fires it, while the earlier ones are left out.
    animator.Play("Clash", 0, 0.7f);
    RunFor(1s);
    EXPECT_THAT(Heard(), ElementsAre("c", "d", "exit"));
}

TEST_F(AnimatorTest, ALongFrameRunsEveryPassOfALoop) {
    Animator& animator = Make(R"xml(<state name="Loop" loop="true" length="1">0 Note(a); end Note(z)</state>)xml");
    // A step is a sixtieth of a second, so this speed covers 150 / 60 = 2.5 passes in one frame:
    // two full ones with "a" and "z", then the "a" of the third.
    animator.SetSpeed(150);
    animator.Play("Loop");
    Step();
    EXPECT_THAT(Heard(), ElementsAre("a", "z", "a", "z", "a"));
    EXPECT_NEAR(animator.CurrentState().NormalizedTime(), 2.5, 1e-3);
}

TEST_F(AnimatorTest, AHandlerThatPausesOrPlaysStopsTheClipOnItsEvent) {
    Animator& animator =
        Make(R"xml(<state name="A">card.x 0:0 1:100; 0.2 Pause; 0.2 Note(a); 0.4 Go(Idle); 0.6 Note(b)</state>)xml");
    animator.SetSpeed(500);
    animator.Play("A");
    Step(5);
    EXPECT_THAT(Heard(), IsEmpty());
    // The clip's clock stops at the pausing event, not at the end of the long frame: at 0.2 the
    // track adds 20 to the resting 100.
    EXPECT_FLOAT_EQ(CardX(), 120);
    animator.SetSpeed(500);
    Step(5);
    // "a" shares its moment with Pause and was held back, not lost. Go then leaves the state at
    // 0.4, so "b" at 0.6 is not reached.
    EXPECT_THAT(Heard(), ElementsAre("a"));
}

TEST_F(AnimatorTest, AFinishedStateIsSeenAndCanBePausedBeforeItIsLeft) {
    Animator& animator = Make(Clash);
    animator.SetSpeed(5000);
    animator.Play("Clash");
    Step();
    // Even when one frame overshoots the whole clip, the finished state stays current for that
    // frame, so a speed of 0 set now still keeps it from being left.
    EXPECT_GE(animator.CurrentState().NormalizedTime(), 1);
    EXPECT_TRUE(animator.IsInTransition());
    animator.SetSpeed(0);
    Step(5);
    EXPECT_TRUE(animator.IsInState("Clash"));
}

TEST_F(AnimatorTest, SkippingNeitherLosesNorRepeatsAnEvent) {
    Animator& animator = Make(Clash);
    animator.Play("Clash");
    // Two skips without a frame in between get no further than the first event, at 0. After the
    // step "a" has been heard once and the next event is at 0.3.
    animator.SkipToNextEvent();
    animator.SkipToNextEvent();
    Step();
    EXPECT_THAT(Heard(), ElementsAre("a"));
    EXPECT_FLOAT_EQ(animator.SkipToNextEvent()->Time, 0.3f);
    EXPECT_TRUE(animator.SkipToEnd());
    // Events passed on the way are heard at once, but "d" lies on the end itself and comes with
    // the following frames.
    EXPECT_THAT(Heard(), ElementsAre("a", "b1", "b, 2", "c"));
    Step(3);
    EXPECT_THAT(Heard(), ElementsAre("a", "b1", "b, 2", "c", "d", "exit"));
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndHolds) {
    Animator& animator = Make(R"xml(
        <state name="A" on="Start" length="0.5">0.1 Note(lesson) if ftue; 0.1 hold if ftue; end if Area=2 -> B</state>
        <state name="B">if !ftue Area>2 -> Idle</state>)xml",
                              R"(triggers="Start" bools="ftue=true" ints="Area")");
    animator.SetTrigger("Start");
    RunFor(1s);
    // The hold at 0.1 stops a skip as well as normal play. Entering the state has used up the
    // trigger.
    animator.SkipToEnd();
    EXPECT_FALSE(animator.GetBool("Start"));
    EXPECT_FLOAT_EQ(animator.CurrentState().Time, 0.1f);
    EXPECT_THAT(Heard(), ElementsAre("lesson"));

    animator.SetBool("ftue", false);
    RunFor(1s);
    // With the hold released the clip runs out, but its exit asks for Area = 2 and the state waits
    // at its end. Area 2 then leads to B and Area 3 on to Idle.
    EXPECT_TRUE(animator.IsInState("A"));
    for (const auto& [area, state] : {std::pair{2, "B"}, std::pair{3, "Idle"}}) {
        animator.SetInteger("Area", area);
        Step();
        EXPECT_EQ(animator.CurrentState().Name(), state);
    }
}

TEST_F(AnimatorTest, AStateCanTakeItsSpeedFromAFloat) {
    Animator& animator = Make(R"xml(<state name="A" length="1" speed="pace" next="Idle">card.x 0:0 1:100</state>)xml",
                              R"(floats="pace=1" speed="2")");
    animator.Play("A");
    // The state's float multiplies the animator's own speed: 1 * 2 * 0.25s is half the clip, so x
    // is 100 + 50. With pace 0.5 the same time adds a quarter.
    RunFor(0.25s);
    EXPECT_NEAR(CardX(), 150, 0.5);
    animator.SetFloat("pace", 0);
    RunFor(1s);
    EXPECT_NEAR(CardX(), 150, 0.5);
    animator.SetFloat("pace", 0.5f);
    RunFor(0.25s);
    EXPECT_NEAR(CardX(), 175, 0.5);
    RunFor(0.5s);
    EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, TracksAreRelativeToTheRestingPoseAndGiveItBack) {
    Animator& animator =
        Make(R"(<state name="A">card.x 0:-40 1:0; card.scale 0.5; card.alpha 0:0 1:1; Level 0:0 1:8</state>
                                 <state name="Kept" keep="true">card.active 0.1:false</state>)");
    animator.Play("A");
    EXPECT_EQ(CardX(), 60);
    // A move made from outside during the clip changes the resting value: at half time the track
    // adds -20 to the new 200. Alpha is multiplied instead, 0.5 * 0.5.
    At("card").SetAnchoredPosition({200, 0});
    RunFor(0.5s);
    EXPECT_NEAR(CardX(), 180, 0.01);
    EXPECT_NEAR(Get<Image>("card").Alpha(), 0.25, 0.001);
    EXPECT_NEAR(Get<ClipListener>("actor").Level, 4, 0.01);

    animator.Play("Kept");
    EXPECT_TRUE(At("card").ActiveSelf());
    RunFor(0.2s);
    EXPECT_FALSE(At("card").ActiveSelf());
    // Still 2 * 0.5 from the earlier state: "keep" carries that pose over instead of restoring the
    // scale of 2.
    EXPECT_EQ(At("card").LocalScale().x, 1);

    // Hiding the actor returns the animator to Idle and gives back every resting value, including
    // the position set during play.
    At("actor").SetActive(false);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_TRUE(At("card").ActiveSelf());
    EXPECT_EQ(CardX(), 200);
    EXPECT_EQ(At("card").LocalScale().x, 2);
    EXPECT_EQ(Get<Image>("card").Alpha(), 0.5f);
}

TEST_F(AnimatorTest, LayersRunSideBySideAndStatesCanBeCopied) {
    // One tag declares both B and C as copies of A. Their own x track replaces the copied one,
    // giving 120 and not 130, while the events of both add up.
    Animator& animator =
        Make(R"xml(<state name="A">card.x 10; 0 Note(a)</state><state name="B C" like="A">card.x 20; 0 Note(b)</state>
        <layer name="Capture"><state name="Idle"/><state name="Caught">card.y 5</state></layer>)xml");
    animator.Play("C");
    animator.Play("Caught");
    Step();
    EXPECT_EQ(animator.LayerOf("Caught"), 1);
    EXPECT_EQ(At("card").AnchoredPosition(), Vec2(120, 5));
    EXPECT_THAT(Heard(), ElementsAre("a", "b"));
}

TEST_F(AnimatorTest, WaitsNeverHang) {
    Animator& animator = Make(Clash);
    const Task<> begun = animator.WaitUntilStateBegins("Clash");
    animator.Play("Clash");
    const Task<> replaced = animator.WaitUntilStateFinishes("Clash");
    // Replacing the state ends a wait for its finish, although the clip did not play out.
    animator.Play("Idle");
    Step();
    EXPECT_TRUE(begun.IsDone() && replaced.IsDone());

    EXPECT_TRUE(animator.WaitUntilStateBegins("Nowhere").IsDone());
    EXPECT_TRUE(log.TakeError("no state 'Nowhere'"));

    // Destroying the scene completes this wait without an exception, unlike the Finished task of a
    // tween.
    const Task<> orphaned = animator.WaitUntilStateBegins("Exit");
    canvas->Destroy();
    Step(2);
    EXPECT_NO_THROW(orphaned.Result());
}

TEST_F(AnimatorTest, MistakesAreReportedAndTheRestStillPlays) {
    Animator& animator = Make(
        R"(<state name="A" next="Gone">ghost.x 1; card.x 1:0 0:1; card.wobble 2; if shy -> Idle; card.y 7</state>)");
    // The five mistakes are reported when the scene is built, before anything plays. The valid y
    // track behind them must still work.
    for (const char* problem :
         {"unknown state 'Gone'", "no node 'ghost'", "not in order", "wobble", "'shy' is not declared"}) {
        EXPECT_TRUE(log.TakeError(problem)) << problem;
    }
    animator.Play("A");
    Step(3);
    EXPECT_EQ(At("card").AnchoredPosition().y, 7);
}

TEST_F(AnimatorTest, AnIdleMotionAndAClipShareANodeWithoutDrifting) {
    Show(
        R"(<node id="actor" class="Bob" size="10" y="30"><Animator><state name="A" loop="true">y 0:0 0.3:9 0.7:0</state></Animator></node>)");
    // About 28 loops of the 0.7s clip, with the class "Bob" moving the same y. If either motion
    // took the other's offset for the resting value, the error would grow over time. Hiding the
    // node must give back 30.
    RunFor(20s);
    EXPECT_NEAR(At("actor").AnchoredPosition().y, 30, 15);
    At("actor").SetActive(false);
    EXPECT_FLOAT_EQ(At("actor").AnchoredPosition().y, 30);
}

TEST_F(AnimatorTest, APulsingButtonKeepsItsSizeThroughPresses) {
    Show(R"(<button id="go" class="Pulse" size="200 80"/>)");
    // Presses and the class "Pulse" both act on the scale. Taps land at different points of the
    // motion, and none may leave a remainder.
    for (int press = 0; press < 5; ++press) hand.Tap(At("go"));
    At("go").SetActive(false);
    EXPECT_FLOAT_EQ(At("go").LocalScale().x, 1);
}

using EffectTest = UiTest;

TEST_F(EffectTest, AnEmitterKeepsItsRateAndSpeedAndStartsAfreshWhenShown) {
    Show(R"(<particles id="fx" burst="5" rate="10" duration="2.05" life="3" active="false"/>)");
    auto& emitter = Get<ParticleEmitter>("fx");
    // At double speed 1s is 2.0 simulated seconds, just short of the 2.05 duration, and 1.1s is
    // past it. Five from the burst and 20 from the rate make 25, with none yet at the end of its
    // life of 3. By 5.2 the last has gone. The second round shows that nothing carries over.
    emitter.SetSimulationSpeed(2);
    for (int showing = 0; showing < 2; ++showing) {
        At("fx").SetActive(true);
        RunFor(1s);
        EXPECT_TRUE(emitter.IsEmitting());
        RunFor(0.1s);
        EXPECT_FALSE(emitter.IsEmitting());
        EXPECT_EQ(emitter.ParticleCount(), 25);
        RunFor(1.5s);
        EXPECT_FALSE(emitter.IsPlaying());
        At("fx").SetActive(false);
    }
}

TEST_F(EffectTest, EveryReadyMadeEffectEmits) {
    Show(
        R"(<image color="ink"/><grid cell="250 370" columns="4"><sparkle/><motes/><bubbles/><trail/><burst/><sparks/><confetti/><dust/></grid>)");
    RunFor(0.15s);
    for (const auto& effect : At("grid").Children())
        EXPECT_TRUE(effect->GetComponent<ParticleEmitter>()->IsPlaying()) << effect->Name();
    SavePicture("Particles");
}

TEST_F(EffectTest, APieceFadesAsItNearsTheEdgeOfItsClipInsteadOfBeingCutThere) {
    // Straight up into the top edge, as a burst of paper flies at a popup's heading.
    Show(R"(<image color="#000"/><node class="RectMask" size="400 300">
              <particles colors="white" burst="1" life="20" speed="60 60" direction="90" spread="0" sizes="16" y="-130"/>
            </node>)");
    // The backdrop is black and the piece white, so the highest red value in the picture is the
    // brightness of the piece.
    const auto brightest = [] {
        const Bitmap picture = CaptureDisplay();
        std::uint8_t most = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) most = std::max(most, picture.At(x, y).R);
        return most;
    };
    RunFor(1s);
    const int far = brightest();
    EXPECT_GT(far, 200) << "far from the edge the piece is drawn whole";
    // The piece climbs 60 units a second from -130, and the top edge is at 150. After 4.55s its
    // centre is at 143. A life of 20s rules out fading from age.
    RunFor(3.55s);
    EXPECT_LT(brightest(), far / 2) << "a few units short of the edge it has all but faded";
}

TEST_F(EffectTest, TheIntroPlaysToItsEndAndAMissingFilmDoesNotStart) {
    Show(R"(<video id="intro" clip="IntroVideo"/><video id="lost" clip="NoSuchFilm"/>)");
    EXPECT_FALSE(Get<VideoPlayer>("lost").Play());

    auto& player = Get<VideoPlayer>("intro");
    ASSERT_TRUE(player.Play());
    RunFor(1.8s);
    SavePicture("IntroVideoStart");
    RunFor(3s);
    SavePicture("IntroVideo");
    EXPECT_TRUE(player.IsPlaying());
    // The film must outlast 4.8s and stop by itself within the next 5s.
    EXPECT_TRUE(RunUntil([&] { return !player.IsPlaying(); }, 5s));
}

}  // namespace
}  // namespace Engine
