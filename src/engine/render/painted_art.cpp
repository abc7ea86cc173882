#include "engine/render/painted_art.hpp"

#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "engine/core/files.hpp"
#include "engine/render/recipe.hpp"

namespace Engine {
namespace {

constexpr char Extension[] = ".pixels";
/// Ahead of the pixels: a mark, then the width and height.
constexpr std::uint32_t Mark = 0x31545041;
constexpr std::size_t HeaderBytes = 3 * sizeof(std::uint32_t);

/// A 64-bit FNV-1a hash of the values given, each by its bytes.
class Hash {
public:
    std::uint64_t Value() const { return value; }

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

    void Add(const ArtLayer& layer) {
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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

PaintedArt::PaintedArt() : folder(Files::GeneratedDirectory() / "painted") {}

PaintedArt::PaintedArt(std::filesystem::path folder) : folder(std::move(folder)) {}

std::uint64_t PaintedArt::Fingerprint(const Recipe& recipe) {
    Hash hash;
    hash.Add(recipe);
    return hash.Value();
}

std::string PaintedArt::FileName(std::uint64_t fingerprint, glm::ivec2 size) {
    return fmt::format("{:016x}-{}x{}{}", fingerprint, size.x, size.y, Extension);
}

void PaintedArt::ListFolder() const {
    names.emplace();
    if (folder.empty()) return;
    for (const std::filesystem::path& file : Files::List(folder, Extension)) {
        int width = 0, height = 0;
        const std::string name = file.filename().string();
        if (std::sscanf(name.c_str(), "%*16[0-9a-f]-%dx%d", &width, &height) != 2) continue;
        names->insert(name);
        sizes.emplace(width, height);
    }
}

std::optional<Bitmap> PaintedArt::Find(const Recipe& recipe, glm::ivec2 size) const {
    if (double(size.x) * size.y < FewestPixels) return std::nullopt;
    if (!names) ListFolder();
    if (!sizes.contains({size.x, size.y})) return std::nullopt;
    const std::string name = FileName(Fingerprint(recipe), size);
    if (!names->contains(name)) return std::nullopt;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen((folder / name).c_str(), "rb"));
    std::uint32_t header[3]{};
    if (!file || std::fread(header, sizeof header, 1, file.get()) != 1 || header[0] != Mark ||
        header[1] != std::uint32_t(size.x) || header[2] != std::uint32_t(size.y))
        return std::nullopt;
    Bitmap picture(size);
    if (std::fread(picture.Row(0), 1, picture.Bytes(), file.get()) != picture.Bytes() || std::fgetc(file.get()) != EOF)
        return std::nullopt;
    return picture;
}

void PaintedArt::Keep(const Recipe& recipe, const Bitmap& painted) {
    if (double(painted.Width()) * painted.Height() < FewestPixels) return;
    const std::uint32_t header[3]{Mark, std::uint32_t(painted.Width()), std::uint32_t(painted.Height())};
    std::string bytes(HeaderBytes + painted.Bytes(), '\0');
    std::memcpy(bytes.data(), header, HeaderBytes);
    std::memcpy(bytes.data() + HeaderBytes, painted.Row(0), painted.Bytes());
    const std::string name = FileName(Fingerprint(recipe), painted.Size());
    Files::Replace(folder / name, bytes);
    if (names) {
        names->insert(name);
        sizes.emplace(painted.Width(), painted.Height());
    }
}

}  // namespace Engine
