/*
 * Answers questions whose data mostly lives elsewhere: the settings record, the game data and the
 * battle rules. The class powers are defined here, in one table that both conversions read, so
 * that a name and level turned into a number can be turned back.
 */
#include "app/data/constants.hpp"

#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "battle/rules/battle_powers_handler.hpp"

namespace Halvery::Vantrel {

namespace {

// Base is the number of level 1; the higher levels take the numbers right after it, Levels in all.
struct PVPPowerRange {
    std::string_view Name;
    int Base;
    int Levels;
};

// The ranges must not overlap, because the way back takes the first one that fits. The numbers are
// shared with the server, so a new power should start at 24, after the last range, rather than
// shift an existing base.
constexpr PVPPowerRange PVPPowerRanges[] = {
    {"Greed", 1, 3},         {"QuickLearner", 4, 3},        {"Lucky", 7, 3},
    {"Lobotomizer", 10, 3},  {"Tiebreaker", 13, 1},         {"ComboMaster", 14, 3},
    {"MasterHealer", 17, 3}, {"MasterElementalist", 20, 3}, {"MasterEnchanter", 23, 1},
};

// Strictly before: at the very second of the timestamp the answer is already false.
bool IsAhead(int timestamp) {
    return TimeManager::Instance().GetCurrentTime() < DateTime::FromUnixSeconds(timestamp);
}

}  // namespace

// The setting counts days, so 2 gives 172800 seconds.
int Constants::StarterPackDuration() {
    return GameSettings().StarterPacksDuration * TimeManager::SecondsIn24Hours;
}

int Constants::StarterPacksWaitTime() {
    return GameSettings().StarterPacksWaitTime * TimeManager::SecondsIn24Hours;
}

const std::vector<std::string>& Constants::StarterPacksIds() {
    return GameSettings().StarterPacksIds;
}

// The level is the row's index, counted from 0. A negative level, or one past the end of the
// table, gives 0.
int Constants::GetTotalExperienceNeededForLevel(int level) {
    const auto& levels = GameDataManager::Instance().LevelExperienceData();
    return level >= 0 && level < std::ssize(levels) ? levels[level].ValueOr("Exp") : 0;
}

bool Constants::IsMigrationPromptEnabled() {
    return IsAhead(GameSettings().Migration().PromptEndTimestamp);
}

bool Constants::IsMigrationEnabled() {
    return IsAhead(GameSettings().Migration().EndTimestamp);
}

std::string Constants::GetIconForFusionAbility(const std::string& fusionType) {
    return BattlePowersHandler::GetPowerIcon(fusionType);
}

int Constants::GetOrbCostForFusionAbility(const std::string& fusionType, const PowerParameters* parameters) {
    return BattlePowersHandler::GetPowerOrbCost(fusionType, parameters);
}

std::string Constants::GetTitleForFusionAbility(const std::string& fusionType) {
    return BattlePowersHandler::GetPowerDisplayName(fusionType);
}

std::string Constants::GetLocalizedDescriptionForFusionAbility(const std::string& fusionType, int rank) {
    return BattlePowersHandler::GetLocalizedPowerDescription(fusionType, rank);
}

std::string Constants::GetLocalizedGlossaryDescriptionForFusionAbility(const std::string& fusionType) {
    return BattlePowersHandler::GetLocalizedGlossaryPowerDescription(fusionType);
}

// ComboMaster at level 2 gives 14 + 2 - 1 = 15. The name must match exactly, case included; an
// unknown name gives 0.
int Constants::ConvertPVPPowerNameToType(std::string_view powerName, int level) {
    if (powerName.empty()) return 0;
    const auto range = std::ranges::find(PVPPowerRanges, powerName, &PVPPowerRange::Name);
    // Outside its own range a number would name another power, which the arena would then show.
    if (range == std::end(PVPPowerRanges) || level < 1 || level > range->Levels) return 0;
    return range->Base + level - 1;
}

// The number 15 falls in 14 to 16, so it gives ComboMaster at level 15 - 14 + 1 = 2. A number in
// no range, 0 included, gives an empty name.
Constants::PVPPowerName Constants::ConvertPVPPowerTypeToName(int type) {
    for (const auto& [name, base, levels] : PVPPowerRanges) {
        if (type >= base && type < base + levels) return {std::string(name), type - base + 1};
    }
    return {};
}

}  // namespace Halvery::Vantrel
