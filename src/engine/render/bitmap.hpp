#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

/// A colour already multiplied by its alpha. With alpha 0 it adds light and hides nothing.
struct Pixel {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;

    static Pixel From(glm::vec4 premultiplied) {
        const glm::vec4 scaled = glm::clamp(premultiplied, 0.0f, 1.0f) * 255.0f + 0.5f;
        return {std::uint8_t(scaled.r), std::uint8_t(scaled.g), std::uint8_t(scaled.b), std::uint8_t(scaled.a)};
    }
    glm::vec4 ToVector() const { return glm::vec4(R, G, B, A) * (1.0f / 255); }
    bool operator==(const Pixel&) const = default;
};

/// Pixels in rows from the top.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(glm::ivec2 size, Pixel fill = {}) : size(size), pixels(std::size_t(size.x) * size.y, fill) {}

    glm::ivec2 Size() const { return size; }
    int Width() const { return size.x; }
    int Height() const { return size.y; }
    std::size_t Bytes() const { return pixels.size() * sizeof(Pixel); }

    Pixel* Row(int y) { return pixels.data() + std::size_t(y) * size.x; }
    const Pixel* Row(int y) const { return pixels.data() + std::size_t(y) * size.x; }
    Pixel At(int x, int y) const { return Row(y)[x]; }

    /// Blends the four pixels around a point, which is measured in pixels. The edges extend outwards.
    Pixel Sample(glm::vec2 point) const;
    /// The source must fit.
    void Paste(const Bitmap& source, glm::ivec2 corner);
    Bitmap WithClearBorder() const;

    /// For opaque pictures. Creates the folder. Throws FileError.
    void SavePng(const std::filesystem::path& file) const;

private:
    glm::ivec2 size{};
    std::vector<Pixel> pixels;
};

/// Throws std::runtime_error when the text is not SVG.
Bitmap RasteriseSvg(std::string_view svg, glm::ivec2 size);

}  // namespace Engine
