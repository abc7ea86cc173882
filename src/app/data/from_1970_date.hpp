#pragma once

#include "engine/core/date_time.hpp"
#include "engine/core/json.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// A date whose JSON form is the whole seconds since 1970, as a number or as a text.
struct From1970Date : DateTime {
    From1970Date(DateTime date = {}) : DateTime(date) {}  // NOLINT(google-explicit-constructor)
};

}  // namespace Halvery::Vantrel

template <>
struct Engine::JsonConverter<Halvery::Vantrel::From1970Date> {
    static Json Write(DateTime date) { return date.UnixSeconds(); }
    static void Read(const Json& json, DateTime& date, JsonReader&) {
        const auto seconds = json.is_int64() || json.is_string() ? TryInt64(json) : std::nullopt;
        if (!seconds) throw JsonError(json, "an offset from 1970");
        date = DateTime::FromUnixSeconds(*seconds);
    }
};
