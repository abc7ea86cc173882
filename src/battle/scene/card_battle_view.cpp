/*
 * Shows one card of the clash and keeps its printed attack and defense in step with status
 * effects. Populating prepares the view for a new card, UpdateStats then refreshes the numbers,
 * and OnAttackHit settles them against the rival, after which updates are ignored until the next
 * populate. Power clips run on the card's own animator, and their events are passed on to the HUDs
 * in AnimationViews, which must be filled in before such a clip plays. The stat colors combine a
 * weight set here with a blend that the clips animate.
 */
#include "battle/scene/card_battle_view.hpp"

#include "app/audio/sound_id.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/powers/battle_power.hpp"
#include "battle/scene/animation_skipper.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/orb_views.hpp"
#include "cards/model/alchemy_card.hpp"
#include "cards/views/card_looks.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

// Subtracts two comparisons: -7 gives 0 - 1 = -1, 7 gives 1 and 0 stays 0.
float Sign(int value) {
    return static_cast<float>((value > 0) - (value < 0));
}

// Prints the sign ten points larger than the number: -3 at font size 30 becomes a minus at size 40
// and a plain 3. Zero clears the label.
void ShowDelta(Label& label, int delta) {
    label.SetText(delta == 0 ? std::string()
                             : fmt::format("<size={}>{}</size> {}", label.FontSize() + 10, delta > 0 ? '+' : '-',
                                           std::abs(delta)));
}

void ShowRemainder(Label& label, int remainder, bool isBeaten) {
    label.SetText(std::to_string(std::max(remainder, 0)));
    // The label's node has to carry this component, as the result is used without a check.
    label.GetComponent<StatusEffectStatTextColor>()->SetBeaten(isBeaten);
}

}  // namespace

REGISTER_COMPONENT(StatusEffectStatTextColor);
REGISTER_COMPONENT(CardCapturedOverlay);
REGISTER_COMPONENT(CardBattleView);

void StatusEffectStatTextColor::Bind(Binder& bind) {
    bind.Self(statText);
    bind.Attribute("baseColor", BaseColor);
    bind.Attribute("buffedColor", BuffedColor);
    bind.Attribute("debuffedColor", DebuffedColor);
    bind.Animated("BlendWeight", BlendWeight);
    // Kept because SetBeaten removes the gradient and needs the authored one to restore it.
    if (statText) authoredGradient = statText->Style().Gradient;
}

void StatusEffectStatTextColor::SetBeaten(bool beaten) {
    // Being disabled keeps LateUpdate from painting the blended color over the red in the next
    // frame.
    SetEnabled(!beaten);
    statText->SetGradient(beaten ? std::nullopt : authoredGradient);
    statText->SetColor(beaten ? Color::Red : BaseColor);
}

void StatusEffectStatTextColor::LateUpdate() {
    const Color target = BuffColoringWeight >= 0 ? BuffedColor : DebuffedColor;
    statText->SetColor(LerpUnclamped(BaseColor, target, std::abs(BuffColoringWeight) * BlendWeight));
}

void CardCapturedOverlay::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("capturedDuration", capturedDurationText);
}

void CardCapturedOverlay::UpdateDurationText(int duration) {
    SetText(capturedDurationText, fmt::format("x{}", duration));
}

void CardBattleView::Bind(Binder& bind) {
    CardView::Bind(bind);
    bind("attackBuffText", attackBuffText);
    bind("defenseBuffText", defenseBuffText);
    bind("attackText", attackColor);
    bind("defenseText", defenseColor);
    bind("orbView", orbView);
    bind("captured", capturedContainer);
    bind.Self(cardPowerEffectAnimator);

    for (const bool own : {true, false}) {
        const char* whose = own ? "Own" : "Rival";
        bind.Method(fmt::format("AnimationEventTrigger{}HUDPowerEffect", whose),
                    [this, own](const Message& event) { TriggerHUDPowerEffect(event.Text, own); });
        bind.Method(fmt::format("AnimationEventTrigger{}StatusEffectIconAnimation", whose),
                    [this, own](const Message& event) {
                        // Purely visual, so it is dropped while the running clip is being skipped.
                        if (!IsSkippingEvents()) PlayStatusEffectIconAnimation(event.Text, own);
                    });
    }
    bind.Method("AnimationEventTriggerStatusEffectActivatedSound", [](const Message& event) {
        // A name that matches no power plays no sound.
        if (const BattlePower* power = BattlePowersHandler::GetPower(event.Text))
            PlaySound(power->GetStatusEffectActivatedSoundId());
    });
}

void CardBattleView::ShowCard(const CardPtr& card, ThaumerType playerType, BattlePlayType type) {
    Populate(card, playerType, type);
}

void CardBattleView::InternalPopulate(const SettingsData* settings) {
    // Without this reset, UpdateStats would go on ignoring changes because of the previous card's
    // clash.
    didFinishAttackDefenseClash = false;
    attackColor->SetBeaten(false);
    defenseColor->SetBeaten(false);
    orbView->Populate(currentModel, playType);
    CardView::InternalPopulate(settings);
}

void CardBattleView::SetLevelText(int level) {
    CardView::SetLevelText(level);
    // Lets UpdateStats notice a level that differs from the printed one.
    shownLevel = level;
}

void CardBattleView::SetSpeed(float speed) {
    cardPowerEffectAnimator->SetSpeed(speed);
}

// Works from the printed numbers, with unreadable text counting as 0. Attack 5 against defense 3
// leaves 2 and 0 and marks the defense as beaten. A tie goes to the defense: 4 against 4 leaves 0
// and 0, marks the attack as beaten and plays the shield sound.
void CardBattleView::OnAttackHit(ICardView& rival) {
    const int attack = ParseInt(attackText->Text()).value_or(0);
    const int defense = ParseInt(rival.DefenseText()->Text()).value_or(0);
    ShowRemainder(*attackText, attack - defense, attack <= defense);
    ShowRemainder(*rival.DefenseText(), defense - attack, attack > defense);
    PlaySound(attack > defense ? SoundId::AttackSword : SoundId::AttackShield);
    // From now on UpdateStats leaves this card alone; otherwise it would replace the remainder
    // with the model's full attack.
    didFinishAttackDefenseClash = true;
}

void CardBattleView::UpdateStats(const CardPtr& newModel) {
    if (didFinishAttackDefenseClash || !newModel) return;
    currentModel = newModel;
    frameView->Init(newModel);
    // Compared with the printed level, because the former model has already been replaced above.
    if (newModel->CardLevel != shownLevel) {
        SetLevelText(newModel->CardLevel);
        ApplyCardState(lastUsedSettings);
    }
    SetText(attackText, newModel->GetAttackModifiedByStatusEffects());
    SetText(defenseText, newModel->GetDefenseModifiedByStatusEffects());
}

void CardBattleView::HighlightAttackAndDefenseContainers(bool value) {
    attackCanvas->SetOverrideSorting(value);
    defenseCanvas->SetOverrideSorting(value);
}

void CardBattleView::SetupStatChangeStatusEffectsTexts(bool isCardPlayerSide, bool isPlayerPerformer,
                                                       const PowerParameters& parameters) {
    // The card belongs to the performer when both flags agree. For the opponent's card and an
    // opponent performing, false == false holds, so it takes the performer's deltas.
    const bool performs = isCardPlayerSide == isPlayerPerformer;
    ShowDelta(*attackBuffText, performs ? parameters.PerformerAttackDelta : parameters.ReceiverAttackDelta);
    ShowDelta(*defenseBuffText, performs ? parameters.PerformerDefenseDelta : parameters.ReceiverDefenseDelta);
    capturedContainer->UpdateDurationText(parameters.CapturedTurns);
}

// Only the direction of a change counts, so a bonus of 1 and one of 5 both give weight 1. A card
// must have been populated before, since the model is dereferenced.
void CardBattleView::UpdateBuffColoringWeights() {
    const AlchemyCard& card = *currentModel;
    attackColor->BuffColoringWeight = Sign(card.GetAttackModifiedByStatusEffects() - card.AttackPower);
    defenseColor->BuffColoringWeight = Sign(card.GetDefenseModifiedByStatusEffects() - card.DefensePower);
}

void CardBattleView::ResetBuffColoringWeights() {
    attackColor->BuffColoringWeight = defenseColor->BuffColoringWeight = 0;
}

// An empty name or an inactive card ends at once, so callers may pass on names without checking
// them first.
Task<> CardBattleView::PlayPowerEffectAnimationAsync(std::string name, Ref<IBattleAnimationSkipper> skipper) {
    if (name.empty() || !GetNode().ActiveInHierarchy()) co_return;
    // Kept while the state plays, so that the clip's events can ask whether they are being
    // skipped.
    currentSkipper = skipper;
    Log::Info("Play card power effect anim: {}", name);
    co_await PlaySkippableState(cardPowerEffectAnimator, name, skipper, {name, this},
                                SkippableAnimationCategory::CardPowerEffect);
    currentSkipper = {};
}

Task<> CardBattleView::WaitUntilIdleEffectAnimationBegins() {
    // The token ties the wait to this view, so it does not outlast the card.
    return cardPowerEffectAnimator->WaitUntilStateBegins("Idle", CancellationToken::OnDestroy(*this));
}

void CardBattleView::ResetPowerEffectAnimator() {
    cardPowerEffectAnimator->Reset();
}

// Both states are played on the layer that holds the capture state, so lifting a ban returns that
// layer to Idle.
void CardBattleView::UpdateStatusEffectsVisuals(bool isBanned, int banDuration) {
    cardPowerEffectAnimator->Play(isBanned ? CAPTURE_IDLE_ANIMATION_STATE : "Idle", CaptureAnimationLayer());
    if (isBanned) capturedContainer->UpdateDurationText(banDuration);
}

int CardBattleView::CaptureAnimationLayer() const {
    return cardPowerEffectAnimator->LayerOf(CAPTURE_IDLE_ANIMATION_STATE);
}

CardOrbView& CardBattleView::OrbView() const {
    return *orbView;
}

void CardBattleView::PlayStatusEffectIconAnimation(const std::string& names, bool isOwnHUD) {
    (isOwnHUD ? AnimationViews.OwnHUD : AnimationViews.RivalHUD)->PlayStatusEffectIconAnimationAsync(names);
}

bool CardBattleView::IsSkippingEvents() const {
    // With no clip under way there is no skipper, and events go through.
    return currentSkipper && currentSkipper->ShouldSkipAnimationEvents();
}

void CardBattleView::TriggerHUDPowerEffect(const std::string& name, bool isOwnHUD) {
    BattleCombatantHUD& hud = *(isOwnHUD ? AnimationViews.OwnHUD : AnimationViews.RivalHUD);
    // Refreshed even during a skip: skipping drops the animation below, but the damage and heal
    // numbers must still be right.
    hud.UpdateReceivedDamageAndHealText(*(isOwnHUD ? AnimationViews.OwnCombatant : AnimationViews.RivalCombatant));
    if (!IsSkippingEvents()) hud.PlayPowerEffectAnimationAsync(name);
}

}  // namespace Halvery::ThaumerCore::Battle
