#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <fmt/format.h>

// Every text is UTF-8. Malformed bytes count as U+FFFD and never throw.
namespace Engine {

std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text, std::string_view characters = " \t\r\n\v\f");
std::string TrimEnd(std::string_view text, std::string_view characters = " \t\r\n\v\f");
std::string Trim(std::string_view text, std::string_view characters);
/// Empty, or nothing but white space.
bool IsBlank(std::string_view text);

enum class EmptyParts { Keep, Drop };

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty = EmptyParts::Keep);

/// Joins any range of things that fmt can print.
template <class Range>
std::string Join(const Range& parts, std::string_view separator) {
    return fmt::format("{}", fmt::join(parts, separator));
}

/// Case covers the Latin, Greek and Cyrillic alphabets and does not depend on the locale.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
/// Negative, zero or positive.
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool Contains(std::string_view text, std::string_view part);
bool Contains(std::string_view text, char character);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The whole text must be the number, apart from white space around it and a leading sign.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
/// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

/// These count characters, not bytes.
std::size_t Utf8Length(std::string_view text);
std::string Utf8Substring(std::string_view text, std::size_t start, std::size_t count = std::string::npos);
std::u32string ToUtf32(std::string_view text);
std::string FromUtf32(std::u32string_view characters);
std::string ToValidUtf8(std::string_view bytes);
/// ToValidUtf8 in place, with no copy of a text that is valid already.
void MakeValidUtf8(std::string& text);
std::string ToUtf16LE(std::string_view text);
/// ToUtf16LE(text) added to the end of `bytes`.
void AppendUtf16LE(std::string& bytes, std::string_view text);
std::string FromUtf16LE(std::string_view bytes);

/// 1234567 gives "1,234,567".
std::string GroupThousands(std::int64_t number, std::string_view separator = ",");

/// Formats by a picture such as "00", "0.#" or "#,##0" (0: a digit, #: a digit if it matters), or by a letter and a
/// digit count: "N0" grouped, "F2" fixed, "D3" padded, "C2" dollars, "P0" per cent. Halves round away from zero.
std::string FormatNumber(double number, std::string_view picture);

/// One value for FormatText.
class FormatArgument {
public:
    template <class T>
    FormatArgument(const T& argument) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_floating_point_v<T>) {
            value = argument;
        } else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) {
            value = static_cast<std::int64_t>(argument);
        } else {
            value = fmt::format("{}", argument);
        }
    }

    std::string ToString(std::string_view picture) const;

private:
    std::variant<std::string, std::int64_t, float, double> value;
};

std::string FormatTextWith(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

/// For patterns known only at run time, such as localised ones: "{0}", "{1:00}" (see FormatNumber), "{{" and "}}".
/// A placeholder without an argument stays as it is written.
template <class... Arguments>
std::string FormatText(std::string_view pattern, const Arguments&... arguments) {
    return FormatTextWith(pattern, {FormatArgument(arguments)...});
}

/// Percent-encodes everything but letters, digits and "-._~".
std::string UrlEscape(std::string_view text);
/// Also reads "+" as a blank.
std::string UrlUnescape(std::string_view text);

}  // namespace Engine
