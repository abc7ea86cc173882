#pragma once

#include <string_view>

#include "engine/core/json.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

void ReportUnreadableFlag(std::string_view key, const Json& value);

/// A typed value of a flag store. An absent key gives the default of T; so does a value that cannot be converted,
/// which is logged and stays as it is stored.
template <class T>
T ReadFlag(const JsonObject& flags, std::string_view key) {
    const Json* stored = flags.if_contains(key);
    if (!stored || stored->is_null()) return T{};
    if (auto value = TryFromJson<T>(*stored)) return std::move(*value);
    ReportUnreadableFlag(key, *stored);
    return T{};
}

}  // namespace Halvery::Vantrel
