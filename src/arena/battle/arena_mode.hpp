/*
 * Declares the arena's battle mode, which shares ownership of its opponent and keeps the few
 * values that its analytics need. The type given at construction decides whether a result pays
 * coins.
 */
#pragma once

#include <memory>
#include <string>

#include "arena/battle/arena_opponent.hpp"
#include "battle/rules/battle_mode.hpp"

namespace Halvery::ThaumerCore::Battle {

/// A battle against a stored deck. The stars are the server's to decide, once the result is reported.
class ArenaMode : public BattleMode {
public:
    // TestBattle is neither a regular match nor a direct challenge. It does not set the base
    // class's test flag, which is a separate constructor argument.
    enum class PVPType { RegularMatch, DirectChallenge, TestBattle };

    ArenaMode(std::shared_ptr<ArenaOpponent> opponent, PVPType pvpType, bool isTestBattle = false);

    const PVPType Type;

    // The reference is good only while something still owns the opponent, and the pointer given to
    // the constructor must not be null.
    const ArenaOpponent& GetArenaOpponent() const { return *arenaOpponent; }
    bool IsRegularMatch() const { return Type == PVPType::RegularMatch; }
    bool IsDirectChallenge() const override { return Type == PVPType::DirectChallenge; }

    BattleType GetBattleType() const override { return BattleType::Arena; }
    DeckSelectGameMode DeckGameMode() const override { return DeckSelectGameMode::Arena; }
    std::string GetGameFeature() const override;
    std::string CurrencyType() const override;
    int ModeSeasonNumber() const override;

    void OnBattleSetup() override;
    void OnGameStart() override;
    JsonObject OnConclude() override;
    JsonObject GetAnalytics(BattlePhase phase) override;
    void GetOpponentCard() override;

private:
    JsonObject ConcludeWin();
    JsonObject ConcludeLossOrTie(bool isTie);

    std::shared_ptr<ArenaOpponent> arenaOpponent;
    // Both this and defenderID keep their defaults until OnGameStart, so analytics gathered
    // earlier report 0 and an empty id.
    int pvpEnergy = 0;
    std::string defenderID;
    /// The expected change, for analytics.
    int starChange = 0;
};

}  // namespace Halvery::ThaumerCore::Battle
