/*
 * Runs the duel of two cards as a chain of animation states whose events call back into this
 * class. PlayCards fills the cards and starts the entrance; PerformAttacks starts the clash, whose
 * events hold the clip for defensive effects, apply each hit's damage and finally mark the
 * sequence as completed and the cards as gone. Two things are shared along the way:
 * currentBattleStep, which records the progress, and clashPhase, the skippable section now open.
 * Initialize has to run first, because the battle screen and manager stored there are used
 * throughout.
 */
#include "battle/scene/battle_vs_cards.hpp"

#include "app/audio/sound_id.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "battle/scene/fusion_power_animator_controller.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "home/tutorial/tutorial_screen.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

using Phase = SkippableBattleAnimationPhase;

constexpr const char* ENTER_SINGLE_CARD_ANIMATION = "EnterSingleCard";
constexpr const char* ENTER_COMBO_CARDS_ANIMATION = "EnterComboCards";
constexpr const char* IDLE_VERSUS_ANIMATION = "IdleVersus";
constexpr const char* CARDS_BATTLE_ANIMATION = "CardsBattle";
/// Entered by the controller itself after the clash.
[[maybe_unused]] constexpr const char* CARDS_BATTLE_EXIT_ANIMATION = "CardsBattleExit";
constexpr const char* CARD_REVEAL_LEFT_ANIMATION = "CardRevealLeft";
constexpr const char* CARD_REVEAL_RIGHT_ANIMATION = "CardRevealRight";
// HasReached treats this state as lying beyond every step.
constexpr const char* EMPTY_ANIMATION = "Empty";
/// While it is true, the clash holds for the tutorial's explanation.
constexpr const char* FTUE_BOOLEAN = "ftue";
/// Tells a reveal where to return to.
constexpr const char* ClashedParameter = "clashed";

}  // namespace

REGISTER_COMPONENT(BattleVSCards);

void BattleVSCards::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("cardLeft", cardLeft);
    bind("cardRight", cardRight);
    bind("comboText", comboText);
    bind("comboTextShadow", comboTextShadow);
    bind("playerPowers", playerPowerAnimator);
    bind("opponentPowers", opponentPowerAnimator);
    bind("clashPoint", cardAttackSource);
    bind("left", enchantPlayerSource);
    bind("right", enchantOpponentSource);
    // The same "left" node is bound a second time, here for its canvas, whose sorting the tutorial
    // step changes.
    bind("left", leftCardContainerCanvas);

    BindPowerEffectEvents(bind);
    // Registers mirrored events for both sides. The loop variable is captured by value because the
    // lambdas outlive the loop. For false, the first name becomes
    // AnimationEventPauseForOpponentAttackEffects.
    for (const bool player : {true, false}) {
        const char* side = player ? "Player" : "Opponent";
        bind.Method(fmt::format("AnimationEventPauseFor{}AttackEffects", side),
                    [this, player](const Message&) { PauseForAttackEffects(player); });
        bind.Method(fmt::format("AnimationEvent{}AttackImpact", side),
                    [this, player](const Message&) { AttackImpact(player); });
        // Here the side in the name is the one being hit, whereas in the two events above it is
        // the attacker.
        bind.Method(fmt::format("AnimationEventPauseForJustImpactOn{}Effects", side),
                    [this, player](const Message&) { PauseForJustImpactEffects(player); });
    }
    bind.Method("AnimationEventComboAnimationFusionCompleted",
                &BattleVSCards::AnimationEventComboAnimationFusionCompleted);
    bind.Method("AnimationEventSequenceCompleted", &BattleVSCards::AnimationEventSequenceCompleted);
    bind.Method("AnimationEventCardsExit", &BattleVSCards::AnimationEventCardsExit);
    bind.Method("AnimationEventFTUEStart", &BattleVSCards::AnimationEventFTUEStart);
    bind.Method("PlayWowSound", &BattleVSCards::PlayWowSound);
    bind.Method("PlayComboSound", &BattleVSCards::PlayComboSound);
}

void BattleVSCards::Initialize(Ref<BattleScreen> screen) {
    battleScreen = std::move(screen);
    battleManager = battleScreen->GetBattleManager();
    // The two animators are linked crosswise: each one receives the other as its counterpart.
    playerPowerAnimator->Initialize(battleScreen, opponentPowerAnimator);
    opponentPowerAnimator->Initialize(battleScreen, playerPowerAnimator);
    for (const bool isPlayer : {true, false}) {
        // The views are mirrored. For the right card, own means the opponent and rival the player,
        // so a clip event that says Own or Rival finds the proper HUD from either card.
        Card(isPlayer).AnimationViews = {.IsPlayerCard = isPlayer,
                                         .OwnCombatant = battleManager->Side(isPlayer),
                                         .RivalCombatant = battleManager->Side(!isPlayer),
                                         .OwnHUD = battleScreen->HUD(isPlayer),
                                         .RivalHUD = battleScreen->HUD(!isPlayer)};
    }
}

// The speed is stored too, because Pause overwrites the animator's speed with 0 and Resume needs a
// value to return to. A call during a pause sets the animator moving again.
void BattleVSCards::SetSpeed(float speed) {
    battleSpeed = speed;
    animator->SetSpeed(speed);
    playerPowerAnimator->SetSpeed(speed);
    opponentPowerAnimator->SetSpeed(speed);
    cardLeft->SetSpeed(speed);
    cardRight->SetSpeed(speed);
}

// Holds only this component's animator. The animators of the cards and powers run on, so effects
// can play while the clash stands still.
void BattleVSCards::Pause() {
    animator->SetSpeed(0);
}

void BattleVSCards::Resume() {
    animator->SetSpeed(battleSpeed);
}

void BattleVSCards::SetFusionAnimatorsEnabled(bool value) {
    playerPowerAnimator->AnimatorSetEnable(value);
    opponentPowerAnimator->AnimatorSetEnable(value);
}

void BattleVSCards::ResetFusionAnimators() {
    playerPowerAnimator->Reset();
    opponentPowerAnimator->Reset();
}

// Starts a round. The player's first card enters on the left; if only one of the two is given,
// that one goes left, so an absent card1 with a present card2 shows card2.
void BattleVSCards::PlayCards(const CardPtr& card1, const CardPtr& card2, bool allowsFusion) {
    allowFusion = allowsFusion;
    // Drops back to the first step, or the queries would go on reporting the hits of the previous
    // round.
    currentBattleStep = BattleSequenceStep::CardsEnter;
    animator->SetBool(ClashedParameter, false);
    // Raised only in a real battle that has reached this tutorial step. In a test battle the check
    // stops before it asks the tutorial manager.
    animator->SetBool(FTUE_BOOLEAN,
                      !battleManager->IsTestBattle() && TutorialManager::Instance().MainTutorialCurrentStep() ==
                                                            MainTutorialStep::BattleDamageDealt_8);

    cardLeft->Populate(card1 ? card1 : card2, BattlePlayType::None);
    if (!card1 || !card2) {
        // With a single card there is no fusion to wait for, so the opponent's card can take the
        // right side at once.
        ShowPlayedCard(false);
        SetText(comboText, "");
        SetText(comboTextShadow, "");
        return animator->Play(ENTER_SINGLE_CARD_ANIMATION);
    }
    // The right view is borrowed for the player's second card. The opponent's card replaces it in
    // AnimationEventComboAnimationFusionCompleted.
    cardRight->Populate(card2, BattlePlayType::SingleComboCard);
    animator->Play(ENTER_COMBO_CARDS_ANIMATION);
    const int streak = battleManager->PlayerComboTitleCount;
    // The limit itself still has its own text: a streak of 7 gives UI_BattleScreen_Combo_x7, while
    // 8 and above share the Max text.
    const std::string title = streak > MAX_COMBO_TITLE_COUNT ? std::string("UI_BattleScreen_Combo_Max")
                                                             : fmt::format("UI_BattleScreen_Combo_x{}", streak);
    SetTextForID(comboText, title);
    SetTextForID(comboTextShadow, title);
}

// Shows what the combatant holds at this moment rather than what PlayCards was given, so the
// battle state must be up to date before the call.
void BattleVSCards::ShowPlayedCard(bool isPlayer) {
    const Combatant& side = battleManager->Side(isPlayer);
    Card(isPlayer).ShowCard(side.Card, side.Data.ThaumerType, side.PlayCardType);
}

void BattleVSCards::PerformAttacks() {
    // They stay disabled until EnableFusionAnimators is called.
    SetFusionAnimatorsEnabled(false);
    animator->SetBool(ClashedParameter, true);
    animator->Play(CARDS_BATTLE_ANIMATION);
    // Opened by hand, since the clash has only just begun and no event has fired. The events that
    // follow close it.
    OpenPhase(Phase::BattlePlayerAttackWindUp);
}

void BattleVSCards::ActivatePreAttackFusionAbility(const PowerActivationParameters& powerParameters, bool forPlayer) {
    (forPlayer ? playerPowerAnimator : opponentPowerAnimator)->AnimateGenericPower(powerParameters);
}

void BattleVSCards::ActivatePostAttackFusionAbility(const PowerActivationParameters& powerParameters, bool forPlayer) {
    (forPlayer ? playerPowerAnimator : opponentPowerAnimator)->AnimateGenericPower(powerParameters);
}

void BattleVSCards::ActivatePowerEffect(const PowerActivationParameters& powerParameters, bool forPlayer) {
    (forPlayer ? playerPowerAnimator : opponentPowerAnimator)->AnimateGenericPowerEffect(powerParameters);
}

Task<> BattleVSCards::PlayCardRevealAsync(bool forPlayer) {
    // It plays in the middle of a power's sequence, for which the cards are paused.
    const float speedBefore = animator->Speed();
    // Goes to the battle speed, because at speed 0 the reveal would never finish and the wait
    // below would not end.
    Resume();
    co_await PlaySkippableState(animator, forPlayer ? CARD_REVEAL_LEFT_ANIMATION : CARD_REVEAL_RIGHT_ANIMATION,
                                battleScreen->Skipper(), {"CardReveal", this},
                                SkippableAnimationCategory::PowerTrigger);
    // Returns to the speed found on entry. If that was 0, the cards are held again and the
    // surrounding pause goes on.
    animator->SetSpeed(speedBefore);
    ShowPlayedCard(forPlayer);
}

bool BattleVSCards::AreCardsReadyForBattle() const {
    return animator->IsInState(IDLE_VERSUS_ANIMATION, 0);
}

bool BattleVSCards::IsInEmptyState() const {
    return animator->IsInState(EMPTY_ANIMATION, 0);
}

Vec3 BattleVSCards::EnchantPosition(bool isPlayer) const {
    return (isPlayer ? enchantPlayerSource : enchantOpponentSource)->WorldPosition();
}

CardBattleView& BattleVSCards::Card(bool isPlayer) const {
    return *(isPlayer ? cardLeft : cardRight);
}

// Replaces the open section, if there is one, with a section for the given phase. From
// SequenceCompleted on it does nothing, so an impact whose effects end late cannot open a phase
// that no further event of this clash would close.
void BattleVSCards::OpenPhase(Phase phase) {
    // A hit's effects may outlast the clash.
    if (currentBattleStep >= BattleSequenceStep::SequenceCompleted) return;
    clashPhase.emplace(
        battleScreen->Skipper(), phase,
        AnimationSkipperParams{.Category = SkippableAnimationCategory::ConflictAttack, .ActiveAnimator = animator});
}

// Swaps both views together: the left one from the player's first card to the card now held, the
// right one from the second card to the opponent's.
void BattleVSCards::AnimationEventComboAnimationFusionCompleted() {
    ShowPlayedCard(true);
    ShowPlayedCard(false);
}

Task<> BattleVSCards::PauseForAttackEffects(bool playerAttacks) {
    // Ends the wind-up before a possible wait, so its section does not stay open over the
    // defender's effects.
    clashPhase.reset();
    if (Combatant& defender = battleManager->Side(!playerAttacks); defender.HasIncomingDamageAlteringEffects()) {
        // The clip is held so that its impact event, which applies the damage, cannot arrive
        // before these effects have altered that damage.
        Pause();
        co_await battleScreen->HandleIncomingDamageAlteringPowerEffectsToCombatant(defender);
        Resume();
    }
    OpenPhase(playerAttacks ? Phase::BattlePlayerAttack : Phase::BattleOpponentAttack);
}

// Handles one hit: settles the printed numbers, applies the damage, sets off the impact effects,
// waits for their animations and then opens the next phase.
Task<> BattleVSCards::AttackImpact(bool playerAttacks) {
    clashPhase.reset();
    // Changes only the numbers printed on the cards. The combatants take their damage through the
    // manager below.
    Card(playerAttacks).OnAttackHit(Card(!playerAttacks));
    if (playerAttacks) {
        // Recorded before the first wait, so DidPlayerAttackHit already holds while the effects
        // are still playing.
        currentBattleStep = BattleSequenceStep::PlayerAttackHit;
        battleManager->ApplyPlayerDamageToOpponent();
    } else {
        currentBattleStep = BattleSequenceStep::OpponentAttackHit;
        battleManager->ApplyOpponentDamageToPlayer();
    }
    // The effects themselves act right here, one after another; only their animations are
    // collected. Damage intake is therefore processed after all impact effects have been
    // activated, but before their animations are awaited.
    std::vector<Task<>> animations = TriggerImpactEffects(playerAttacks);
    battleManager->Side(!playerAttacks).ProcessDamageIntakeStatusEffects();

    // A tap must not fast-forward half of a cascade.
    battleScreen->DisableAnimationSkipperInput();
    co_await WhenAll(std::move(animations));
    // Pairs with the disabling above and has to come after the wait, when the whole cascade has
    // played.
    battleScreen->EnableAnimationSkipperInput();

    // Comes after the wait, so that an icon is not taken away while its own animation may still be
    // running.
    battleScreen->AnimateRemovedStatusEffectsOnBothHUDs();
    battleManager->UpdateCravelContextStatusEffects();
    // The player strikes first. That hit leads into the opponent's wind-up, and the opponent's hit
    // leads back to neutral.
    OpenPhase(playerAttacks ? Phase::BattleOpponentAttackWindUp : Phase::BattleReturnToNeutral);
}

// Activates the attacker's impact effects and then the defender's, and returns their animations
// for the caller to await. An effect adds five entries, for two cards, two HUDs and one icon, so
// two effects yield ten.
std::vector<Task<>> BattleVSCards::TriggerImpactEffects(bool playerAttacks) {
    struct Names {
        std::string OwnCard, RivalCard, OwnHUD, RivalHUD, OwnIcon;
    };
    std::vector<Task<>> animations;
    const auto play = [&](bool owner, const Names& names) {
        // Both HUDs are refreshed after each effect, as the totals of either side may have
        // changed.
        for (const bool side : {true, false})
            battleScreen->HUD(side).UpdateReceivedDamageAndHealText(battleManager->Side(side));
        animations.push_back(Card(owner).PlayPowerEffectAnimationAsync(names.OwnCard));
        animations.push_back(Card(!owner).PlayPowerEffectAnimationAsync(names.RivalCard));
        animations.push_back(battleScreen->HUD(owner).PlayPowerEffectAnimationAsync(names.OwnHUD));
        animations.push_back(battleScreen->HUD(!owner).PlayPowerEffectAnimationAsync(names.RivalHUD));
        animations.push_back(battleScreen->HUD(owner).PlayStatusEffectIconAnimationAsync(names.OwnIcon));
    };

    for (const auto& effect : battleManager->Side(playerAttacks).EffectsOf<IBattleStatusEffectImpactAnimation>()) {
        effect->ActivatePowerEffectOnOffensiveImpact();
        const auto names = effect->ImpactAnimationNames();
        play(playerAttacks, {names.OwnCardAttackEffectAnimationName, names.RivalCardDefenseEffectAnimationName,
                             names.OwnHUDAttackEffectAnimationName, names.RivalHUDDefenseEffectAnimationName,
                             names.OwnAttackStatusEffectAndAnimationName});
    }
    // Now the owner is the defender, so its own card and HUD take the defense names and the
    // rival's take the attack names.
    for (const auto& effect : battleManager->Side(!playerAttacks).EffectsOf<IBattleStatusEffectImpactAnimation>()) {
        effect->ActivatePowerEffectOnDefensiveImpact();
        const auto names = effect->ImpactAnimationNames();
        play(!playerAttacks, {names.OwnCardDefenseEffectAnimationName, names.RivalCardAttackEffectAnimationName,
                              names.OwnHUDDefenseEffectAnimationName, names.RivalHUDAttackEffectAnimationName,
                              names.OwnDefenseStatusEffectAndAnimationName});
    }
    return animations;
}

// The argument names the side that was hit. Without matching effects the method returns before it
// touches the animator, and the clip runs on.
Task<> BattleVSCards::PauseForJustImpactEffects(bool onPlayer) {
    Combatant& defender = battleManager->Side(onPlayer);
    if (!defender.HasOnReceiveJustImpactEffects()) co_return;
    Pause();
    co_await battleScreen->HandleJustImpactEffectsToCombatant(defender);
    Resume();
}

void BattleVSCards::AnimationEventSequenceCompleted() {
    // No section opens after this point, because OpenPhase refuses once the step below is set.
    clashPhase.reset();
    currentBattleStep = BattleSequenceStep::SequenceCompleted;
}

void BattleVSCards::AnimationEventCardsExit() {
    AnimationEventTriggerOwnCardPowerEffect("ResetStatPanelLayer");
    AnimationEventTriggerRivalCardPowerEffect("ResetStatPanelLayer");
    currentBattleStep = BattleSequenceStep::CardsExit;
}

void BattleVSCards::AnimationEventFTUEStart() {
    TutorialManager& tutorial = TutorialManager::Instance();
    if (tutorial.MainTutorialCurrentStep() != MainTutorialStep::BattleDamageDealt_8) {
        Log::Error("Unexpected FTUE step '{}' during battle", tutorial.MainTutorialCurrentStep());
        // The clash is holding on this flag. No explanation will be shown on this path, so it must
        // be cleared here or the clip would stay stuck.
        return animator->SetBool(FTUE_BOOLEAN, false);
    }
    // Remembered so that the callback can put back exactly what was found, whether or not the
    // canvas was overriding.
    const bool wasRaised = leftCardContainerCanvas->OverrideSorting();
    leftCardContainerCanvas->SetOverrideSorting(false);
    TutorialScreen::Show(TutorialStep{.FtueKey = TutorialManager::FTUEMainTutorial,
                                      .Replacements = {{"name", battleManager->Opponent().Name}},
                                      .HighlightObjectsList = {GetNode()},
                                      .ContinueCallback = WhileAlive([this, wasRaised] {
                                          // Undoes the setup in order. The flag comes last, so the
                                          // clash goes on only when the highlight and the speech
                                          // bubble are gone.
                                          leftCardContainerCanvas->SetOverrideSorting(wasRaised);
                                          TutorialScreen::RestoreHighlightedObjects();
                                          TutorialScreen::HideSpeechBubble();
                                          animator->SetBool(FTUE_BOOLEAN, false);
                                      })});
    PlaySound(SoundId::Wow);
    // The step advances at once, without waiting for the player to continue.
    tutorial.AdvanceFTUEStep();
}

void BattleVSCards::PlayWowSound() {
    if (allowFusion && battleManager->CombatPlayer.ComboCount() > 0) PlaySound(SoundId::Wow);
}

void BattleVSCards::PlayComboSound() {
    using enum SoundId;
    static constexpr std::array Cheers{Good, Great, Awesome, Outstanding, Perfect, Marvelous, Extreme, Masterful};
    const int streak = battleManager->PlayerComboTitleCount;
    // A streak of 1 plays Good, the entry at index 0, and 8 plays Masterful. Higher ones are
    // capped: for 12, min(12, 8) - 1 gives 7. The test for a positive streak is needed because 0
    // would wrap around to a huge index.
    if (streak > 0) PlaySound(Cheers[std::min<std::size_t>(streak, Cheers.size()) - 1]);
}

// At this level own is always the left card and rival the right one, whichever side performs.
void BattleVSCards::AnimationEventTriggerOwnCardPowerEffect(const std::string& name) {
    cardLeft->PlayPowerEffectAnimationAsync(name, battleScreen->Skipper());
}

void BattleVSCards::AnimationEventTriggerRivalCardPowerEffect(const std::string& name) {
    cardRight->PlayPowerEffectAnimationAsync(name, battleScreen->Skipper());
}

// Both HUD events go through the player's animator, so own and rival are not swapped when the
// opponent performs.
void BattleVSCards::AnimationEventTriggerOwnHUDPowerEffect(const std::string& name) {
    playerPowerAnimator->AnimationEventTriggerOwnHUDPowerEffect(name);
}

void BattleVSCards::AnimationEventTriggerRivalHUDPowerEffect(const std::string& name) {
    playerPowerAnimator->AnimationEventTriggerRivalHUDPowerEffect(name);
}

}  // namespace Halvery::ThaumerCore::Battle
