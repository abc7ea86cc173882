#pragma once

#include "battle/rules/battle_mode.hpp"
#include "events/portal_event.hpp"

namespace Halvery::ThaumerCore::Battle {

/// A fight against an event's boss, who must have been set to the player's tier.
class PortalMode : public BattleMode {
public:
    explicit PortalMode(PortalEventPtr portalEvent, bool isTestBattle = false);

    PortalEventPtr PortalBattleData;

    BattleType GetBattleType() const override { return BattleType::Portal; }
    DeckSelectGameMode DeckGameMode() const override { return DeckSelectGameMode::Events; }
    std::string GetGameFeature() const override;
    std::string CurrencyType() const override;
    std::string ModeEventKey() const override { return PortalBattleData->EventKey; }
    bool IsInfiniteDeck() const override;
    const BattleEffectConfig* GetNonScheduledBattleEffectConfig() const override;

    void OnGameStart() override;
    JsonObject OnConclude() override;
    /// Counts nothing, and the energy stays spent.
    void OnForfeit(IBattleScreen& battleScreen) override;
    JsonObject GetAnalytics(BattlePhase phase) override;

private:
    PortalProgressInfo Progress() const;

    int masteryNumber = 0;
    int pveEnergy = 0;
};

}  // namespace Halvery::ThaumerCore::Battle
