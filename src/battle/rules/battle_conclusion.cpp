/*
 * Decides when a battle is over and who won, then carries out the ending. ConcludeBattleChecks
 * picks the rule for both sides failing at once, and ConcludeWhenASideIsOut tests them for death,
 * for running out of cards and, on request, for an unplayable hand. Every verdict goes through
 * ConcludeBattle, where GameOver makes the first one final. Its steps build on each other: the
 * tiebreaker settles the result before it is stored, and the rewards exist before the event
 * reports them.
 */
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "battle/rules/battle_manager.hpp"
#include "battle/rules/pvp_power.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

bool IsDead(const Combatant& side) {
    return side.Health() <= 0;
}

bool CannotPlay(const Combatant& side) {
    return side.GetPlayableHand().empty();
}

// Unplayable cards still in hand do not help: two of them and an empty deck count as out.
bool IsOutOfCards(const Combatant& side) {
    return CannotPlay(side) && side.ShuffledDeck.empty();
}

void LogState(std::string_view label, const Combatant& side) {
    Log::Info("{} - ConcludeBattleCheck, {} '{}', Health: {}, Deck: {}, Hand: {}", BattleManager::LogTag, label,
              side.Data.Name, side.Health(), side.ShuffledDeck.size(), side.Hand.size());
}

BattlePhase PhaseOf(ResultTags result) {
    if (result == ResultTags::Tied) return BattlePhase::BATTLE_DRAW;
    return result == ResultTags::Won ? BattlePhase::BATTLE_WON : BattlePhase::BATTLE_LOST;
}

}  // namespace

void BattleManager::ConcludeBattleChecks(bool shouldCheckForUnplayableHand) {
    if (GameOver) return;
    Log::Info("{} - ConcludeBattleCheck, Battle mode: {}", LogTag, BattleModeName());
    LogState("Player", CombatPlayer);
    LogState("Opponent", CombatOpponent);
    // The setting matters only when both sides fail the same test: one way that is a tie, the
    // other way the higher health wins.
    if (GameSettings().VTROrigTieMechanic) {
        ConcludeBattleByDeathCheck(shouldCheckForUnplayableHand);
    } else {
        ConcludeBattleByRemainingHealthCheck(shouldCheckForUnplayableHand);
    }
}

void BattleManager::ConcludeBattleByDeathCheck(bool shouldCheckForUnplayableHand) {
    ConcludeWhenASideIsOut(shouldCheckForUnplayableHand, ResultTags::Tied);
}

void BattleManager::ConcludeBattleByRemainingHealthCheck(bool shouldCheckForUnplayableHand) {
    ConcludeWhenASideIsOut(shouldCheckForUnplayableHand, ResultByHealth());
}

// Ends the battle at once, without asking whether either side is out.
void BattleManager::BreakTiesByHealth() {
    ConcludeBattle(ResultByHealth());
}

// Compares health as it stands, with no floor at 0, so 7 against 4 is a win and equal values are a
// tie.
ResultTags BattleManager::ResultByHealth() const {
    if (CombatPlayer.Health() == CombatOpponent.Health()) return ResultTags::Tied;
    return CombatPlayer.Health() > CombatOpponent.Health() ? ResultTags::Won : ResultTags::Lost;
}

void BattleManager::ConcludeWhenASideIsOut(bool shouldCheckForUnplayableHand, ResultTags resultWhenBothAre) {
    const auto concludeWhen = [&](bool (*isOut)(const Combatant&)) {
        if (isOut(CombatPlayer)) {
            ConcludeBattle(isOut(CombatOpponent) ? resultWhenBothAre : ResultTags::Lost);
        } else if (isOut(CombatOpponent)) {
            ConcludeBattle(ResultTags::Won);
        }
    };
    // The order sets the priority, since more than one test may fire. If the player is dead and
    // the opponent out of cards, the first test concludes with Lost; the second then asks for Won,
    // which ConcludeBattle ignores.
    concludeWhen(IsDead);
    concludeWhen(IsOutOfCards);
    // Stricter than the test before it, as a hand without a playable card is enough even while the
    // deck still has cards.
    if (shouldCheckForUnplayableHand) concludeWhen(CannotPlay);
}

void BattleManager::ConcludeBattle(ResultTags result) {
    // Sets the flag and tests its old value in one step, so a further call, even one made from
    // inside this one, returns here.
    if (std::exchange(GameOver, true)) return;
    if (IsTestBattle()) {
        Log::Info("{} - ConcludeBattle, {}, Test Battle: {}", LogTag, BattleModeName(), result);
    } else {
        result = ApplyTiebreaker(result);
        Log::Info("{} - ConcludeBattle, {}: {}", LogTag, BattleModeName(), result);
        RecordBattleLength();
        ApplyConclusionSideEffects(result);
    }
    // Stored before OnConclude, so the mode can read the outcome while it works out the rewards.
    // Rewards and TextOutcome are then both ready for SendBattleEvent.
    Result = result;
    rewards = battleMode->OnConclude();
    if (!IsTestBattle()) TextOutcome = ToString(result);
    SendBattleEvent(PhaseOf(result));
    RewardDict = rewards;
}

// Turns the field from a start time into a length in seconds: started at 1000 and ended at 1180,
// it holds 180, which analytics multiplies to 180000. It may run only once per battle, as a second
// run would subtract the length from the clock.
void BattleManager::RecordBattleLength() {
    BattleStartTime = TimeManager::Instance().GetCurrentTimeTotalSeconds() - BattleStartTime;
}

ResultTags BattleManager::ApplyTiebreaker(ResultTags result) const {
    const bool playerHasIt = CombatPlayer.Data.PVPPower == PVPPower::TiebreakerPower;
    const bool opponentHasIt = CombatOpponent.Data.PVPPower == PVPPower::TiebreakerPower;
    // Only a tie can change, and only when exactly one side has the power. If both or neither have
    // it, the tie stands.
    if (result != ResultTags::Tied || playerHasIt == opponentHasIt) return result;
    return playerHasIt ? ResultTags::Won : ResultTags::Lost;
}

void BattleManager::ApplyConclusionSideEffects(ResultTags result) {
    const bool isFast = GameSettings().FastStarterPackEnabled;
    if (IsTutorialBattle()) {
        TutorialManager::Instance().SetMainTutorialCurrentStep(MainTutorialStep::BattleOpponentDefeated_12);
    } else if (!isFast || result == ResultTags::Lost) {
        ShopManager::Instance().TriggerStarterPack(isFast);
    }
}

}  // namespace Halvery::Vantrel
