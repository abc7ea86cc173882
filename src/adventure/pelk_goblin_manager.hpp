#pragma once

#include <memory>
#include <string>
#include <vector>

#include "adventure/data/goblin_opponent.hpp"
#include "framework/singleton.hpp"

namespace Halvery::Zelvora {

/// The goblins that roam the adventure map. All their state is in the player's save.
class PelkGoblinManager : public Singleton<PelkGoblinManager> {
public:
    /// Null, with an error, for an unknown id.
    static std::shared_ptr<GoblinOpponent> GetGoblinData(const std::string& goblinId);
    static std::vector<std::string> GetGoblinIds(const std::string& worldKey, int difficulty);
    /// One of the world's goblins of that difficulty, at random; empty when it has none.
    static std::string CalculateGoblinId(const std::string& worldKey, int difficulty);
};

}  // namespace Halvery::Zelvora
