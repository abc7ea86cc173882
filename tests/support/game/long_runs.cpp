/*
 * Reads whole-number settings from the environment; text without a leading number gives 0.
 */
#include "support/game/long_runs.hpp"

#include <cstdlib>

namespace Halvery::Vantrel {

int LongRunSetting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

}  // namespace Halvery::Vantrel
