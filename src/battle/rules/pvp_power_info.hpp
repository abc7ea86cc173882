/*
 * Holds the record for one class power and lists its members by key, so a single visitor can walk
 * them all.
 */
#pragma once

#include <string>

#include "framework/namespaces.hpp"
#include "player/model/player_fwd.hpp"

namespace Halvery::Vantrel {

/// The definition of a class power.
struct PVPPowerInfo {
    std::string Name;
    std::string Title;
    Vantrel::ThaumerType ThaumerType = {};
    std::string PowerType;
    int Level = 0;
    std::string AchievementName;
    std::string Description;
    std::string RealDescription;

    // The members are passed as they are, not as const, so a visitor can fill them as well as read
    // them.
    void Fields(auto& field) {
        field("name", Name);
        field("title", Title);
        field("thaumerType", ThaumerType);
        field("powerType", PowerType);
        field("level", Level);
        field("achievementName", AchievementName);
        field("description", Description);
        field("real_description", RealDescription);
    }
};

}  // namespace Halvery::Vantrel
