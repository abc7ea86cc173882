/*
 * Runs a battle against the goblin and hands its result to PelkGoblinManager. A win pays the
 * reward held by that manager, while the copy kept here goes to analytics.
 */
#include "adventure/battle/goblin_mode.hpp"

#include "adventure/battle/quit_battle.hpp"
#include "adventure/pelk_goblin_manager.hpp"
#include "adventure/screens/pelk_adventure_worlds_screen_parameters.hpp"
#include "app/analytics/analytics_vocabulary.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/model/player.hpp"

namespace Halvery::Vantrel {

GoblinMode::GoblinMode(std::shared_ptr<GoblinOpponent> opponent, std::string goblinLocationName,
                       JsonObject goblinReward, bool isTestBattle)
    : BattleMode(opponent, isTestBattle),
      goblin(std::move(opponent)),
      locationName(std::move(goblinLocationName)),
      reward(std::move(goblinReward)) {}

std::string GoblinMode::GetGameFeature() const {
    return AnalyticsVocabulary::GameFeatureParameterValue_Goblin;
}

JsonObject GoblinMode::OnConclude() {
    PelkGoblinManager& goblins = PelkGoblinManager::Instance();
    JsonObject rewards;
    if (battleManager->Result == ResultTags::Won) {
        // The reward is fetched before BattleEnded, so the payout does not depend on what the
        // manager does with its goblin once the battle is over.
        rewards = goblins.GoblinReward();
    } else {
        ++battleManager->Player().GamesLost;
    }
    // The manager is told of every concluded battle, won or lost.
    goblins.BattleEnded(battleManager->Result);
    return rewards;
}

void GoblinMode::OnForfeit(IBattleScreen& battleScreen) {
    // The battle is left first, and only then is the worlds screen opened.
    QuitBattle(*battleManager, battleScreen);
    UI().ActivateGUI(PelkAdventureWorldsScreenParameters::GUIName);
}

JsonObject GoblinMode::GetAnalytics(BattlePhase phase) {
    JsonObject parameters = BattleMode::GetAnalytics(phase);
    parameters[AnalyticsVocabulary::Parameter_MapName] = locationName;
    parameters[AnalyticsVocabulary::Parameter_GoblinType] = goblin->Name;
    // The reward is an object, so it is written out as JSON text to fit into a single parameter.
    parameters[AnalyticsVocabulary::Parameter_GoblinReward] = WriteJson(reward);
    return parameters;
}

}  // namespace Halvery::Vantrel
