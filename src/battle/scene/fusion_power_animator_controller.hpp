/*
 * Declares the controller that plays a side's fusion powers and the small state record that both
 * controllers share. A power is announced with StartSequence, played with AnimateGenericPower on
 * the performer's controller, and over once the completion event clears IsSequenceActive. Status
 * effect removals are counted separately, since they can still be running at that point.
 */
#pragma once

#include <optional>

#include "battle/scene/animation_skipper.hpp"
#include "battle/scene/power_effect_trigger.hpp"
#include "cards/model/card_fwd.hpp"
#include "framework/base_component.hpp"

namespace Halvery::ThaumerCore::Battle {

/// How far the power on screen has come. Both sides' animators share it, and the screen waits on it.
struct PowerSequenceState {
    bool IsSequenceActive = false;
    bool AllowOverlayFadeOut = true;
    // Raised and lowered by RemoveMarkedStatusEffects. Whoever waits for a power to be fully done
    // has to check this as well as IsSequenceActive.
    int RunningRemovals = 0;

    bool IsAwaitingAdditionalAnimations() const { return RunningRemovals > 0; }
};

/// Plays one side's powers. The clip drives everything else through its events, and must end the sequence.
class FusionPowerAnimatorController : public BaseComponent, public IPowerEffectAnimationEventTrigger {
public:
    static PowerSequenceState& State() { return Global<PowerSequenceState>(); }
    // AnimateGenericPower does not set the flag itself, so this has to be called separately.
    static void StartSequence() { State().IsSequenceActive = true; }

    void Initialize(Ref<BattleScreen> screen, Ref<FusionPowerAnimatorController> rival);
    void SetSpeed(float speed);
    void AnimatorSetEnable(bool value);
    void Reset();
    void AnimateGenericPower(const PowerActivationParameters& powerParameters);
    void AnimateGenericPowerEffect(const PowerActivationParameters& powerParameters) {
        AnimateGenericPower(powerParameters);
    }
    void UpdateCardModels(CardPtr own, CardPtr rival);
    void ActivateRivalController();
    std::string GetPowerActorSkipKey() const;
    bool IsFailedPower() const;

    void AnimationEventTriggerOwnCardPowerEffect(const std::string& name) override;
    void AnimationEventTriggerRivalCardPowerEffect(const std::string& name) override;
    void AnimationEventTriggerOwnHUDPowerEffect(const std::string& name) override;
    void AnimationEventTriggerRivalHUDPowerEffect(const std::string& name) override;

private:
    void Bind(Binder& bind) override;
    void AnimationEventAttackImpact();
    void AnimationEventTriggerHealFX();
    void AnimationEventUpdateCardStats();
    void AnimationEventTriggerStatusEffectAppliedSound();
    void AnimationEventFusionPowerSequenceCompleted();
    void ThrowProjectile(const std::string& state, Vec3 target, Action onImpact);
    Task<> PlayProjectile(std::string state, float travelTime);
    void DamageRivalProfile();
    void DamageRivalCard();
    Task<> RemoveMarkedStatusEffects(bool ofPlayer);
    BattleCombatantHUD& OwnHUD() const;
    BattleCombatantHUD& RivalHUD() const;

    Ref<Node> fusionPowerEffectTransform, lowerDefenseTarget;
    Ref<Animator> animator, projectileAnimator;
    Ref<Canvas> canvas;
    bool isPlayer = false;

    Ref<BattleScreen> battleScreen;
    Ref<FusionPowerAnimatorController> rivalController;
    // Held only while a power plays, and null between powers. The rival's controller holds the
    // same pair the other way round.
    CardPtr ownCardModel, rivalCardModel;
    std::string currentPowerName;
    // Kept so that the completion event can finish a projectile that is still flying.
    Tween projectileFlight;
    // Engaged from AnimateGenericPower until the completion event; while it is, the clip can be
    // skipped.
    std::optional<SkippableSection> section;
};

}  // namespace Halvery::ThaumerCore::Battle
