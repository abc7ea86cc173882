/*
 * Builds an enumeration's name table at run time from the source text of its enumerator list, then
 * converts between names and values with it. The constructor adds entries from left to right, and
 * Evaluate looks names up in the same growing list, which is why an initialiser can use earlier
 * enumerators but not later ones.
 */
#include "engine/core/named_enum.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/text.hpp"

namespace Engine {
namespace {

std::optional<int> ParseNumber(std::string_view text) {
    const bool isHex = text.starts_with("0x");
    if (isHex) text.remove_prefix(2);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, isHex ? 16 : 10);
    // The whole text must be a number that fits an int, so "12x" and "0xFFFFFFFF" both fail.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

EnumTable::EnumTable(std::string_view enumerators) {
    // The value for an enumerator without an initialiser: "A, B = 4, C" gives 0, 4 and 5.
    int next = 0;
    while (!IsBlank(enumerators)) {
        // Splits at every comma, so an initialiser cannot contain one.
        const std::string_view enumerator = enumerators.substr(0, enumerators.find(','));
        // The last enumerator has no comma after it, so the minimum stops the step at the end of
        // the text.
        enumerators.remove_prefix(std::min(enumerator.size() + 1, enumerators.size()));
        const std::size_t equals = enumerator.find('=');
        const int value = equals == std::string_view::npos ? next : Evaluate(enumerator.substr(equals + 1));
        entries.push_back({Trim(enumerator.substr(0, equals)), value});
        // Added as long long, since one past the largest int would overflow; the cast then wraps.
        next = static_cast<int>(value + 1LL);
    }
}

int EnumTable::Evaluate(std::string_view expression) const {
    // Splitting at | before << makes the shift bind tighter: "1 | 1 << 3" becomes 1 | 8, which is
    // 9.
    if (const std::size_t at = expression.find('|'); at != std::string_view::npos) {
        return Evaluate(expression.substr(0, at)) | Evaluate(expression.substr(at + 1));
    }
    if (const std::size_t at = expression.find("<<"); at != std::string_view::npos) {
        return Evaluate(expression.substr(0, at)) << Evaluate(expression.substr(at + 2));
    }
    if (const auto value = Parse(expression)) return *value;
    throw std::logic_error(fmt::format("Unsupported enumerator initialiser '{}'", expression));
}

std::string EnumTable::NameOf(int value) const {
    // When several names share a value, the first declared wins. A combination of flags without a
    // name of its own comes out as a number, which Parse can read back.
    const auto entry = std::ranges::find(entries, value, &Entry::Value);
    return entry == entries.end() ? std::to_string(value) : entry->Name;
}

std::optional<int> EnumTable::Parse(std::string_view padded) const {
    const std::string text = Trim(padded);
    auto entry = std::ranges::find(entries, text, &Entry::Name);
    if (entry == entries.end()) {
        // Tried only after the exact search, so names that differ just in case each find their own
        // entry.
        entry = std::ranges::find_if(entries, [&](const Entry& other) { return EqualsIgnoreCase(other.Name, text); });
    }
    // A number is accepted even when no enumerator has that value.
    return entry == entries.end() ? ParseNumber(text) : entry->Value;
}

}  // namespace Engine
