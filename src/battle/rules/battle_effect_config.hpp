/*
 * Holds a battleground as data: its texts, its background and the effects it puts on the sides of
 * a battle. Each struct hands its members, with their names, to a generic `field` callable, so one
 * method can serve different visitors.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(BattlegroundTarget, None, Player, Opponent, All);

struct BattlegroundEffectEntry {
    std::string EffectName;
    std::string EffectPackagePath;
    // An entry left at None reaches neither side when the effects are applied; All reaches both.
    BattlegroundTarget Target = BattlegroundTarget::None;
    Json EffectParameters;

    void Fields(auto& field) {
        field("EffectName", EffectName);
        field("EffectPackagePath", EffectPackagePath);
        field("Target", Target);
        field("EffectParameters", EffectParameters);
    }
};

struct BattleEffectConfig {
    static constexpr const char* LogTag = "[BattleEffectConfig]";

    std::string DisplayName;
    std::string Description;
    std::string BattleBackground;
    std::vector<BattlegroundEffectEntry> BattlegroundEffects;

    /// Logs each fault.
    bool IsConfigValid() const;

    void Fields(auto& field) {
        field("DisplayName", DisplayName);
        field("Description", Description);
        field("BattleBackground", BattleBackground);
        field("BattlegroundEffects", BattlegroundEffects);
    }
};

}  // namespace Halvery::Vantrel
