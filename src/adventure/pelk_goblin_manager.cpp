#include "adventure/pelk_goblin_manager.hpp"

#include "adventure/data/adventure_data.hpp"
#include "app/data/game_data_manager.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Zelvora {

std::shared_ptr<GoblinOpponent> PelkGoblinManager::GetGoblinData(const std::string& goblinId) {
    for (const auto& goblin : GameDataManager::Instance().GoblinOpponents()) {
        if (goblin && goblin->GoblinId == goblinId) return goblin;
    }
    Log::Error("{} No data for goblin '{}'!", LogTag(), goblinId);
    return nullptr;
}

std::vector<std::string> PelkGoblinManager::GetGoblinIds(const std::string& worldKey, int difficulty) {
    const PelkAdventureWorldData* world = GameDataManager::Instance().AdventureWorldsData().Find(worldKey);
    if (!world || difficulty < 0 || difficulty >= std::ssize(world->Goblins)) return {};
    return Split(world->Goblins[difficulty], ';');
}

std::string PelkGoblinManager::CalculateGoblinId(const std::string& worldKey, int difficulty) {
    const std::vector<std::string> ids = GetGoblinIds(worldKey, difficulty);
    return ids.empty() ? "" : RulesRandom().Pick(ids);
}

}  // namespace Halvery::Zelvora
