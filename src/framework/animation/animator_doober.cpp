/*
 * Flies an icon between two nodes with an animation clip that supplies only fractions of the way.
 * Initialize copies the placements of the two nodes onto the reference nodes and moves the target
 * to the start; StartDoober then stores the callbacks and plays the state, and the clip's events
 * call them. Meanwhile the tweenlike turns the animated fractions into a real placement on each
 * late update. Initialize has to come before StartDoober, or the flight uses the previous
 * placements.
 */
#include "framework/animation/animator_doober.hpp"

#include "engine/scene/binder.hpp"

namespace Halvery::Vantrel {
namespace {

void CopyWorldPlacement(const Node& source, Node& copy) {
    copy.SetWorldPosition(source.WorldPosition());
    copy.SetWorldRotation(source.WorldRotation());
    const Vec3 parentScale = copy.Parent() ? copy.Parent()->WorldScale() : Vec3(1);
    Vec3 scale = source.WorldScale();
    for (int axis = 0; axis < 3; ++axis) {
        // The local scale is the world scale divided by the parent's: a source of 2 under a parent
        // of 4 gives 0.5. An axis on which the parent's scale is 0 is left undivided.
        if (parentScale[axis] != 0) scale[axis] /= parentScale[axis];
    }
    copy.SetLocalScale(scale);
}

Quat BlendRotations(Quat from, Quat to, float t) {
    // A quaternion and its negative are the same rotation, so one is flipped when the dot product
    // is negative to take the shorter way round; normalizing restores the unit length that the
    // weighted sum loses.
    return glm::normalize(from * (1 - t) + (glm::dot(from, to) < 0 ? -to : to) * t);
}

/// By value: the callback may send the doober on its next flight, which replaces it.
void CallIfSet(Action callback) {
    if (callback) callback();
}

}  // namespace

void RectTransformTweenlikeForAnimator::Bind(Binder& bind) {
    bind("start", StartReference);
    bind("end", EndReference);
    bind("target", TargetReference);
    bind.Attribute("tweenPosition", TweenPosition);
    bind.Attribute("tweenRotation", TweenRotation);
    bind.Attribute("tweenScale", TweenScale);
    bind.Animated("NormalizedPositionX", NormalizedPositionX);
    bind.Animated("NormalizedPositionY", NormalizedPositionY);
    bind.Animated("NormalizedRotation", NormalizedRotation);
    bind.Animated("NormalizedScale", NormalizedScale);
}

void RectTransformTweenlikeForAnimator::UpdateTweens() {
    const Node& start = *StartReference;
    const Node& end = *EndReference;
    Node& target = *TargetReference;
    if (TweenPosition) {
        const Vec2 from = start.WorldPosition();
        // From x 10 to x 30, a fraction of 0.5 gives 20 and 1.2 gives 34. The target keeps its own
        // z.
        const Vec2 way = Vec2(end.WorldPosition()) - from;
        target.SetWorldPosition(
            {from + way * Vec2(NormalizedPositionX, NormalizedPositionY), target.WorldPosition().z});
    }
    if (TweenRotation)
        target.SetWorldRotation(BlendRotations(start.WorldRotation(), end.WorldRotation(), NormalizedRotation));
    if (TweenScale) target.SetLocalScale(LerpUnclamped(start.LocalScale(), end.LocalScale(), NormalizedScale));
}

void RectTransformTweenlikeForAnimator::CopyStartReference(const Node& source) {
    CopyWorldPlacement(source, *StartReference);
}

void RectTransformTweenlikeForAnimator::CopyEndReference(const Node& source) {
    CopyWorldPlacement(source, *EndReference);
}

void RectTransformTweenlikeForAnimator::NormalizeToStart() {
    NormalizedPositionX = NormalizedPositionY = NormalizedRotation = NormalizedScale = 0;
    UpdateTweens();
}

void AnimatorDoober::Bind(Binder& bind) {
    bind.Self(animator);
    bind.Self(tweenlike);
    bind.Method("AnimationEventDooberReachedDestination", &AnimatorDoober::AnimationEventDooberReachedDestination);
    bind.Method("AnimationEventDooberFinished", &AnimatorDoober::AnimationEventDooberFinished);
}

void AnimatorDoober::Initialize(const Node& startReference, const Node& endReference, float speed) {
    // Reset first: if the reference nodes sit below this one, moving it later would shift the
    // placements just copied.
    GetNode().SetLocalPosition({});
    GetNode().SetLocalRotation(NoRotation);
    GetNode().SetLocalScale(1.0f);
    tweenlike->CopyStartReference(startReference);
    tweenlike->CopyEndReference(endReference);
    tweenlike->NormalizeToStart();
    animator->SetSpeed(speed);
}

void AnimatorDoober::StartDoober(std::string_view animationStateName, Action onFinished, Action onReachedDestination) {
    onDooberFinished = std::move(onFinished);
    onDooberReachedDestination = std::move(onReachedDestination);
    animator->Play(animationStateName);
}

Task<> AnimatorDoober::StartDooberAsync(bool completeOnDooberDestinationReached, std::string_view animationStateName,
                                        Action onFinished, Action onReachedDestination) {
    const TaskSource<> completion;
    // Wraps the callback of the chosen event and keeps the old one inside, so the task completes
    // after it has run. Another StartDoober before that event replaces the wrapper, and this task
    // then stays open.
    Action& awaited = completeOnDooberDestinationReached ? onReachedDestination : onFinished;
    awaited = [completion, callback = awaited] {
        Guarded([&] { CallIfSet(callback); });
        completion.SetResult();
    };
    StartDoober(animationStateName, std::move(onFinished), std::move(onReachedDestination));
    return completion.GetTask();
}

void AnimatorDoober::AnimationEventDooberReachedDestination() {
    CallIfSet(onDooberReachedDestination);
}

void AnimatorDoober::AnimationEventDooberFinished() {
    CallIfSet(onDooberFinished);
}

REGISTER_COMPONENT(RectTransformTweenlikeForAnimator);
REGISTER_COMPONENT(AnimatorDoober);

}  // namespace Halvery::Vantrel
