#pragma once

#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/text/font.hpp"

namespace Engine {

/// A glyph's outline as a grid of distances, from which any size and thickness can be painted.
struct GlyphShape {
    /// What the glyph covers, in ems from its origin. Empty for a blank.
    Rect Bounds;
    /// In ems, negative inside. Only known up to `Reach` from the glyph.
    float DistanceAt(Vec2 point) const;

    static constexpr float CellsPerEm = 96;
    static constexpr float Reach = 0.25f;

    Vec2 TopLeft{};
    glm::ivec2 Cells{};
    std::vector<float> Distances;
};

struct GlyphOrder {
    Font Typeface;
    char32_t Code;

    bool operator==(const GlyphOrder&) const = default;
};

/// The typefaces: `Global<FontLibrary>()`. All measures are in ems. A character that a font lacks comes from the
/// fallback font.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();

    float Advance(Font font, char32_t character);
    float Kerning(Font font, char32_t left, char32_t right);
    float CapHeight(Font font);
    const GlyphShape& Shape(Font font, char32_t character);
    /// The first shapes traced, in order.
    const std::vector<GlyphOrder>& Traced() const { return traced; }

private:
    class Faces;
    std::unique_ptr<Faces> faces;
    std::vector<GlyphOrder> traced;
};

}  // namespace Engine
