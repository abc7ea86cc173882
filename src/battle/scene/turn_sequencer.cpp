/*
 * Runs a turn on the battle screen, from picking a card to holding the next hand. The play is
 * handed to battleManager first and then shown in phases: powers before the damage, the clash,
 * powers after it and the cards' exit. Discards, the refill and the effects of the new turn
 * follow. The flag skipCardPlayAnimations, which may change in mid-turn, leaves out visual phases
 * and ends waits, while the refill and the closing checks still run. Card views and the model's
 * hand share indexes, so the order in which the two change matters.
 */
#include "app/audio/sound_id.hpp"
#include "app/data/feature_manager.hpp"
#include "battle/scene/battle_combatant_hud.hpp"
#include "battle/scene/battle_effects_handler.hpp"
#include "battle/scene/battle_hand_view.hpp"
#include "battle/scene/battle_popup_parameters.hpp"
#include "battle/scene/battle_screen.hpp"
#include "battle/scene/battle_thaumer_powers_view.hpp"
#include "battle/scene/battle_vs_cards.hpp"
#include "battle/scene/card_battle_view.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/alchemy_card.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::ThaumerCore::Battle {
namespace {

using Phase = SkippableBattleAnimationPhase;
using Category = SkippableAnimationCategory;
using Powers = PowerActivationParameters;

// How long each wait of the clash may take at normal speed, before the watchdog's margin.
constexpr Seconds PLAYER_ATTACK_HIT{0.5};
constexpr Seconds OPPONENT_ATTACK_HIT{1.55};
constexpr Seconds BATTLE_SEQ_COMPLETE{1.15};
constexpr Seconds CARDS_LEAVE{0.25};
// With this margin, a missing opponent's hit is logged after 1.55 + 0.5 = 2.05 seconds.
constexpr Seconds EVENT_PADDING{0.5};

constexpr float UnaffordableOfferAlpha = 0.33f;

// A negative index stands for no card, as when only one is played, and gives null. The copy
// receives the hand card's status effects in a step of its own, so it can still show them after
// the original has lost them.
CardPtr CopyOfHandCard(const Combatant& side, int index) {
    if (index < 0) return nullptr;
    const CardPtr copy = AlchemyCard::CopyCard(side.Hand.at(index));
    copy->InheritStatusEffects(side.Hand[index]);
    return copy;
}

std::string DebugTextOf(const CardPtr& card) {
    return card ? card->ToDebugString() : std::string();
}

// Signed, so that differences such as target - held can fall below zero and be clamped instead of
// wrapping round.
int CountOf(const CardList& cards) {
    return static_cast<int>(cards.size());
}

}  // namespace

void BattleScreen::PickCard(int cardIndex) {
    // A second click must not open another popup over the one that is waiting for an answer.
    if (UI().IsActive("BattleComboablePopup") || UI().IsActive("BattleFinalFormPopup")) return;
    Log::Info("[BattleScene] - PickCard");
    OverrideUIBackButton(true);

    BattlePlayCardsParameters choice;
    choice.BattleManager = battleManager;
    choice.CardIndex = cardIndex;
    choice.OnPlayCards = WhileAlive([this](int first, int second, bool fuse) { PlayCards(first, second, fuse); });
    choice.OnCancel = WhileAlive([this] { CancelPlay(); });
    choice.OnDestroyCallback = WhileAlive([this] { TakeBackButton(); });
    choice.PlayerComboHighlights = playerCombatantHUD;
    const bool combines = ComboManager::Instance().CardCanBeUsedInCombo(CombatPlayer().Hand.at(cardIndex));
    UI().ActivateGUI(combines ? "BattleComboablePopup" : "BattleFinalFormPopup", choice);
    // Input stays off until CancelPlay, or the end of a turn that does not finish the battle,
    // turns it on again.
    DisableInput();
    PlaySound(SoundId::ButtonClick);
}

void BattleScreen::CancelPlay() {
    Log::Info("[BattleScene] - CancelPlay");
    battleHandView->ShowHand(true);
    EnableInput();
}

Task<> BattleScreen::PlayCards(int cardIndex1, int cardIndex2, bool allowFusion) {
    Log::Info("[BattleScene] - PlayCards");
    // Playing a card counts as keeping the hand, so an offer that is still open is closed as if
    // its button had been clicked.
    if (deadHandContainer->ActiveSelf()) OnKeepDeadHandButtonClicked();
    if (confirmHandContainer->ActiveSelf()) OnKeepHandButtonClicked();
    EnableAnimationSkipperInput();
    lastCardPlayTask = PlayCardsTask(cardIndex1, cardIndex2, allowFusion);
    co_await lastCardPlayTask;
    DisableAnimationSkipperInput();
}

// Later steps build on earlier ones: discards come before the refill, which counts the cards still
// held, and the effects of the new turn come after it, when the new hand is there.
Task<> BattleScreen::PlayCardsTask(int cardIndex1, int cardIndex2, bool allowFusion) {
    co_await EnterCards(cardIndex1, cardIndex2, allowFusion);
    CombatPlayer().FailedToTriggerPower = CombatOpponent().FailedToTriggerPower = nullptr;
    if (!skipCardPlayAnimations) co_await PlayPreDamagePhase();
    // Not guarded like its neighbours, because it tests the flag before each visual step itself
    // and skipping may begin halfway through.
    co_await PlayClash();
    if (!skipCardPlayAnimations) co_await PlayPostDamagePhase();

    battleManager->UpdateCravelContextStatusEffects();
    // The checks run here for the clash and again after the effects of the new turn, since those
    // can end the battle too. GameOver is read after each.
    battleManager->ConcludeBattleChecks(false);
    co_await LetCardsLeave();
    if (battleManager->GameOver) {
        GrantRewardsAndShowBattleFinishPopup();
        RefreshUI();
        Log::Info("[BattleScene] - PlayCardsTask completed");
        co_return;
    }

    // Only the player is asked. The opponent's discards are chosen at random and take no time.
    if (CombatPlayer().PendingDiscardSelectionsFromHand > 0) co_await PromptForDiscard();
    if (CombatOpponent().PendingDiscardSelectionsFromHand > 0)
        CombatOpponent().PerformRandomHandDiscardAndReplacement();
    co_await RefillHands();
    if (battleManager->TutorialMode) ProgressNextStep();
    Log::Info("[BattleScene] - PlayCardsTask hand refill completed");
    co_await HandleStartOfNewTurnPowerEffects(false);
    HandleDeadHandFeedback();

    battleManager->ConcludeBattleChecks(true);
    if (battleManager->GameOver) co_return GrantRewardsAndShowBattleFinishPopup();
    EnableInput();
    RefreshUI();
    Log::Info("[BattleScene] - PlayCardsTask completed");
}

Task<> BattleScreen::EnterCards(int cardIndex1, int cardIndex2, bool allowFusion) {
    // Both copies are made first, while the indexes are still sure to point at the chosen cards.
    // After battleManager has taken the play, the same index may mean another card.
    const CardPtr card1 = CopyOfHandCard(CombatPlayer(), cardIndex1);
    const CardPtr card2 = CopyOfHandCard(CombatPlayer(), cardIndex2);
    battleHandView->RemoveCardsFromHand({cardIndex1, cardIndex2});
    battleManager->PlayCards(cardIndex1, cardIndex2, allowFusion);
    Log::Info("Player played {}", DebugTextOf(CombatPlayer().Card));
    Log::Info("Opponent played {}", DebugTextOf(CombatOpponent().Card));
    CombatPlayer().RemoveHandCardStatusEffectsOnCardPlay();
    CombatOpponent().RemoveHandCardStatusEffectsOnCardPlay();

    const SkippableSection section(Skipper(), Phase::CardsAppear,
                                   {.Category = Category::CardsEnter, .ActiveAnimator = battleVSCards->GetAnimator()});
    if (!skipCardPlayAnimations) battleVSCards->PlayCards(card1, card2, allowFusion);
    // Also ends when the view is gone, so the turn cannot hang on a flag that nobody will set. The
    // view is tested before it is asked.
    co_await WaitUntil(
        [this] { return skipCardPlayAnimations || !battleVSCards || battleVSCards->AreCardsReadyForBattle(); });
}

Task<> BattleScreen::PlayPreDamagePhase() {
    co_await HandlePreConflictPowerEffects();
    // The player's orbs and powers run to the end before the opponent's begin, and each sequence
    // is awaited so that no two overlap.
    for (const bool isPlayer : {true, false}) {
        const Combatant& side = battleManager->Side(isPlayer);
        if (!side.HasTrait(TraitsConstants::HidesComboPointsTrait)) {
            co_await HUD(isPlayer).AnimateComboOrbsToHUD(side.ComboCount(), side.OrbGain, side.Card,
                                                         CardViewOf(isPlayer), false);
        }
        co_await ActivatePowersSequence(Powers::CreatePreDamageFactionParameters(this, isPlayer));
        co_await ActivatePowersSequence(Powers::CreatePreDamageFusionParameters(this, isPlayer, false));
        co_await ActivatePowersSequence(Powers::CreatePreDamageFusionParameters(this, isPlayer, true));
    }
}

// Each wait starts when the one before has ended, so the nominal times count from the previous hit
// and not from the start of the clash.
Task<> BattleScreen::PlayClash() {
    if (!skipCardPlayAnimations) battleVSCards->PerformAttacks();
    co_await WaitForCards(&BattleVSCards::DidPlayerAttackHit, "DidPlayerAttackHit", PLAYER_ATTACK_HIT);
    if (!skipCardPlayAnimations) ShowHit(true);
    co_await WaitForCards(&BattleVSCards::DidOpponentAttackHit, "DidOpponentAttackHit", OPPONENT_ATTACK_HIT);
    // Closes the section of the player's projectile before ShowHit can open the opponent's in the
    // same member. After a blocked hit there is none, and the reset does nothing.
    projectileSection.reset();
    if (!skipCardPlayAnimations) ShowHit(false);
    co_await WaitForCards(&BattleVSCards::IsAttackSequenceCompleted, "IsAttackSequenceCompleted", BATTLE_SEQ_COMPLETE);
    projectileSection.reset();
}

// Shows one side's hit at the point where the cards meet, and only if it gets through also throws
// a projectile at the defender's HUD.
void BattleScreen::ShowHit(bool playerAttacks) {
    using enum BattleFX;
    const Combatant& attacker = battleManager->Side(playerAttacks);
    const Combatant& defender = battleManager->Side(!playerAttacks);
    // A tie is blocked: an attack of 5 against a defence of 5 does not get through, one of 6 does.
    const bool breaksThrough = defender.Card->DefensePower < attacker.Card->AttackPower;
    const Vec3 clashPoint = battleVSCards->AttackSourcePosition();

    if (playerAttacks) {
        BattleEffectsHandler::ResetEffects(
            {Particles_CardAttackHit, Particles_CardAttackBlocked, Projectile_Sword, Projectile_Sword_Opponent});
    } else {
        // Leaves out Projectile_Sword_Opponent, which the player's hit has thrown just before and
        // which may still be in flight.
        BattleEffectsHandler::ResetEffects({Particles_CardAttackHit, Particles_CardAttackBlocked, Projectile_Sword});
    }
    Node& effect =
        BattleEffectsHandler::ShowAt(breaksThrough ? Particles_CardAttackHit : Particles_CardAttackBlocked, clashPoint);
    // The opponent's hit is mirrored left to right.
    const Vec3 facing{playerAttacks ? 1 : -1, 1, 1};
    effect.SetLocalScale(facing);
    // Mirrored twice, a word reads the right way round.
    if (Node* word = effect.FindDescendant("word")) word->SetLocalScale(facing);
    if (!breaksThrough) return;

    BattleCombatantHUD& hud = HUD(!playerAttacks);
    // The text is ready before the projectile leaves, because the callbacks in ThrowAtHUD start
    // the damage animation later.
    hud.UpdateReceivedDamageText(fmt::format("-{}", defender.ConflictDamageTaken));
    const Tween flight = ThrowAtHUD(playerAttacks ? Projectile_Sword_Opponent : Projectile_Sword, clashPoint, hud);
    projectileSection.emplace(Skipper(), playerAttacks ? Phase::PlayerAttackTween : Phase::OpponentAttackTween,
                              AnimationSkipperParams{.Category = Category::ConflictAttack, .ActiveTweens = {flight}});
}

Tween BattleScreen::ThrowAtHUD(BattleFX projectile, Vec3 origin, BattleCombatantHUD& target) {
    // The callbacks run after this call has returned, so they hold a reference of their own
    // instead of the parameter.
    const Ref<BattleCombatantHUD> hud = target;
    return TweenUtils::ProjectileSequence(
        BattleEffectsHandler::ShowAt(projectile, origin), origin, target.AttackTargetPosition(),
        projectileMovementTweenConfig, projectileFadeOutTweenConfig, battleSpeed, [hud] { hud->DamageAnimation(); },
        [hud] { hud->RefreshHealth(); });
}

Task<> BattleScreen::PlayPostDamagePhase() {
    battleVSCards->EnableFusionAnimators();
    // Here fusion powers come before faction powers, the reverse of the phase before the damage.
    for (const bool isPlayer : {true, false}) {
        co_await ActivatePowersSequence(Powers::CreatePostDamageFusionParameters(this, isPlayer, false));
        co_await ActivatePowersSequence(Powers::CreatePostDamageFusionParameters(this, isPlayer, true));
        co_await ActivatePowersSequence(Powers::CreatePostDamageFactionParameters(this, isPlayer));
    }
    co_await HandlePostConflictPowerEffects();
}

Task<> BattleScreen::LetCardsLeave() {
    const SkippableSection section(Skipper(), Phase::CardsLeave,
                                   {.Category = Category::CardsExit, .ActiveAnimator = battleVSCards->GetAnimator()});
    // Not awaited, so the expiring icons do not hold up the cards' exit.
    AnimateRemovedStatusEffectsOnBothHUDs();
    co_await WaitForCards(&BattleVSCards::DidCardsLeave, "DidCardsLeave", CARDS_LEAVE);

    playerCombatantHUD->SetOrbIconVisibility(!CombatPlayer().HasTrait(TraitsConstants::HidesComboPointsTrait));
    battleHandView->UpdateCardStats();
    battleHandView->UpdatePlayerHandStatusEffectsVisuals();
    // The hand comes back only after the wait, when the played cards have left or skipping has
    // ended it.
    battleHandView->ShowHand(true);
}

// Waits until the given flag of the card view is true. The watchdog runs only with the logging
// feature on, and it merely writes an error: it never ends the wait.
Task<> BattleScreen::WaitForCards(bool (BattleVSCards::*flag)() const, std::string id, Seconds nominalTime) {
    Task<> watchdog;
    if (FeatureManager::Instance().IsFeatureEnabled(FeatureNames::CardBattleAnimationLogging))
        watchdog = WaitForWhileLoopTimerTask(id, nominalTime + EVENT_PADDING);
    co_await WaitUntil([this, flag] { return skipCardPlayAnimations || !battleVSCards || (*battleVSCards.*flag)(); });
    // Stopped as soon as the wait is over, so a hit that comes in time logs nothing.
    watchdog.Stop();
}

Routine BattleScreen::WaitForWhileLoopTimerTask(std::string id, Seconds waitTime) {
    co_await Delay(waitTime);
    Log::Error("Card Lockup timer expired\n{}", id);
}

// Lets the player pick cards and waits until ConfirmDiscardAction is empty, which marks the prompt
// as answered. If skipping ends the wait early, whatever has been picked so far is discarded.
Task<> BattleScreen::PromptForDiscard() {
    Combatant& player = CombatPlayer();
    discardHandView->ConfirmDiscardAction = [this] { discardHandView->Hide(); };
    discardHandView->Show(DiscardPicksLeft());
    battleHandView->EnableInput([this](int cardIndex) { PickCardToDiscard(cardIndex); }, true);
    battleHandView->MoveCardsAfterPlay(0);
    // A lock-out waits for this turn, so the turn must not wait for the player.
    co_await WaitUntil(
        [this] { return skipCardPlayAnimations || !discardHandView || !discardHandView->ConfirmDiscardAction; });
    discardHandView->Hide();

    // The views go first, while HandIndexSelections still holds the indexes of the picked cards.
    battleHandView->RemoveCardsFromHand({player.HandIndexSelections.begin(), player.HandIndexSelections.end()});
    player.DiscardSelectedHandIndexes();
    battleHandView->DisableInput();
    // Replacements that would not fit become bonus draws. With a limit of 5, four cards left and
    // two replacements give 4 + 2 - 5 = 1.
    player.BonusDraws +=
        std::max(CountOf(player.Hand) + player.PendingDiscardReplacementCount - BattleMode::MaxHandSize, 0);
}

int BattleScreen::DiscardPicksLeft() const {
    const Combatant& player = CombatPlayer();
    // A banned card cannot be picked: asked for more than the others, the prompt could never be confirmed.
    const auto pickable =
        std::ranges::count_if(player.Hand, [&](const CardPtr& card) { return !player.IsCardBanned(card); });
    // With 3 discards pending, 2 cards that may be picked and 1 already picked, min(3, 2) - 1
    // leaves 1 to go.
    return std::min(player.PendingDiscardSelectionsFromHand, static_cast<int>(pickable)) -
           static_cast<int>(player.HandIndexSelections.size());
}

void BattleScreen::PickCardToDiscard(int cardIndex) {
    const auto view = battleHandView->GetCardView(cardIndex);
    if (!view) return;
    std::set<int>& picked = CombatPlayer().HandIndexSelections;
    // Clicking a picked card takes it back, even when no picks are left. A new card is added only
    // while some remain.
    if (picked.erase(cardIndex) == 0 && DiscardPicksLeft() > 0) picked.insert(cardIndex);
    view->Highlight(picked.contains(cardIndex));
    discardHandView->Show(DiscardPicksLeft());
}

// Changes the model at once and returns only the drawing as a task. The counts are taken first,
// since every later step alters the hand.
Task<> BattleScreen::RefillHands() {
    Combatant& player = CombatPlayer();
    const int held = CountOf(player.Hand);
    const int additional = CountOf(player.NextHandAdditionalCards);
    // The deck limits the target. With room for 6, 3 held and 10 in the deck it is 6, and 1
    // additional card leaves 2 to draw. With a single card in the deck it is 4, and nothing is
    // drawn.
    const int target = std::min(player.GetNextTurnMaxHandSizeWithBonusDraws(), held + CountOf(player.ShuffledDeck));
    const int refill = std::max(target - held - additional, 0);
    // Must follow the line that reads the bonus draws, or they would be lost.
    player.ResetBonusDrawsAndDiscards();

    MakeRoomInHand(additional, refill);
    player.MoveAdditionalCardsIntoHand();
    battleManager->BattleMode().RefillHand(refill, DrawStep::None);
    battleManager->BattleMode().RefillOpponentHand();
    battleHandView->UpdateCardStats();
    return DrawNewCards();
}

void BattleScreen::MakeRoomInHand(int additionalCards, int drawnCards) {
    constexpr int HandLimit = BattleMode::MaxHandSizeWithAdditionalCards;
    // Additional cards push the last ones out of a full hand.
    const int kept = std::max(HandLimit - additionalCards, 0);
    while (battleHandView->CardViewCount() > kept) battleHandView->RemoveCardsFromHand({kept});
    battleHandView->MoveCardsAfterPlay(std::min(additionalCards, HandLimit) + drawnCards);
}

Task<> BattleScreen::DrawNewCards() {
    // The model must be filled before this: 6 cards in the hand and 4 views mean 2 to draw.
    return battleHandView->DrawCards(false, CountOf(CombatPlayer().Hand) - battleHandView->CardViewCount());
}

void BattleScreen::HandleDeadHandFeedback() {
    const BattleMode& mode = battleManager->BattleMode();
    const int cost = mode.GetDeadHandRedrawCost();
    // The offer is made only for a dead hand and only where a redraw has a cost.
    if (cost <= 0 || !mode.GetPlayerHasDeadHand()) return;

    const bool affordable = CombatPlayer().GetUsableComboPoints() >= cost;
    SetText(redrawDeadHandPrice, fmt::format("-{}", cost));
    // An earlier redraw may still be shrinking the container, and its completion would hide this
    // new offer. The scale is reset because that tween ends at zero.
    Tweens::KillAll(*deadHandContainer);
    deadHandContainer->SetLocalScale(1.0f);
    deadHandContainer->SetActive(true);
    // An offer the player cannot pay for is still shown, but faded and without reaction to clicks.
    redrawDeadHandButton->SetInteractable(affordable);
    deadHandCanvasGroup->SetInteractable(affordable);
    deadHandCanvasGroup->SetAlpha(affordable ? 1 : UnaffordableOfferAlpha);
}

void BattleScreen::OnKeepDeadHandButtonClicked() {
    deadHandContainer->SetActive(false);
    introOverlay->SetActive(false);
    PlaySound(SoundId::ButtonClick);
}

Task<> BattleScreen::OnRedrawDeadHandButtonClicked() {
    // A second click finds input already off and cannot pay for another redraw.
    if (!isInputEnabled) co_return;
    DisableInput();
    redrawDeadHandButton->SetInteractable(false);
    PlaySound(SoundId::ButtonClick);

    Combatant& player = CombatPlayer();
    player.OrbGain = battleManager->BattleMode().GetDeadHandRedrawCost();
    // With 5 usable points and a cost of 3, the count becomes 2.
    player.SetComboCount(player.GetUsableComboPoints() - player.OrbGain);
    playerCombatantHUD->RefreshOrbs();
    Tweens::Scale(*deadHandContainer, 0.0f, scaleOutDeadHandPrompTweenConfig.Time)
        .SetEase(scaleOutDeadHandPrompTweenConfig.Easing)
        .OnComplete([this] { deadHandContainer->SetActive(false); });
    introOverlay->SetActive(false);

    // The old views are cleared before the model deals new cards, and the whole hand is then drawn
    // afresh.
    battleHandView->ResetHand();
    battleManager->RedrawCardsOnDeadHand();
    co_await DrawWholeHand(false);
    co_await OnDrawCompletedTask(true);
}

}  // namespace Halvery::ThaumerCore::Battle
