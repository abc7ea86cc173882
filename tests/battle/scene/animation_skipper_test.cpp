/*
 * Checks how far one tap moves the animations that are registered as skippable. A SkippableSection
 * ties a phase and its animator, tweens or wait to the skipper for as long as the section is in
 * scope, and SkipAllActiveAnimations then acts on the sections that are open.
 */
#include "battle/scene/animation_skipper.hpp"

#include "engine/animation/animator.hpp"
#include "support/engine/engine_test.hpp"

namespace Halvery::Vantrel {
namespace {

using Category = SkippableAnimationCategory;
using Phase = SkippableBattleAnimationPhase;

class AnimationSkipperTest : public EngineTest {
protected:
    AnimationSkipperTest() { skipper.SetEnabled(true); }

    Animator& Playing() {
        return *Build(
                    R"(<node><Animator><state name="CardsBattle" length="9">2 First; 5 Second</state></Animator></node>)")
                    .GetComponent<Animator>();
    }

    TimeJumpAnimationSkipper skipper;
};

TEST_F(AnimationSkipperTest, ATapTakesTheClashOneEventOnAndOnlyOncePerPhase) {
    Animator& clash = Playing();
    for (const auto& [phase, time] : {std::pair(Phase::BattlePlayerAttackWindUp, 2), {Phase::BattlePlayerAttack, 5}}) {
        const SkippableSection section(skipper, phase, {.Category = Category::ConflictAttack, .ActiveAnimator = clash});
        // The second tap in the same phase must not move the clash on: the time stays at 2, and 5
        // is reached in the next phase.
        for (int tap = 0; tap < 2; ++tap) {
            skipper.SkipAllActiveAnimations();
            Step();
            EXPECT_NEAR(clash.CurrentState().Time, time, 0.1);
        }
    }
}

TEST_F(AnimationSkipperTest, NothingIsSkippedWhileDisabledOrInACategoryThatIsOff) {
    Animator& hud = Playing();
    Animator& card = Playing();
    IBattleAnimationSkipper::SetSkipCategoryEnabled(Category::CardPowerEffect, false);
    const SkippableSection on(skipper, {"hud"}, {.Category = Category::HUDPowerEffect, .ActiveAnimator = hud});
    const SkippableSection off(skipper, {"card"}, {.Category = Category::CardPowerEffect, .ActiveAnimator = card});

    skipper.SetEnabled(false);
    skipper.SkipAllActiveAnimations();
    EXPECT_EQ(hud.CurrentState().Time, 0);
    skipper.SetEnabled(true);
    skipper.SkipAllActiveAnimations();
    // In this category a tap goes to the end of the state at 9, not to the event at 2.
    EXPECT_NEAR(hud.CurrentState().Time, 9, 0.1);
    EXPECT_EQ(card.CurrentState().Time, 0);
}

TEST_F(AnimationSkipperTest, ATapEndsWaitsAndTweensButNotLoops) {
    Node& node = Build("<node/>");
    const Tween move = Tweens::LocalMove(node, {50, 0, 0}, Seconds(9));
    // An endless loop has no end to jump to, so it has to go on playing.
    const Tween loop = Tweens::Scale(node, 2.0f, Seconds(9)).SetLoops(Tween::Forever);
    const CancellationSource wait;
    const SkippableSection section(
        skipper, Phase::TweenOrbSequence,
        {.Category = Category::ComboOrbTweens, .CancellationTokenSource = wait, .ActiveTweens = {move, loop}});
    skipper.SkipAllActiveAnimations();
    EXPECT_EQ(node.LocalPosition().x, 50);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_TRUE(wait.IsCancelled());
}

}  // namespace
}  // namespace Halvery::Vantrel
