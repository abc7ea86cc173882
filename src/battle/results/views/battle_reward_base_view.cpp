/*
 * Plays the entry of a battle reward: a slot widens, its content slides in, and animation events
 * start the reward sequence and report its end. Callbacks are stored before an animation is
 * triggered and run when its event arrives. Skipping drives the same two event handlers directly,
 * so they tolerate being called again.
 */
#include "battle/results/views/battle_reward_base_view.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr Seconds MakeRoomDuration{0.25};

void RunIfSet(const Action& action) {
    if (action) action();
}

}  // namespace

void CurrencyRollup::StartCurrencyTween(int initial, int end, Label& text) const {
    // The time grows with the gain up to a cap. Going from 100 to 150 takes 50 units of time at
    // most, while 100 to 80 gives a negative duration and shows 80 at once.
    const Seconds duration = std::min<Seconds>((end - initial) * UnitIncrementTime, MaxIncrementTime);
    if (duration <= Seconds::zero()) return BaseComponent::SetText(&text, end);
    // Tweens the gain instead of the total, because a float cannot hold every large integer
    // exactly. The callback keeps a reference to the label, which must outlive the tween.
    Tweens::Value(text, 0, static_cast<float>(end - initial), duration,
                  [&text, initial](float gained) { BaseComponent::SetText(&text, initial + RoundToInt(gained)); });
}

REGISTER_COMPONENT(RewardContentAnimation);

void RewardContentAnimation::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind.Method("AnimationEventShowNextReward", [this](const Message&) { RunIfSet(showNext); });
    bind.Method("AnimationEventNumberRollUp", [this](const Message&) { RunIfSet(NumberRollupAction); });
    bind.Method("AnimationEventReveal", [this](const Message&) { RunIfSet(RevealAction); });
    bind.Method("AnimationEventOnRankUpFinished", [this](const Message&) { RunIfSet(triggerFinished); });
    bind.Method("AnimationEventPlaySound", &RewardContentAnimation::AnimationEventPlaySound);
}

void RewardContentAnimation::ActivateRewardAnimation(Action showNextReward) {
    // Stays set after it runs, so a repeated event calls it again until another activation
    // replaces it.
    showNext = std::move(showNextReward);
    animator->SetTrigger("Activate");
}

void RewardContentAnimation::TriggerParameterAnimation(std::string_view trigger, Action onFinished) {
    triggerFinished = std::move(onFinished);
    animator->SetTrigger(trigger);
}

void RewardContentAnimation::AnimationEventPlaySound() {
    if (SoundIds.empty()) return;
    // Cycles through the list: three sounds play as 0, 1, 2, 0. A None entry is a silent step that
    // still advances the index.
    const SoundId sound = SoundIds[soundIndex++ % SoundIds.size()];
    if (sound != SoundId::None) PlaySound(sound);
}

void BattleRewardBaseView::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("contentAnimation", contentAnimation);
    Ref<Image> background;
    bind("tint", background);
    if (Color color; bind.Attribute("backgroundColor", color)) SetColor(background, color);

    bind.Method("AnimationEventStartRewardSequence", &BattleRewardBaseView::AnimationEventStartRewardSequence);
    bind.Method("AnimationEventPlayPlacementSound", [](const Message&) { PlaySound(SoundId::Card); });
    bind.Method("AnimationEventRewardSequenceFinished", &BattleRewardBaseView::AnimationEventRewardSequenceFinished);
}

// Must run before StartEntryAnimation(), which widens the node back to the size stored here.
void BattleRewardBaseView::Awake() {
    // A waiting entry takes no room, so that the row stays centred and its right end is the newest entry.
    openSize = GetNode().SizeDelta();
    GetNode().SetSizeDelta({0, openSize.y});
}

void BattleRewardBaseView::StartEntryAnimation(Action onSlideInFinished) {
    slideInFinished = std::move(onSlideInFinished);
    SetActive(true);
    Tweens::Resize(GetNode(), openSize, MakeRoomDuration);
    animator->Play("RewardContentSlideIn");
}

void BattleRewardBaseView::SkipToEnd() {
    // Finishes the widening first, so a skipped entry still takes its full room.
    Tweens::CompleteAll(GetNode());
    animator->SetTrigger("Skip");
    AnimationEventStartRewardSequence();
    AnimationEventRewardSequenceFinished();
}

void BattleRewardBaseView::AnimationEventStartRewardSequence() {
    // The flag is set before the call, so a late animation event after a skip cannot start the
    // sequence twice.
    if (!std::exchange(rewardSequenceRan, true)) StartRewardSequence();
}

void BattleRewardBaseView::AnimationEventRewardSequenceFinished() {
    // Empties the member before running the callback, so it fires once per StartEntryAnimation(),
    // even if the callback leads back here.
    RunIfSet(std::exchange(slideInFinished, {}));
}

Action BattleRewardBaseView::Finisher() {
    return WhileAlive([this] { AnimationEventRewardSequenceFinished(); });
}

}  // namespace Halvery::Vantrel
