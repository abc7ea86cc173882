/*
 * Runs the turns of a battle by calling the rules directly and standing in for the screen, the HUD
 * and the card views. Start must come first and leads to the first choice; each PlayTurn then
 * resolves one choice and prepares the next hand, and PlayToEnd repeats that with the hinted
 * cards. A phase is finished for both sides before the next begins. What the rules ask of the
 * views is noted in `Requests` as text and finishes at once, so nothing waits for an animation.
 */
#include "support/game/turn_driver.hpp"

#include "battle/rules/battle_powers_handler.hpp"
#include "battle/rules/effects/status_effects.hpp"
#include "cards/model/alchemy_card.hpp"

namespace Halvery::Vantrel {
namespace {

// The player's side goes first in every phase, which decides whose effects the other side's
// effects already see.
constexpr bool PlayerThenOpponent[] = {true, false};

}  // namespace

void TurnDriver::Start() {
    battle->StartGame();
    battle->ApplyBattlegroundEffects();
    RunStartOfTurnEffects(false);
}

void TurnDriver::PlayTurn(CardPlay play, bool allowFusion) {
    battle->PlayCards(play.First, play.Second, allowFusion);
    for (const bool isPlayer : PlayerThenOpponent) {
        battle->Side(isPlayer).RemoveHandCardStatusEffectsOnCardPlay();
        battle->Side(isPlayer).FailedToTriggerPower = nullptr;
    }
    RunConflictEffects(EffectActivationPoint::PreConflict);
    for (const bool isPlayer : PlayerThenOpponent) {
        Activate(PowerActivationParameters::CreatePreDamageFusionParameters(this, isPlayer, false));
        Activate(PowerActivationParameters::CreatePreDamageFusionParameters(this, isPlayer, true));
    }
    // Both sides strike before the checks below, so the side struck first still hits back.
    for (const bool isPlayer : PlayerThenOpponent) Attack(isPlayer);
    for (const bool isPlayer : PlayerThenOpponent) {
        Activate(PowerActivationParameters::CreatePostDamageFusionParameters(this, isPlayer, false));
        Activate(PowerActivationParameters::CreatePostDamageFusionParameters(this, isPlayer, true));
    }
    RunConflictEffects(EffectActivationPoint::PostConflict);
    battle->ConcludeBattleChecks(false);
    // The hands and effects of a finished battle stay as the last conflict left them.
    if (battle->GameOver) return;

    // The discard has to come before the refill, which reads the bonus draws it adds. The effects
    // of the new turn then meet the new hand.
    Discard();
    Refill();
    RunStartOfTurnEffects(false);
    battle->ConcludeBattleChecks(true);
}

// The limit stops a battle that neither side can finish. One that is already over returns true
// without playing a turn.
bool TurnDriver::PlayToEnd(int turnLimit) {
    while (!battle->GameOver && battle->TurnCount() < turnLimit) {
        PlayTurn(battle->BattleMode().GetPlayerBestCardPlayFromHand());
    }
    return battle->GameOver;
}

ActivatedPower TurnDriver::Activate(PowerActivationParameters parameters) {
    const ActivatedPower activated = BattlePowersHandler::ActivatePower(parameters);
    if (activated == ActivatedPower::None) return activated;
    parameters.Performer->RemoveMarkedStatusEffects();
    BattlePowersHandler::PerformExtraAnimationsAsync(parameters.PowerName, parameters.AnimationContext, parameters);
    return activated;
}

// Extra cards from an effect at the start of a turn join the hand at once, as it has been refilled
// by then. Those from conflict effects stay queued until Refill moves them. The effect must also
// be a status effect, or the cast throws.
void TurnDriver::Fire(BattlePower& effect, PowerParameters parameters) {
    if (!effect.CanPowerBeActivated(parameters)) return;
    effect.ActivatePower(parameters);
    if (parameters.Performer->NextHandAdditionalCards.empty()) return;
    // On screen, the icon of an effect that draws extra cards brings them in.
    if (dynamic_cast<IBattleStatusEffect&>(effect).EffectActivationPoint() == EffectActivationPoint::StartOfTurn) {
        parameters.Performer->MoveAdditionalCardsIntoHand();
    }
}

void TurnDriver::RunStartOfTurnEffects(bool isFromRedraw) {
    // Both sides enter the new phase before the effects of either run.
    for (const bool isPlayer : PlayerThenOpponent) battle->Side(isPlayer).OnStartNextCombatPhase();
    for (const bool isPlayer : PlayerThenOpponent) {
        Combatant& owner = battle->Side(isPlayer);
        PowerParameters parameters(owner, battle->Side(!isPlayer), false, PowerResolveStep::PreDamage);
        parameters.IsTriggeredFromRedraw = isFromRedraw;
        for (const StatusEffectPtr& effect : owner.GetTriggerOrderedStatusEffects()) {
            // A redraw happens within a turn, so it fires only those of the player's effects that
            // ask for it.
            if (isFromRedraw && !(isPlayer && effect->ShouldTriggerOnRedraw())) continue;
            // The test for a redraw comes first, so that a redraw doesn't use up a turn of the
            // effect.
            const bool isActive = isFromRedraw || effect->TickDownTurnsRemaining();
            auto* power = dynamic_cast<BattlePowerEffect*>(effect.get());
            if (power && isActive && effect->EffectActivationPoint() == EffectActivationPoint::StartOfTurn) {
                Fire(*power, parameters);
            }
            // Outside the test above, because effects that act at other points also count down
            // here and may run out.
            owner.RemoveStatusEffectIfExpired(effect);
        }
    }
}

// Nothing counts down here; durations shrink only at the start of a turn. An effect that has
// expired by firing is removed at once.
void TurnDriver::RunConflictEffects(EffectActivationPoint point) {
    const auto step =
        point == EffectActivationPoint::PreConflict ? PowerResolveStep::PreDamage : PowerResolveStep::PostDamage;
    for (const bool isPlayer : PlayerThenOpponent) {
        Combatant& owner = battle->Side(isPlayer);
        for (const StatusEffectPtr& effect : owner.GetTriggerOrderedStatusEffects()) {
            auto* power = dynamic_cast<BattlePowerEffect*>(effect.get());
            if (!power || effect->EffectActivationPoint() != point) continue;
            Fire(*power, {owner, battle->Side(!isPlayer), false, step});
            owner.RemoveStatusEffectIfExpired(effect);
        }
    }
}

// Damage comes first, then the attacker's effects on impact, then the defender's, and last what
// the defender does about the damage taken.
void TurnDriver::Attack(bool isPlayer) {
    isPlayer ? battle->ApplyPlayerDamageToOpponent() : battle->ApplyOpponentDamageToPlayer();
    Combatant& defender = battle->Side(!isPlayer);
    for (const auto& effect : battle->Side(isPlayer).EffectsOf<IBattleStatusEffectImpactAnimation>()) {
        effect->ActivatePowerEffectOnOffensiveImpact();
    }
    for (const auto& effect : defender.EffectsOf<IBattleStatusEffectImpactAnimation>()) {
        effect->ActivatePowerEffectOnDefensiveImpact();
    }
    defender.ProcessDamageIntakeStatusEffects();
}

void TurnDriver::Discard() {
    Combatant& player = battle->CombatPlayer;
    if (player.PendingDiscardSelectionsFromHand > 0) {
        // Nobody is there to choose, so the first cards go: two pending discards take indexes 0
        // and 1.
        for (int i = 0; i < player.PendingDiscardSelectionsFromHand; ++i) player.HandIndexSelections.insert(i);
        player.DiscardSelectedHandIndexes();
        const int wanted = static_cast<int>(player.Hand.size()) + player.PendingDiscardReplacementCount;
        // Replacements beyond the usual hand size become bonus draws. If the maximum were 5, four
        // cards left and three replacements would make 7, so 2 are added.
        player.BonusDraws += std::max(wanted - BattleMode::MaxHandSize, 0);
    }
    Combatant& opponent = battle->CombatOpponent;
    if (opponent.PendingDiscardSelectionsFromHand > 0) opponent.PerformRandomHandDiscardAndReplacement();
}

void TurnDriver::Refill() {
    Combatant& player = battle->CombatPlayer;
    // Read before the reset on the next line, which clears the bonus draws.
    const int size = player.GetNextTurnMaxHandSizeWithBonusDraws();
    player.ResetBonusDrawsAndDiscards();
    const int inHand = static_cast<int>(player.Hand.size());
    // The deck may hold too few cards. For a size of 6 with 3 in hand and 1 queued, a deck of 10
    // gives 6 - 3 - 1 = 2 draws, and a deck of 1 gives 4 - 3 - 1 = 0.
    const int reachable = std::min(size, inHand + static_cast<int>(player.ShuffledDeck.size()));
    const int amount = reachable - inHand - static_cast<int>(player.NextHandAdditionalCards.size());
    // Moved only after the amount is worked out, or the queued cards would count twice.
    player.MoveAdditionalCardsIntoHand();
    battle->BattleMode().RefillHand(amount, DrawStep::None);
    battle->BattleMode().RefillOpponentHand();
}

Task<> TurnDriver::PlayCardRevealAsync(bool forPlayer) {
    Requests.emplace_back(forPlayer ? "reveal player" : "reveal opponent");
    return {};
}

void TurnDriver::ShowCard(const CardPtr& card, ThaumerType, BattlePlayType) {
    Requests.push_back("show " + card->CardName());
}

Task<> TurnDriver::AnimateComboOrbsToHUD(int, int turnComboDelta, CardPtr, Ref<IBattleCardView>, bool) {
    // The sign is always written, so 2 gives "orbs +2" and -1 gives "orbs -1".
    Requests.push_back(fmt::format("orbs {:+}", turnComboDelta));
    return {};
}

}  // namespace Halvery::Vantrel
