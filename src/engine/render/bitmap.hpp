#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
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

/// The pixels of a bitmap: allocated, or the bytes of a file mapped as they stand there.
class PixelStore {
public:
    PixelStore() = default;
    PixelStore(std::size_t count, Pixel fill) : allocated(count, fill) {}
    /// `count` pixels from `offset` in the open file, which must hold them, without reading them in: the pages are
    /// those the system caches of the file, shared until one is written to, which then takes a copy of its own. The
    /// file may be replaced (renamed over) meanwhile; it must not be cut short in place. None when it cannot be mapped.
    static std::optional<PixelStore> Mapped(int file, std::size_t offset, std::size_t count);

    PixelStore(const PixelStore& other) : allocated(other.Data(), other.Data() + other.Count()) {}
    PixelStore(PixelStore&& other) noexcept;
    PixelStore& operator=(PixelStore other) noexcept;
    ~PixelStore();

    Pixel* Data() {
        written = written || mapping;
        return mapping ? mapped : allocated.data();
    }
    const Pixel* Data() const { return mapping ? mapped : allocated.data(); }
    std::size_t Count() const { return mapping ? count : allocated.size(); }

    /// Mapped pixels that were never open to writing leave memory, to be read from the file again when next read;
    /// the pixels stay as they are. Others stay in memory.
    void LetGoOfPages() const;

private:
    std::vector<Pixel> allocated;
    /// Whether a page may hold pixels of its own rather than the file's.
    bool written = false;
    void* mapping = nullptr;
    std::size_t mappingBytes = 0;
    Pixel* mapped = nullptr;
    std::size_t count = 0;
};

/// Pixels in rows from the top.
class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(glm::ivec2 size, Pixel fill = {}) : size(size), pixels(std::size_t(size.x) * size.y, fill) {}
    /// Of pixels that are there already, `size.x * size.y` of them.
    Bitmap(glm::ivec2 size, PixelStore pixels) : size(size), pixels(std::move(pixels)) {}

    glm::ivec2 Size() const { return size; }
    int Width() const { return size.x; }
    int Height() const { return size.y; }
    std::size_t Bytes() const { return pixels.Count() * sizeof(Pixel); }

    Pixel* Row(int y) { return pixels.Data() + std::size_t(y) * size.x; }
    const Pixel* Row(int y) const { return pixels.Data() + std::size_t(y) * size.x; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    /// Once a copy of them is elsewhere, pixels mapped from a file and never written need not take memory.
    void LetGoOfPages() const { pixels.LetGoOfPages(); }

    /// Blends the four pixels around a point, which is measured in pixels. The edges extend outwards.
    Pixel Sample(glm::vec2 point) const;
    /// The source must fit.
    void Paste(const Bitmap& source, glm::ivec2 corner);
    Bitmap WithClearBorder() const;

    /// For opaque pictures. Creates the folder. Throws FileError.
    void SavePng(const std::filesystem::path& file) const;

private:
    glm::ivec2 size{};
    PixelStore pixels;
};

/// Throws std::runtime_error when the text is not SVG.
Bitmap RasteriseSvg(std::string_view svg, glm::ivec2 size);

/// A large SVG rasterised a strip of rows at a time, so that it can be spread over frames. It comes out as
/// `RasteriseSvg` makes it, which uses it too; against a picture made in one piece, a few pixels along edges differ by
/// a level or a few, where moving the view box rounds an edge a little differently. A picture too small for strips, or
/// whose view box is scaled, is made in one piece.
class SvgInStrips {
public:
    /// A few milliseconds of work at most.
    static constexpr int StripPixels = 1 << 17;

    /// Throws std::runtime_error when the text is not SVG. Each strip covers about `stripPixels`.
    SvgInStrips(std::string_view svg, glm::ivec2 size, int stripPixels = StripPixels);

    /// False once the picture is done.
    bool RasteriseSome();
    bool IsDone() const { return done >= (root ? picture.Height() : 1); }
    Bitmap Take() { return std::move(picture); }

private:
    /// The outermost element, taken apart so that its view box can be moved down the picture.
    struct Root {
        std::string Opening;
        std::string_view Rest;
        glm::vec2 Origin;
        glm::vec2 Units;
        /// Pixels for a unit.
        float Scale;
        /// What is asked for as the width, which sets the scale.
        int Width;
    };

    static std::optional<Root> ReadRoot(std::string_view svg, glm::ivec2 size);

    std::string_view svg;
    Bitmap picture;
    std::optional<Root> root;
    int stripRows = 0;
    int done = 0;
};

}  // namespace Engine
