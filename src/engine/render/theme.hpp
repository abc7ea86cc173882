#pragma once

#include "engine/core/log.hpp"
#include "engine/scene/markup.hpp"

/// The named colours of assets/theme/theme.xml.
namespace Engine::Theme {

/// A theme colour's name or an HTML colour, optionally with an opacity: "trim", "#fff6e0", "ink/0.5".
inline std::optional<Color> FindColor(std::string_view text) {
    Color color;
    return ParseAttribute(text, color) ? std::optional(color) : std::nullopt;
}

/// Logs an error and gives white when it is not a colour.
inline Color GetColor(std::string_view text) {
    const auto color = FindColor(text);
    if (!color) Log::Error("\"{}\" is not a colour", text);
    return color.value_or(Color::White);
}

}  // namespace Engine::Theme
