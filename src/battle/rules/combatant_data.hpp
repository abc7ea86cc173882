#pragma once

#include <functional>
#include <memory>
#include <string>

#include "battle/rules/battle_fwd.hpp"
#include "engine/core/math.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {
struct FactionInfo;
}

namespace Halvery::ThaumerCore::Battle {

/// What is known of one side before the first card is drawn.
struct CombatantData {
    CombatantData() = default;
    explicit CombatantData(const PlayerPtr& player);
    explicit CombatantData(const std::shared_ptr<BaseOpponent>& opponent);

    std::string Name;
    /// The name of the portrait's art.
    std::string Avatar;
    bool IsLeftFacingPortrait = false;
    Vec2 PortraitOffset{0};
    float PortraitScale = 1;
    Vantrel::ThaumerType ThaumerType{};
    /// Null when the deck activates none.
    const FactionInfo* ActiveFaction = nullptr;
    /// The class power's name, or the empty text.
    std::string PVPPower;
    int PVPPowerLevel = 0;
    int Level = 0;
    int BonusHealth = 0;
    int MaxComboMeter = 0;
    std::function<int()> GetStartingHealth;
    std::function<float()> GetCurrentPVPPowerValue;
    bool OnRightSide = false;
};

}  // namespace Halvery::ThaumerCore::Battle
