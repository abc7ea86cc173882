#pragma once

#include "battle/rules/battle_mode.hpp"
#include "events/data/heroic_data.hpp"

namespace Halvery::ThaumerCore::Battle {

/// One battle of a heroic attempt, fought with the health, cards and orbs that the battle before has left.
class HeroicMode : public BattleMode {
public:
    explicit HeroicMode(std::shared_ptr<HeroicOpponent> opponent, bool isTestBattle = false);

    /// Loads the battle that the running attempt stands at.
    static void StartNextBattle();

    BattleType GetBattleType() const override { return BattleType::Heroic; }
    DeckSelectGameMode DeckGameMode() const override { return DeckSelectGameMode::Heroic; }
    std::string GetGameFeature() const override;
    std::string CurrencyType() const override;
    int ModeSeasonNumber() const override;
    int ModeRoundNumber() const override;
    bool IsOptimalMode() const override { return isOptimal; }

    void OnBattleSetup() override;
    /// Away from the battle, the trial keeps the health without the Master Healer's bonus, which comes back with it.
    void OnGameOpen() override;
    void OnGameClose() override;
    JsonObject OnConclude() override;
    JsonObject GetAnalytics(BattlePhase phase) override;

private:
    void OnAppPaused(bool paused);
    void ReturnHeroicHandToDeckAndSave();
    /// Keeps the cards, health and orbs for the attempt's next battle.
    void CarryOver();
    void BookWin();
    /// What the Master Healer adds to the player's health in battle; 0 for any other class power.
    int MasterHealerBonus() const;
    void ChangeHealthAndItsLimit(int delta);

    bool isOptimal = false;
    int heroicPointChange = 0;
};

}  // namespace Halvery::ThaumerCore::Battle
