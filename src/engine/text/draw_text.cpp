/*
 * Draws laid-out text as textured quads. DrawText walks the characters once for each layer, and
 * TextPainter turns a character into a size, phase and outline that key the shared GlyphAtlas. The
 * atlas paints a missing glyph from the distance grid in FontLibrary and packs it into a page.
 * PaintedGlyphs and PaintGlyph use the same atlas, so glyphs noted earlier can be painted before
 * they are drawn.
 */
#include "engine/core/global.hpp"
#include "engine/render/painter.hpp"
#include "engine/text/font_library.hpp"
#include "engine/text/painted_glyph.hpp"
#include "engine/text/text_layout.hpp"

namespace Engine {
namespace {

constexpr int PageSide = 512;
constexpr std::size_t MostPages = 24;
constexpr float LargestGlyph = 240;
/// A glyph is painted at this many positions within a pixel, which keeps small text evenly spaced.
constexpr int Phases = 3;

// The fields add up to exactly 64 bits, which the bit_cast in Get relies on. A size of 12.5 pixels
// is stored as 50 and an outline of 0.05 em as 50.
struct GlyphKey {
    std::uint64_t Code : 24, Typeface : 4, Phase : 4, QuarterPixels : 16, OutlineThousandths : 16;
};

// Page is null for a blank such as a space.
struct Glyph {
    TexturePtr Page;
    Rect Texels;
    /// In ems from the origin.
    Rect Area;
};

/// Glyphs as painted at the sizes they were shown at, packed in shelves. It starts afresh when it is full.
class GlyphAtlas {
public:
    // Paint has to finish before the glyph is entered, because Reserve may clear the map. For the
    // same reason the returned reference holds only until a later Get has to paint.
    const Glyph& Get(GlyphKey key) {
        const auto packed = std::bit_cast<std::uint64_t>(key);
        if (const auto found = glyphs.find(packed); found != glyphs.end()) return found->second;
        Glyph glyph = Paint(key);
        // Painting them all ahead must leave room for the rest, as a full atlas starts afresh.
        if (pages <= MostPages / 2)
            painted.push_back({Font(key.Typeface), char32_t(key.Code), std::uint8_t(key.Phase),
                               std::uint16_t(key.QuarterPixels), std::uint16_t(key.OutlineThousandths)});
        return glyphs.emplace(packed, std::move(glyph)).first->second;
    }

    const std::vector<PaintedGlyph>& Painted() const { return painted; }

private:
    Glyph Paint(GlyphKey key) {
        const GlyphShape& shape = Global<FontLibrary>().Shape(Font(key.Typeface), char32_t(key.Code));
        // A blank takes no room on a page, but its empty entry is still remembered.
        if (shape.Distances.empty()) return {};
        const float size = float(key.QuarterPixels) / 4, outline = float(key.OutlineThousandths) / 1000;
        const Vec2 shift(float(key.Phase) / Phases, 0);
        // The box is in whole pixels with y upwards, grown by the outline plus a rim of one pixel.
        // The loops below leave that rim clear, so sampling at a quad's edge does not pick up a
        // neighbour. Limiting the box to PageSide makes sure it fits on an empty page.
        const Vec2 min = glm::floor((shape.Bounds.Min() - outline) * size + shift) - 1.0f;
        const Vec2 max =
            glm::min(glm::ceil((shape.Bounds.Max() + outline) * size + shift) + 1.0f, min + float(PageSide));
        const glm::ivec2 pixels = max - min, corner = Reserve(pixels);

        for (int y = 1; y < pixels.y - 1; ++y) {
            for (int x = 1; x < pixels.x - 1; ++x) {
                // Rows run downwards while glyph space runs upwards, hence max.y minus y. Taking
                // off the shift leads back to the unshifted shape.
                const Vec2 middle = Vec2(min.x + float(x) + 0.5f, max.y - float(y) - 0.5f) - shift;
                float cover = 0;
                for (const Vec2 offset : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1)}) {
                    // Four samples a quarter pixel off the middle smooth the edge. Each ramps over
                    // half a pixel: at size 20, a point 0.0125 em inside is 0.25 pixels deep and
                    // gives 0.5 + 2 * 0.25 = 1.
                    cover += Clamp01(0.5f + 2 * size * (outline - shape.DistanceAt((middle + offset / 4.0f) / size)));
                }
                page->Pixels.Row(corner.y + y)[corner.x + x] = Pixel::From(Vec4(cover / 4));
            }
        }
        page->Changed({corner.y, corner.y + pixels.y});
        // The area has the shift taken off again, so an origin at 10 1/3 pixels with phase 1 puts
        // the quad's edges on whole pixels.
        return {page, Rect::FromCorners(corner, corner + pixels),
                Rect::FromCorners((min - shift) / size, (max - shift) / size)};
    }

    // Fills a shelf from left to right. With the cursor at 500, a width of 20 would pass 512, so a
    // new shelf starts below the tallest glyph so far; if that is too low, a new page starts.
    glm::ivec2 Reserve(glm::ivec2 size) {
        if (cursor.x + size.x > PageSide) cursor = {0, shelfBottom};
        if (!page || cursor.y + size.y > PageSide) {
            // The count is never reset, so the map is cleared at page 24, 48 and so on. Get stops
            // noting glyphs after page 12, before the first clearing, so the noted list holds no
            // duplicates.
            if (++pages % MostPages == 0) glyphs.clear();
            page = std::make_shared<Texture>(Bitmap({PageSide, PageSide}));
            cursor = {};
            shelfBottom = 0;
        }
        shelfBottom = std::max(shelfBottom, cursor.y + size.y);
        return std::exchange(cursor, cursor + glm::ivec2(size.x, 0));
    }

    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::vector<PaintedGlyph> painted;
    std::shared_ptr<Texture> page;
    std::size_t pages = 0;
    glm::ivec2 cursor{};
    int shelfBottom = 0;
};

class TextPainter {
public:
    TextPainter(Painter& painter, const CharacterWarp& warp) : painter(painter), warp(warp) {}

    /// `colorAt` takes a height above the baseline, in ems.
    void DrawGlyph(const PlacedCharacter& character, float outline, float drop, auto colorAt) {
        const Vec2 density = painter.PixelsPerUnit();
        float size = character.Size * std::max(density.x, density.y);
        // Written this way round so that NaN is turned away too.
        if (!(size >= 1)) return;
        // While text grows or shrinks it is scaled from a few sizes, half an octave apart.
        if (!painter.IsSteady()) size = std::exp2(std::ceil(2 * std::log2(size)) / 2);

        Vec2 origin = character.Origin - Vec2(0, drop * character.Size);
        int phase = 0;
        if (painter.IsPixelExact() && !warp) {
            origin = painter.Snap(origin, {Phases, 1});
            // The second remainder keeps the phase positive: at x = -1/3, -1 % 3 is -1, which
            // becomes 2, as -1/3 is -1 + 2/3.
            phase = (RoundToInt(painter.ToPixels(origin).x * Phases) % Phases + Phases) % Phases;
        }
        // Above LargestGlyph the painted glyph is stretched, since its area is in ems and is
        // multiplied by the true size. The outline stops at 0.2 em, short of the Reach within
        // which distances are known.
        const Glyph& glyph = atlas.Get({character.Code, std::uint64_t(character.Typeface), std::uint64_t(phase),
                                        std::uint64_t(RoundToInt(std::min(size, LargestGlyph) * 4)),
                                        std::uint64_t(std::clamp(outline, 0.0f, 0.8f * GlyphShape::Reach) * 1000)});
        if (!glyph.Page) return;
        auto corners = CornersOf(
            Rect::FromCorners(origin + glyph.Area.Min() * character.Size, origin + glyph.Area.Max() * character.Size));
        if (warp) warp(character, corners);
        painter.DrawQuad(glyph.Page, corners, glyph.Texels, colorAt(glyph.Area.Y), colorAt(glyph.Area.Max().y));
    }

private:
    Painter& painter;
    const CharacterWarp& warp;
    GlyphAtlas& atlas = Global<GlyphAtlas>();
};

}  // namespace

const std::vector<PaintedGlyph>& PaintedGlyphs() {
    return Global<GlyphAtlas>().Painted();
}

// Accepts the phases, sizes and outlines that DrawGlyph can ask for: phases 0 to 2, 4 to 960
// quarter pixels and up to 200 thousandths. Larger values could be cut short by the key's bit
// fields. A blank glyph gives null as well.
TexturePtr PaintGlyph(const PaintedGlyph& glyph) {
    if (glyph.Phase >= Phases || glyph.QuarterPixels < 4 || glyph.QuarterPixels > LargestGlyph * 4 ||
        glyph.OutlineThousandths > 0.8f * GlyphShape::Reach * 1000)
        return nullptr;
    return Global<GlyphAtlas>()
        .Get({glyph.Code, std::uint64_t(glyph.Typeface), glyph.Phase, glyph.QuarterPixels, glyph.OutlineThousandths})
        .Page;
}

void DrawText(Painter& painter, const TextLayout& layout, const TextStyle& style, Color fill,
              const CharacterWarp& warp) {
    TextPainter text(painter, warp);
    const float capHeight = Global<FontLibrary>().CapHeight(style.Typeface);
    const auto opacityOf = [&](const PlacedCharacter& c) { return fill.A * (c.Fill ? c.Fill->A : 1); };
    // Shadows and outlines are drawn for the whole text before any fill, so they do not cover a
    // neighbouring letter.
    const auto drawBehind = [&](Color color, float drop) {
        for (const PlacedCharacter& character : layout.Characters) {
            if (!character.IsVisible() || character.Picture) continue;
            text.DrawGlyph(character, style.Outline, drop,
                           [&](float) { return color.WithAlpha(color.A * opacityOf(character)); });
        }
    };
    if (style.Shadow != 0) drawBehind(style.ShadowColor, style.Shadow);
    if (style.Outline > 0) drawBehind(style.OutlineColor, 0);

    for (const PlacedCharacter& character : layout.Characters) {
        const Color color = character.Fill.value_or(fill).WithAlpha(opacityOf(character));
        if (character.Picture) {
            const Vec2 half = character.Bounds().Size() * 0.46f;
            // Centred on half the advance and half the cap height, so a picture lines up with the
            // capitals beside it.
            const Vec2 middle = character.Origin + Vec2(character.Advance, capHeight * character.Size) / 2.0f;
            painter.DrawSprite(character.Picture, Rect::FromCorners(middle - half, middle + half),
                               Color::White.WithAlpha(color.A));
        } else if (character.IsVisible()) {
            text.DrawGlyph(character, 0, 0, [&](float height) {
                // A character with a colour of its own ignores the gradient. Otherwise the
                // baseline takes Bottom and the cap height takes Top.
                if (!style.Gradient || character.Fill) return color;
                return color * Lerp(style.Gradient->Bottom, style.Gradient->Top, height / capHeight);
            });
        }
    }
}

}  // namespace Engine
