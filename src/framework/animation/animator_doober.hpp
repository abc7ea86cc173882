#pragma once

#include <string>

#include "engine/animation/animator.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Places the node "target" between the nodes "start" and "end" by numbers that a clip animates: 0 is the start, 1 the
/// end, and anything else goes beyond.
class RectTransformTweenlikeForAnimator : public Component {
public:
    Ref<Node> StartReference, EndReference, TargetReference;
    bool TweenPosition = true;
    bool TweenRotation = true;
    bool TweenScale = true;
    float NormalizedPositionX = 0;
    float NormalizedPositionY = 0;
    float NormalizedRotation = 0;
    float NormalizedScale = 0;

    void UpdateTweens();
    /// These take over the source's world position, rotation and scale.
    void CopyStartReference(const Node& source);
    void CopyEndReference(const Node& source);
    void NormalizeToStart();

protected:
    void Bind(Binder& bind) override;

private:
    void LateUpdate() override { UpdateTweens(); }
};

/// An icon that flies between two nodes. Its own node also carries a `RectTransformTweenlikeForAnimator` and an
/// animator, such as the shared "Doober".
class AnimatorDoober : public Component {
public:
    static constexpr const char* AnimationStateNameStartDefault = "StartDoober";

    Animator& GetAnimator() const { return *animator; }
    RectTransformTweenlikeForAnimator& Tweenlike() const { return *tweenlike; }

    void Initialize(const Node& startReference, const Node& endReference, float speed);
    void StartDoober(std::string_view animationStateName = AnimationStateNameStartDefault, Action onFinished = {},
                     Action onReachedDestination = {});
    /// Completes after the callback of the chosen event; the other callback still runs when its event comes.
    Task<> StartDooberAsync(bool completeOnDooberDestinationReached,
                            std::string_view animationStateName = AnimationStateNameStartDefault,
                            Action onFinished = {}, Action onReachedDestination = {});

    void AnimationEventDooberReachedDestination();
    void AnimationEventDooberFinished();

protected:
    void Bind(Binder& bind) override;

private:
    Ref<Animator> animator;
    Ref<RectTransformTweenlikeForAnimator> tweenlike;
    Action onDooberFinished;
    Action onDooberReachedDestination;
};

}  // namespace Halvery::Vantrel
