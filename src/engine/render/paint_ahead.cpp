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

bool IsPaintable(glm::ivec2 size) {
    return glm::all(glm::greaterThan(size, glm::ivec2(0))) &&
           glm::all(glm::lessThanEqual(size, glm::ivec2(LargestSide)));
}

}  // namespace

PaintAhead::PaintAhead(const std::filesystem::path& file) {
    std::istringstream lines(Files::TryRead(file).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        if (line.starts_with(GlyphsWord)) {
            std::string word, name;
            fields >> word >> name;
            const std::optional<Font> font = FindFont(name);
            for (std::uint32_t code = 0; font && fields >> code;) {
                if (code <= 0x10FFFF) glyphs.push_back({*font, char32_t(code)});
            }
            continue;
        }
        SpriteOrder order;
        if (!(fields >> order.Size.x >> order.Size.y >> std::ws)) continue;
        std::getline(fields, order.Name);
        if (IsPaintable(order.Size) && !order.Name.empty() && Sprite::Find(order.Name)) sprites.push_back(order);
    }
}

void PaintAhead::Paint(Seconds slice, Seconds left) {
    WorkInSlice(slice, left, [this] { return !IsDone(); }, [this](Seconds rest) { MakeNext(rest); });
}

void PaintAhead::MakeNext(Seconds left) {
    const auto start = SteadyClock::now();
    if (nextSprite < sprites.size()) {
        const SpriteOrder& order = sprites[nextSprite++];
        const Sprite sprite = Sprite::Find(order.Name);
        auto& cache = Global<SpriteCache>();
        if (cache.Holds(sprite, order.Size) ||
            painting.Likely(Pixels(order), FirstGuessPerPixel * Pixels(order)) > left)
            return;
        Global<Display>().Upload(cache.Exactly(sprite, Vec2(order.Size)));
        painting.Add(SteadyClock::now() - start, Pixels(order));
        return;
    }
    const GlyphOrder& glyph = glyphs[nextGlyph++];
    if (tracing.Likely(1, FirstGuessPerGlyph) > left) return;
    Global<FontLibrary>().Shape(glyph.Typeface, glyph.Code);
    tracing.Add(SteadyClock::now() - start, 1);
}

void PaintAhead::Keep(const std::filesystem::path& file) {
    const std::string text = Listed(Global<SpriteCache>().Made(), Global<FontLibrary>().Traced());
    if (!text.empty() && Files::TryRead(file) != text) Files::Replace(file, text);
}

}  // namespace Engine
