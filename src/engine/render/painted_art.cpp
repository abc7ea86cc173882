/*
 * Keeps finished paintings as files of raw pixels, each named by a hash of its recipe and by its
 * size, and maps them back when asked. Lookups go through `Kept`, which makes the cheap tests
 * first: the pixel count, then the sizes present, and last the hashed name. The folder is listed
 * once, by the first lookup that passes the pixel count, into `names` and `sizes`, and `Keep` adds
 * what it writes to both. `FindWithClearBorder` checks a file's length and header before it maps
 * the pixels.
 */
#include "engine/render/painted_art.hpp"

#include <bit>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/files.hpp"
#include "engine/render/recipe.hpp"

namespace Engine {
namespace {

constexpr char Extension[] = ".pixels";
/// Ahead of the pixels, which have a clear border of one pixel: a mark, then the width and height within it.
constexpr std::uint32_t Mark = 0x32545041;
constexpr std::size_t HeaderBytes = 3 * sizeof(std::uint32_t);

/// A 64-bit FNV-1a hash of the values given, each by its bytes.
class Hash {
public:
    std::uint64_t Value() const { return value; }

    // The length goes first, so that "ab" then "c" hashes differently from "a" then "bc".
    void Add(std::string_view text) {
        Add(text.size());
        AddBytes(text);
    }
    void Add(std::size_t number) { AddBytes(number); }
    void Add(float number) { AddBytes(std::bit_cast<std::uint32_t>(number)); }
    void Add(bool flag) { Add(std::size_t(flag)); }
    void Add(Vec2 vector) {
        Add(vector.x);
        Add(vector.y);
    }
    void Add(const Color& color) {
        for (const float channel : {color.R, color.G, color.B, color.A}) Add(channel);
    }

    void Add(const Recipe& recipe) {
        Add(recipe.Size);
        Add(recipe.Layers.size());
        for (const ArtLayer& layer : recipe.Layers) Add(layer);
    }

    // Whatever alters how a layer is painted has to be added here, or a changed recipe would still
    // find its old picture. Reordering these calls changes the fingerprints, so that files kept
    // earlier are no longer found.
    void Add(const ArtLayer& layer) {
        // The kind of content comes first, so that two kinds that hold the same values differ.
        Add(layer.Content.index());
        std::visit([this](const auto& content) { AddContent(content); }, layer.Content);
        Add(layer.Centre);
        Add(layer.Size);
        Add(layer.Scale);
        Add(layer.Degrees);
        Add(layer.Tint);
        Add(layer.Grey);
        Add(layer.Flat.has_value());
        if (layer.Flat) Add(*layer.Flat);
        Add(std::size_t(layer.Blend));
    }

private:
    void AddBytes(std::string_view bytes) {
        for (const char byte : bytes) {
            value ^= std::uint8_t(byte);
            value *= 0x100000001b3ull;
        }
    }
    // For a string_view the overload above wins, being no template, so text is hashed by its
    // characters and not by its pointer.
    template <class Number>
    void AddBytes(Number number) {
        AddBytes(std::string_view(reinterpret_cast<const char*>(&number), sizeof number));
    }

    void AddContent(const ArtLayer::Nested& recipe) {
        Add(bool(recipe));
        if (recipe) Add(*recipe);
    }
    void AddContent(const ArtLayer::Shape& shape) {
        Add(shape.IsEllipse);
        Add(shape.Radius);
        Add(shape.Fill.size());
        for (const Color& stop : shape.Fill) Add(stop);
        Add(shape.FillAngle);
        Add(shape.RadialFill);
        Add(shape.Stroke);
        Add(shape.StrokeWidth);
        Add(shape.Blur);
    }
    void AddContent(const ArtLayer::Glow& glow) { Add(glow.Light); }
    void AddContent(const ArtLayer::Rays& rays) {
        Add(rays.Light);
        Add(std::size_t(rays.Count));
    }
    void AddContent(const ArtLayer::Svg& svg) {
        Add(std::string_view(svg.Text));
        Add(svg.Size);
    }

    std::uint64_t value = 0xcbf29ce484222325ull;
};

/// Reads exactly `count` bytes, or fails.
bool ReadExactly(int file, void* into, std::size_t count) {
    auto* bytes = static_cast<char*>(into);
    while (count > 0) {
        const ssize_t read = ::read(file, bytes, count);
        // Zero is the end of the file and less is an error; a read that got only some of the bytes
        // goes round again.
        if (read <= 0) return false;
        bytes += read;
        count -= std::size_t(read);
    }
    return true;
}

}  // namespace

PaintedArt::PaintedArt() : folder(Files::GeneratedDirectory() / "painted") {}

PaintedArt::PaintedArt(std::filesystem::path folder) : folder(std::move(folder)) {}

std::uint64_t PaintedArt::Fingerprint(const Recipe& recipe) {
    Hash hash;
    hash.Add(recipe);
    return hash.Value();
}

std::string PaintedArt::FileName(std::uint64_t fingerprint, glm::ivec2 size) {
    // Fingerprint 0xab at 640 by 360 gives "00000000000000ab-640x360.pixels".
    return fmt::format("{:016x}-{}x{}{}", fingerprint, size.x, size.y, Extension);
}

void PaintedArt::ListFolder() const {
    // Set before the early return, so that an empty folder path also counts as listed and finds
    // nothing.
    names.emplace();
    if (folder.empty()) return;
    for (const std::filesystem::path& file : Files::List(folder, Extension)) {
        int width = 0, height = 0;
        const std::string name = file.filename().string();
        // The starred field is matched but not counted, so a well-formed name yields 2.
        if (std::sscanf(name.c_str(), "%*16[0-9a-f]-%dx%d", &width, &height) != 2) continue;
        names->insert(name);
        sizes.emplace(width, height);
    }
}

std::optional<std::string> PaintedArt::Kept(const Recipe& recipe, glm::ivec2 size) const {
    // Multiplied as doubles, since two large sides could overflow an int. 32 by 32 is just enough
    // to be kept; 32 by 31 is not.
    if (double(size.x) * size.y < FewestPixels) return std::nullopt;
    if (!names) ListFolder();
    if (!sizes.contains({size.x, size.y})) return std::nullopt;
    std::string name = FileName(Fingerprint(recipe), size);
    if (!names->contains(name)) return std::nullopt;
    return name;
}

bool PaintedArt::Holds(const Recipe& recipe, glm::ivec2 size) const {
    return Kept(recipe, size).has_value();
}

std::optional<Bitmap> PaintedArt::FindWithClearBorder(const Recipe& recipe, glm::ivec2 size) const {
    const std::optional<std::string> name = Kept(recipe, size);
    if (!name) return std::nullopt;
    const int file = ::open((folder / *name).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    const glm::ivec2 bordered = size + 2;
    const std::size_t count = std::size_t(bordered.x) * std::size_t(bordered.y);
    std::uint32_t header[3]{};
    struct stat status{};
    // The exact length is tested first because touching mapped pages beyond the end of a file
    // faults. For 640 by 360 it must be the header plus 642 * 362 pixels, while the header itself
    // holds 640 and 360, without the border.
    const bool whole = ::fstat(file, &status) == 0 &&
                       std::size_t(status.st_size) == HeaderBytes + count * sizeof(Pixel) &&
                       ReadExactly(file, header, HeaderBytes) && header[0] == Mark &&
                       header[1] == std::uint32_t(size.x) && header[2] == std::uint32_t(size.y);
    // Mapped rather than read: no fresh memory to fill, and nothing copied until the graphics card takes it.
    std::optional<PixelStore> pixels = whole ? PixelStore::Mapped(file, HeaderBytes, count) : std::nullopt;
    ::close(file);
    if (!pixels) return std::nullopt;
    return Bitmap(bordered, std::move(*pixels));
}

void PaintedArt::Keep(const Recipe& recipe, const Bitmap& painted) {
    if (double(painted.Width()) * painted.Height() < FewestPixels) return;
    const std::uint32_t header[3]{Mark, std::uint32_t(painted.Width()), std::uint32_t(painted.Height())};
    const Bitmap bordered = painted.WithClearBorder();
    std::string bytes(HeaderBytes + bordered.Bytes(), '\0');
    std::memcpy(bytes.data(), header, HeaderBytes);
    std::memcpy(bytes.data() + HeaderBytes, bordered.Row(0), bordered.Bytes());
    const std::string name = FileName(Fingerprint(recipe), painted.Size());
    Files::Replace(folder / name, bytes);
    // Without a listing there is nothing to update: the first lookup will list the folder with
    // this file in it.
    if (names) {
        names->insert(name);
        sizes.emplace(painted.Width(), painted.Height());
    }
}

}  // namespace Engine
