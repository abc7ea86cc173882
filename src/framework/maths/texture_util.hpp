#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace Ostrell::Tamber {

/// A picture to be worked on pixel by pixel: straight alpha, rows from the bottom.
class PixelTexture {
public:
    PixelTexture(int columns, int rows, Engine::Color fill = Engine::Color::Clear);

    int Width() const { return width; }
    int Height() const { return height; }
    /// The edges extend outwards.
    Engine::Color GetPixel(int x, int y) const;
    /// Does nothing outside the texture.
    void SetPixel(int x, int y, Engine::Color color);

private:
    int width;
    int height;
    std::vector<Engine::Color> pixels;
};

/// Each returns a new texture, or none for a null source. `yTo` counts rows down from the target's top.
namespace TextureUtil {

inline constexpr float ALPHA_1_THRESHOLD = 0.5f;
inline constexpr float ALPHA_2_THRESHOLD = 0.1f;

std::optional<PixelTexture> ColorizeMultiply(const PixelTexture* source, Engine::Color color);
/// `color1` is for the solid pixels, `color2` for the faint ones.
std::optional<PixelTexture> ColorizeMultiply(const PixelTexture* source, Engine::Color color1, Engine::Color color2);
std::optional<PixelTexture> ColorizeReplace(const PixelTexture* source, Engine::Color color1, Engine::Color color2);
/// Shows the emblem through the translucent part of the shape.
std::optional<PixelTexture> ColorizeEmblem(const PixelTexture* shape, const PixelTexture& emblem);

std::optional<PixelTexture> Blit(const PixelTexture* source, const PixelTexture& target, int xTo, int yTo);
std::optional<PixelTexture> BlitAlpha(const PixelTexture* source, const PixelTexture& target, int xTo, int yTo);
std::optional<PixelTexture> BlitAlphaBlend(const PixelTexture* source, const PixelTexture& target, int xTo, int yTo,
                                           bool rot90);
/// Stacks the rectangles of the source downwards, last first, into the target itself, and returns that.
PixelTexture* BlitAlphaBlend(const PixelTexture* source, PixelTexture& target, int xTo, int yTo,
                             std::span<const Engine::Rect> rects);

}  // namespace TextureUtil

/// Resizes in place, on every processor.
namespace TextureScale {

void Point(PixelTexture& texture, int newWidth, int newHeight);
void Bilinear(PixelTexture& texture, int newWidth, int newHeight);

}  // namespace TextureScale
}  // namespace Ostrell::Tamber
