#pragma once

#include <string>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/core/ordered_map.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Zelvora::Models {

struct PelkAdventureLocationProgressData {
    std::string LocationKey;
    /// A boss without an entry has mastery 0.
    OrderedMap<std::string, int> BossesMastery;
    bool DialogueShown = false;
    int LastBossSelected = 0;

    bool IsLocked() const { return BossesMastery.empty(); }

    void Fields(auto& field) {
        field("locationKey", LocationKey, FieldOption::OmitEmpty);
        field("bossesMastery", BossesMastery);
        field("dialogueShown", DialogueShown);
        field("lastBossSelected", LastBossSelected);
        field("IsLocked", IsLocked());
    }
};

struct PelkAdventureWorldProgressData {
    /// For each map, its locations in the order in which their records were created.
    std::vector<std::vector<PelkAdventureLocationProgressData>> MapLocationProgress;
    bool NewLocationUnlock = false;
    int NewLocationMapIndex = 0;
    bool JustCompleted = false;
    bool WorldRequirementsMet = false;
    int LocationUnlocked = 0;

    void Fields(auto& field) {
        field("mapLocationsProgress", MapLocationProgress);
        field("newLocationUnlock", NewLocationUnlock);
        field("newLocationMapIndex", NewLocationMapIndex);
        field("justCompleted", JustCompleted);
        field("worlRequirementsMet", WorldRequirementsMet);
        field("locationUnlocked", LocationUnlocked);
    }
};

/// One place of the adventure: a map, a location on it or a boss there.
struct PelkAdventureProgressIdentifier {
    std::string WorldKey;
    int MapIndex = 0;
    std::string LocationKey;
    std::string BossKey;

    bool IsEmpty() const;
    std::string ToString() const;
    /// For developer displays.
    std::string GetDescription() const;
    bool operator==(const PelkAdventureProgressIdentifier&) const = default;

    void Fields(auto& field) {
        field("WorldKey", WorldKey, FieldOption::OmitEmpty);
        field("MapIndex", MapIndex);
        field("LocationKey", LocationKey, FieldOption::OmitEmpty);
        field("BossKey", BossKey, FieldOption::OmitEmpty);
    }
};

}  // namespace Halvery::Zelvora::Models
