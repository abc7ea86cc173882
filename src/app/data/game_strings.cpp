/*
 * Loads the string table from local predownload data or from the game data manager's own strings,
 * as the flag chooses.
 */
#include "app/data/game_data_manager.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Ostrell::Tamber {

void StringsManager::GetDataAndInitialize(bool usePredownloadData) {
    auto& gameData = Halvery::Vantrel::GameDataManager::Instance();
    Load(usePredownloadData ? gameData.GetLocalGameData("predownload_strings") : gameData.StringsData());
}

}  // namespace Ostrell::Tamber
