#include "engine/render/paint_ahead.hpp"

#include <map>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/render/display.hpp"

namespace Engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int LargestSide = 4094;
constexpr std::string_view GlyphsWord = "glyphs";
// Before anything is measured: what a full-window landscape costs per pixel, and a glyph, on a busy machine.
constexpr Seconds FirstGuessPerPixel{100e-9};
constexpr Seconds FirstGuessPerGlyph{1e-3};

struct Listing {
    std::vector<SpriteOrder> Sprites;
    std::vector<GlyphOrder> Glyphs;
};

double Pixels(const SpriteOrder& order) {
    return double(order.Size.x) * order.Size.y;
}

/// A line "width height name" for each painting, then a line "glyphs font code..." for each font.
std::string Listed(const std::vector<SpriteOrder>& sprites, const std::vector<GlyphOrder>& glyphs) {
    std::string text;
    for (const SpriteOrder& order : sprites) text += fmt::format("{} {} {}\n", order.Size.x, order.Size.y, order.Name);
    std::map<Font, std::string> codes;
    for (const GlyphOrder& glyph : glyphs) codes[glyph.Typeface] += fmt::format(" {}", std::uint32_t(glyph.Code));
    for (const auto& [font, list] : codes) text += fmt::format("{} {}{}\n", GlyphsWord, FontName(font), list);
    return text;
}

/// A band of a painting covers about this many pixels, a millisecond or two of work.
constexpr int BandPixels = 1 << 16;

int BandRows(int width) {
    return std::max(1, BandPixels / std::max(width, 1));
}

bool IsPaintable(glm::ivec2 size) {
    return glm::all(glm::greaterThan(size, glm::ivec2(0))) &&
           glm::all(glm::lessThanEqual(size, glm::ivec2(LargestSide)));
}

/// What a file lists. A missing file lists nothing; unknown sprites and faulty lines are left out.
Listing Read(const std::filesystem::path& file) {
    Listing listing;
    std::istringstream lines(Files::TryRead(file).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        if (line.starts_with(GlyphsWord)) {
            std::string word, name;
            fields >> word >> name;
            const std::optional<Font> font = FindFont(name);
            for (std::uint32_t code = 0; font && fields >> code;) {
                if (code <= 0x10FFFF) listing.Glyphs.push_back({*font, char32_t(code)});
            }
            continue;
        }
        SpriteOrder order;
        if (!(fields >> order.Size.x >> order.Size.y >> std::ws)) continue;
        std::getline(fields, order.Name);
        if (IsPaintable(order.Size) && !order.Name.empty() && Sprite::Find(order.Name))
            listing.Sprites.push_back(order);
    }
    return listing;
}

}  // namespace

PaintAhead::PaintAhead(const std::filesystem::path& file, Pieces pieces) : pieces(pieces) {
    Listing listing = Read(file);
    sprites = std::move(listing.Sprites);
    glyphs = std::move(listing.Glyphs);
}

void PaintAhead::Paint(Seconds slice, Seconds left) {
    const auto start = SteadyClock::now();
    WorkInSlice(
        slice, left, [this] { return !IsDone(); },
        [&](Seconds rest) { MakeNext(slice - (SteadyClock::now() - start), rest); });
}

void PaintAhead::MakeNext(Seconds slice, Seconds left) {
    if (banded) return PaintBand();
    const auto start = SteadyClock::now();
    // Every screen has text, and a glyph is quick to trace.
    if (nextGlyph < glyphs.size()) {
        const GlyphOrder& glyph = glyphs[nextGlyph++];
        if (tracing.Likely(1, FirstGuessPerGlyph) > left) return;
        Global<FontLibrary>().Shape(glyph.Typeface, glyph.Code);
        tracing.Add(SteadyClock::now() - start, 1);
        return;
    }
    if (nextSprite < sprites.size()) {
        const SpriteOrder& order = sprites[nextSprite++];
        const Sprite sprite = Sprite::Find(order.Name);
        auto& cache = Global<SpriteCache>();
        const Seconds likely = painting.Likely(Pixels(order), FirstGuessPerPixel * Pixels(order));
        if (cache.Holds(sprite, order.Size) || likely > left) return;
        if (pieces == Pieces::Bands && likely > slice) {
            banded.emplace(sprite, PaintingInBands(*sprite.GetRecipe(), order.Size, BandRows(order.Size.x)));
            return PaintBand();
        }
        Global<Display>().Upload(cache.Exactly(sprite, Vec2(order.Size)));
        painting.Add(SteadyClock::now() - start, Pixels(order));
    }
}

void PaintAhead::PaintBand() {
    const auto start = SteadyClock::now();
    const bool more = banded->Painting.PaintSome();
    banded->Spent += SteadyClock::now() - start;
    if (more) return;
    const Bitmap picture = banded->Painting.Take();
    Global<Display>().Upload(Global<SpriteCache>().Keep(banded->Source, picture));
    painting.Add(banded->Spent + (SteadyClock::now() - start), double(picture.Width()) * picture.Height());
    banded.reset();
}

void PaintAhead::Keep(const std::filesystem::path& file) {
    Write(file, Global<SpriteCache>().Made(), Global<FontLibrary>().Traced());
}

PaintAhead::Mark PaintAhead::Reached() {
    return {Global<SpriteCache>().Made().size(), Global<FontLibrary>().Traced().size()};
}

void PaintAhead::KeepWithEarlier(const std::filesystem::path& file, std::size_t mostBytes, Mark since) {
    Listing listing = Read(file);
    const auto& made = Global<SpriteCache>().Made();
    const auto& traced = Global<FontLibrary>().Traced();
    std::vector<SpriteOrder> sprites;
    std::size_t bytes = 0;
    for (const auto& list :
         {std::vector(made.begin() + std::ptrdiff_t(std::min(since.Sprites, made.size())), made.end()),
          listing.Sprites}) {
        for (const SpriteOrder& order : list) {
            if (std::ranges::find(sprites, order) != sprites.end()) continue;
            bytes += std::size_t(Pixels(order)) * sizeof(Pixel);
            if (bytes > mostBytes) break;
            sprites.push_back(order);
        }
    }
    std::vector<GlyphOrder> glyphs(traced.begin() + std::ptrdiff_t(std::min(since.Glyphs, traced.size())),
                                   traced.end());
    for (const GlyphOrder& glyph : listing.Glyphs) {
        if (std::ranges::find(glyphs, glyph) == glyphs.end()) glyphs.push_back(glyph);
    }
    Write(file, sprites, glyphs);
}

void PaintAhead::Write(const std::filesystem::path& file, const std::vector<SpriteOrder>& sprites,
                       const std::vector<GlyphOrder>& glyphs) {
    const std::string text = Listed(sprites, glyphs);
    if (!text.empty() && Files::TryRead(file) != text) Files::Replace(file, text);
}

}  // namespace Engine
