#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Engine {

enum class Font : std::uint8_t { Body, Bold, Italic, Heading, Fallback };

/// "body", "bold", "italic", "heading" or "fallback", in any case.
std::optional<Font> FindFont(std::string_view name);
/// As `FindFont` finds it.
std::string_view FontName(Font font);

}  // namespace Engine
