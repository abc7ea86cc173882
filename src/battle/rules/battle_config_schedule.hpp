#pragma once

#include <string>
#include <vector>

#include "app/data/from_1970_date.hpp"
#include "battle/rules/battle_fwd.hpp"
#include "battle/rules/battle_types.hpp"

namespace Halvery::Vantrel::Models {

/// When a battleground configuration applies.
struct BattleConfigSchedule {
    static constexpr const char* LogTag = "[BattleConfigSchedule]";
    static constexpr int Any = -1;

    BattleType Mode = BattleType::Adventure;
    int RoundNumber = Any;
    int SeasonNumber = Any;
    From1970Date StartDate = DateTime::MinValue();
    From1970Date EndDate = DateTime::MaxValue();
    /// The event that the entry applies to; blank for any.
    std::string ActivationKey;
    std::string BattleEffectConfigId;

    bool IsActiveNow() const;
    /// Null when the game data has none of that id.
    const BattleEffectConfig* GetBattleEffectConfig() const;
    /// Logs the fault.
    bool IsConfigValid() const;

    /// The mode's own configuration, else that of the first active and valid entry, else null.
    static const BattleEffectConfig* GetActiveBattleConfigForMode(const BattleMode& mode);
    /// Of every entry whose dates hold, whatever its mode.
    static std::vector<const BattleEffectConfig*> GetAllTimeActiveBattleConfigs();

    void Fields(auto& field) {
        field("Mode", Mode);
        field("RoundNumber", RoundNumber);
        field("SeasonNumber", SeasonNumber);
        field("StartDate", StartDate);
        field("EndDate", EndDate);
        field("ActivationKey", ActivationKey);
        field("BattleEffectConfigId", BattleEffectConfigId);
    }
};

}  // namespace Halvery::Vantrel::Models

namespace Engine {

/// A bad date fails the whole entry, which would otherwise be active for ever.
DECLARE_JSON_CONVERTER(Halvery::Vantrel::Models::BattleConfigSchedule);

}  // namespace Engine
