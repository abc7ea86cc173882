#include "engine/render/bitmap.hpp"

#include <SDL_image.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/core/files.hpp"
#include "engine/core/text.hpp"
#include "engine/render/pixel_math.hpp"
#include "engine/render/sdl_handles.hpp"

namespace Engine {

std::optional<PixelStore> PixelStore::Mapped(int file, std::size_t offset, std::size_t count) {
    const std::size_t bytes = offset + count * sizeof(Pixel);
    void* mapping = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE, file, 0);
    if (mapping == MAP_FAILED) return std::nullopt;
    PixelStore store;
    store.mapping = mapping;
    store.mappingBytes = bytes;
    store.mapped = reinterpret_cast<Pixel*>(static_cast<char*>(mapping) + offset);
    store.count = count;
    return store;
}

PixelStore::PixelStore(PixelStore&& other) noexcept
    : allocated(std::move(other.allocated)),
      written(std::exchange(other.written, false)),
      mapping(std::exchange(other.mapping, nullptr)),
      mappingBytes(std::exchange(other.mappingBytes, 0)),
      mapped(std::exchange(other.mapped, nullptr)),
      count(std::exchange(other.count, 0)) {}

PixelStore& PixelStore::operator=(PixelStore other) noexcept {
    std::swap(allocated, other.allocated);
    std::swap(written, other.written);
    std::swap(mapping, other.mapping);
    std::swap(mappingBytes, other.mappingBytes);
    std::swap(mapped, other.mapped);
    std::swap(count, other.count);
    return *this;
}

PixelStore::~PixelStore() {
    if (mapping) ::munmap(mapping, mappingBytes);
}

void PixelStore::LetGoOfPages() const {
    // A private mapping's pages that were never written are the file's: dropped, they come back from it unchanged.
    if (mapping && !written) ::madvise(mapping, mappingBytes, MADV_DONTNEED);
}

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
        const_cast<Pixel*>(Row(0)), size.x, size.y, 32, size.x * int(sizeof(Pixel)), SDL_PIXELFORMAT_RGBA32));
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

namespace {

/// Asked for along the strips, so that the side across them sets the scale.
constexpr int Unbounded = 1 << 15;

/// The sides asked of the rasteriser for a picture of `size`.
glm::ivec2 Asked(glm::ivec2 size) {
    // It keeps the proportions, so with an oblong's sides rounded it could fall a pixel short of one edge.
    return size.x == size.y ? size : size + 1;
}

SurfaceHandle Rasterised(std::string_view svg, glm::ivec2 asked) {
    const std::unique_ptr<SDL_RWops, SdlDeleter<SDL_RWclose>> stream(
        Checked(SDL_RWFromConstMem(svg.data(), int(svg.size())), "read an SVG"));
    return SurfaceHandle(Checked(IMG_LoadSizedSVG_RW(stream.get(), asked.x, asked.y), "rasterise an SVG"));
}

/// Copies what falls within `extent` of the surface to `corner`, multiplied by its alpha.
void Copy(const SDL_Surface& surface, Bitmap& bitmap, glm::ivec2 corner, glm::ivec2 extent) {
    extent = glm::min(glm::min(extent, glm::ivec2(surface.w, surface.h)), bitmap.Size() - corner);
    for (int y = 0; y < extent.y; ++y) {
        const auto* row = reinterpret_cast<const Pixel*>(static_cast<const char*>(surface.pixels) + y * surface.pitch);
        std::transform(row, row + extent.x, bitmap.Row(corner.y + y) + corner.x, [](Pixel straight) {
            return PixelMath::Multiply(straight, {straight.A, straight.A, straight.A, 255});
        });
    }
}

std::optional<glm::vec4> Numbers(std::string_view text) {
    const std::vector<std::string> words = Split(std::string(text), ' ', EmptyParts::Drop);
    if (words.size() != 4) return std::nullopt;
    glm::vec4 numbers{};
    for (int i = 0; i < 4; ++i) {
        const std::optional<float> number = ParseFloat(words[std::size_t(i)]);
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return numbers;
}

}  // namespace

Bitmap RasteriseSvg(std::string_view svg, glm::ivec2 size) {
    SvgInStrips strips(svg, size);
    while (strips.RasteriseSome()) {
    }
    return strips.Take();
}

SvgInStrips::SvgInStrips(std::string_view svg, glm::ivec2 size, int stripPixels)
    : svg(svg), picture(glm::max(size, 1)), root(ReadRoot(svg, picture.Size())) {
    if (!root) return;
    stripRows = std::max(1, int(float(stripPixels) / (root->Units.x * root->Scale)));
    if (picture.Height() <= stripRows) root.reset();
}

/// Only a root whose view box is as large as the picture it makes, so that moving the view box moves the picture and
/// scales nothing.
std::optional<SvgInStrips::Root> SvgInStrips::ReadRoot(std::string_view svg, glm::ivec2 size) {
    const std::size_t start = svg.find("<svg"), end = svg.find('>', start);
    if (start == std::string_view::npos || end == std::string_view::npos || svg[end - 1] == '/') return std::nullopt;
    Root root{.Opening = "<svg", .Rest = svg.substr(end + 1)};
    std::optional<float> width, height;
    std::optional<glm::vec4> box;
    for (std::string_view tag = svg.substr(start + 4, end - start - 4);;) {
        const std::size_t name = tag.find_first_not_of(" \t\r\n");
        if (name == std::string_view::npos) break;
        const std::size_t equals = tag.find('=', name);
        if (equals == std::string_view::npos || equals + 1 >= tag.size()) return std::nullopt;
        const char quote = tag[equals + 1];
        const std::size_t close = tag.find(quote, equals + 2);
        if ((quote != '"' && quote != '\'') || close == std::string_view::npos) return std::nullopt;
        const std::string key = Trim(tag.substr(name, equals - name));
        const std::string_view value = tag.substr(equals + 2, close - equals - 2);
        if (key == "width") {
            width = ParseFloat(value);
        } else if (key == "height") {
            height = ParseFloat(value);
        } else if (key == "viewBox") {
            box = Numbers(value);
        } else {
            root.Opening += fmt::format(" {}", tag.substr(name, close + 1 - name));
        }
        tag.remove_prefix(close + 1);
    }
    if (!width || !height || !box || *width <= 0 || *height <= 0 || box->z != *width || box->w != *height)
        return std::nullopt;
    root.Origin = {box->x, box->y};
    root.Units = {*width, *height};
    // The rasteriser takes the smaller of the scales that the asked width and height give. A strip is asked for the
    // picture's width alone, which must then be what sets the scale: the same division, and so the same scale to the
    // last bit. A picture whose height sets the scale is made in one piece.
    const glm::ivec2 asked = Asked(size);
    const glm::vec2 scales = glm::vec2(asked) / root.Units;
    if (scales.y < scales.x) return std::nullopt;
    root.Width = asked.x;
    root.Scale = float(root.Width) / root.Units.x;
    return root;
}

bool SvgInStrips::RasteriseSome() {
    if (IsDone()) return false;
    if (!root) {
        Copy(*Rasterised(svg, Asked(picture.Size())), picture, {0, 0}, picture.Size());
        done = 1;
        return false;
    }
    const int first = done, last = std::min(done + stripRows, picture.Height());
    // A row more than is kept, so that the rasteriser rounding the strip's side down loses nothing.
    const float height = float(last - first + 1) / root->Scale;
    const std::string strip =
        fmt::format(R"({} width="{}" height="{}" viewBox="{} {} {} {}">{})", root->Opening, root->Units.x, height,
                    root->Origin.x, root->Origin.y + float(first) / root->Scale, root->Units.x, height, root->Rest);
    Copy(*Rasterised(strip, {root->Width, Unbounded}), picture, {0, first}, {picture.Width(), last - first});
    done = last;
    return !IsDone();
}

}  // namespace Engine
