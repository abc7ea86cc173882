/*
 * Blends and samples premultiplied pixels. `Widen` spreads the channels into 16-bit lanes, `Mix`
 * and `Over` work on all four at once, and `Narrow` packs them again, which needs every lane to be
 * back within 255.
 */
#pragma once

#include <algorithm>
#include <bit>

#include "engine/render/bitmap.hpp"

// Whole-number blending for the loops that run once per pixel.
namespace Engine::PixelMath {

/// The four channels, 16 bits apart, so that one multiplication scales them all.
using Wide = std::uint64_t;
constexpr Wide LowBytes = 0x00ff00ff00ff00ff;

inline Wide Widen(Pixel pixel) {
    const Wide packed = std::bit_cast<std::uint32_t>(pixel);
    return (packed | packed << 24) & LowBytes;
}

inline Pixel Narrow(Wide wide) {
    return std::bit_cast<Pixel>(std::uint32_t(wide | wide >> 24));
}

/// The weight runs from 0 to 256.
inline Wide Mix(Wide from, Wide to, unsigned weight) {
    return (from * (256 - weight) + to * weight) >> 8 & LowBytes;
}

inline Pixel Multiply(Pixel a, Pixel b) {
    // The added 1 lets a full channel change nothing: 200 * 256 >> 8 is 200.
    const auto channel = [](unsigned x, unsigned y) { return std::uint8_t(x * (y + 1) >> 8); };
    return {channel(a.R, b.R), channel(a.G, b.G), channel(a.B, b.B), channel(a.A, b.A)};
}

inline Pixel Over(Pixel top, Pixel bottom) {
    if (top.A == 255) return top;
    const Wide sum = Widen(top) + (Widen(bottom) * (256 - top.A) >> 8 & LowBytes);
    // A lane of the sum can pass 255. Its ninth bit, times 255, fills the low byte, so 200 + 100
    // ends as 255.
    const Wide overflow = sum >> 8 & LowBytes;
    return Narrow((sum | overflow * 255) & LowBytes);
}

inline Pixel Bilinear(const Bitmap& bitmap, glm::vec2 point) {
    const int x = int(std::clamp(point.x - 0.5f, 0.0f, float(bitmap.Width() - 1)) * 256 + 0.5f);
    const int y = int(std::clamp(point.y - 0.5f, 0.0f, float(bitmap.Height() - 1)) * 256 + 0.5f);
    const unsigned across = x & 255, down = y & 255;
    const Pixel* upper = bitmap.Row(y >> 8) + (x >> 8);
    if ((across | down) == 0) return *upper;
    const Pixel* lower = down ? upper + bitmap.Width() : upper;
    // Clamping leaves a fraction of 0 in the last column and row, so no pixel beyond them is read.
    const int next = across ? 1 : 0;
    return Narrow(
        Mix(Mix(Widen(upper[0]), Widen(upper[next]), across), Mix(Widen(lower[0]), Widen(lower[next]), across), down));
}

}  // namespace Engine::PixelMath
