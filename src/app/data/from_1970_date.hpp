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
    /// Whole seconds, clamped to 32 bits.
    static Json Write(DateTime date);
    static void Read(const Json& json, DateTime& date, JsonReader& reader) { date = Parse(json, reader.Path()); }
    /// `path` names the value in the failure's text.
    static DateTime Parse(const Json& json, std::string_view path);
};
