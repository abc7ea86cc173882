#pragma once

#include <array>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json.hpp>

#include "engine/core/date_time.hpp"
#include "engine/core/named_enum.hpp"

// A record lists its members once, for reading and for writing:
//
//     void Fields(auto& field) {
//         Base::Fields(field);
//         field("name", Name);
//         field("modes", Modes, FieldOption::Append);
//         field("isLocked", IsLocked());  // a computed value is written and never read
//     }
//     void OnRead();  // optional: runs once the members are read
//
// Reading fills records in place and replaces lists and maps. A member that is missing or null keeps its value; one
// that cannot be converted is logged and skipped, as is such a list element or map entry. Null members are not written.

namespace Engine {

using Json = boost::json::value;
using JsonObject = boost::json::object;
using JsonArray = boost::json::array;
using JsonErrors = std::vector<std::string>;

/// None when the text is not JSON; `error` then receives the reason.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
/// Compact text, members in their order.
std::string WriteJson(const Json& json);
std::string WriteJson(const JsonObject& object);
std::string WriteJson(const JsonArray& array);

/// The member with that name, matched exactly and then ignoring case; null when there is none.
const Json* FindMember(const JsonObject& object, std::string_view name);
const Json* FindMember(const Json& json, std::string_view name);
/// Gives a JSON null for a missing member, so that look-ups chain: `AsInt(Member(Member(reply, "user"), "id"))`.
const Json& Member(const JsonObject& object, std::string_view name);
const Json& Member(const Json& json, std::string_view name);

// Lenient conversions: a text that holds a number is a number, and a number is a text.
std::optional<std::int64_t> TryInt64(const Json& json);
std::optional<double> TryDouble(const Json& json);
std::optional<bool> TryBool(const Json& json);
std::optional<std::string> TryText(const Json& json);
/// Accepts {":NSDate": seconds} and ISO 8601 text.
std::optional<DateTime> TryDate(const Json& json);
int AsInt(const Json& json, int fallback = 0);
std::int64_t AsInt64(const Json& json, std::int64_t fallback = 0);
double AsDouble(const Json& json, double fallback = 0);
bool AsBool(const Json& json, bool fallback = false);
std::string AsText(const Json& json, std::string_view fallback = {});
/// Empty when the value is of another kind.
const JsonArray& AsArray(const Json& json);
const JsonObject& AsObject(const Json& json);

/// Thrown by a converter to fail the value it is reading.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
    JsonError(const Json& found, std::string_view expected);
};

class JsonReader;

/// Specialise to give a type a form of its own, with
/// `static Json Write(const T&)` and `static void Read(const Json&, T&, JsonReader&)`.
template <class T>
struct JsonConverter;

/// One reading of a document: knows where it is and what has failed.
class JsonReader {
public:
    enum class Logging { On, Off };

    explicit JsonReader(JsonErrors* errors = nullptr, Logging logging = Logging::On)
        : errors(errors), logging(logging) {}

    /// Reads the nested value called `name`. A failure is reported and answered with false.
    template <class T>
    bool Read(const Json& json, T& value, std::string_view name = {}) {
        return Guarded(json, &value, name, [](const Json& source, void* target, JsonReader& reader) {
            JsonConverter<T>::Read(source, *static_cast<T*>(target), reader);
        });
    }

    bool HasFailures() const { return hasFailures; }
    /// Where the reading is, as "$.member.member".
    std::string Path() const;

private:
    bool Guarded(const Json& json, void* value, std::string_view name, void (*read)(const Json&, void*, JsonReader&));
    void Report(std::string_view reason);

    JsonErrors* errors;
    Logging logging;
    bool hasFailures = false;
    std::vector<std::string_view> path;
};

template <class T>
Json ToJson(const T& value) {
    return JsonConverter<T>::Write(value);
}

/// Reads over what `value` already holds. False when the value as a whole is of the wrong kind; skipped members only
/// show in `errors` and the log.
template <class T>
bool ReadInto(const Json& json, T& value, JsonErrors* errors = nullptr) {
    return json.is_null() || JsonReader(errors).Read(json, value);
}

/// Whatever is null or cannot be read keeps its default.
template <class T>
T FromJson(const Json& json, JsonErrors* errors = nullptr) {
    T value{};
    ReadInto(json, value, errors);
    return value;
}

/// All or nothing, without logging: none for null and when any part cannot be read.
template <class T>
std::optional<T> TryFromJson(const Json& json) {
    if (json.is_null()) return std::nullopt;
    T value{};
    JsonReader reader(nullptr, JsonReader::Logging::Off);
    reader.Read(json, value);
    if (reader.HasFailures()) return std::nullopt;
    return std::optional<T>(std::in_place, std::move(value));
}

enum class FieldOption {
    None,
    /// A list keeps its default entries and receives the read ones after them.
    Append,
    /// An empty text, list or map is not written.
    OmitEmpty,
};

namespace JsonDetail {

const JsonArray& RequireArray(const Json& json);
const JsonObject& RequireObject(const Json& json);
std::int64_t RequireInteger(const Json& json, std::int64_t min, std::int64_t max);
double RequireNumber(const Json& json);
/// The double with the same shortest decimal form, so that 0.1f is written as 0.1.
double Widen(float value);
void AddMember(JsonObject& object, std::string_view name, Json value, FieldOption option);

struct FieldWriter {
    JsonObject& Target;

    template <class T>
    void operator()(std::string_view name, const T& value, FieldOption option = FieldOption::None) {
        AddMember(Target, name, ToJson(value), option);
    }
};

struct FieldReader {
    const JsonObject& Source;
    JsonReader& Reader;

    template <class T>
    void operator()(std::string_view name, T& value, FieldOption option = FieldOption::None) {
        const Json& member = Member(Source, name);
        if (member.is_null()) return;
        if constexpr (requires { value.emplace_back(), value.get_allocator(); }) {
            if (option == FieldOption::Append) {
                T added;
                Reader.Read(member, added, name);
                for (auto&& element : added) value.push_back(std::move(element));
                return;
            }
        }
        Reader.Read(member, value, name);
    }

    template <class T>
    void operator()(std::string_view, const T&, FieldOption = FieldOption::None) {}
};

template <class T>
concept Record = requires(T& value, FieldWriter& writer) { value.Fields(writer); };

template <class T>
concept Map = !Record<T> && requires { typename T::mapped_type; };

template <class T>
concept Collection = !Record<T> && !Map<T> && requires(T& values, typename T::value_type element) {
    values.insert(values.end(), std::move(element));
};

template <class Range>
Json WriteElements(const Range& values) {
    JsonArray array;
    array.reserve(values.size());
    for (const typename Range::value_type& value : values) array.push_back(ToJson(value));
    return array;
}

}  // namespace JsonDetail

/// Declares a converter whose two functions are defined in a source file. Use it inside namespace Engine.
#define DECLARE_JSON_CONVERTER(...)                                                 \
    template <>                                                                     \
    struct JsonConverter<__VA_ARGS__> {                                             \
        static Json Write(const __VA_ARGS__& value);                                \
        static void Read(const Json& json, __VA_ARGS__& value, JsonReader& reader); \
    }

DECLARE_JSON_CONVERTER(bool);
DECLARE_JSON_CONVERTER(std::string);
DECLARE_JSON_CONVERTER(Json);
DECLARE_JSON_CONVERTER(JsonObject);
DECLARE_JSON_CONVERTER(JsonArray);
/// {":NSDate": whole seconds since 1970}, clamped to 32 bits.
DECLARE_JSON_CONVERTER(DateTime);

template <std::integral T>
struct JsonConverter<T> {
    static Json Write(T value) { return static_cast<std::int64_t>(value); }
    static void Read(const Json& json, T& value, JsonReader&) {
        using Limits = std::numeric_limits<std::conditional_t<sizeof(T) == 8, std::int64_t, T>>;
        value = static_cast<T>(JsonDetail::RequireInteger(json, Limits::min(), Limits::max()));
    }
};

template <std::floating_point T>
struct JsonConverter<T> {
    static Json Write(float value) { return JsonDetail::Widen(value); }
    static Json Write(double value) { return value; }
    static void Read(const Json& json, T& value, JsonReader&) {
        value = static_cast<T>(JsonDetail::RequireNumber(json));
    }
};

/// Written as its number; a NAMED_ENUM is also read from its name.
template <class T>
    requires std::is_enum_v<T>
struct JsonConverter<T> {
    static Json Write(T value) { return static_cast<std::int64_t>(value); }
    static void Read(const Json& json, T& value, JsonReader& reader) {
        if constexpr (NamedEnum<T>) {
            if (const auto named = json.is_string() ? ParseEnum<T>(json.get_string()) : std::nullopt) {
                value = *named;
                return;
            }
        }
        std::underlying_type_t<T> number{};
        JsonConverter<decltype(number)>::Read(json, number, reader);
        value = static_cast<T>(number);
    }
};

/// A count of the duration's own unit.
template <class Count, class Period>
struct JsonConverter<std::chrono::duration<Count, Period>> {
    static Json Write(std::chrono::duration<Count, Period> value) { return ToJson(value.count()); }
    static void Read(const Json& json, std::chrono::duration<Count, Period>& value, JsonReader& reader) {
        Count count{};
        JsonConverter<Count>::Read(json, count, reader);
        value = std::chrono::duration<Count, Period>(count);
    }
};

template <class T>
struct JsonConverter<std::optional<T>> {
    static Json Write(const std::optional<T>& value) { return value ? ToJson(*value) : Json(); }
    static void Read(const Json& json, std::optional<T>& value, JsonReader& reader) {
        if (json.is_null()) return value.reset();
        if (value) return JsonConverter<T>::Read(json, *value, reader);
        T created{};
        JsonConverter<T>::Read(json, created, reader);
        value.emplace(std::move(created));
    }
};

template <class T>
struct JsonConverter<std::shared_ptr<T>> {
    static Json Write(const std::shared_ptr<T>& value) { return value ? ToJson(*value) : Json(); }
    static void Read(const Json& json, std::shared_ptr<T>& value, JsonReader& reader) {
        if (json.is_null()) return value.reset();
        using Mutable = std::remove_const_t<T>;
        auto target = value ? std::const_pointer_cast<Mutable>(value) : std::make_shared<Mutable>();
        JsonConverter<Mutable>::Read(json, *target, reader);
        value = std::move(target);
    }
};

template <class T, std::size_t Size>
struct JsonConverter<std::array<T, Size>> {
    static Json Write(const std::array<T, Size>& values) { return JsonDetail::WriteElements(values); }
    static void Read(const Json& json, std::array<T, Size>& values, JsonReader& reader) {
        const JsonArray& array = JsonDetail::RequireArray(json);
        for (std::size_t i = 0; i < Size && i < array.size(); ++i) reader.Read(array[i], values[i], "[]");
    }
};

template <JsonDetail::Collection T>
struct JsonConverter<T> {
    static Json Write(const T& values) { return JsonDetail::WriteElements(values); }
    static void Read(const Json& json, T& values, JsonReader& reader) {
        const JsonArray& array = JsonDetail::RequireArray(json);
        values.clear();
        for (const Json& source : array) {
            typename T::value_type element{};
            if (source.is_null() || reader.Read(source, element, "[]")) values.insert(values.end(), std::move(element));
        }
    }
};

/// A key that cannot be converted, or that repeats, fails the whole map.
template <JsonDetail::Map T>
struct JsonConverter<T> {
    using Key = typename T::key_type;

    static Json Write(const T& values) {
        JsonObject object;
        object.reserve(values.size());
        for (const auto& [key, value] : values) {
            if constexpr (std::is_same_v<Key, std::string>) {
                object.emplace(key, ToJson(value));
            } else if constexpr (NamedEnum<Key>) {
                object.emplace(ToString(key), ToJson(value));
            } else {
                object.emplace(AsText(ToJson(key)), ToJson(value));
            }
        }
        return object;
    }

    static void Read(const Json& json, T& values, JsonReader& reader) {
        T entries;
        for (const auto& member : JsonDetail::RequireObject(json)) {
            Key key{};
            if constexpr (std::is_same_v<Key, std::string>) {
                key = member.key();
            } else {
                JsonConverter<Key>::Read(Json(member.key()), key, reader);
            }
            typename T::mapped_type value{};
            if (!member.value().is_null() && !reader.Read(member.value(), value, member.key())) continue;
            if (!entries.emplace(key, std::move(value)).second) throw JsonError(Json(member.key()), "a new key");
        }
        values = std::move(entries);
    }
};

template <JsonDetail::Record T>
struct JsonConverter<T> {
    static Json Write(const T& value) {
        JsonObject object;
        JsonDetail::FieldWriter writer{object};
        // The one field list serves both directions, so it is not const; the writer only looks.
        const_cast<T&>(value).Fields(writer);
        return object;
    }

    static void Read(const Json& json, T& value, JsonReader& reader) {
        JsonDetail::FieldReader fields{JsonDetail::RequireObject(json), reader};
        value.Fields(fields);
        if constexpr (requires { value.OnRead(); }) value.OnRead();
    }
};

}  // namespace Engine
