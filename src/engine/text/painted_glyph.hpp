#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/text/font.hpp"

namespace Engine {

/// A glyph as text paints it for the screen: at a size in pixels, a phase within a pixel and an outline thickness.
struct PaintedGlyph {
    Font Typeface;
    char32_t Code;
    std::uint8_t Phase;
    std::uint16_t QuarterPixels;
    std::uint16_t OutlineThousandths;

    bool operator==(const PaintedGlyph&) const = default;
};

/// The first glyphs that text painted, in order, up to those that fill half of the room kept for them.
const std::vector<PaintedGlyph>& PaintedGlyphs();
/// Paints it as text would, so that text which shows it later finds it ready. Nothing when it is painted already.
/// The texture it lies on; null for a blank.
TexturePtr PaintGlyph(const PaintedGlyph& glyph);

}  // namespace Engine
