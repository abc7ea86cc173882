/*
 * Builds an achievement from its key by copying the matching game data record, then looks up how
 * its picture is placed as a portrait.
 */
#include "home/achievements/achievement.hpp"

#include "app/data/game_data_manager.hpp"

namespace Halvery::Vantrel {

Achievement::Achievement(std::string achievementKey) : key(std::move(achievementKey)) {
    GameDataManager& data = GameDataManager::Instance();
    if (const AchievementInfo* found = data.AchievementData().Find(key)) {
        info = *found;
    } else {
        Log::Error("Missing Achievement config for key '{}'", key);
    }
    // Runs for an unknown key too, then with the image name of the default record.
    thumbnail = data.GetCardThumbnailInfo(info.Image, CardThumbnailType::Portrait);
}

bool Achievement::IsStarterAchievement() const {
    return Type() == AchievementTypes::StarterElementalist || Type() == AchievementTypes::StarterEnchanter ||
           Type() == AchievementTypes::StarterHealerAchievement;
}

}  // namespace Halvery::Vantrel
