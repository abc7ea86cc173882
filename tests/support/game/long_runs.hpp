#pragma once

namespace Halvery::Vantrel {

/// A number that tools/soak and tools/kills hand the journeys in the environment to play longer or other seeds;
/// `fallback` when it is not set.
int LongRunSetting(const char* name, int fallback);

}  // namespace Halvery::Vantrel
