#include "player/persistence/player_data_manager.hpp"

#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/name_generation_data.hpp"
#include "cards/model/card_info.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/popups/error_popup.hpp"

namespace Halvery::Vantrel {

std::string PlayerDataManager::GetLastLoadedPlayerID() {
    return Prefs().GetString(LAST_PLAYER_ID_KEY, NO_PREVIOUS_ID);
}

std::string PlayerDataManager::GetOrSetUUID() {
    if (!Prefs().HasKey(Constants::PLAYER_PREFS_KEY_UDID)) {
        Prefs().SetString(Constants::PLAYER_PREFS_KEY_UDID, NewGuid());
        Prefs().Save();
    }
    return Prefs().GetString(Constants::PLAYER_PREFS_KEY_UDID);
}

std::string PlayerDataManager::GetStarterDeck(ThaumerType thaumerType) {
    switch (thaumerType) {
        case ThaumerType::Healing: return "Water";
        case ThaumerType::Attack: return "Fire";
        case ThaumerType::Item: return "Earth";
        default: Log::Error("Bad ThaumerType: {}", thaumerType); return {};
    }
}

std::string PlayerDataManager::GetStarterPortraitName(ThaumerType thaumerType) {
    return "Starter" + GetStarterDeck(thaumerType);
}

ThaumerType PlayerDataManager::GetThaumerTypeForIP(std::string_view ip) {
    if (AlchemyCardIP::IsQUIB(ip)) return ThaumerType::Attack;
    if (AlchemyCardIP::IsORVY(ip)) return ThaumerType::Item;
    if (AlchemyCardIP::IsWENK(ip)) return ThaumerType::Healing;
    const std::string message =
        fmt::format("{} There is no ThaumerType for IP = {}. Returning ThaumerType.Attack as default", LogTag(), ip);
    Log::Error("{}", message);
    ErrorPopup::Show(message);
    return ThaumerType::Attack;
}

std::string PlayerDataManager::GenerateRandomName() {
    const NameGenerationData& parts = GameDataManager::Instance().NameGenerationData();
    const auto pick = [](const std::vector<std::string>& names) {
        return names.empty() ? "" : RulesRandom().Pick(names);
    };
    const std::string first = pick(parts.FirstNameArray);
    const std::string last = pick(parts.LastNameArray);
    const int number = RulesRandom().Range(parts.NumberRangeStart, parts.NumberRangeEnd + 1);
    return first + parts.NamesSeparator + last + parts.NumberSeparator + FormatNumber(number, parts.NumberFormat);
}

Player& CurrentPlayer() {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    if (!player) throw std::logic_error("No player is loaded");
    return *player;
}

}  // namespace Halvery::Vantrel
