#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/text/text_style.hpp"

namespace Engine {

class Painter;

/// One character, or inline sprite, of a text whose tags have been read.
struct StyledCharacter {
    char32_t Code = 0;
    Font Typeface = Font::Body;
    /// Relative to the style's size.
    float Scale = 1;
    /// Set by a colour tag.
    std::optional<Color> Fill;
    Sprite Picture;
};

enum class TextMode { Rich, Plain };

/// Reads <b>, <i>, <color=>, <size=>, <font=>, <sprite=>, <br> and <noparse>. Anything else stays as it is written.
std::vector<StyledCharacter> ParseText(std::string_view text, const TextStyle& style, TextMode mode);

/// Makes someone else's words safe to put inside rich text.
std::string EscapeRichText(std::string_view text);

struct PlacedCharacter : StyledCharacter {
    /// Where it starts, on the baseline.
    Vec2 Origin{};
    float Advance = 0;
    float Size = 0;
    int Line = 0;
    int Index = 0;

    bool IsVisible() const { return Code > ' ' && Code != U'\u00a0'; }
    /// The box from its descender to its ascender.
    Rect Bounds() const { return {Origin.x, Origin.y - 0.25f * Size, Advance, 1.2f * Size}; }
};

struct TextLayout {
    /// Every character, blanks and line breaks too, unless an ellipsis cut the text short.
    std::vector<PlacedCharacter> Characters;
    Vec2 Size{};
    /// After shrinking.
    float FontSize = 0;
    int Lines = 0;
    /// It does not fit its box, or was cut short to fit.
    bool Overflows = false;
};

TextLayout LayOutText(const std::vector<StyledCharacter>& text, const TextStyle& style, const Rect& box);

/// The room the text takes at the style's full size, wrapped to `width` when there is one.
Vec2 MeasureText(const std::vector<StyledCharacter>& text, const TextStyle& style, std::optional<float> width);

/// Moves one character's corners (bottom left, top left, top right, bottom right) just before they are drawn.
using CharacterWarp = std::function<void(const PlacedCharacter&, std::array<Vec2, 4>&)>;

/// `fill` colours the characters that have no colour of their own; its alpha fades them all.
void DrawText(Painter& painter, const TextLayout& layout, const TextStyle& style, Color fill,
              const CharacterWarp& warp = {});

}  // namespace Engine
