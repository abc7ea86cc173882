/*
 * Declares the battle mode for the goblin, which shares the adventure's deck selection but has its
 * own battle type. The goblin, the location name and the reward are handed over at construction
 * and not changed afterwards.
 */
#pragma once

#include <memory>
#include <string>

#include "adventure/data/goblin_opponent.hpp"
#include "battle/rules/battle_mode.hpp"

namespace Halvery::Vantrel {

/// A battle against the roaming goblin, for the reward that was rolled with it.
class GoblinMode : public BattleMode {
public:
    GoblinMode(std::shared_ptr<GoblinOpponent> opponent, std::string goblinLocationName, JsonObject goblinReward,
               bool isTestBattle = false);

    BattleType GetBattleType() const override { return BattleType::Goblin; }
    DeckSelectGameMode DeckGameMode() const override { return DeckSelectGameMode::Adventure; }
    std::string GetGameFeature() const override;
    bool IsOptimalMode() const override { return goblin->IsOptimal; }

    JsonObject OnConclude() override;
    void OnForfeit(IBattleScreen& battleScreen) override;
    JsonObject GetAnalytics(BattlePhase phase) override;

private:
    std::shared_ptr<GoblinOpponent> goblin;
    std::string locationName;
    // Serves analytics only; OnConclude takes the payout from PelkGoblinManager instead.
    JsonObject reward;
};

}  // namespace Halvery::Vantrel
