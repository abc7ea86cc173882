/*
 * Holds the description of one achievement as plain data and lists its members once, in Fields,
 * under their keys, so that the same list can serve both reading and writing.
 */
#pragma once

#include <string>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(AchievementTypes, None, Upgrade, Research, Collect, BossMastery, WorldMastery, PVP, LTE, Portal,
           StarterElementalist, StarterEnchanter, StarterHealerAchievement, Fuse, League, Shopping, Goblin);

struct AchievementInfo {
    std::string Title;
    std::string Image;
    std::string RequirementString;
    int SortIndex = 0;
    /// The step within a ladder of achievements of one type; 0 or less for none.
    int StackIndex = 0;
    /// The requirement's parameters, which depend on the type.
    std::string Data;
    bool HasGoldenBorder = false;
    int AchievementNumber = 0;
    AchievementTypes AchievementType = AchievementTypes::None;
    std::string IP;
    // Colours are text in #RRGGBB form; this default holds until something assigns another.
    std::string BackgroundColor = "#A24C9D";
    std::string FrameColor = "#482275";

    // The last three keys begin with a capital letter while the others begin with a small one.
    // Each must keep its exact spelling, or it no longer matches data written under it.
    void Fields(auto& field) {
        field("title", Title);
        field("image", Image);
        field("requirementString", RequirementString);
        field("sortIndex", SortIndex);
        field("stackIndex", StackIndex);
        field("data", Data);
        field("hasGoldenBorder", HasGoldenBorder);
        field("achievementNumber", AchievementNumber);
        field("achievementType", AchievementType);
        field("IP", IP);
        field("BackgroundColor", BackgroundColor);
        field("FrameColor", FrameColor);
    }
};

}  // namespace Halvery::Vantrel
