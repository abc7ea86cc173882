#pragma once

#include <string>

#include "battle/rules/battle_fwd.hpp"
#include "cards/model/card_fwd.hpp"
#include "engine/core/task.hpp"

namespace Halvery::Vantrel {

enum class ActivatedPower;
struct BattlePowerAnimationContext;

/// Finds the one shared instance of each power by its name.
class BattlePowersHandler {
public:
    static constexpr const char* OrbPowerName = "Orb";

    /// Null for an unknown name.
    static BattlePower* GetPower(const std::string& powerName, bool powerNameIsFullyClassQualified = false);
    /// Fires the named power when the step is its own and its conditions hold.
    static ActivatedPower ActivatePower(PowerActivationParameters& parameters);
    static Task<> PerformExtraAnimationsAsync(const std::string& powerName,
                                              const BattlePowerAnimationContext& animationContext,
                                              const PowerParameters& parameters);

    static std::string GetPowerDisplayName(const std::string& powerName);
    static std::string GetPowerIcon(const std::string& powerName);
    static int GetPowerOrbCost(const std::string& powerName, const PowerParameters* parameters);
    static std::string GetPowerType(const std::string& powerName);
    static std::string GetLocalizedPowerDescription(const std::string& powerName, int rank);
    static std::string GetLocalizedPowerDescriptionWithCardStats(const AlchemyCard& card);
    static std::string GetLocalizedGlossaryPowerDescription(const std::string& powerName);
    static std::string GetFullyQualifiedClassName(const std::string& powerName);
};

}  // namespace Halvery::Vantrel
