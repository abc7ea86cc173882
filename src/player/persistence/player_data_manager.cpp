#include "player/persistence/player_data_manager.hpp"

#include "engine/platform/preferences.hpp"

namespace Halvery::Vantrel {

std::string PlayerDataManager::GetLastLoadedPlayerID() {
    return Prefs().GetString(LAST_PLAYER_ID_KEY, NO_PREVIOUS_ID);
}

}  // namespace Halvery::Vantrel
