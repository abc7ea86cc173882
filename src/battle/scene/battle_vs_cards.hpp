/*
 * Declares the component that ties the battle's rules to the clash animation. A round leads from
 * PlayCards to PerformAttacks, and the queries then tell how far the clip's events have come.
 * PerformAttacks belongs after AreCardsReadyForBattle has turned true, since it jumps straight to
 * the clash state. Damage is applied from within the events, so the clip's timing also sets the
 * timing of the rules.
 */
#pragma once

#include <optional>

#include "battle/scene/animation_skipper.hpp"
#include "battle/scene/power_effect_trigger.hpp"
#include "cards/model/card_fwd.hpp"
#include "framework/base_component.hpp"

namespace Halvery::ThaumerCore::Battle {

class FusionPowerAnimatorController;

/// The two played cards. Clips move them, and the clash's events apply its damage.
class BattleVSCards : public BaseComponent, public IPowerEffectAnimationEventTrigger {
public:
    // The order carries meaning: HasReached compares with >=, so a new step has to be inserted
    // where it happens in the round.
    enum class BattleSequenceStep { CardsEnter, PlayerAttackHit, OpponentAttackHit, SequenceCompleted, CardsExit };

    // The highest streak with a numbered title of its own.
    static constexpr int MAX_COMBO_TITLE_COUNT = 7;

    void Initialize(Ref<BattleScreen> screen);
    void SetSpeed(float speed);
    void Pause();
    // Returns to the speed last given to SetSpeed. Pauses are not counted, so one Resume ends any
    // number of them.
    void Resume();
    void EnableFusionAnimators() { SetFusionAnimatorsEnabled(true); }
    void ResetFusionAnimators();

    /// Takes copies of the player's hand cards, either of which may be absent.
    void PlayCards(const CardPtr& card1, const CardPtr& card2, bool allowsFusion);
    void PerformAttacks();
    void ActivatePreAttackFusionAbility(const PowerActivationParameters& powerParameters, bool forPlayer);
    void ActivatePostAttackFusionAbility(const PowerActivationParameters& powerParameters, bool forPlayer);
    void ActivatePowerEffect(const PowerActivationParameters& powerParameters, bool forPlayer);
    /// Turns that side's card over to what it now shows, and afterwards back to the played card.
    Task<> PlayCardRevealAsync(bool forPlayer);

    bool AreCardsReadyForBattle() const;
    // Stays true for the rest of the round, since later steps compare as greater.
    bool DidPlayerAttackHit() const { return HasReached(BattleSequenceStep::PlayerAttackHit); }
    bool DidOpponentAttackHit() const { return HasReached(BattleSequenceStep::OpponentAttackHit); }
    bool IsAttackSequenceCompleted() const { return HasReached(BattleSequenceStep::SequenceCompleted); }
    bool DidCardsLeave() const { return HasReached(BattleSequenceStep::CardsExit); }
    bool IsInEmptyState() const;

    Vec3 AttackSourcePosition() const { return cardAttackSource->WorldPosition(); }
    Vec3 EnchantPosition(bool isPlayer) const;
    const Ref<Animator>& GetAnimator() const { return animator; }
    /// The player's is the left one.
    CardBattleView& Card(bool isPlayer) const;

    void AnimationEventTriggerOwnCardPowerEffect(const std::string& name) override;
    void AnimationEventTriggerRivalCardPowerEffect(const std::string& name) override;
    void AnimationEventTriggerOwnHUDPowerEffect(const std::string& name) override;
    void AnimationEventTriggerRivalHUDPowerEffect(const std::string& name) override;

private:
    void Bind(Binder& bind) override;
    // The empty state counts as having passed every step, so whoever polls is not left waiting
    // once the animator has returned there. The queries can therefore be true even though
    // currentBattleStep is still CardsEnter.
    bool HasReached(BattleSequenceStep step) const { return currentBattleStep >= step || IsInEmptyState(); }
    void SetFusionAnimatorsEnabled(bool value);
    void ShowPlayedCard(bool isPlayer);
    void OpenPhase(SkippableBattleAnimationPhase phase);

    void AnimationEventComboAnimationFusionCompleted();
    Task<> PauseForAttackEffects(bool playerAttacks);
    Task<> AttackImpact(bool playerAttacks);
    std::vector<Task<>> TriggerImpactEffects(bool playerAttacks);
    Task<> PauseForJustImpactEffects(bool onPlayer);
    void AnimationEventSequenceCompleted();
    void AnimationEventCardsExit();
    void AnimationEventFTUEStart();
    void PlayWowSound();
    void PlayComboSound();

    Ref<CardBattleView> cardLeft, cardRight;
    Ref<Label> comboText, comboTextShadow;
    Ref<FusionPowerAnimatorController> playerPowerAnimator, opponentPowerAnimator;
    Ref<Node> cardAttackSource, enchantPlayerSource, enchantOpponentSource;
    Ref<Canvas> leftCardContainerCanvas;
    Ref<Animator> animator;

    Ref<BattleScreen> battleScreen;
    Ref<BattleManager> battleManager;
    // Holds one section at most. Resetting it or emplacing a new one destroys the old section, and
    // it is empty while the clash waits for effects.
    std::optional<SkippableSection> clashPhase;
    BattleSequenceStep currentBattleStep = BattleSequenceStep::CardsEnter;
    float battleSpeed = 1;
    // Set by PlayCards for the round and read when the clip asks for the fusion's sound.
    bool allowFusion = false;
};

}  // namespace Halvery::ThaumerCore::Battle
