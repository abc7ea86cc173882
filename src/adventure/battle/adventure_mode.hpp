/*
 * Declares the battle mode for adventure bosses, which feeds a boss's data into the hooks of
 * BattleMode. Mastery is asked of the boss whenever a rule needs it, while the private numbers and
 * location strings are filled by OnGameStart.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/data/adventure_opponent.hpp"
#include "battle/rules/battle_mode.hpp"

namespace Halvery::ThaumerCore::Models {

/// A battle against a boss of the adventure map. Set the boss's mastery first.
class AdventureMode : public BattleMode {
public:
    /// The tutorial's cards are drawn first, in the order given.
    explicit AdventureMode(std::shared_ptr<AdventureOpponent> opponent, std::vector<std::string> ftueOpponentCards = {},
                           std::vector<std::string> ftuePlayerCards = {}, bool isTestBattle = false);

    // A list that is not empty also switches the opponent to the Attack type during OnBattleSetup.
    std::vector<std::string> FTUEOpponentCards;
    std::vector<std::string> FTUEPlayerCards;

    // Empty until OnGameStart has run. The reference is valid only as long as this mode exists.
    const std::string& LocKey() const { return locKey; }

    BattleType GetBattleType() const override { return BattleType::Adventure; }
    DeckSelectGameMode DeckGameMode() const override { return DeckSelectGameMode::Adventure; }
    std::string GetGameFeature() const override;
    bool IsInfiniteDeck() const override;
    // The comparison is strict, so a boss exactly at the prestige level does not count yet.
    bool IsOptimalMode() const override { return boss->Mastery() > AdventureOpponent::PrestigeMasteryLevel; }

    void OnBattleSetup() override;
    void OnGameStart() override;
    JsonObject OnConclude() override;
    void OnForfeit(IBattleScreen& battleScreen) override;
    JsonObject GetAnalytics(BattlePhase phase) override;
    void GetOpponentCard() override { GetOpponentBestCardPlayFromHand(0, nullptr, boss->GetComboChance()); }

private:
    JsonObject CalculateRewards() const;
    // The roll must be below this number for an award to drop.
    int DropThreshold() const;
    bool ForcesRecycleCard() const;

    std::shared_ptr<AdventureOpponent> boss;
    int pveEnergy = 0;
    int missionNumber = 0;
    int masteryNumber = 0;
    std::string locName;
    std::string locKey;
};

}  // namespace Halvery::ThaumerCore::Models
