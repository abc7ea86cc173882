#pragma once

#include <optional>

#include "battle/rules/battle_views.hpp"
#include "battle/scene/scene_fwd.hpp"
#include "cards/views/card_view.hpp"
#include "engine/text/text_style.hpp"

namespace Halvery::ThaumerCore::Battle {

class CardOrbView;

/// Who is who, as one of the two clashing cards sees it.
struct BattleVSCardAnimationViews {
    bool IsPlayerCard = false;
    Ref<Combatant> OwnCombatant, RivalCombatant;
    Ref<BattleCombatantHUD> OwnHUD, RivalHUD;
};

/// Tints the number on its node towards a buff's or a debuff's colour.
class StatusEffectStatTextColor : public Component {
public:
    Color BaseColor, BuffedColor, DebuffedColor;
    /// From -1, debuffed, to 1, buffed.
    float BuffColoringWeight = 0;
    float BlendWeight = 1;

    /// A number that lost its clash is plain red, whatever the weights.
    void SetBeaten(bool beaten);

private:
    void Bind(Binder& bind) override;
    void LateUpdate() override;

    Ref<Label> statText;
    std::optional<TextGradient> authoredGradient;
};

/// Chains over a card that cannot be played, with the turns that remain.
class CardCapturedOverlay : public BaseComponent {
public:
    void UpdateDurationText(int duration);

private:
    void Bind(Binder& bind) override;

    Ref<Label> capturedDurationText;
};

/// A card in the hand or on the table.
class CardBattleView : public CardView, public IBattleCardView {
public:
    static constexpr const char* CAPTURE_IDLE_ANIMATION_STATE = "CardPowerEffectCaptureIdle";

    /// Only on the two clashing cards.
    BattleVSCardAnimationViews AnimationViews;

    void ShowCard(const CardPtr& card, ThaumerType playerType, BattlePlayType type) override;
    void SetSpeed(float speed);
    /// Sets this card's shown attack against the rival's shown defence. Both keep the remainders until repopulated.
    void OnAttackHit(ICardView& rival) override;
    void UpdateStats(const CardPtr& newModel) override;
    void HighlightAttackAndDefenseContainers(bool value);
    void SetupStatChangeStatusEffectsTexts(bool isCardPlayerSide, bool isPlayerPerformer,
                                           const PowerParameters& parameters);
    void UpdateBuffColoringWeights();
    void ResetBuffColoringWeights();

    /// An empty name completes at once.
    Task<> PlayPowerEffectAnimationAsync(std::string name, Ref<IBattleAnimationSkipper> skipper = {});
    Task<> WaitUntilIdleEffectAnimationBegins();
    void ResetPowerEffectAnimator();
    void UpdateStatusEffectsVisuals(bool isBanned, int banDuration);
    int CaptureAnimationLayer() const;
    CardOrbView& OrbView() const;
    void PlayStatusEffectIconAnimation(const std::string& names, bool isOwnHUD);

protected:
    void Bind(Binder& bind) override;
    void InternalPopulate(const SettingsData* settings) override;
    void SetLevelText(int level) override;

private:
    bool IsSkippingEvents() const;
    void TriggerHUDPowerEffect(const std::string& name, bool isOwnHUD);

    Ref<Label> attackBuffText, defenseBuffText;
    Ref<StatusEffectStatTextColor> attackColor, defenseColor;
    Ref<CardOrbView> orbView;
    Ref<CardCapturedOverlay> capturedContainer;
    Ref<Animator> cardPowerEffectAnimator;
    Ref<IBattleAnimationSkipper> currentSkipper;
    int shownLevel = 1;
    bool didFinishAttackDefenseClash = false;
};

}  // namespace Halvery::ThaumerCore::Battle
