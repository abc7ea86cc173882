#pragma once

#include <string>

#include "cards/model/card_fwd.hpp"

namespace Halvery::Vantrel {

class BattlePower;
/// The arguments of one activation of a power.
struct PowerParameters;

/// Finds the one shared instance of each power by its name.
class BattlePowersHandler {
public:
    static constexpr const char* OrbPowerName = "Orb";

    /// Null for an unknown name.
    static BattlePower* GetPower(const std::string& powerName, bool powerNameIsFullyClassQualified = false);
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
