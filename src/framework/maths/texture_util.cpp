#include "framework/maths/texture_util.hpp"

#include <ranges>
#include <thread>

#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {
namespace {

void ForEachPixel(int width, int height, const auto& visit) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) visit(x, y);
    }
}

std::optional<PixelTexture> Recolour(const PixelTexture* source, const auto& recolour) {
    if (!source) return std::nullopt;
    PixelTexture result = *source;
    ForEachPixel(result.Width(), result.Height(),
                 [&](int x, int y) { result.SetPixel(x, y, recolour(source->GetPixel(x, y), x, y)); });
    return result;
}

std::optional<Color> ByOpacity(Color pixel, Color solid, Color faint) {
    if (pixel.A >= TextureUtil::ALPHA_1_THRESHOLD) return solid;
    if (pixel.A >= TextureUtil::ALPHA_2_THRESHOLD) return faint;
    return std::nullopt;
}

/// The alpha blits count rows from the top edge itself, one past the last row.
int RowBelowTop(const PixelTexture& texture, int distance) {
    return texture.Height() - (distance == 0 ? 1 : distance);
}

void Blend(Color over, const PixelTexture& background, PixelTexture& result, int x, int y) {
    if (over.A > 0.95f) {
        result.SetPixel(x, y, over);
    } else if (over.A > 0.05f) {
        result.SetPixel(x, y, over * over.A + background.GetPixel(x, y));
    }
}

PixelTexture Resample(int width, int height, const auto& sample) {
    PixelTexture result(width, height);
    const auto fillRows = [&](int first, int end) {
        ForEachPixel(width, end - first,
                     [&](int x, int y) { result.SetPixel(x, first + y, sample(Vec2(x, first + y))); });
    };
    const int slices = std::max(std::min(static_cast<int>(std::thread::hardware_concurrency()), height), 1);
    const int rows = height / slices;

    std::vector<std::jthread> workers;
    for (int slice = 0; slice < slices - 1; ++slice) workers.emplace_back(fillRows, slice * rows, (slice + 1) * rows);
    fillRows((slices - 1) * rows, height);
    for (std::jthread& worker : workers) worker.join();
    return result;
}

}  // namespace

PixelTexture::PixelTexture(int columns, int rows, Color fill)
    : width(std::max(columns, 0)), height(std::max(rows, 0)), pixels(static_cast<std::size_t>(width) * height, fill) {}

Color PixelTexture::GetPixel(int x, int y) const {
    if (pixels.empty()) return Color::Clear;
    return pixels[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
}

void PixelTexture::SetPixel(int x, int y, Color color) {
    if (x >= 0 && x < width && y >= 0 && y < height) pixels[y * width + x] = color;
}

namespace TextureUtil {

std::optional<PixelTexture> ColorizeMultiply(const PixelTexture* source, Color color) {
    return Recolour(source, [&](Color pixel, int, int) { return pixel.A > 0 ? pixel * color : pixel; });
}

std::optional<PixelTexture> ColorizeMultiply(const PixelTexture* source, Color color1, Color color2) {
    return Recolour(
        source, [&](Color pixel, int, int) { return pixel * ByOpacity(pixel, color1, color2).value_or(Color::White); });
}

std::optional<PixelTexture> ColorizeReplace(const PixelTexture* source, Color color1, Color color2) {
    return Recolour(source, [&](Color pixel, int, int) { return ByOpacity(pixel, color1, color2).value_or(pixel); });
}

std::optional<PixelTexture> ColorizeEmblem(const PixelTexture* shape, const PixelTexture& emblem) {
    return Recolour(shape, [&](Color pixel, int x, int y) {
        if (pixel.A >= 0.9f) return pixel;
        return pixel.A >= 0.1f ? emblem.GetPixel(x, y) : Color::Clear;
    });
}

std::optional<PixelTexture> Blit(const PixelTexture* source, const PixelTexture& target, int xTo, int yTo) {
    if (!source) return std::nullopt;
    PixelTexture result = target;
    const int bottom = target.Height() - yTo - source->Height();
    ForEachPixel(source->Width(), source->Height(),
                 [&](int x, int y) { result.SetPixel(xTo + x, bottom + y, source->GetPixel(x, y)); });
    return result;
}

std::optional<PixelTexture> BlitAlpha(const PixelTexture* source, const PixelTexture& target, int xTo, int yTo) {
    if (!source) return std::nullopt;
    PixelTexture result = target;
    ForEachPixel(source->Width(), source->Height(), [&](int i, int j) {
        result.SetPixel(xTo + i, RowBelowTop(target, yTo + j), source->GetPixel(i, source->Height() - j));
    });
    return result;
}

std::optional<PixelTexture> BlitAlphaBlend(const PixelTexture* source, const PixelTexture& target, int xTo, int yTo,
                                           bool rot90) {
    if (!source) return std::nullopt;
    PixelTexture result = target;
    ForEachPixel(source->Width(), source->Height(), [&](int i, int j) {
        const Color over = rot90 ? source->GetPixel(j, i) : source->GetPixel(i, source->Height() - j);
        Blend(over, target, result, xTo + i, RowBelowTop(target, yTo + j));
    });
    return result;
}

PixelTexture* BlitAlphaBlend(const PixelTexture* source, PixelTexture& target, int xTo, int yTo,
                             std::span<const Rect> rects) {
    if (!source) return nullptr;
    for (const Rect& rect : rects | std::views::reverse) {
        const glm::ivec2 origin(rect.Min());
        const glm::ivec2 size(rect.Size());
        ForEachPixel(size.x, size.y, [&](int i, int j) {
            const Color over = source->GetPixel(origin.x + i, source->Height() - j - origin.y);
            Blend(over, target, target, xTo + i, RowBelowTop(target, yTo + j));
        });
        yTo += size.y;
    }
    return &target;
}

}  // namespace TextureUtil

void TextureScale::Point(PixelTexture& texture, int newWidth, int newHeight) {
    const Vec2 ratio = Vec2(texture.Width(), texture.Height()) / Vec2(newWidth, newHeight);
    texture = Resample(newWidth, newHeight, [&](Vec2 pixel) {
        const glm::ivec2 source(pixel * ratio);
        return texture.GetPixel(source.x, source.y);
    });
}

void TextureScale::Bilinear(PixelTexture& texture, int newWidth, int newHeight) {
    const Vec2 ratio = Vec2(texture.Width() - 1, texture.Height() - 1) / Vec2(newWidth, newHeight);
    texture = Resample(newWidth, newHeight, [&](Vec2 pixel) {
        const glm::ivec2 corner(pixel * ratio);
        const Vec2 blend = glm::fract(pixel * ratio);
        const auto row = [&](int y) {
            return LerpUnclamped(texture.GetPixel(corner.x, y), texture.GetPixel(corner.x + 1, y), blend.x);
        };
        return LerpUnclamped(row(corner.y), row(corner.y + 1), blend.y);
    });
}

}  // namespace Ostrell::Tamber
