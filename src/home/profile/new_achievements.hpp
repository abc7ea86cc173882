#pragma once

#include <algorithm>

#include "player/model/player.hpp"

namespace Halvery::Vantrel {

/// Earned, and not yet seen as a portrait.
inline bool IsAchievementNew(const Player& player, const std::string& key) {
    return std::ranges::count(player.GetUserFlag<std::vector<std::string>>(Player::NewAchievements), key) > 0;
}

}  // namespace Halvery::Vantrel
