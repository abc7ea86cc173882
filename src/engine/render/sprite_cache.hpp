#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/sprite.hpp"

namespace Engine {

/// A sprite of the art library at a size in pixels.
struct SpriteOrder {
    std::string Name;
    glm::ivec2 Size;

    bool operator==(const SpriteOrder&) const = default;
};

/// Sprites as painted at the sizes they were shown at. Each texture has a clear border of one pixel, which smooths its
/// edges when it is turned.
class SpriteCache {
public:
    explicit SpriteCache(std::size_t byteLimit = 192 << 20) : byteLimit(byteLimit) {}

    /// Read from the paintings that the build kept (`PaintedArt`) when it is there, else painted now: the same pixels.
    TexturePtr Exactly(const Sprite& sprite, Vec2 pixels);
    /// Takes a painting made elsewhere, at its own size, unless one of that size is held already.
    TexturePtr Keep(const Sprite& sprite, const Bitmap& painted);
    /// The size in pixels at which `Exactly` paints for that many.
    static glm::ivec2 PaintedSize(Vec2 pixels);
    /// For a size that is changing: settles for a painting that is close.
    TexturePtr Roughly(const Sprite& sprite, Vec2 pixels);

    /// Forgets the paintings unused for longest until the rest are within the limit. Those of this frame stay.
    void EndFrame();
    std::size_t Bytes() const { return bytes; }

    bool Holds(const Sprite& sprite, glm::ivec2 pixels) const;
    /// The first paintings made of the art library's sprites, in order; drawings derived from them are left out.
    const std::vector<SpriteOrder>& Made() const { return made; }

private:
    TexturePtr Add(const Sprite& sprite, Bitmap bordered);

    struct Painting {
        Sprite Source;
        glm::ivec2 Size;
        TexturePtr Picture;
        std::uint64_t LastFrame;
    };

    std::unordered_map<const Recipe*, std::vector<Painting>> paintings;
    std::size_t byteLimit;
    std::size_t bytes = 0;
    std::uint64_t frame = 0;
    std::vector<SpriteOrder> made;
};

}  // namespace Engine
