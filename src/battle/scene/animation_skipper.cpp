/*
 * Cuts running battle animations short. Views open a section under a key, with the animator,
 * cancellation source or tweens behind it, and close it under an equal key. A skip walks a copy of
 * the open sections in three passes: animators, then cancellations, then tweens. Keys already
 * skipped are remembered until their section ends, so a second skip leaves their animator alone.
 */
#include "battle/scene/animation_skipper.hpp"

#include "engine/animation/animator.hpp"
#include "engine/platform/preferences.hpp"

namespace Halvery::ThaumerCore::Battle {

using Phase = SkippableBattleAnimationPhase;

// The range test relies on the order of the enumerators: a phase inserted between these two
// becomes a clash phase. The flag takes part in comparison, so a text key spelled like a clash
// phase does not equal that phase's key.
SkipKey::SkipKey(Phase phase, const void* actor)
    : Name(fmt::format("{}", phase)),
      Actor(actor),
      IsClashPhase(phase >= Phase::BattlePlayerAttackWindUp && phase <= Phase::BattleReturnToNeutral) {}

// A category with no stored value counts as enabled.
bool IBattleAnimationSkipper::IsSkipCategoryEnabled(SkippableAnimationCategory category) {
    return Prefs().GetInt(fmt::format("{}", category), 1) == 1;
}

void IBattleAnimationSkipper::SetSkipCategoryEnabled(SkippableAnimationCategory category, bool enabled) {
    Prefs().SetInt(fmt::format("{}", category), enabled ? 1 : 0);
}

void TimeJumpAnimationSkipper::StartSkippableAnimationSection(const SkipKey& key, AnimationSkipperParams parameters) {
    // The setting is read only at the start. The key is kept so that the matching end passes
    // without a warning, even if the preference changes in between.
    if (!IsSkipCategoryEnabled(parameters.Category)) {
        disabledSections.insert(key);
        return;
    }
    Log::Info("{} Entering skippable animation section {}", LogTag, key.Name);
    // The running pass walks a list that lacks this section, so it is queued for a further pass.
    // Only sections with an animator matter, as that pass handles nothing else.
    if (replaying && parameters.ActiveAnimator) {
        Log::Info(
            "{} Entered skippable animation section {} while we are intending to skip animation events, adding to "
            "subsequent skipping",
            LogTag, key.Name);
        openedDuringReplay.emplace_back(key, parameters);
    }
    // A key has at most one entry: starting it again replaces the old one and moves it to the end.
    std::erase_if(activeSections, [&](const auto& section) { return section.first == key; });
    activeSections.emplace_back(key, std::move(parameters));
}

void TimeJumpAnimationSkipper::EndSkippableAnimationSection(const SkipKey& key) {
    if (disabledSections.erase(key) > 0) return;
    // Without this, the next section under the same key would count as already skipped.
    skippedActors.erase(key);
    if (std::erase_if(activeSections, [&](const auto& section) { return section.first == key; }) > 0) {
        Log::Info("{} Exiting skippable animation section {}", LogTag, key.Name);
    } else {
        Log::Warning("{} Trying to exit skippable animation section {}, but section was not previously started", LogTag,
                     key.Name);
    }
}

void TimeJumpAnimationSkipper::SkipAllActiveAnimations() {
    // Sections are recorded even while the skipper is off, so switching it on midway finds them.
    if (!enabled) return;
    Log::Info("{} Attempting to skip a battle animation section", LogTag);

    // A copy: what a skip sets off opens and ends sections.
    Sections sections = activeSections;
    SkipAnimators(sections);
    for (auto& [key, parameters] : sections) {
        if (!parameters.CancellationTokenSource) continue;
        Log::Info("{} Cancel awaiter for section {}", LogTag, key.Name);
        // Marked before the cancel, because the code that wakes up may end the section.
        MarkSkipped(key);
        parameters.CancellationTokenSource->Cancel();
    }
    for (const auto& [key, parameters] : sections) {
        if (!parameters.ActiveTweens.empty()) MarkSkipped(key);
        for (const Tween& tween : parameters.ActiveTweens) {
            // A looping tween has no end to jump to.
            if (!tween.IsLooping() && !tween.IsComplete()) tween.Complete();
        }
    }
}

void TimeJumpAnimationSkipper::SkipAnimators(const Sections& sections) {
    replaying = true;
    for (const auto& [key, parameters] : sections) {
        if (!parameters.ActiveAnimator || skippedActors.contains(key)) continue;
        Log::Info("{} Skipping animation section {}", LogTag, key.Name);
        Animator& animator = *parameters.ActiveAnimator;
        // Marked only if something moved, so a section caught in a transition can be tried again
        // at the next skip.
        if (key.IsClashPhase ? FastForwardClash(key, animator) : SkipLayers(key, animator)) MarkSkipped(key);
    }
    replaying = false;
    // The list is emptied before the nested pass, so sections opened during that pass gather
    // afresh and get a pass of their own.
    if (!openedDuringReplay.empty()) SkipAnimators(std::exchange(openedDuringReplay, {}));
}

void TimeJumpAnimationSkipper::MarkSkipped(const SkipKey& key) {
    // The skip itself may have ended the section, and the mark must not outlive it.
    if (std::ranges::count(activeSections, key, &Sections::value_type::first) > 0) skippedActors.insert(key);
}

bool TimeJumpAnimationSkipper::FastForwardClash(const SkipKey& key, Animator& animator) {
    const bool isClashing = animator.IsInState("CardsBattle", 0) && !animator.IsInTransition();
    if (isClashing) Log::Info("{} Skip to next event on clip CardsBattle", LogTag);
    const AnimationEvent* next = isClashing ? animator.SkipToNextEvent() : nullptr;
    if (!next) {
        Log::Warning("{} Did not fast forward card battle animation section {}. Likely wrong animator or no next event",
                     LogTag, key.Name);
        return false;
    }
    Log::Info("{} Skipping to event {}", LogTag, next->FunctionName);
    Log::Info("{} Done fast forwarding card battle animation section {}", LogTag, key.Name);
    return true;
}

bool TimeJumpAnimationSkipper::SkipLayers(const SkipKey& key, Animator& animator) {
    bool skipped = false;
    // Uses |= rather than ||, so every layer is skipped even after one has succeeded.
    for (int layer = 0; layer < animator.LayerCount(); ++layer) skipped |= animator.SkipToEnd(layer);
    if (skipped) {
        Log::Info("{} Done skipping animation section {}", LogTag, key.Name);
    } else {
        Log::Warning("{} Did not skip animation section {}. Was likely transitioning states.", LogTag, key.Name);
    }
    return skipped;
}

SkippableSection::SkippableSection(Ref<IBattleAnimationSkipper> skipper, SkipKey key, AnimationSkipperParams parameters)
    : skipper(std::move(skipper)), key(std::move(key)) {
    // The parameters hide the members of the same name and have been moved from by now, hence
    // this->.
    if (this->skipper) this->skipper->StartSkippableAnimationSection(this->key, std::move(parameters));
}

SkippableSection::~SkippableSection() {
    if (IBattleAnimationSkipper* owner = skipper.Get()) owner->EndSkippableAnimationSection(key);
}

Task<> PlaySkippableState(Ref<Animator> animator, std::string state, Ref<IBattleAnimationSkipper> skipper, SkipKey key,
                          SkippableAnimationCategory category) {
    if (!animator->HasState(state)) {
        Log::Warning("Animation waiting terminated unexpectedly: {} has no state {}", animator->Name(), state);
        co_return;
    }
    // Lives in the coroutine across the wait, so the section closes however the wait ends.
    const SkippableSection section(skipper, key, {.Category = category, .ActiveAnimator = animator});
    animator->Play(state);
    co_await animator->WaitUntilStateFinishes(state, CancellationToken::OnDestroy(*animator));
}

}  // namespace Halvery::ThaumerCore::Battle
