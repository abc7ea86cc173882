/*
 * Turns a place in the adventure into text, either as a compact string of its keys or as a
 * description with names looked up in the game data.
 */
#include "adventure/adventure_progress.hpp"

#include "adventure/data/adventure_data.hpp"
#include "adventure/data/adventure_opponent.hpp"
#include "app/data/game_data_manager.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Zelvora::Models {

bool PelkAdventureProgressIdentifier::IsEmpty() const {
    return IsBlank(WorldKey);
}

std::string PelkAdventureProgressIdentifier::ToString() const {
    return fmt::format("{};{};{};{}", WorldKey, MapIndex, LocationKey, BossKey);
}

// The text grows from world to boss. An unknown world falls back to its key, an unknown location
// is left out, and MapIndex counts from 0, so index 2 reads "Map 3".
std::string PelkAdventureProgressIdentifier::GetDescription() const {
    if (IsEmpty()) return "Empty Path";
    GameDataManager& data = GameDataManager::Instance();
    const auto* world = data.AdventureWorldsData().Find(WorldKey);
    std::string text = fmt::format("{}, Map {}", world ? world->Name : WorldKey, MapIndex + 1);
    if (const auto* location = data.AdventureLocationsData().Find(LocationKey)) text += ", " + location->Name;
    if (IsBlank(BossKey)) return text;
    if (const auto boss = data.AdventureOpponentsData().ValueOr(BossKey)) return text + ", " + boss->Name;
    Log::Error("PelkAdventureWorldProgressData, with invalid boss key '{}'", BossKey);
    return text;
}

}  // namespace Halvery::Zelvora::Models
