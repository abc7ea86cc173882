#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

/// The names and values of one enumeration, parsed from the text of its enumerator list.
class EnumTable {
public:
    struct Entry {
        std::string Name;
        int Value = 0;
    };

    explicit EnumTable(std::string_view enumerators);

    const std::vector<Entry>& Entries() const { return entries; }
    std::string NameOf(int value) const;
    std::optional<int> Parse(std::string_view text) const;

private:
    int Evaluate(std::string_view expression) const;

    std::vector<Entry> entries;
};

template <class E>
concept NamedEnum = requires(E value) { EnumeratorList(value); };

template <NamedEnum E>
const EnumTable& EnumTableOf() {
    static const EnumTable table(EnumeratorList(E{}));
    return table;
}

/// The enumerator's name, or the number of a value that has none.
template <NamedEnum E>
std::string ToString(E value) {
    return EnumTableOf<E>().NameOf(static_cast<int>(value));
}

/// Accepts a name (matched exactly, then ignoring case) or a number.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    if (auto value = EnumTableOf<E>().Parse(text)) return static_cast<E>(*value);
    return std::nullopt;
}

/// Every enumerator, in the order of declaration.
template <NamedEnum E>
std::vector<E> EnumValues() {
    std::vector<E> values;
    for (const auto& entry : EnumTableOf<E>().Entries()) values.push_back(static_cast<E>(entry.Value));
    return values;
}

}  // namespace Engine

template <Engine::NamedEnum E>
struct fmt::formatter<E> : fmt::formatter<fmt::string_view> {
    auto format(E value, auto& context) const {
        return fmt::formatter<fmt::string_view>::format(Engine::ToString(value), context);
    }
};

/// Declares, at namespace scope, an `enum class` that knows its names. An initialiser may be made of numbers, earlier
/// enumerators, `<<` and `|`.
#define NAMED_ENUM(Name, ...)                                          \
    enum class Name { __VA_ARGS__ };                                   \
    [[maybe_unused]] constexpr std::string_view EnumeratorList(Name) { \
        return #__VA_ARGS__;                                           \
    }                                                                  \
    static_assert(true)

/// The same, inside a class.
#define NESTED_NAMED_ENUM(Name, ...)                                          \
    enum class Name { __VA_ARGS__ };                                          \
    [[maybe_unused]] friend constexpr std::string_view EnumeratorList(Name) { \
        return #__VA_ARGS__;                                                  \
    }                                                                         \
    static_assert(true)
