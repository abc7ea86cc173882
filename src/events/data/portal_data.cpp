/*
 * Sets a portal boss to a tier: the difficulty picks the deck and texts to copy, while the tier
 * itself gives cost and rewards.
 */
#include "events/data/portal_data.hpp"

#include "engine/core/log.hpp"

namespace Halvery::Vantrel {

void PortalOpponent::SetDifficulty(int difficulty) {
    // Difficulties start at 1, so 0 or less becomes "1".
    PortalDifficulty = std::to_string(std::max(difficulty, 1));
    if (!Difficulty.contains(PortalDifficulty)) {
        Log::Error("An event has set a difficulty of {} but there's no such difficulty", PortalDifficulty);
        if (Difficulty.empty()) return;
        // An unknown difficulty falls back to the first one listed.
        PortalDifficulty = Difficulty.front().first;
    }
    const auto& boss = Current();
    Deck = boss.Deck;
    Name = boss.Name;
    DefeatText = boss.DefeatText;
    Description = boss.Description;
    Nickname = boss.Nickname;
    Portrait = boss.Portrait;
}

void PortalOpponent::Init(const PortalTierData& tierData) {
    SetDifficulty(tierData.BossDifficulty);
    PortalEnergyCost = tierData.EnergyCost;
    PortalExp = tierData.Exp;
    PortalBattleCoinsReward = tierData.BattleCoinsReward;
}

}  // namespace Halvery::Vantrel
