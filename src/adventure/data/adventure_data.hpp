/*
 * Describes the adventure's static data as plain records. A world holds its maps in place, while
 * maps name their locations and rewards, and locations their bosses, by string key. Each record's
 * Fields passes its members with their data names to whatever visitor it is given.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(WorldType, Normal, Future, Test);

struct PelkAdventureMapData {
    std::string Name;
    /// The first location decides whether the map is locked.
    std::vector<std::string> Locations;
    // Keys of PelkAdventureMapRewardData records. Their order is free, since
    // PelkAdventureManager::GetRewardsDatas sorts them by MasteryRequired.
    std::vector<std::string> Rewards;

    void Fields(auto& field) {
        field("Name", Name);
        field("Locations", Locations);
        field("Rewards", Rewards);
    }
};

struct PelkAdventureWorldData {
    std::string Name;
    std::string ToggleTemplate;
    std::string BackgroundTemplate;
    std::string TransitionTemplate;
    std::vector<PelkAdventureMapData> MapsData;
    /// For each difficulty, goblin ids joined by ";".
    std::vector<std::string> Goblins;
    // The type is written with its namespace because the member takes over the bare name inside
    // this struct.
    Vantrel::WorldType WorldType = Vantrel::WorldType::Normal;
    std::string WorldKey;

    bool IsFuture() const { return WorldType == Vantrel::WorldType::Future; }
    bool IsTest() const { return WorldType == Vantrel::WorldType::Test; }

    void Fields(auto& field) {
        field("Name", Name);
        field("ToggleTemplate", ToggleTemplate);
        field("BackgroundTemplate", BackgroundTemplate);
        field("TransitionTemplate", TransitionTemplate);
        field("MapsData", MapsData);
        field("Goblins", Goblins);
        field("WorldType", WorldType);
    }
};

struct PelkAdventureLocationData {
    std::string Name;
    /// Boss keys in unlock order.
    std::vector<std::string> Opponents;
    std::string BackgroundAnimation;

    void Fields(auto& field) {
        field("Name", Name);
        field("Opponents", Opponents);
        field("BackgroundAnimation", BackgroundAnimation);
    }
};

struct PelkAdventureMapRewardData {
    std::string CardName;
    /// The mastery that every boss of the map must have reached.
    int MasteryRequired = 0;
    std::string RequirementMessage;
    std::string EarnedMessage;
    // Not passed to Fields, like WorldKey of the world. Both become part of the player flag that
    // marks a prize as earned, so a changed key makes an earned prize look new.
    std::string RewardKey;

    void Fields(auto& field) {
        field("CardName", CardName);
        field("MasteryRequired", MasteryRequired);
        field("RequirementMessage", RequirementMessage);
        field("EarnedMessage", EarnedMessage);
    }
};

}  // namespace Halvery::Vantrel
