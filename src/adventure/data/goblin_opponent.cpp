/*
 * Takes a goblin's gold from the player's GoblinReward, not from the opponent's data, and gives 0
 * without a player or a reward.
 */
#include "adventure/data/goblin_opponent.hpp"

#include "app/data/constants.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

int GoblinOpponent::GetGoldReward() const {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    return player && player->GoblinReward ? AsInt(Member(*player->GoblinReward, Constants::RewardCoins)) : 0;
}

}  // namespace Halvery::Vantrel
