#pragma once

#include <string>

#include "engine/core/event.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel::Models {

/// One row of a reward ladder. Lists hold it by value, so a subclass only fills these fields.
struct TierRewardSlotModel {
    std::string TitleString;
    std::string InsigniaSpriteName;
    bool Achieved = false;
    std::string RankRequired;
    int OrbsAmount = 0;
    int GemsAmount = 0;
    int FragmentsAmount = 0;
    int HeroicCurrencyAmount = 0;
    int HeroicCoinsAmount = 0;
    std::string HeroicOpponentName;
    bool HeroicOpponentDefeated = false;
    Action OnClick;
};

}  // namespace Halvery::Vantrel::Models
