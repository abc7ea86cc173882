/*
 * Shows one combatant's side of the battle screen: profile, health, deck, status effects and the
 * row of combo orbs. Init supplies the combatant that the other methods read, so it comes before a
 * refresh or an animation. The refresh methods copy the combatant's state to the views at once,
 * while the tasks play the change out and register with the screen's skipper so that it can be cut
 * short. Events in the animator's clips call back into the handlers bound at the start, which
 * update health, sounds and the power sequence.
 */
#include "battle/scene/battle_combatant_hud.hpp"

#include <ranges>

#include "app/audio/sound_id.hpp"
#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/powers/battle_power.hpp"
#include "battle/scene/battle_effects_handler.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "battle/scene/orb_views.hpp"
#include "battle/scene/progressive_fill.hpp"
#include "battle/scene/status_effect_views.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/particle_emitter.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "framework/pools/pool_manager.hpp"
#include "home/profile/avatar_slot.hpp"
#include "home/profile/thaumer_type_icon.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

constexpr const char* RECEIVED_DAMAGE_ANIMATION = "ReceivedDamage";
constexpr const char* ACTIVATE_PVP_POWER_ANIMATION = "ActivatePVPPower";
constexpr Vec2 OrbToolTipSize{400, 240};
constexpr float OrbToolTipOffset = 20;

}  // namespace

REGISTER_COMPONENT(BattleCombatantHUD);

void BattleCombatantHUD::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("avatar", avatarSlot);
    bind("profileName", profileName);
    bind("pvpPowerTypeIcon", pvpPowerTypeIcon);
    bind("thaumerTypeIcon", thaumerTypeIcon);
    bind("thaumerTypeBackground", thaumerTypeBackground);
    bind.Attribute("elementalistColor", elementalistColor);
    bind.Attribute("enchanterColor", enchanterColor);
    bind.Attribute("healerColor", healerColor);

    bind("attackTarget", attackTarget);
    bind("healthBar", healthBar);
    bind.Attribute("healthBarHighlightDuration", healthBarHighlightDuration);
    // The one view here bound as optional, so code that uses it has to allow for its absence.
    bind.Optional("healthBarFTUEHighlight", healthBarFTUEHighlight);
    bind("damageNumber", damageNumber);
    bind("healNumber", healNumber);

    bind("deckSize", deckSize);
    bind("infiniteDeck", infiniteDeckObject);
    bind("recyclingDeck", recyclingDeckObject);
    bind.Attribute("cardsOnDeckMinLimitWarning", cardsOnDeckMinLimitWarning);
    bind.Attribute("cardsOnDeckNormalColor", cardsOnDeckNormalColor);
    bind.Attribute("cardsOnDeckLessThanLimitColor", cardsOnDeckLessThanLimitColor);

    bind("orbs", comboOrbsContainer);
    bind("orbMeter", comboOrbsCanvasGroup);
    bind.OnClick("orbMeter", &BattleCombatantHUD::ToggleOrbTooltip);
    bind("finalFormExitTarget", finalFormExitTarget);
    bind.Attribute("orbTemplate", orbTemplate);
    bind.Attribute("finalFormExitTweenConfig", finalFormExitTweenConfig);
    bind.Attribute("comboOrbDelay", comboOrbDelay);
    bind("statusEffects", statusEffectsGrid);
    BindAnimationEvents(bind);
}

void BattleCombatantHUD::BindAnimationEvents(Binder& bind) {
    bind.Method("AnimationEventCompletePVPPowerSequenceStep", [this](const Message&) {
        // Each event moves one enumerator on, so the order of the enumerators has to follow the
        // order of the events in the clip. ActivatePVPPower sets the start again.
        pvpPowerSequenceState = PVPPowerSequence{static_cast<int>(pvpPowerSequenceState) + 1};
    });
    bind.Method("AnimationEventTriggerPVPPowerSound", [](const Message&) { PlaySound(SoundId::BuffCard); });
    for (const bool own : {true, false}) {
        bind.Method(
            fmt::format("AnimationEventTrigger{}VSCardPowerEffect", own ? "Own" : "Rival"),
            [this, own](const Message& event) {
                // The comparison turns own and rival into a side of the screen. On the player's
                // HUD "Own" gives true, the player's card; on the other HUD "Own" gives false and
                // "Rival" gives true.
                if (Skipper()->ShouldSkipAnimationEvents()) return;
                battleScreen->VSCard(own == IsPlayerSide()).PlayPowerEffectAnimationAsync(event.Text, Skipper());
            });
    }
    // Has no test for a running skip, unlike the effects around it: the bar must end at the right
    // value even when the animation is jumped over.
    bind.Method("AnimationEventHealthUpdate", &BattleCombatantHUD::RefreshHealth);
    bind.Method("AnimationEventTriggerPotentialArmorEffect", [this](const Message&) {
        if (!Skipper()->ShouldSkipAnimationEvents() && combatant->ArmorLost > 0)
            PlayPowerEffectAnimationAsync("ArmorSaves");
    });
    // The event's text names the power. A name without a power plays nothing.
    bind.Method("AnimationEventTriggerStatusEffectActivatedSound", [](const Message& event) {
        if (const BattlePower* power = BattlePowersHandler::GetPower(event.Text))
            PlaySound(power->GetStatusEffectActivatedSoundId());
    });
}

void BattleCombatantHUD::Awake() {
    battleScreen = GetNode().GetComponentInParent<BattleScreen>();
}

void BattleCombatantHUD::OnDisable() {
    orbToolTip.Close();
}

// The speed is only stored here, for the delays and tweens that divide or scale by it. SetSpeed is
// what passes it on to the animator, the health bar, the grid and the markers.
void BattleCombatantHUD::Init(Ref<Combatant> shown, float speed, PlayedCardRule playedCardRule, bool infiniteDeck,
                              bool hasOrbTooltip) {
    combatant = std::move(shown);
    battleSpeed = speed;
    explainsOrbs = hasOrbTooltip;
    healthBar->AllowMaxValueOverflow = true;
    pvpPowerTypeIcon->SetActive(false);
    // This and the next call read the combatant's meter, orbs and maximum health, so they have to
    // follow the assignment above.
    InitComboOrbs();
    UpdateHealthBarMax();

    // Exactly one of the three deck views is shown. The infinite deck flag matters only when cards
    // are discarded; otherwise the recycling view is shown whatever the flag says.
    const bool discards = playedCardRule == PlayedCardRule::MoveAllToDiscard;
    SetActive(deckSize, discards && !infiniteDeck);
    infiniteDeckObject->SetActive(discards && infiniteDeck);
    recyclingDeckObject->SetActive(!discards);

    const CombatantData& data = combatant->Data;
    profileName->SetPlainText(data.Name);
    avatarSlot->PopulateWithCombatant(data);
    thaumerTypeIcon->SetAlchemyType(data);
    // Any type other than healing and item gets the elementalist colour.
    thaumerTypeBackground->SetColor(data.ThaumerType == ThaumerType::Healing ? healerColor
                                    : data.ThaumerType == ThaumerType::Item  ? enchanterColor
                                                                             : elementalistColor);
    HighlightHealthBarForFTUE(false);
}

void BattleCombatantHUD::SetSpeed(float speed) {
    battleSpeed = speed;
    animator->SetSpeed(speed);
    healthBar->SetSpeed(speed);
    statusEffectsGrid->SetSpeed(speed);
    for (const auto& marker : comboOrbs) marker->SetSpeed(speed);
}

void BattleCombatantHUD::Refresh() {
    RefreshHealth();
    const auto cards = std::ssize(combatant->ShuffledDeck);
    SetText(deckSize, cards);
    // The limit itself already warns: with a limit of 5, five cards take the warning colour and
    // six the normal one.
    deckSize->SetColor(cards > cardsOnDeckMinLimitWarning ? cardsOnDeckNormalColor : cardsOnDeckLessThanLimitColor);
}

void BattleCombatantHUD::RefreshHealth() {
    // Health can fall below zero, and the bar is given 0 then.
    healthBar->SetCurrentPoints(static_cast<float>(std::max(combatant->Health(), 0)));
}

// Passes on the maximum only. The current points go to the bar through RefreshHealth.
void BattleCombatantHUD::UpdateHealthBarMax() {
    healthBar->Initialize(static_cast<float>(combatant->MaxHealth));
}

// An empty text hides the number instead of leaving an empty label on show.
void BattleCombatantHUD::UpdateReceivedDamageText(const std::string& damageText) {
    SetActive(damageNumber, !damageText.empty());
    SetText(damageNumber, damageText);
}

// Reads the texts from the combatant handed in, which need not be the one this HUD shows.
void BattleCombatantHUD::UpdateReceivedDamageAndHealText(const Combatant& source) {
    UpdateReceivedDamageText(source.DisplayedEffectDamage);
    SetActive(healNumber, !source.DisplayedEffectHeal.empty());
    SetText(healNumber, source.DisplayedEffectHeal);
}

void BattleCombatantHUD::DamageAnimation() {
    animator->Play(RECEIVED_DAMAGE_ANIMATION);
    PlaySound(SoundId::AttackSword);
}

// Returns while the effect still plays; EndHealFX goes on by itself and takes the highlight off
// later.
void BattleCombatantHUD::TriggerHealFX() {
    PlaySound(SoundId::GainLife);
    Node& effect = BattleEffectsHandler::ShowAt(BattleFX::Particles_Healer, healthBar->GetNode().WorldPosition());
    HighlightHealthBar(true);
    EndHealFX(effect);
}

Routine BattleCombatantHUD::EndHealFX(Ref<Node> effect) {
    const Ref<ParticleEmitter> particles = effect->GetComponent<ParticleEmitter>();
    // Ends at once if the effect has no emitter.
    co_await WaitWhile([particles] { return particles && particles->IsEmitting(); });
    // Shortened at higher speeds: a duration of 1 second lasts half a second at speed 2.
    co_await Delay(healthBarHighlightDuration / battleSpeed);
    HighlightHealthBar(false);
}

void BattleCombatantHUD::HighlightHealthBar(bool active) {
    if (active) return healthBar->DoHighlightHealthBarOn();
    healthBar->DoHighlightHealthBarOff();
    // Switching the highlight off also resets the healing particles, so the two vanish together.
    BattleEffectsHandler::ResetEffects({BattleFX::Particles_Healer});
}

void BattleCombatantHUD::InitComboOrbs() {
    // One slot more than the meter holds, for the final form: a meter of 5 gives 6 slots.
    const int slots = combatant->MaxComboMeter + 1;
    std::vector<Ref<ComboOrbMarker>> markers;
    for (const auto& child : comboOrbsContainer->ChildRefs())
        if (auto* marker = child->GetComponent<ComboOrbMarker>()) markers.emplace_back(marker);
    // A meter longer than the authored markers would index past them: it takes more of the same.
    while (std::ssize(markers) < slots)
        markers.emplace_back(orbTemplate.Instantiate<ComboOrbMarker>(comboOrbsContainer.Get()));
    // Surplus markers are hidden, not destroyed, so a later call with a longer meter finds them
    // among the children and uses them again.
    for (int index = 0; index < std::ssize(markers); ++index) markers[index]->GetNode().SetActive(index < slots);
    comboOrbs.assign(markers.begin(), markers.begin() + slots);

    // A longer meter than the usual one shrinks into the same room.
    const float usualSlots = BaseOpponent::BaseMaxComboMeter + 1;
    // If the usual meter is 5, it has 6 slots, and a meter of 7 has 8, which gives a scale of
    // 0.75. A shorter meter stays at 1 and is not enlarged.
    comboOrbsContainer->SetLocalScale(std::min(1.0f, usualSlots / static_cast<float>(comboOrbs.size())));

    for (const auto& marker : Markers(0, MeterSize())) marker->SetupForCombo();
    // The last marker belongs to the final form and stays disabled until one is played.
    comboOrbs.back()->SetupForFinalForm();
    comboOrbs.back()->DisableOrb();
    RefreshOrbs();
}

// Takes a half-open range and clamps it, so callers may pass counts beyond the meter. With a meter
// size of 5, (3, 8) gives markers 3 and 4, (-1, 2) gives 0 and 1, and a reversed range such as (4,
// 2) gives none.
std::vector<Ref<ComboOrbMarker>> BattleCombatantHUD::Markers(int first, int end) const {
    first = std::clamp(first, 0, MeterSize());
    return {comboOrbs.begin() + first, comboOrbs.begin() + std::clamp(end, first, MeterSize())};
}

void BattleCombatantHUD::RefreshOrbs() {
    const int orbs = combatant->ComboCount();
    for (const auto& marker : Markers(0, orbs)) marker->ShowComboOrb();
    // With 2 orbs on a meter of 5, markers 0 and 1 are lit and 2 to 4 are hidden.
    for (const auto& marker : Markers(orbs, MeterSize())) marker->HideComboOrb();
}

void BattleCombatantHUD::SetOrbIconVisibility(bool isVisible) {
    // Refreshes only when the meter was fully hidden. A repeated call while it is visible leaves
    // the markers as an animation may have set them.
    if (isVisible && comboOrbsCanvasGroup->Alpha() == 0) RefreshOrbs();
    comboOrbsCanvasGroup->SetAlpha(isVisible ? 1 : 0);
}

void BattleCombatantHUD::HighlightComboOrbs(bool active) {
    for (const auto& marker : comboOrbs) marker->Highlight(active);
}

void BattleCombatantHUD::ComboMasterActivated() {
    for (const auto& marker : Markers(0, combatant->ComboCount())) marker->ActivateComboMasterPower();
}

Task<> BattleCombatantHUD::MasterEnchanterActivated() {
    PlaySound(SoundId::OrbUse);
    co_await comboOrbs.back()->ActivateMasterEnchanterPower();
    // Rebuilds the row from the combatant's current maximum, and only after the animation, since
    // the rebuild may make another marker the last one.
    InitComboOrbs();
    HighlightComboOrbs(true);
}

// Picks the animation from the change in orbs and the kind of card, then hands its task back. The
// total is the count after the turn, so the count before is the total less the change.
Task<> BattleCombatantHUD::AnimateComboOrbsToHUD(int totalComboCount, int turnComboDelta, CardPtr cardModel,
                                                 Ref<IBattleCardView> cardView, bool skipMotionTweenToHUD) {
    const auto card = cardView.As<CardBattleView>();
    const int countBefore = totalComboCount - turnComboDelta;
    // A total of 4 after a gain of 2 means 2 before, so markers 2 and 3 are the ones gained.
    if (turnComboDelta > 0) return AnimateOrbsGained(Markers(countBefore, totalComboCount), card, skipMotionTweenToHUD);

    if (ComboManager::Instance().CardCanBeUsedInCombo(cardModel)) {
        // A combo card that changed nothing has nothing to show, so the task is empty.
        if (turnComboDelta == 0) return {};
        PlaySound(SoundId::OrbMeter);
        for (const auto& marker : Markers(0, -turnComboDelta)) marker->ComboLost();
        return card->OrbView().ComboLost(battleSpeed, Skipper());
    }
    // A total of 1 after a change of -3 means 4 before, so markers 1, 2 and 3 are spent. A fused
    // card that spent no orbs goes on to the final form animation.
    if (cardModel->IsFused() && turnComboDelta < 0)
        return AnimateOrbsSpent(Markers(totalComboCount, countBefore), card);
    return AnimateFinalFormOrb(totalComboCount, card, skipMotionTweenToHUD);
}

// The vector and the card are taken by value because the coroutine outlives the call that started
// it.
Task<> BattleCombatantHUD::AnimateOrbsGained(std::vector<Ref<ComboOrbMarker>> gained, Ref<CardBattleView> card,
                                             bool skipMotion) {
    if (!skipMotion)
        co_await card->OrbView().AnimateComboOrbDoobersToHUD(gained, comboOrbDelay, battleSpeed, Skipper(), false);
    // Lights the gained markers from the highest down, five frames apart.
    for (const auto& marker : gained | std::views::reverse) {
        marker->ActivateOrb();
        co_await DelayFrames(5);
    }
}

Task<> BattleCombatantHUD::AnimateOrbsSpent(std::vector<Ref<ComboOrbMarker>> spent, Ref<CardBattleView> card) {
    for (const auto& marker : spent | std::views::reverse) {
        marker->ActivateOrb();
        co_await DelayFrames(6);
    }
    // The first loop lights the spent markers one by one; only then do all of them go out
    // together.
    for (const auto& marker : spent | std::views::reverse) marker->ComboLost();
    co_await card->OrbView().ComboLost(battleSpeed, Skipper());
}

Task<> BattleCombatantHUD::AnimateFinalFormOrb(int totalComboCount, Ref<CardBattleView> card, bool skipMotion) {
    const Ref<ComboOrbMarker> slot = comboOrbs.back();
    if (!skipMotion)
        co_await card->OrbView().AnimateComboOrbDoobersToHUD({slot}, comboOrbDelay, battleSpeed, Skipper(), true);
    slot->ShowFinalForm();
    slot->Highlight(true);

    // Kept because the slide moves the icon itself. Without the reset at the end, the next final
    // form would start from the exit point.
    const Vec3 home = slot->Icon().LocalPosition();
    const Tween slide = Tweens::Move(slot->Icon(), finalFormExitTarget->WorldPosition(), finalFormExitTweenConfig.Time)
                            .SetEase(finalFormExitTweenConfig.Easing)
                            .SetTimeScale(battleSpeed);
    {
        // The inner block closes the section as soon as the slide has finished, before the marker
        // is put back.
        const SkippableSection section(
            Skipper(), SkippableBattleAnimationPhase::FinalFormOrbExitTween,
            {.Category = SkippableAnimationCategory::ComboOrbTweens, .ActiveTweens = {slide}});
        // Steps down the whole meter so the pace does not depend on the orbs held, but lights only
        // those that remain. With a meter size of 5 and a total of 2, it passes 4, 3 and 2
        // silently, then lights 1 and 0.
        for (int index = MeterSize(); index > 0;) {
            co_await DelayFrames(2);
            if (--index < totalComboCount) comboOrbs[index]->ActivateOrb();
        }
        co_await slide.Finished();
    }
    slot->DisableOrb();
    slot->Highlight(false);
    slot->Icon().SetLocalPosition(home);
    // A final form that is not fused may have paid orbs too.
    RefreshOrbs();
}

// Gives null when no orb is lit.
Ref<ComboOrbMarker> BattleCombatantHUD::GetLastAddedComboOrb() const {
    const auto lit = Markers(0, combatant->ComboCount());
    return lit.empty() ? nullptr : lit.back();
}

void BattleCombatantHUD::ToggleOrbTooltip() {
    if (!explainsOrbs) return;
    Node& meter = comboOrbsCanvasGroup->GetNode();
    orbToolTip.Toggle(meter, Localized("UI_BattleScreen_OrbsMeter_Tooltip"), ToolTipView::Pointing::Up, meter.Parent(),
                      OrbToolTipSize, OrbToolTipOffset);
}

void BattleCombatantHUD::RefreshStatusEffects() {
    statusEffectsGrid->SetStatusEffects(combatant->StatusEffects);
}

Task<> BattleCombatantHUD::AnimateRemovedStatusEffects() {
    return statusEffectsGrid->AnimateRemovedStatusEffects(
        combatant->StatusEffects, battleScreen->CreateStatusEffectIconAnimationContext(IsPlayerSide()));
}

// Splits at the first dot: "Burn.Tick" plays "Tick" on the icon of "Burn", and any further dots
// stay in the animation's name. A name without a dot, or an effect without an icon, plays nothing.
Task<> BattleCombatantHUD::PlayStatusEffectIconAnimationAsync(const std::string& dotFormatName) {
    const auto dot = dotFormatName.find('.');
    const auto icon = GetBattleStatusEffectIcon(dotFormatName.substr(0, dot));
    if (dot == std::string::npos || !icon) return {};
    return icon->PlayEffectAnimationAsync(battleScreen->CreateStatusEffectIconAnimationContext(IsPlayerSide()),
                                          dotFormatName.substr(dot + 1));
}

Task<> BattleCombatantHUD::PlayPowerEffectAnimationAsync(const std::string& powerEffectAnimationName) {
    if (powerEffectAnimationName.empty()) return {};
    Log::Info("Play HUD power effect anim: {}", powerEffectAnimationName);
    // The key carries side and animation, as in "HUD-left-ArmorSaves". With a shared key, the
    // section started second would replace the first.
    return PlaySkippableState(animator, powerEffectAnimationName, Skipper(),
                              fmt::format("HUD-{}-{}", IsPlayerSide() ? "left" : "right", powerEffectAnimationName),
                              SkippableAnimationCategory::HUDPowerEffect);
}

// Flies an effect from the given node to the slot where its icon will appear. The slot is chosen
// before the flight starts.
Task<> BattleCombatantHUD::AnimateStatusEffectToStatusEffectDoober(std::string effectName,
                                                                   Ref<Node> startRectReference) {
    const auto& endIcon = *GetNextOpenStatusEffectIconSlot(effectName).GetComponent<BattleStatusEffectIcon>();
    const auto doober = TakeFromPool<StatusEffectDoober>(PoolType::StatusEffectDoober, &battleScreen->GetNode());
    doober->Initialize(effectName, *startRectReference, endIcon, battleSpeed);
    // The pooled object is the key's actor, so several in flight at once have sections of their
    // own.
    const SkippableSection section(
        Skipper(), {"StatusEffectDoober", doober.Get()},
        {.Category = SkippableAnimationCategory::StatusEffectTrigger, .ActiveAnimator = doober->GetAnimator()});
    co_await doober->StartDooberAsync(false);
    ReturnToPool(doober);
}

Node& BattleCombatantHUD::GetNextOpenStatusEffectIconSlot(const std::string& effectName) const {
    return statusEffectsGrid->GetNextOpenStatusEffectIconSlot(effectName);
}

Ref<BattleStatusEffectIcon> BattleCombatantHUD::GetBattleStatusEffectIcon(const std::string& effectName) const {
    return statusEffectsGrid->GetStatusEffectIcon(effectName);
}

void BattleCombatantHUD::ActivatePVPPower(const PVPPower& pvpPower) {
    // Reset before the clip plays, so that its events count from the first step.
    pvpPowerSequenceState = PVPPowerSequence::Intro;
    animator->Play(ACTIVATE_PVP_POWER_ANIMATION);
    pvpPowerTypeIcon->SetActive(true);
    pvpPowerTypeIcon->SetAlchemyType(pvpPower);
}

void BattleCombatantHUD::HighlightCardPVPPowerIcon(bool value) {
    // Needs a Canvas on the icon's own node.
    pvpPowerTypeIcon->GetComponent<Canvas>()->SetOverrideSorting(value);
}

Combatant& BattleCombatantHUD::GetCombatant() const {
    return *combatant;
}

ThaumerType BattleCombatantHUD::GetThaumerType() const {
    return combatant->Data.ThaumerType;
}

// Decided by identity with the screen's player HUD, so it works only once Awake has found the
// screen.
bool BattleCombatantHUD::IsPlayerSide() const {
    return &battleScreen->HUD(true) == this;
}

Node& BattleCombatantHUD::GetHealthBarParent() const {
    return *healthBar->GetNode().Parent();
}

std::vector<Ref<Node>> BattleCombatantHUD::GetHealthBarTransformsForFTUE() const {
    return {healthBar->GetNode(), healthBarFTUEHighlight};
}

AvatarSlot& BattleCombatantHUD::GetAvatarSlot() const {
    return *avatarSlot;
}

// Measured at the card count's label, even when Init has hidden that label in favour of another
// deck view.
Vec3 BattleCombatantHUD::GetDeckPosition() const {
    return deckSize->GetNode().WorldPosition();
}

// Asked of the screen at each use, so the HUD keeps no copy that could differ from the screen's.
Ref<IBattleAnimationSkipper> BattleCombatantHUD::Skipper() const {
    return battleScreen->Skipper();
}

}  // namespace Halvery::ThaumerCore::Battle
