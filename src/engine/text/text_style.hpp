#pragma once

#include <optional>

#include "engine/core/math.hpp"
#include "engine/text/font.hpp"

namespace Engine {

/// Multiplies the text's colour, from the top of a capital to the baseline.
struct TextGradient {
    Color Top, Bottom;
    bool operator==(const TextGradient&) const = default;
};

/// How text looks. Thicknesses and spacings are in ems, so they follow the font size.
struct TextStyle {
    Font Typeface = Font::Body;
    float Size = 20;
    /// Text that does not fit shrinks, down to this size. Zero never shrinks.
    float MinSize = 0;
    std::optional<TextGradient> Gradient;
    float Outline = 0;
    Color OutlineColor = Color::Black;
    /// How far below the text its shadow lies.
    float Shadow = 0;
    Color ShadowColor = Color::Black.WithAlpha(0.5f);
    /// From (0, 0), the bottom left, to (1, 1).
    Vec2 Alignment{0.5f, 0.5f};
    bool Wrap = true;
    /// Text that still does not fit is cut short with an ellipsis instead of overflowing.
    bool Ellipsis = false;
    bool Uppercase = false;
    float CharacterSpacing = 0;
    float LineSpacing = 0;

    bool operator==(const TextStyle&) const = default;
};

}  // namespace Engine
