/*
 * Measures and traces characters with SDL_ttf. Faces opens a font on first use, and a Face holds
 * it at two sizes, a large one for measuring and one of CellsPerEm for tracing. The FontLibrary
 * methods look up the Face and keep each result in its maps, so SDL_ttf is asked once per
 * character or pair. Trace turns a rendered glyph into a grid of signed distances, which
 * DistanceAt then reads between cells.
 */
#include "engine/text/font_library.hpp"

#include <SDL_ttf.h>

#include "engine/core/files.hpp"
#include "engine/core/text.hpp"
#include "engine/render/sdl_handles.hpp"

namespace Engine {
namespace {

struct FontFile {
    std::string_view Name;
    std::string_view File;
};

// In the order of the Font enum, because FontPath, FontName and FindFont convert between the
// position and the enum value.
constexpr std::array<FontFile, 5> FontFiles{{{"body", "Cabin-Medium.otf"},
                                             {"bold", "Cabin-Bold.otf"},
                                             {"italic", "Cabin-MediumItalic.otf"},
                                             {"heading", "LeagueSpartan-Bold.otf"},
                                             {"fallback", "DejaVuSans.ttf"}}};

/// SDL_ttf measures in whole pixels, so measuring is done at a size where that does not matter.
constexpr float MeasuringSize = 1000;
// Marks a cell with no cover, and serves as the start of the first parabola in a line.
constexpr float Far = 1e6f;
// The characters of a start-up; the rest of a session is not worth remembering.
constexpr std::size_t TracedRemembered = 512;

using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>;
/// Beyond the last code point.
constexpr char32_t NoCharacter = 0x110000;

std::filesystem::path FontPath(Font font) {
    return Files::GeneratedDirectory() / "fonts" / FontFiles[std::size_t(font)].File;
}

/// From the font file as read once, so that loading a glyph reads memory rather than seeking in the file.
FontHandle Open(Font font, const std::string& file, float size) {
    // The stream reads the string's own memory without copying it, so the string must outlive the
    // font. The 1 passed below makes SDL_ttf close the stream.
    SDL_RWops* const stream = Checked(SDL_RWFromConstMem(file.data(), int(file.size())), "read a font");
    FontHandle handle(Checked(TTF_OpenFontRW(stream, 1, int(size)), "open " + FontPath(font).string()));
    // Hinting would bend outlines to the pixel grid of this one size, but the results are scaled
    // to others.
    TTF_SetFontHinting(handle.get(), TTF_HINTING_NONE);
    return handle;
}

/// Replaces each value in a line by the least of (another value + the square of the distance to it), by tracing the
/// lower envelope of those parabolas.
void SpreadAlongLine(float* values, int count, int stride) {
    // Start is where along the line this parabola becomes the lowest. Starts rise from one entry
    // of the envelope to the next.
    struct Parabola {
        float Apex, Height, Start;
    };
    std::vector<Parabola> envelope;
    envelope.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        Parabola next{float(i), values[i * stride], -Far};
        // Cells without cover add nothing. If the whole line is like that, the envelope stays
        // empty and the line keeps its values.
        if (next.Height >= Far) continue;
        for (; !envelope.empty(); envelope.pop_back()) {
            const Parabola& last = envelope.back();
            // Where the two parabolas cross. With height 0 at 0 and height 3 at 1 this gives (3 /
            // 1 + 1 + 0) / 2 = 2, and there both are 4. If the crossing is not past the last one's
            // start, the last is nowhere lowest and is dropped.
            next.Start = ((next.Height - last.Height) / (next.Apex - last.Apex) + next.Apex + last.Apex) / 2;
            if (next.Start > last.Start) break;
        }
        envelope.push_back(next);
    }
    // Moves only forward, as both i and the starts rise, so the whole line takes linear time.
    std::size_t lowest = 0;
    for (int i = 0; i < count && !envelope.empty(); ++i) {
        while (lowest + 1 < envelope.size() && envelope[lowest + 1].Start < float(i)) ++lowest;
        const float away = float(i) - envelope[lowest].Apex;
        values[i * stride] = envelope[lowest].Height + away * away;
    }
}

/// The distance in cells to the nearest covered cell. A partly covered cell counts as partly that far.
std::vector<float> DistancesToCover(std::vector<float> cover, glm::ivec2 cells) {
    // The edge lies where a cell is half covered. A cover of 0.25 becomes 0.25 squared, and one of
    // 0.5 or more becomes 0. Values stay squared until both passes are done.
    for (float& cell : cover) cell = cell <= 0 ? Far : std::pow(std::max(0.5f - cell, 0.0f), 2.0f);
    // Squared distances add up across the axes, so a pass down the columns and one along the rows
    // give the true distance: 3 across and 4 down make 9 + 16 = 25, hence 5.
    for (int x = 0; x < cells.x; ++x) SpreadAlongLine(cover.data() + x, cells.y, cells.x);
    for (int y = 0; y < cells.y; ++y) SpreadAlongLine(cover.data() + y * cells.x, cells.x, 1);
    for (float& cell : cover) cell = std::sqrt(cell);
    return cover;
}

// Gives an empty shape for a blank or a glyph that cannot be rendered; callers tell by the empty
// Distances.
GlyphShape Trace(TTF_Font* font, char32_t character) {
    int left = 0, right = 0, bottom = 0, top = 0;
    TTF_GlyphMetrics32(font, character, &left, &right, &bottom, &top, nullptr);
    const SurfaceHandle picture(TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}));
    if (!picture || right <= left || top <= bottom) return {};

    // 0.25 * 96 = 24 cells on each side, room for outlines around the glyph.
    constexpr int margin = int(GlyphShape::Reach * GlyphShape::CellsPerEm);
    // Where the glyph's origin lies in the picture. A glyph reaching 3 pixels left of its origin
    // has left = -3, so the origin is at x = 3.
    const glm::ivec2 origin(std::max(-left, 0), std::max(TTF_FontAscent(font), top));
    // The picture pixel under the grid's first cell, often negative because of the margin. With
    // left = 5 and the origin at 0 it is -19, so picture column 0 falls in cell 19. Cells outside
    // the picture stay at zero cover.
    const glm::ivec2 first = origin + glm::ivec2(left, -top) - margin;
    GlyphShape shape{
        .Bounds =
            Rect::FromCorners(Vec2(left, bottom) / GlyphShape::CellsPerEm, Vec2(right, top) / GlyphShape::CellsPerEm),
        .TopLeft = Vec2(left - margin, top + margin) / GlyphShape::CellsPerEm,
        .Cells = glm::ivec2(right - left, top - bottom) + 2 * margin,
    };

    std::vector<float> cover(std::size_t(shape.Cells.x * shape.Cells.y));
    for (int y = std::max(first.y, 0); y < std::min(first.y + shape.Cells.y, picture->h); ++y) {
        // The pitch counts bytes, so the row is found through a char pointer.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const char*>(picture->pixels) + y * picture->pitch);
        for (int x = std::max(first.x, 0); x < std::min(first.x + shape.Cells.x, picture->w); ++x) {
            cover[std::size_t((y - first.y) * shape.Cells.x + x - first.x)] = float(row[x] >> 24) / 255;
        }
    }
    shape.Distances = DistancesToCover(cover, shape.Cells);
    // The same search on the inverted cover gives the distance out of the glyph. A cell covered by
    // 0.75 is 0 from the glyph and 0.25 from its outside, so it ends at -0.25 cells.
    for (float& cell : cover) cell = 1 - cell;
    std::ranges::transform(shape.Distances, DistancesToCover(cover, shape.Cells), shape.Distances.begin(),
                           [](float outside, float inside) { return (outside - inside) / GlyphShape::CellsPerEm; });
    return shape;
}

// The work runs only when the key is new. Entries are not removed and unordered_map does not move
// them, so the reference stays good as long as the map does.
template <class Map>
const typename Map::mapped_type& Remembered(Map& known, typename Map::key_type key, auto work) {
    const auto found = known.find(key);
    return found != known.end() ? found->second : known.emplace(key, work()).first->second;
}

struct Face {
    explicit Face(Font font)
        : File(Files::Read(FontPath(font))),
          Measuring(Open(font, File, MeasuringSize)),
          Tracing(Open(font, File, GlyphShape::CellsPerEm)) {
        int top = 0;
        TTF_GlyphMetrics32(Measuring.get(), 'H', nullptr, nullptr, nullptr, &top, nullptr);
        CapHeight = float(top) / MeasuringSize;
    }

    bool Has(char32_t character) const { return TTF_GlyphIsProvided32(Measuring.get(), character) != 0; }

    /// Between bars, so that what the glyphs overhang does not count.
    float Width(std::u32string_view text) const {
        // The bars and spaces are part of the result, so only differences between such widths mean
        // anything; Kerning cancels them out.
        int width = 0;
        TTF_SizeUTF8(Measuring.get(), fmt::format("| {} |", FromUtf32(text)).c_str(), &width, nullptr);
        return float(width) / MeasuringSize;
    }

    /// Of a single character, or of none, as `Width` measures it: each pair that is kerned asks for both of its own.
    float WidthOf(std::optional<char32_t> character) {
        // NoCharacter is no valid code point, so the empty text cannot clash with a real
        // character.
        const char32_t key = character.value_or(NoCharacter);
        return Remembered(Widths, key, [&] { return Width(character ? std::u32string(1, key) : std::u32string()); });
    }

    /// Outlives the two handles that read it.
    std::string File;
    FontHandle Measuring;
    FontHandle Tracing;
    float CapHeight = 0;
    std::unordered_map<char32_t, float> Widths;
    // Advances and Shapes are kept under the font asked for, even where the fallback supplied
    // them.
    std::unordered_map<char32_t, float> Advances;
    std::unordered_map<std::uint64_t, float> Kernings;
    std::unordered_map<char32_t, GlyphShape> Shapes;
};

}  // namespace

class FontLibrary::Faces {
public:
    Faces() {
        if (TTF_Init() != 0) throw std::runtime_error(fmt::format("Cannot draw text: {}", SDL_GetError()));
    }
    ~Faces() {
        // Fonts must be closed before TTF_Quit, and members would otherwise be destroyed only
        // after this body.
        opened = {};
        TTF_Quit();
    }

    Face& Of(Font font) {
        auto& face = opened[std::size_t(font)];
        if (!face) face.emplace(font);
        return *face;
    }

    // The fallback is the last resort, returned even if it lacks the character too.
    Face& Providing(Font font, char32_t character) { return Of(Of(font).Has(character) ? font : Font::Fallback); }

private:
    std::array<std::optional<Face>, FontFiles.size()> opened;
};

std::optional<Font> FindFont(std::string_view name) {
    const auto found =
        std::ranges::find_if(FontFiles, [&](const FontFile& f) { return EqualsIgnoreCase(f.Name, name); });
    return found != FontFiles.end() ? std::optional(Font(found - FontFiles.begin())) : std::nullopt;
}

std::string_view FontName(Font font) {
    return FontFiles[std::size_t(font)].Name;
}

// Needs a shape with distances. Values belong to cell centres, hence the 0.5: with TopLeft.x =
// -0.25, x = 0 lands at 0.25 * 96 - 0.5 = 23.5, halfway between cells 23 and 24. The clamp to
// 1.001 below the cell count keeps the right and lower neighbours inside the grid, and points
// beyond it take the value at its edge.
float GlyphShape::DistanceAt(Vec2 point) const {
    const Vec2 cell =
        glm::clamp(Vec2(point.x - TopLeft.x, TopLeft.y - point.y) * CellsPerEm - 0.5f, Vec2(0), Vec2(Cells) - 1.001f);
    const glm::ivec2 whole = cell;
    const Vec2 part = cell - Vec2(whole);
    const float* upper = Distances.data() + whole.y * Cells.x + whole.x;
    const float* lower = upper + Cells.x;
    return glm::mix(glm::mix(upper[0], upper[1], part.x), glm::mix(lower[0], lower[1], part.x), part.y);
}

FontLibrary::FontLibrary() : faces(std::make_unique<Faces>()) {}

// Defined here because unique_ptr needs the complete Faces to delete it.
FontLibrary::~FontLibrary() = default;

float FontLibrary::Advance(Font font, char32_t character) {
    return Remembered(faces->Of(font).Advances, character, [&] {
        int advance = 0;
        TTF_GlyphMetrics32(faces->Providing(font, character).Measuring.get(), character, nullptr, nullptr, nullptr,
                           nullptr, &advance);
        return float(advance) / MeasuringSize;
    });
}

// The test for digits takes in the characters below them too, such as the space, comma and full
// stop, so "1,000" is not kerned either.
float FontLibrary::Kerning(Font font, char32_t left, char32_t right) {
    // Digits keep their places while a counter rolls.
    if (left <= '9' && right <= '9') return 0;
    Face& face = faces->Of(font);
    // The left character fills the upper half of the key, so "AV" and "VA" stay apart.
    return Remembered(face.Kernings, std::uint64_t(left) << 32 | right, [&] {
        // A missing character is drawn from the fallback, and this font has no kerning for it.
        if (!face.Has(left) || !face.Has(right)) return 0.0f;
        const std::u32string pair{left, right};
        // With B for the bars and spaces, (B + l + r + k) - (B + l) - (B + r) + B leaves the
        // kerning k.
        return face.Width(pair) - face.WidthOf(left) - face.WidthOf(right) + face.WidthOf({});
    });
}

float FontLibrary::CapHeight(Font font) {
    return faces->Of(font).CapHeight;
}

const GlyphShape& FontLibrary::Shape(Font font, char32_t character) {
    return Remembered(faces->Of(font).Shapes, character, [&] {
        // Runs once per font and character, so the list has no duplicates. It notes the font asked
        // for, not the fallback.
        if (traced.size() < TracedRemembered) traced.push_back({font, character});
        return Trace(faces->Providing(font, character).Tracing.get(), character);
    });
}

}  // namespace Engine
