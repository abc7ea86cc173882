#pragma once

#include <vector>

#include "app/audio/sound_id.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {

class ISkippableRewardAnimation {
public:
    virtual ~ISkippableRewardAnimation() = default;
    virtual void SkipToEnd() = 0;
};

/// How fast a total counts up.
struct CurrencyRollup {
    Seconds UnitIncrementTime{0.04};
    Seconds MaxIncrementTime{2};

    /// A total that falls, or stays, shows its end value at once.
    void StartCurrencyTween(int initial, int end, Label& text) const;
};

/// Hands the events of an entry's content clips to the entry.
class RewardContentAnimation : public BaseComponent {
public:
    Action NumberRollupAction;
    Action RevealAction;
    /// Played in turn.
    std::vector<SoundId> SoundIds;

    void ActivateRewardAnimation(Action showNextReward);
    void TriggerParameterAnimation(std::string_view trigger, Action onFinished = {});

private:
    void Bind(Binder& bind) override;
    void AnimationEventPlaySound();

    Ref<Animator> animator;
    Action showNext, triggerFinished;
    std::size_t soundIndex = 0;
};

/// One entry in the results' row. It slides in, runs its reward sequence once, and reports its end once.
class BattleRewardBaseView : public BaseComponent, public ISkippableRewardAnimation {
public:
    static constexpr int SortPriorityCoins = 0;
    static constexpr int SortPriorityDust = 1;
    static constexpr int SortPriorityGems = 2;
    static constexpr int SortPriorityCards = 3;
    static constexpr int SortPriorityXpLevel = 4;
    static constexpr int SortPriorityArenaProgress = 5;
    static constexpr int SortPriorityStars = 6;

    void StartEntryAnimation(Action onSlideInFinished);
    void SkipToEnd() override;
    virtual int SortPriority() const { return -1; }
    /// Once every entry has finished.
    virtual void EnableInteraction() { interactionEnabled = true; }

protected:
    void Bind(Binder& bind) override;
    void Awake() override;

    virtual void StartRewardSequence() = 0;
    void AnimationEventRewardSequenceFinished();
    /// A callback that reports this entry's end.
    Action Finisher();
    void FinishAfter(Seconds delay) { Tweens::After(*this, delay, Finisher()); }

    Ref<RewardContentAnimation> contentAnimation;
    bool interactionEnabled = false;

private:
    void AnimationEventStartRewardSequence();

    Ref<Animator> animator;
    Action slideInFinished;
    Vec2 openSize{};
    bool rewardSequenceRan = false;
};

}  // namespace Halvery::Vantrel
