#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/scene/scene_fwd.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/core/no_copies.hpp"
#include "engine/core/task.hpp"

namespace Halvery::ThaumerCore::Battle {

/// Each name is also that of the preference which switches the category off.
NAMED_ENUM(SkippableAnimationCategory, StatusEffectIconToHUD, ComboOrbTweens, CardsEnter, ConflictAttack, CardsExit,
           HUDPowerEffect, CardPowerEffect, PowerEnter, PowerTrigger, StatusEffectTrigger);

NAMED_ENUM(SkippableBattleAnimationPhase, CardsAppear, CardsLeave, ShowPowerIconAndName, BattlePlayerAttackWindUp,
           BattlePlayerAttack, BattleOpponentAttackWindUp, BattleOpponentAttack, BattleReturnToNeutral,
           TweenOrbSequence, PlayerAttackTween, OpponentAttackTween, FinalFormOrbExitTween);

/// Names a section: a phase or a text, and the view that plays it where several may.
struct SkipKey {
    SkipKey(SkippableBattleAnimationPhase phase, const void* actor = nullptr);
    SkipKey(std::string name, const void* actor = nullptr) : Name(std::move(name)), Actor(actor) {}

    std::string Name;
    /// Only compared, never followed.
    const void* Actor = nullptr;
    /// A skip takes the clash no further than its next event.
    bool IsClashPhase = false;

    auto operator<=>(const SkipKey&) const = default;
};

/// What moves during a section.
struct AnimationSkipperParams {
    SkippableAnimationCategory Category{};
    Ref<Animator> ActiveAnimator;
    std::optional<CancellationSource> CancellationTokenSource;
    std::vector<Tween> ActiveTweens;
};

/// Fast-forwards, at a tap, whatever the battle's views have registered.
class IBattleAnimationSkipper : public Object {
public:
    static constexpr const char* ForceEnableAnimationSkippingPrefKey = "ForceEnableBattleAnimationSkipping";

    static bool IsSkipCategoryEnabled(SkippableAnimationCategory category);
    static void SetSkipCategoryEnabled(SkippableAnimationCategory category, bool enabled);

    /// True while a skip replays the events it passes: their handlers leave out what only decorates.
    virtual bool ShouldSkipAnimationEvents() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool value) = 0;
    virtual void StartSkippableAnimationSection(const SkipKey& key, AnimationSkipperParams parameters) = 0;
    virtual void EndSkippableAnimationSection(const SkipKey& key) = 0;
    virtual void SkipAllActiveAnimations() = 0;
};

class TimeJumpAnimationSkipper : public IBattleAnimationSkipper {
public:
    static constexpr const char* LogTag = "[TimeJumpAnimationSkipper]";

    bool ShouldSkipAnimationEvents() const override { return replaying; }
    bool IsEnabled() const override { return enabled; }
    void SetEnabled(bool value) override { enabled = value; }
    void StartSkippableAnimationSection(const SkipKey& key, AnimationSkipperParams parameters) override;
    void EndSkippableAnimationSection(const SkipKey& key) override;
    void SkipAllActiveAnimations() override;

private:
    /// In the order opened.
    using Sections = std::vector<std::pair<SkipKey, AnimationSkipperParams>>;

    void SkipAnimators(const Sections& sections);
    void MarkSkipped(const SkipKey& key);
    static bool FastForwardClash(const SkipKey& key, Animator& animator);
    static bool SkipLayers(const SkipKey& key, Animator& animator);

    Sections activeSections;
    Sections openedDuringReplay;
    std::set<SkipKey> skippedActors;
    std::set<SkipKey> disabledSections;
    bool replaying = false;
    bool enabled = false;
};

/// A section that is open for as long as this lives. Without a skipper it does nothing.
class SkippableSection : private Engine::NoCopies {
public:
    SkippableSection(Ref<IBattleAnimationSkipper> skipper, SkipKey key, AnimationSkipperParams parameters);
    ~SkippableSection();

private:
    Ref<IBattleAnimationSkipper> skipper;
    SkipKey key;
};

/// Plays a state as a skippable section, until another state is current. One that the animator lacks is a warning.
Task<> PlaySkippableState(Ref<Animator> animator, std::string state, Ref<IBattleAnimationSkipper> skipper, SkipKey key,
                          SkippableAnimationCategory category);

}  // namespace Halvery::ThaumerCore::Battle
