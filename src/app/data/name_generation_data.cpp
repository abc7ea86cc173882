/*
 * Logs a number range whose start is not below its end, so equal bounds such as 5 and 5 also warn.
 */
#include "app/data/name_generation_data.hpp"

#include "engine/core/log.hpp"

namespace Halvery::Zelvora::Configs {

void NameGenerationData::Validate(const NameGenerationData& data) {
    if (data.NumberRangeStart < data.NumberRangeEnd) return;
    Log::Warning("Invalid NameGenerationData number range [{}-{}]", data.NumberRangeStart, data.NumberRangeEnd);
}

}  // namespace Halvery::Zelvora::Configs
