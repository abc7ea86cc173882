/*
 * Describes maps, their reward requirements and locations as plain records whose Fields methods
 * pass each member with its data name to a visitor.
 */
#pragma once

// The records of an earlier layout of the adventure. No table of the game data holds them.

#include <string>
#include <vector>

#include "framework/namespaces.hpp"

namespace Halvery::Zelvora::Models {

struct MapsData {
    std::string CardReward;
    std::string RewardSpriteName;
    // A bare count, where PelkAdventureMapData lists the keys of its locations.
    int LocationsCount = 0;
    std::string Intro;
    std::string Outro;

    void Fields(auto& field) {
        field("CardReward", CardReward);
        field("RewardSpriteName", RewardSpriteName);
        field("LocationsCount", LocationsCount);
        field("Intro", Intro);
        field("Outro", Outro);
    }
};

struct AdventureData {
    std::vector<int> TieredRewardsMasteryRequirements;
    // The element type needs its namespace, because the member has the same name as the struct and
    // hides it inside AdventureData.
    std::vector<Models::MapsData> MapsData;

    void Fields(auto& field) {
        field("TieredRewardsMasteryRequirements", TieredRewardsMasteryRequirements);
        field("MapsData", MapsData);
    }
};

struct AILocationInfo {
    std::string Story;
    // A list of strings, as in PelkAdventureLocationData, which keeps just the name, the opponents
    // and a background animation.
    std::vector<std::string> Opponents;
    std::string Portrait;
    std::string Name;
    std::string Image;
    std::string Dialogue;
    std::string Sound;

    void Fields(auto& field) {
        field("Story", Story);
        field("Opponents", Opponents);
        field("Portrait", Portrait);
        field("Name", Name);
        field("Image", Image);
        field("Dialogue", Dialogue);
        field("Sound", Sound);
    }
};

}  // namespace Halvery::Zelvora::Models
