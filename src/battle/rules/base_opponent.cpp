/*
 * Supplies the defaults a battle falls back on for its opponent: portrait placement looked up by
 * the portrait's id, and a randomly drawn class.
 */
#include "battle/rules/base_opponent.hpp"

#include "app/data/game_data_manager.hpp"
#include "cards/model/card_thumbnail_info.hpp"
#include "engine/core/random.hpp"

namespace Halvery::Vantrel {

PortraitData BaseOpponent::GetPortraitData() const {
    const auto thumbnail = GameDataManager::Instance().GetCardThumbnailInfo(Portrait, CardThumbnailType::Portrait);
    return {thumbnail.Offset, thumbnail.Scale, thumbnail.IsLeftFacing};
}

ThaumerType BaseOpponent::GenerateRandomThaumerType(bool excludeHealingType) {
    constexpr std::array types{ThaumerType::Healing, ThaumerType::Attack, ThaumerType::Item};
    // Healing must stay first in the array: excluding it just starts the draw at index 1, leaving
    // 1 and 2. The upper bound of 3 is itself never drawn.
    return types[RulesRandom().Range(excludeHealingType ? 1 : 0, 3)];
}

}  // namespace Halvery::Vantrel
