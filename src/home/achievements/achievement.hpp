/*
 * Bundles an achievement's key with its own copy of the game data record and the placement of its
 * portrait. The getters read from these three members, so they need no further lookup, and the
 * references they return last only as long as the object.
 */
#pragma once

#include <string>

#include "cards/model/card_thumbnail_info.hpp"
#include "home/data/achievement_info.hpp"

namespace Halvery::Vantrel {

/// A goal of the game data, which is also a portrait.
class Achievement {
public:
    // Touches no game data and logs nothing, unlike construction from an empty key.
    Achievement() = default;
    /// An unknown key is logged and gives an empty record.
    explicit Achievement(std::string achievementKey);

    const std::string& Key() const { return key; }
    const AchievementInfo& Info() const { return info; }
    const std::string& Title() const { return info.Title; }
    const std::string& Image() const { return info.Image; }
    const std::string& RequirementString() const { return info.RequirementString; }
    AchievementTypes Type() const { return info.AchievementType; }
    int SortIndex() const { return info.SortIndex; }
    int StackIndex() const { return info.StackIndex; }
    const std::string& Data() const { return info.Data; }
    int AchievementNumber() const { return info.AchievementNumber; }
    bool HasGoldenBorder() const { return info.HasGoldenBorder; }
    const std::string& BackgroundColor() const { return info.BackgroundColor; }
    const std::string& FrameColor() const { return info.FrameColor; }
    const std::string& IP() const { return info.IP; }
    Vec2 ImageOffset() const { return thumbnail.Offset; }
    float ImageScale() const { return thumbnail.Scale; }
    bool IsLeftFacing() const { return thumbnail.IsLeftFacing; }
    bool IsStarterAchievement() const;

private:
    // Kept even when the lookup fails, so a key alone does not prove that a record exists.
    std::string key;
    AchievementInfo info;
    CardThumbnailInfo thumbnail;
};

}  // namespace Halvery::Vantrel
