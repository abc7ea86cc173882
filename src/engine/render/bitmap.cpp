#include "engine/render/bitmap.hpp"

#include <SDL_image.h>
#include <unistd.h>

#include "engine/core/files.hpp"
#include "engine/render/pixel_math.hpp"
#include "engine/render/sdl_handles.hpp"

namespace Engine {

Pixel Bitmap::Sample(glm::vec2 point) const {
    return PixelMath::Bilinear(*this, point);
}

void Bitmap::Paste(const Bitmap& source, glm::ivec2 corner) {
    for (int y = 0; y < source.Height(); ++y) std::copy_n(source.Row(y), source.Width(), Row(corner.y + y) + corner.x);
}

Bitmap Bitmap::WithClearBorder() const {
    Bitmap bordered(size + 2);
    bordered.Paste(*this, {1, 1});
    return bordered;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    std::error_code reportedBySaving;
    std::filesystem::create_directories(file.parent_path(), reportedBySaving);
    const SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<Pixel*>(pixels.data()), size.x, size.y, 32, size.x * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32));
    // Written beside and renamed, so that a reader never sees half a picture, nor one written by two at once.
    const std::filesystem::path partial = file.string() + fmt::format(".{}.partial", getpid());
    if (!surface || IMG_SavePNG(surface.get(), partial.c_str()) != 0) {
        std::filesystem::remove(partial, reportedBySaving);
        throw FileError(fmt::format("Cannot write {}: {}", file.string(), SDL_GetError()));
    }
    std::filesystem::rename(partial, file, reportedBySaving);
    if (reportedBySaving) {
        std::filesystem::remove(partial, reportedBySaving);
        throw FileError(fmt::format("Cannot write {}: {}", file.string(), reportedBySaving.message()));
    }
}

Bitmap RasteriseSvg(std::string_view svg, glm::ivec2 size) {
    const std::unique_ptr<SDL_RWops, SdlDeleter<SDL_RWclose>> stream(
        Checked(SDL_RWFromConstMem(svg.data(), int(svg.size())), "read an SVG"));
    // It keeps the proportions, so with an oblong's sides rounded it could fall a pixel short of one edge.
    const glm::ivec2 asked = size.x == size.y ? size : size + 1;
    const SurfaceHandle surface(Checked(IMG_LoadSizedSVG_RW(stream.get(), asked.x, asked.y), "rasterise an SVG"));

    Bitmap bitmap(size);
    for (int y = 0; y < std::min(size.y, surface->h); ++y) {
        const auto* row =
            reinterpret_cast<const Pixel*>(static_cast<const char*>(surface->pixels) + y * surface->pitch);
        std::transform(row, row + std::min(size.x, surface->w), bitmap.Row(y), [](Pixel straight) {
            return PixelMath::Multiply(straight, {straight.A, straight.A, straight.A, 255});
        });
    }
    return bitmap;
}

}  // namespace Engine
