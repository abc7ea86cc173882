/*
 * Runs a portal event's battle and books its result in the event's progress. The constructor takes
 * the event whose boss is fought, OnGameStart notes cost and earlier wins, and OnConclude counts
 * the win and names the coins. Progress is fetched from PortalManager by the event's SaveName on
 * each use, so a change lasts only once it is handed back to the manager.
 */
#include "events/battle/portal_mode.hpp"

#include "adventure/battle/quit_battle.hpp"
#include "app/analytics/analytics_vocabulary.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "engine/core/text.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_screen_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "player/model/player.hpp"

namespace Halvery::ThaumerCore::Battle {

// The base class is built first, so it reads the opponent before portalEvent is moved from.
PortalMode::PortalMode(PortalEventPtr portalEvent, bool isTestBattle)
    : BattleMode(portalEvent->Opponent, isTestBattle), PortalBattleData(std::move(portalEvent)) {}

std::string PortalMode::GetGameFeature() const {
    return AnalyticsVocabulary::GameFeatureParameterValue_Events;
}

std::string PortalMode::CurrencyType() const {
    return CurrenciesManager::Instance().Config().LteCurrencyName;
}

bool PortalMode::IsInfiniteDeck() const {
    // A difficulty that is not a number counts as 0.
    return ParseInt(PortalBattleData->Opponent->PortalDifficulty).value_or(0) >= GameSettings().AIBossInfiniteLTE;
}

const BattleEffectConfig* PortalMode::GetNonScheduledBattleEffectConfig() const {
    // Follows the portal selected in the manager, not PortalBattleData; with none selected there
    // is no effect.
    const PortalEventPtr& selected = PortalManager::Instance().SelectedPortal;
    return selected ? selected->GetBattleEffectConfig() : nullptr;
}

PortalProgressInfo PortalMode::Progress() const {
    return PortalManager::Instance().GetPortalProgressInfo(PortalBattleData->SaveName);
}

// Taken before the fight, as a win raises the count and Init can give the boss another cost: with
// 4 wins so far, the battle reports 4 even after it is won.
void PortalMode::OnGameStart() {
    pveEnergy = Opponent->GetEnergyCost();
    masteryNumber = Progress().PortalBattleWins;
}

JsonObject PortalMode::OnConclude() {
    // A tie counts as a lost game too and brings no coins.
    if (battleManager->Result != ResultTags::Won) {
        ++battleManager->Player().GamesLost;
        return {};
    }
    PortalProgressInfo progress = Progress();
    // Wins stop counting once the last tier is passed: with 5 tiers, tier 5 still counts and 6
    // does not. The coins are named either way.
    if (progress.PortalCurrentTier <= PortalBattleData->TierCount()) ++progress.PortalBattleWins;
    PortalManager::Instance().SavePortalProgressInfo(progress);
    return {{Constants::RewardCoins, Opponent->GetGoldReward()}};
}

void PortalMode::OnForfeit(IBattleScreen& battleScreen) {
    QuitBattle(*battleManager, battleScreen);
    UI().ActivateGUI(PortalScreenParameters::GUIName);
}

JsonObject PortalMode::GetAnalytics(BattlePhase phase) {
    using Names = AnalyticsVocabulary;
    const PortalEvent& event = *PortalBattleData;
    const PortalProgressInfo progress = Progress();
    // Match numbers are relative to the tier: with 3 wins before it, 5 in all and a requirement of
    // 8, this is match 2 of 5.
    const int winsBefore = event.WinsBeforeTier(progress.PortalCurrentTier);

    JsonObject parameters = BattleMode::GetAnalytics(phase);
    parameters[Names::Parameter_MasteryNumber] = std::to_string(masteryNumber);
    parameters[Names::Parameter_SpecialEventTier] = std::to_string(event.TierCount());
    parameters[Names::Parameter_MapName] = event.SaveName;
    parameters[Names::Parameter_PveEnergyUsed] = pveEnergy;
    parameters[Names::Parameter_CurrentEnergy] = battleManager->Player().CurrentEnergy;
    parameters[Names::Parameter_EventsTier] = progress.PortalCurrentTier;
    parameters[Names::Parameter_EventsTierMatch] = progress.PortalBattleWins - winsBefore;
    parameters[Names::Parameter_EventsTierMatchMax] =
        event.GetTier(progress.PortalCurrentTier).WinRequirement - winsBefore;
    parameters[Names::Parameter_EventsID] = progress.PortalSaveName;
    return parameters;
}

}  // namespace Halvery::ThaumerCore::Battle
