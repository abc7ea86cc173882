/*
 * Finds which battle effect configuration applies, from a schedule kept in the game data, and
 * converts schedule entries to and from JSON. A lookup for a mode takes the mode's own
 * configuration first and then the first usable entry in list order, while the lookup by time
 * collects every usable entry whose dates hold. Both pass entries through ValidConfigOf, which
 * logs a broken one and lets the search go on.
 */
#include "battle/rules/battle_config_schedule.hpp"

#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "battle/rules/battle_effect_config.hpp"
#include "battle/rules/battle_mode.hpp"

namespace Halvery::Vantrel {
namespace {

/// Reads and writes by the field list alone.
struct ScheduleMembers : BattleConfigSchedule {};

// Null when the game data holds no schedule, which both callers treat as nothing being active.
const std::vector<BattleConfigSchedule>* FindSchedules() {
    return GameDataManager::Instance().GetData<std::vector<BattleConfigSchedule>>("BattleConfigScheduleData");
}

const BattleEffectConfig* ValidConfigOf(const BattleConfigSchedule& schedule) {
    if (schedule.IsConfigValid()) return schedule.GetBattleEffectConfig();
    Log::Error("{} Active scheduled battle config ID {} is misconfigured or not implemented.",
               BattleConfigSchedule::LogTag, schedule.BattleEffectConfigId);
    return nullptr;
}

}  // namespace

bool BattleConfigSchedule::IsActiveNow() const {
    const DateTime now = TimeManager::Instance().GetCurrentTime();
    // Both ends are included. The default dates span the whole range, so an entry without dates is
    // active at any time.
    return now >= StartDate && now <= EndDate;
}

const BattleEffectConfig* BattleConfigSchedule::GetBattleEffectConfig() const {
    return GameDataManager::Instance().BattleEffectConfigData().Find(BattleEffectConfigId);
}

bool BattleConfigSchedule::IsConfigValid() const {
    // Tells an unknown id from a configuration that fails its own check, so the log shows which of
    // the two to look at.
    const BattleEffectConfig* config = GetBattleEffectConfig();
    if (!config) {
        Log::Error("{} Invalid schedule: battle effect config ID {} not found.", LogTag, BattleEffectConfigId);
        return false;
    }
    if (!config->IsConfigValid()) {
        Log::Error("{} Invalid schedule: battle effect config {} is not valid.", LogTag, BattleEffectConfigId);
        return false;
    }
    return true;
}

const BattleEffectConfig* BattleConfigSchedule::GetActiveBattleConfigForMode(const BattleMode& mode) {
    const auto* schedules = FindSchedules();
    if (!schedules) {
        Log::Warning("{} No battle config schedule data available.", LogTag);
        return nullptr;
    }
    // Taken as it is, without passing through ValidConfigOf as the entries below do.
    if (const BattleEffectConfig* own = mode.GetNonScheduledBattleEffectConfig()) return own;
    for (const BattleConfigSchedule& schedule : *schedules) {
        if (!mode.IsScheduleActive(schedule)) continue;
        // An active entry with a bad configuration does not end the search: if the first match is
        // invalid and the second valid, the second is returned. List order therefore decides
        // between overlapping entries.
        if (const BattleEffectConfig* config = ValidConfigOf(schedule)) return config;
    }
    return nullptr;
}

std::vector<const BattleEffectConfig*> BattleConfigSchedule::GetAllTimeActiveBattleConfigs() {
    const auto* schedules = FindSchedules();
    if (!schedules) {
        Log::Warning("{}No battle config schedule data available.", LogTag);
        return {};
    }
    // Holds pointers into the game data, which the caller does not own. Two active entries with
    // the same id put the same configuration in twice.
    std::vector<const BattleEffectConfig*> configs;
    for (const BattleConfigSchedule& schedule : *schedules) {
        if (!schedule.IsActiveNow()) continue;
        if (const BattleEffectConfig* config = ValidConfigOf(schedule)) configs.push_back(config);
    }
    return configs;
}

}  // namespace Halvery::Vantrel

namespace Engine {

using namespace Halvery::Vantrel;

Json JsonConverter<BattleConfigSchedule>::Write(const BattleConfigSchedule& value) {
    // Copies into the derived type, which has no converter of its own; passing value itself would
    // lead straight back into this function without end.
    return ToJson(ScheduleMembers{value});
}

void JsonConverter<BattleConfigSchedule>::Read(const Json& json, BattleConfigSchedule& value, JsonReader& reader) {
    ScheduleMembers members;
    // Parses the dates only to check them, dropping the results, and adds the field name to the
    // path so that an error points at the exact date. An absent date is skipped and keeps its
    // default.
    for (const char* name : {"StartDate", "EndDate"}) {
        if (const Json* date = FindMember(json, name))
            JsonConverter<From1970Date>::Parse(*date, fmt::format("{}.{}", reader.Path(), name));
    }
    JsonConverter<ScheduleMembers>::Read(json, members, reader);
    // Assigned only after all reading is done, so a read that throws leaves value as it was.
    value = members;
}

}  // namespace Engine
