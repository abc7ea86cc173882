#include "engine/render/paint_ahead.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/render/display.hpp"
#include "engine/render/painted_art.hpp"

namespace Engine {
namespace {

constexpr int LargestSide = 4094;
constexpr std::string_view GlyphsWord = "glyphs";
constexpr std::string_view PaintedWord = "painted";
// Before anything is measured: what a full-window landscape costs per pixel, and a glyph, on a busy machine.
constexpr Seconds FirstGuessPerPixel{100e-9};
constexpr Seconds FirstGuessPerGlyph{1e-3};
constexpr Seconds FirstGuessPerPaintedGlyph{0.5e-3};
/// Of glyphs as painted, a file keeps this many: those of a few sessions' screens.
constexpr std::size_t MostPaintedGlyphs = 4096;

struct Listing {
    std::vector<SpriteOrder> Sprites;
    std::vector<GlyphOrder> Glyphs;
    std::vector<PaintedGlyph> Painted;
};

double Pixels(const SpriteOrder& order) {
    return double(order.Size.x) * order.Size.y;
}

/// A line "width height name" for each painting, then a line "glyphs font code..." for each font, then a line
/// "painted font code/phase/quarter-pixels/outline..." for each font.
std::string Listed(const Listing& listing) {
    std::string text;
    for (const SpriteOrder& order : listing.Sprites)
        text += fmt::format("{} {} {}\n", order.Size.x, order.Size.y, order.Name);
    std::map<Font, std::string> codes;
    for (const GlyphOrder& glyph : listing.Glyphs)
        codes[glyph.Typeface] += fmt::format(" {}", std::uint32_t(glyph.Code));
    for (const auto& [font, list] : codes) text += fmt::format("{} {}{}\n", GlyphsWord, FontName(font), list);
    std::map<Font, std::string> painted;
    for (const PaintedGlyph& glyph : listing.Painted) {
        painted[glyph.Typeface] += fmt::format(" {}/{}/{}/{}", std::uint32_t(glyph.Code), glyph.Phase,
                                               glyph.QuarterPixels, glyph.OutlineThousandths);
    }
    for (const auto& [font, list] : painted) text += fmt::format("{} {}{}\n", PaintedWord, FontName(font), list);
    return text;
}

std::uint64_t Packed(const PaintedGlyph& glyph) {
    return std::uint64_t(glyph.Code) | std::uint64_t(glyph.Typeface) << 24 | std::uint64_t(glyph.Phase) << 28 |
           std::uint64_t(glyph.QuarterPixels) << 32 | std::uint64_t(glyph.OutlineThousandths) << 48;
}

std::optional<PaintedGlyph> ReadPainted(Font font, const std::string& word) {
    std::uint32_t code = 0, phase = 0, quarterPixels = 0, outline = 0;
    char end = 0;
    if (std::sscanf(word.c_str(), "%u/%u/%u/%u%c", &code, &phase, &quarterPixels, &outline, &end) != 4 ||
        code > 0x10FFFF || phase > 0xFF || quarterPixels > 0xFFFF || outline > 0xFFFF)
        return std::nullopt;
    return PaintedGlyph{font, char32_t(code), std::uint8_t(phase), std::uint16_t(quarterPixels),
                        std::uint16_t(outline)};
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
        if (line.starts_with(PaintedWord)) {
            std::string word, name;
            fields >> word >> name;
            const std::optional<Font> font = FindFont(name);
            while (font && fields >> word) {
                if (const std::optional<PaintedGlyph> glyph = ReadPainted(*font, word))
                    listing.Painted.push_back(*glyph);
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

/// The list but for its entries from `from` up to `to`.
template <class Entry>
std::vector<Entry> Without(const std::vector<Entry>& list, std::size_t from, std::size_t to) {
    from = std::min(from, list.size());
    to = std::clamp(to, from, list.size());
    std::vector<Entry> kept(list.begin(), list.begin() + std::ptrdiff_t(from));
    kept.insert(kept.end(), list.begin() + std::ptrdiff_t(to), list.end());
    return kept;
}

void Write(const std::filesystem::path& file, const Listing& listing) {
    const std::string text = Listed(listing);
    if (!text.empty() && Files::TryRead(file) != text) Files::Replace(file, text);
}

}  // namespace

PaintAhead::PaintAhead(const std::filesystem::path& file, Pieces pieces, std::size_t mostBytes, Card card, Made made)
    : pieces(pieces), bytesLeft(mostBytes), card(card) {
    Listing listing = Read(file);
    sprites = std::move(listing.Sprites);
    if (made == Made::Paintings) return;
    glyphs = std::move(listing.Glyphs);
    if (made == Made::ShapesAndPaintings) return;
    painted = std::move(listing.Painted);
}

void PaintAhead::Paint(Seconds slice, Seconds left) {
    const auto start = WorkTime();
    WorkInSlice(
        slice, left, [this] { return !IsDone(); }, [&](Seconds rest) { MakeNext(slice - (WorkTime() - start), rest); });
}

void PaintAhead::MakeNext(Seconds slice, Seconds left) {
    if (banded) return PaintBand();
    const auto start = WorkTime();
    // Every screen has text, and a glyph is quick to trace.
    if (nextGlyph < glyphs.size()) {
        const GlyphOrder& glyph = glyphs[nextGlyph++];
        if (tracing.Likely(1, FirstGuessPerGlyph) > left) return;
        Global<FontLibrary>().Shape(glyph.Typeface, glyph.Code);
        tracing.Add(WorkTime() - start, 1);
        return;
    }
    // Then the glyphs as text painted them, each at its size: screens full of text find it ready.
    // A page of glyphs goes to the graphics card once it is full, and the last when the list ends, so that the first
    // text drawn from it does not copy it: whatever the card is told of paintings, as a page serves the text of every
    // screen, and copying a few pages whole makes a screen's first frame long.
    if (nextPainted < painted.size()) {
        const PaintedGlyph& glyph = painted[nextPainted++];
        if (paintingGlyphs.Likely(1, FirstGuessPerPaintedGlyph) <= left) {
            if (TexturePtr page = PaintGlyph(glyph); page && page != glyphPage) {
                if (glyphPage) Global<Display>().Upload(glyphPage);
                glyphPage = std::move(page);
            }
            paintingGlyphs.Add(WorkTime() - start, 1);
        }
        if (nextPainted == painted.size() && glyphPage) Global<Display>().Upload(std::exchange(glyphPage, nullptr));
        return;
    }
    if (nextSprite < sprites.size()) {
        const SpriteOrder& order = sprites[nextSprite++];
        const Sprite sprite = Sprite::Find(order.Name);
        auto& cache = Global<SpriteCache>();
        const Seconds likely = painting.Likely(Pixels(order), FirstGuessPerPixel * Pixels(order));
        const std::size_t bytes = std::size_t(Pixels(order)) * sizeof(Pixel);
        if (cache.Holds(sprite, order.Size)) return;
        // Reading what the build painted takes little time, and says nothing of the pace of painting. Such a painting
        // takes no memory before it is drawn or sent to the graphics card, so only then does it count.
        const bool kept = Global<PaintedArt>().Holds(*sprite.GetRecipe(), order.Size);
        const bool takesMemory = !kept || card == Card::AtOnce;
        if (takesMemory && bytes > bytesLeft) return;
        if (kept) {
            if (takesMemory) bytesLeft -= bytes;
            const TexturePtr picture = cache.Exactly(sprite, Vec2(order.Size));
            if (card == Card::AtOnce) Global<Display>().Upload(picture);
            return;
        }
        if (likely > left) return;
        bytesLeft -= bytes;
        if (pieces == Pieces::Bands && likely > slice) {
            banded.emplace(sprite, PaintingInBands(*sprite.GetRecipe(), order.Size, BandRows(order.Size.x)));
            return PaintBand();
        }
        const TexturePtr picture = cache.Exactly(sprite, Vec2(order.Size));
        if (card == Card::AtOnce) Global<Display>().Upload(picture);
        painting.Add(WorkTime() - start, Pixels(order));
    }
}

void PaintAhead::PaintBand() {
    const auto start = WorkTime();
    const bool more = banded->Painting.PaintSome();
    banded->Spent += WorkTime() - start;
    if (more) return;
    const Bitmap picture = banded->Painting.Take();
    const TexturePtr kept = Global<SpriteCache>().Keep(banded->Source, picture);
    if (card == Card::AtOnce) Global<Display>().Upload(kept);
    painting.Add(banded->Spent + (WorkTime() - start), double(picture.Width()) * picture.Height());
    banded.reset();
}

void PaintAhead::Keep(const std::filesystem::path& file, std::optional<Span> leftOut) {
    const Span none{Reached(), Reached()};
    const Span& out = leftOut.value_or(none);
    Write(file, {Without(Global<SpriteCache>().Made(), out.From.Sprites, out.To.Sprites),
                 Without(Global<FontLibrary>().Traced(), out.From.Glyphs, out.To.Glyphs),
                 Without(PaintedGlyphs(), out.From.Painted, out.To.Painted)});
}

PaintAhead::Mark PaintAhead::Reached() {
    return {Global<SpriteCache>().Made().size(), Global<FontLibrary>().Traced().size(), PaintedGlyphs().size()};
}

void PaintAhead::KeepWithEarlier(const std::filesystem::path& file, std::size_t mostBytes, Mark since,
                                 const std::filesystem::path& earlier) {
    Listing listing = Read(earlier.empty() ? file : earlier);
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
    const auto& paintedSoFar = PaintedGlyphs();
    std::vector<PaintedGlyph> painted(
        paintedSoFar.begin() + std::ptrdiff_t(std::min(since.Painted, paintedSoFar.size())), paintedSoFar.end());
    std::set<std::uint64_t> listed;
    for (const PaintedGlyph& glyph : painted) listed.insert(Packed(glyph));
    for (const PaintedGlyph& glyph : listing.Painted) {
        if (painted.size() >= MostPaintedGlyphs) break;
        if (listed.insert(Packed(glyph)).second) painted.push_back(glyph);
    }
    Write(file, {std::move(sprites), std::move(glyphs), std::move(painted)});
}

}  // namespace Engine
