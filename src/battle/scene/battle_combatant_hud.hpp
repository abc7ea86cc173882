/*
 * Gives the battle scene one handle on everything drawn for a combatant, from health and orbs to
 * status effects and the PVP power. The void methods give the caller nothing to wait for, while
 * those that return a Task can be awaited, so a battle step can hold until the animation is over.
 * Progress of the PVP power is polled instead, through one stored state and three comparisons on
 * it. The orb markers share one vector whose last entry is special, so code that counts ordinary
 * orbs has to go through MeterSize.
 */
#pragma once

#include <string>
#include <vector>

#include "battle/rules/battle_views.hpp"
#include "battle/rules/played_card_rule.hpp"
#include "battle/rules/pvp_power.hpp"
#include "battle/scene/scene_fwd.hpp"
#include "battle/scene/tool_tip_toggle.hpp"
#include "framework/animation/tween_utils.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel {
class AvatarSlot;
class ThaumerTypeIcon;
}  // namespace Halvery::Vantrel

namespace Halvery::ThaumerCore::Battle {

class BattleStatusEffectsDisplayGrid;
class ProgressiveFill;

/// One side's portrait, health, draw pile, orbs and status effects.
class BattleCombatantHUD : public BaseComponent, public IBattleCombatantHUD {
public:
    // The order of the values matters, because the readiness checks below compare them with the
    // greater-than operator. A new stage has to be inserted at its place in time, not appended at
    // the end.
    enum class PVPPowerSequence { Intro, Step1Completed, Step2Completed, Completed };

    /// Only the player's own HUD explains its orb meter.
    void Init(Ref<Combatant> shown, float speed, PlayedCardRule playedCardRule, bool infiniteDeck, bool hasOrbTooltip);
    void SetSpeed(float speed);
    void Refresh();

    void RefreshHealth();
    void UpdateHealthBarMax();
    /// An empty text hides the number.
    void UpdateReceivedDamageText(const std::string& damageText);
    void UpdateReceivedDamageAndHealText(const Combatant& source);
    void DamageAnimation();
    void TriggerHealFX();
    void HighlightHealthBar(bool active);
    // Switches a separate highlight object on or off at once, with no tween and nothing to wait
    // for.
    void HighlightHealthBarForFTUE(bool value) { SetActive(healthBarFTUEHighlight, value); }

    void RefreshOrbs();
    void SetOrbIconVisibility(bool isVisible);
    void HighlightComboOrbs(bool active);
    void ComboMasterActivated();
    Task<> MasterEnchanterActivated();
    Task<> AnimateComboOrbsToHUD(int totalComboCount, int turnComboDelta, CardPtr cardModel,
                                 Ref<IBattleCardView> cardView, bool skipMotionTweenToHUD) override;
    /// Missing without orbs.
    Ref<ComboOrbMarker> GetLastAddedComboOrb() const;

    void RefreshStatusEffects();
    Task<> AnimateRemovedStatusEffects();
    /// Takes "Effect.Animation"; an empty text does nothing.
    Task<> PlayStatusEffectIconAnimationAsync(const std::string& dotFormatName);
    Task<> PlayPowerEffectAnimationAsync(const std::string& powerEffectAnimationName);
    // The name is taken by value, so the task can own its text and the caller's string may go away
    // while the animation is still running.
    Task<> AnimateStatusEffectToStatusEffectDoober(std::string effectName, Ref<Node> startRectReference);
    Node& GetNextOpenStatusEffectIconSlot(const std::string& effectName) const;
    Ref<BattleStatusEffectIcon> GetBattleStatusEffectIcon(const std::string& effectName) const;

    void ActivatePVPPower(const PVPPower& pvpPower);
    // Each check stays true once its stage has been passed. With the state at Step2Completed, the
    // step 1 and step 2 checks answer true and PVPPowerSequenceCompleted still answers false.
    bool PVPPowerStep1Ready() const { return pvpPowerSequenceState > PVPPowerSequence::Intro; }
    bool PVPPowerStep2Ready() const { return pvpPowerSequenceState > PVPPowerSequence::Step1Completed; }
    bool PVPPowerSequenceCompleted() const { return pvpPowerSequenceState > PVPPowerSequence::Step2Completed; }
    void HighlightCardPVPPowerIcon(bool value);

    Combatant& GetCombatant() const;
    ThaumerType GetThaumerType() const;
    bool IsPlayerSide() const;
    // Read from the node at each call, so the answer follows the target if the HUD moves. Ask
    // again for a new attack instead of keeping an old position.
    Vec3 AttackTargetPosition() const { return attackTarget->WorldPosition(); }
    Node& GetHealthBarParent() const;
    std::vector<Ref<Node>> GetHealthBarTransformsForFTUE() const;
    AvatarSlot& GetAvatarSlot() const;
    Vec3 GetDeckPosition() const;

private:
    void Bind(Binder& bind) override;
    void BindAnimationEvents(Binder& bind);
    void Awake() override;
    void OnDisable() override;

    void InitComboOrbs();
    // Leaves out the final form's slot: six markers make a meter of 5. The size becomes an int
    // before the subtraction, so an empty vector gives -1 and not a huge unsigned number.
    int MeterSize() const { return static_cast<int>(comboOrbs.size()) - 1; }
    /// The markers from `first` up to, not including, `end`, as far as the meter has them.
    std::vector<Ref<ComboOrbMarker>> Markers(int first, int end) const;
    // The list is passed by value here and in AnimateOrbsSpent, so the animation can work on its
    // own set of markers whatever happens to the caller's vector.
    Task<> AnimateOrbsGained(std::vector<Ref<ComboOrbMarker>> gained, Ref<CardBattleView> card, bool skipMotion);
    Task<> AnimateOrbsSpent(std::vector<Ref<ComboOrbMarker>> spent, Ref<CardBattleView> card);
    Task<> AnimateFinalFormOrb(int totalComboCount, Ref<CardBattleView> card, bool skipMotion);
    void ToggleOrbTooltip();
    Routine EndHealFX(Ref<Node> effect);
    Ref<IBattleAnimationSkipper> Skipper() const;

    Ref<AvatarSlot> avatarSlot;
    Ref<Label> profileName;
    Ref<ThaumerTypeIcon> pvpPowerTypeIcon, thaumerTypeIcon;
    Ref<Image> thaumerTypeBackground;
    Color elementalistColor, enchanterColor, healerColor;
    Ref<Node> attackTarget;
    Ref<ProgressiveFill> healthBar;
    Seconds healthBarHighlightDuration{1.5};
    Ref<Node> healthBarFTUEHighlight;
    Ref<Label> damageNumber, healNumber;
    Ref<Label> deckSize;
    Ref<Node> infiniteDeckObject, recyclingDeckObject;
    int cardsOnDeckMinLimitWarning = 0;
    Color cardsOnDeckNormalColor, cardsOnDeckLessThanLimitColor;
    Ref<Node> comboOrbsContainer, finalFormExitTarget;
    Ref<CanvasGroup> comboOrbsCanvasGroup;
    Template orbTemplate;
    SimpleTweenConfig finalFormExitTweenConfig;
    Seconds comboOrbDelay{0.2};
    Ref<BattleStatusEffectsDisplayGrid> statusEffectsGrid;
    Ref<Animator> animator;

    Ref<BattleScreen> battleScreen;
    Ref<Combatant> combatant;
    /// The last one is the final form's slot.
    std::vector<Ref<ComboOrbMarker>> comboOrbs;
    PVPPowerSequence pvpPowerSequenceState = PVPPowerSequence::Intro;
    ToolTipToggle orbToolTip;
    float battleSpeed = 1;
    bool explainsOrbs = false;
};

}  // namespace Halvery::ThaumerCore::Battle
