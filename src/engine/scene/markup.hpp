#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/math.hpp"
#include "engine/core/named_enum.hpp"

namespace Engine {

struct MarkupAttribute {
    std::string Name;
    std::string Value;
    /// "file:line", shared by the element's attributes and by every copy that a template's expansion makes of them.
    std::shared_ptr<const std::string> Where;

    /// Some component asked for it; one that nobody asks for is a misspelling.
    mutable bool Used = false;
    /// The value as last parsed, so that a template's attributes are parsed once for all its instances.
    mutable std::shared_ptr<const void> Parsed;
    mutable const void* ParsedAs = nullptr;
};

/// An XML element as authored.
struct Markup {
    std::string Tag;
    std::vector<MarkupAttribute> Attributes;
    std::vector<Markup> Children;
    std::string Text;
    /// "file:line".
    std::string Where;

    /// Logs the error with its file and line and gives nothing when the text is not well-formed.
    static std::optional<Markup> Parse(std::string_view xml, std::string_view fileName);

    const MarkupAttribute* Find(std::string_view name) const;
    std::string_view Get(std::string_view name, std::string_view fallback = {}) const;
    /// Logs an error at this element.
    void Complain(std::string_view problem) const;
    /// Parses an attribute into the field, which keeps its value without one. A bad value is logged.
    template <class T>
    void Read(std::string_view name, T& field) const;
};

/// The blank-separated words of an attribute.
std::vector<std::string_view> Words(std::string_view text);

// How attribute texts become values; false for a bad text. Overload it beside a type to make that type bindable.
bool ParseAttribute(std::string_view text, std::string& value);
bool ParseAttribute(std::string_view text, bool& value);
bool ParseAttribute(std::string_view text, int& value);
bool ParseAttribute(std::string_view text, float& value);
bool ParseAttribute(std::string_view text, Seconds& value);
/// One number stands for both.
bool ParseAttribute(std::string_view text, Vec2& value);
bool ParseAttribute(std::string_view text, Vec3& value);
bool ParseAttribute(std::string_view text, Edges& value);
/// A theme colour or an HTML one, optionally with an opacity: "trim", "#ff8800", "ink/0.6".
bool ParseAttribute(std::string_view text, Color& value);

template <class E>
    requires NamedEnum<E>
bool ParseAttribute(std::string_view text, E& value) {
    const std::optional<E> parsed = ParseEnum<E>(text);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

template <class T>
bool ParseAttribute(std::string_view text, std::optional<T>& value) {
    return ParseAttribute(text, value.emplace());
}

/// Blank-separated; separated by ";" when the text holds one.
std::vector<std::string_view> ListItems(std::string_view text);

template <class T>
bool ParseAttribute(std::string_view text, std::vector<T>& values) {
    values.clear();
    for (const std::string_view item : ListItems(text)) {
        if (!ParseAttribute(item, values.emplace_back())) return false;
    }
    return true;
}

template <class T>
void Markup::Read(std::string_view name, T& field) const {
    const MarkupAttribute* attribute = Find(name);
    if (attribute && !ParseAttribute(attribute->Value, field)) {
        Complain(attribute->Name + "=\"" + attribute->Value + "\" is not a valid value");
    }
}

}  // namespace Engine
