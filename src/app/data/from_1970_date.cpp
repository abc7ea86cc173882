#include "app/data/from_1970_date.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include <fmt/format.h>

namespace Engine {

namespace {

/// The token names a streaming reader would report.
const char* TokenName(const Json& json) {
    if (json.is_object()) return "StartObject";
    if (json.is_array()) return "StartArray";
    if (json.is_double()) return "Float";
    if (json.is_bool()) return "Boolean";
    if (json.is_null()) return "Null";
    return "Integer";
}

}  // namespace

Json JsonConverter<Halvery::Vantrel::From1970Date>::Write(DateTime date) {
    using Limits = std::numeric_limits<std::int32_t>;
    return std::clamp<std::int64_t>(date.UnixSeconds(), Limits::min(), Limits::max());
}

DateTime JsonConverter<Halvery::Vantrel::From1970Date>::Parse(const Json& json, std::string_view path) {
    if (json.is_string()) {
        const std::string_view text = json.get_string();
        std::int64_t seconds = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        if (text.empty() || error != std::errc{} || end != text.data() + text.size())
            throw JsonError(fmt::format("Failed to parse {} as a long from a string.", path));
        return DateTime::FromUnixSeconds(seconds);
    }
    if (json.is_int64() || json.is_uint64()) return DateTime::FromUnixSeconds(AsInt64(json));
    throw JsonError(fmt::format("Cannot parse {} ({}) as an offset from 1970", path, TokenName(json)));
}

}  // namespace Engine
