#include "home/tutorial/tutorial_manager.hpp"

#include "app/data/game_data_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

int TutorialManager::GetTutorialCurrentStep(std::string_view tag, const Player& player) {
    const bool isEnabled = GameDataManager::Instance().Settings().IsFTUESequenceEnabled(tag);
    return isEnabled ? player.GetUserFlag<int>(tag) : FTUEStepsCompleted;
}

int TutorialManager::GetTutorialCurrentStep(std::string_view tag) const {
    return GetTutorialCurrentStep(tag, CurrentPlayer());
}

}  // namespace Halvery::Vantrel
