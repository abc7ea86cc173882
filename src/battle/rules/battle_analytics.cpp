/*
 * Builds the analytics event for a phase of a battle and sends it. SendBattleEvent filters out
 * test battles and asks the battle mode for the parameters, which GetAnalytics collects from the
 * battle, the player, the opponent and the currency balances. Events after the start also carry
 * what happened during play, added by AddCourseOfBattle. Values are read at the moment of the
 * call, so rewards and outcome have to be in place before the event is sent.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "battle/rules/battle_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"

namespace Halvery {
namespace {

const char* ContextOf(BattlePhase phase) {
    switch (phase) {
        case BattlePhase::BATTLE_START: return "Battle Start";
        case BattlePhase::BATTLE_QUIT: return "Battle Quit";
        case BattlePhase::BATTLE_DRAW: return "Battle Draw";
        case BattlePhase::BATTLE_WON: return "Battle Won";
        case BattlePhase::BATTLE_END: return "Battle End";
        case BattlePhase::BATTLE_LOST: return "Battle Lost";
    }
    // Reached only by a value that no case names. The switch has no default, which lets a compiler
    // warn when a new phase is left out.
    return "";
}

// Reports one value for both kinds of side: the class power where there is one, otherwise the
// plain class, as for an opponent whose PVPPower was never filled.
std::string PowerOrClass(const std::string& powerName, ThaumerType type) {
    return powerName.empty() ? ToString(type) : powerName;
}

// Holds figures that mean something only once play has begun, such as ending health, orbs and dead
// hands. The keys are what the receiving end sees, mixed styles included, so renaming one starts a
// new parameter there.
void AddCourseOfBattle(JsonObject& parameters, const BattleManager& battle) {
    parameters["redrawStartingHand"] = battle.DidRedraw();
    parameters["endingHealth"] = battle.CombatPlayer.Health();
    parameters["opponentEndingHealth"] = battle.CombatOpponent.Health();
    parameters["totalOrbsGenerated"] = battle.PlayerOrbsGained;
    parameters["opponentTotalOrbsGenerated"] = battle.OpponentOrbsGained;
    parameters["non_combo_count_opponent"] = battle.OpponentNonComboCount;
    parameters["totalOrbsSpent"] = battle.PlayerOrbsConsumed;
    parameters["opponentTotalOrbsSpent"] = battle.OpponentOrbsConsumed;
    const auto addUsage = [&](std::string_view name, const BattleManager::Usage& usage) {
        // An empty table is left out altogether, so a missing key means that nothing of the kind
        // was used. A filled one is sent as a single string of JSON, not as a nested object.
        if (!usage.empty()) parameters[name] = CorvexAnalyticProvider::ConvertToJsonStringParameter(usage);
    };
    addUsage("fusionUsage", battle.PlayerFusionUsage);
    addUsage("opponentFusionUsage", battle.OpponentFusionUsage);
    addUsage("comboRarityUsage", battle.PlayerComboRarityUsage);
    addUsage("opponentComboRarityUsage", battle.OpponentComboRarityUsage);
    addUsage("finalRarityUsage", battle.PlayerFinalFormRarityUsage);
    addUsage("opponentFinalRarityUsage", battle.OpponentFinalFormRarityUsage);
    parameters["deadHands"] = battle.DeadHandCount;
}

}  // namespace

JsonObject ThaumerCore::Battle::BattleMode::GetAnalytics(BattlePhase phase) {
    // Dereferenced without a check, so the mode must already be attached to its battle.
    const BattleManager& battle = *battleManager;
    const Player& player = battle.Player();
    const CombatantData& opponent = battle.CombatOpponent.Data;
    const CurrenciesManager& currencies = CurrenciesManager::Instance();
    // Looks up what this battle pays out, for the change parameters. These stand beside balances
    // that come from CurrenciesManager, so whether a total already includes the change depends on
    // whether the reward has been credited by then.
    const auto reward = [&](std::string_view key) { return GetIntValue(battle.Rewards(), key); };
    // The soft currency parameters are told apart by suffix: none for coins, 2 for dust, 3 for PvP
    // currency and 4 for heroic currency. Dust has no reward lookup, and its change is always sent
    // as 0.
    JsonObject parameters{
        {"play_id", battle.BattleGUID},
        {"gameFeature", GetGameFeature()},
        {"is_pvp", battle.IsPVP() ? 1 : 0},
        {"context", ContextOf(phase)},
        {"hard_currency_change", reward(Constants::RewardGems)},
        {"hard_currency_total_amount", currencies.PremiumBalance()},
        {"soft_currency_change", reward(Constants::RewardCoins)},
        {"soft_currency_total_amount", currencies.CurrencyBalance()},
        {"soft_currency_change2", 0},
        {"soft_currency_total_amount2", currencies.DustBalance()},
        {"soft_currency_change3", reward(Constants::RewardPvPCurrency)},
        {"soft_currency_total_amount3", currencies.PVPCurrencyBalance()},
        {"soft_currency_change4", reward(Constants::RewardHeroicCurrency)},
        {"soft_currency_total_amount4", currencies.HeroicCurrencyBalance()},
        {"length_is", battle.BattleStartTime * 1000},
        {"end_type", battle.TextOutcome},
        {"deck_combo_count", GetDeckComboCount()},
        {"deck_avg_card_power", ToJson(player.PlayerDeckStrength)},
        {"deck_card_count", player.Deck().size()},
        {"turn_count", battle.TurnCount()},
        {"non_combo_count", battle.NonComboCount},
        {"combo_count", battle.ComboCount},
        {"final_form_count", battle.FinalFormCount},
        {"is_migrated", player.MigrationCompleted},
        {"xpEarned", battle.GetBattleExperience().TotalExperience},
        {"startingHealth", battle.CombatPlayer.MaxHealth},
        {"opponentStartingHealth", battle.CombatOpponent.MaxHealth},
        {"thaumerType", PowerOrClass(player.PVPPowerName, player.ThaumerType)},
        {"opponentThaumerType", PowerOrClass(opponent.PVPPower, opponent.ThaumerType)},
    };
    // Every other phase, quitting included, gets the extra figures.
    if (phase != BattlePhase::BATTLE_START) AddCourseOfBattle(parameters, battle);
    return parameters;
}

void Vantrel::BattleManager::SendBattleEvent(BattlePhase phase) {
    // The one check for test battles on this path: ConcludeBattle calls here for them too and
    // relies on it.
    if (!IsTestBattle()) Analytics().SendCustomEvent("Battle", battleMode->GetAnalytics(phase));
}

}  // namespace Halvery
