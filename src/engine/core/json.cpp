#include "engine/core/json.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/json_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"

namespace Engine {
namespace {

constexpr std::string_view DateMember = ":NSDate";
constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

template <class T>
T Require(std::optional<T> value, const Json& json, std::string_view expected) {
    if (!value) throw JsonError(json, expected);
    return std::move(*value);
}

template <class Value>
std::string TextOf(const Value& value) {
    JsonTextWriter writer;
    writer.Write(value);
    return writer.Take();
}

/// The digits with their length, which c_str() would leave to be counted again.
std::string_view View(const fmt::format_int& digits) {
    return {digits.data(), digits.size()};
}

}  // namespace

void JsonTextWriter::Key(std::string_view name) {
    Separate();
    Quote(name);
    text += ':';
}

void JsonTextWriter::Write(const Json& json) {
    switch (json.kind()) {
        case boost::json::kind::null: Put("null"); break;
        case boost::json::kind::bool_: Put(json.get_bool() ? "true" : "false"); break;
        case boost::json::kind::int64: WriteInteger(json.get_int64()); break;
        case boost::json::kind::uint64: Put(View(fmt::format_int(json.get_uint64()))); break;
        case boost::json::kind::double_: WriteNumber(json.get_double()); break;
        case boost::json::kind::string: WriteText(json.get_string()); break;
        case boost::json::kind::array: Write(json.get_array()); break;
        case boost::json::kind::object: Write(json.get_object()); break;
    }
}

void JsonTextWriter::Write(const JsonArray& array) {
    BeginArray();
    for (const Json& element : array) Write(element);
    EndArray();
}

void JsonTextWriter::Write(const JsonObject& object) {
    BeginObject();
    for (const auto& member : object) {
        Key(member.key());
        Write(member.value());
    }
    EndObject();
}

void JsonTextWriter::WriteText(std::string_view content) {
    Separate();
    Quote(content);
}

void JsonTextWriter::WriteInteger(std::int64_t number) {
    Put(View(fmt::format_int(number)));
}

void JsonTextWriter::Put(std::string_view token) {
    Separate();
    text += token;
}

void JsonTextWriter::Open(char bracket) {
    Separate();
    text += bracket;
}

void JsonTextWriter::Separate() {
    // Every value ends in a quote, a bracket, a digit or a letter, so only these three mark a first value.
    if (!text.empty() && text.back() != '{' && text.back() != '[' && text.back() != ':') text += ',';
}

void JsonTextWriter::WriteNumber(double number) {
    const std::string digits = fmt::format("{}", number);
    if (!std::isfinite(number)) return WriteText(digits);
    Put(digits);
    // Without a fraction it would read back as an integer.
    if (digits.find_first_of(".e") == std::string::npos) text += ".0";
}

void JsonTextWriter::Quote(std::string_view content) {
    // A save quotes every name of every card: one look-up a letter instead of three comparisons.
    static constexpr auto EscapedLetters = [] {
        std::array<bool, 256> escaped{};
        for (int letter = 0; letter < ' '; ++letter) escaped[letter] = true;
        escaped['"'] = escaped['\\'] = true;
        return escaped;
    }();
    const auto needsEscape = [](char letter) { return EscapedLetters[static_cast<unsigned char>(letter)]; };
    text += '"';
    while (!content.empty()) {
        // Most texts need no escape at all: copy each plain run whole.
        const std::size_t plain = std::ranges::find_if(content, needsEscape) - content.begin();
        text.append(content.data(), plain);
        if (plain == content.size()) break;
        WriteEscaped(content[plain]);
        content.remove_prefix(plain + 1);
    }
    text += '"';
}

void JsonTextWriter::WriteEscaped(char letter) {
    switch (letter) {
        case '"': text += "\\\""; break;
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        case '\t': text += "\\t"; break;
        default: text += fmt::format("\\u{:04x}", static_cast<int>(letter));
    }
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    boost::json::parse_options options;
    options.max_depth = 64;
    options.allow_comments = true;
    options.allow_trailing_commas = true;
    options.allow_invalid_utf8 = true;
    boost::json::error_code failure;
    Json json = boost::json::parse(text, failure, {}, options);
    if (!failure) return std::optional<Json>(std::in_place, std::move(json));
    if (error) *error = failure.message();
    return std::nullopt;
}

std::string WriteJson(const Json& json) {
    return TextOf(json);
}
std::string WriteJson(const JsonObject& object) {
    return TextOf(object);
}
std::string WriteJson(const JsonArray& array) {
    return TextOf(array);
}

const Json* FindMember(const JsonObject& object, std::string_view name) {
    if (const Json* exact = object.if_contains(name)) return exact;
    for (const auto& member : object) {
        if (member.key().size() == name.size() && EqualsIgnoreCase(member.key(), name)) return &member.value();
    }
    return nullptr;
}

const Json* FindMember(const Json& json, std::string_view name) {
    return FindMember(AsObject(json), name);
}

const Json& Member(const JsonObject& object, std::string_view name) {
    static const Json missing;
    const Json* member = FindMember(object, name);
    return member ? *member : missing;
}

const Json& Member(const Json& json, std::string_view name) {
    return Member(AsObject(json), name);
}

std::optional<std::int64_t> TryInt64(const Json& json) {
    if (json.is_int64()) return json.get_int64();
    if (json.is_string()) {
        if (const auto whole = ParseLong(json.get_string())) return whole;
    }
    const auto number = TryDouble(json);
    if (!number || !(std::abs(*number) < 0x1p63)) return std::nullopt;
    return std::llrint(*number);
}

std::optional<double> TryDouble(const Json& json) {
    if (json.is_number()) return json.to_number<double>();
    if (json.is_bool()) return json.get_bool() ? 1 : 0;
    if (json.is_string()) return ParseDouble(json.get_string());
    return std::nullopt;
}

std::optional<bool> TryBool(const Json& json) {
    if (const auto* text = json.if_string()) {
        if (EqualsIgnoreCase(*text, "true")) return true;
        if (EqualsIgnoreCase(*text, "false")) return false;
    }
    if (const auto number = TryDouble(json)) return *number != 0;
    return std::nullopt;
}

std::optional<std::string> TryText(const Json& json) {
    if (json.is_string()) return std::string(json.get_string());
    if (json.is_double()) return fmt::format("{}", json.get_double());
    if (json.is_number() || json.is_bool()) return WriteJson(json);
    return std::nullopt;
}

std::optional<DateTime> TryDate(const Json& json) {
    if (json.is_string()) return DateTime::Parse(json.get_string());
    const JsonObject& object = AsObject(json);
    if (object.empty() || object.begin()->key() != DateMember) return std::nullopt;
    const auto seconds = TryInt64(object.begin()->value());
    if (!seconds || *seconds < Int32Min || *seconds > Int32Max) return std::nullopt;
    return DateTime::FromUnixSeconds(*seconds);
}

int AsInt(const Json& json, int fallback) {
    const auto number = TryInt64(json);
    return number && *number >= Int32Min && *number <= Int32Max ? static_cast<int>(*number) : fallback;
}

std::int64_t AsInt64(const Json& json, std::int64_t fallback) {
    return TryInt64(json).value_or(fallback);
}
double AsDouble(const Json& json, double fallback) {
    return TryDouble(json).value_or(fallback);
}
bool AsBool(const Json& json, bool fallback) {
    return TryBool(json).value_or(fallback);
}
std::string AsText(const Json& json, std::string_view fallback) {
    return TryText(json).value_or(std::string(fallback));
}

const JsonArray& AsArray(const Json& json) {
    static const JsonArray empty;
    return json.is_array() ? json.get_array() : empty;
}

const JsonObject& AsObject(const Json& json) {
    static const JsonObject empty;
    return json.is_object() ? json.get_object() : empty;
}

JsonError::JsonError(const Json& found, std::string_view expected)
    : std::runtime_error(fmt::format("expected {}, found {:.60}", expected, WriteJson(found))) {}

bool JsonReader::Guarded(const Json& json, void* value, std::string_view name,
                         void (*read)(const Json&, void*, JsonReader&)) {
    path.push_back(name);
    bool succeeded = true;
    try {
        read(json, value, *this);
    } catch (const std::exception& error) {
        Report(error.what());
        succeeded = false;
    }
    path.pop_back();
    return succeeded;
}

std::string JsonReader::Path() const {
    return fmt::format("${}", fmt::join(path, "."));
}

void JsonReader::Report(std::string_view reason) {
    hasFailures = true;
    std::string message = fmt::format("Cannot read JSON value '{}': {}", Path(), reason);
    if (logging == Logging::On) Log::Error("{}", message);
    if (errors) errors->push_back(std::move(message));
}

namespace JsonDetail {

const JsonArray& RequireArray(const Json& json) {
    if (!json.is_array()) throw JsonError(json, "an array");
    return json.get_array();
}

const JsonObject& RequireObject(const Json& json) {
    if (!json.is_object()) throw JsonError(json, "an object");
    return json.get_object();
}

std::int64_t RequireInteger(const Json& json, std::int64_t min, std::int64_t max) {
    const std::int64_t number = Require(TryInt64(json), json, "an integer");
    if (number < min || number > max) throw JsonError(json, "an integer in range");
    return number;
}

double RequireNumber(const Json& json) {
    return Require(TryDouble(json), json, "a number");
}

double Widen(float value) {
    return ParseDouble(fmt::format("{}", value)).value_or(value);
}

void AddMember(JsonObject& object, std::string_view name, Json value, FieldOption option) {
    const bool isEmpty = (value.is_string() && value.get_string().empty()) ||
                         (value.is_array() && value.get_array().empty()) ||
                         (value.is_object() && value.get_object().empty());
    if (value.is_null() || (isEmpty && option == FieldOption::OmitEmpty)) return;
    object.insert_or_assign(name, std::move(value));
}

}  // namespace JsonDetail

Json JsonConverter<bool>::Write(const bool& value) {
    return value;
}
void JsonConverter<bool>::Read(const Json& json, bool& value, JsonReader&) {
    value = Require(TryBool(json), json, "a boolean");
}

Json JsonConverter<std::string>::Write(const std::string& value) {
    return Json(std::string_view(value));
}
void JsonConverter<std::string>::Read(const Json& json, std::string& value, JsonReader&) {
    value = Require(TryText(json), json, "a text");
}

Json JsonConverter<Json>::Write(const Json& value) {
    return value;
}
void JsonConverter<Json>::Read(const Json& json, Json& value, JsonReader&) {
    value = json;
}

Json JsonConverter<JsonObject>::Write(const JsonObject& value) {
    return value;
}
void JsonConverter<JsonObject>::Read(const Json& json, JsonObject& value, JsonReader&) {
    value = JsonDetail::RequireObject(json);
}

Json JsonConverter<JsonArray>::Write(const JsonArray& value) {
    return value;
}
void JsonConverter<JsonArray>::Read(const Json& json, JsonArray& value, JsonReader&) {
    value = JsonDetail::RequireArray(json);
}

Json JsonConverter<DateTime>::Write(const DateTime& value) {
    JsonObject object;
    object.emplace(DateMember, std::clamp<std::int64_t>(value.UnixSeconds(), Int32Min, Int32Max));
    return object;
}

void JsonConverter<DateTime>::Read(const Json& json, DateTime& value, JsonReader&) {
    value = Require(TryDate(json), json, "a date");
}

}  // namespace Engine
