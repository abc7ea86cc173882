#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/bitmap.hpp"

namespace Engine {

struct Texture {
    Bitmap Pixels;
    /// Raised whenever the pixels change, so that a window uploads them again.
    int Revision = 0;
};

using TexturePtr = std::shared_ptr<const Texture>;

struct DrawVertex {
    /// In pixels from the top left.
    glm::vec2 Position{};
    Pixel Tint;
    /// From the texture's top left, 0 to 1.
    glm::vec2 Uv{};
};

/// One frame as triangles, back to front, in runs that share a texture.
class DrawList {
public:
    struct Batch {
        /// Null for plain colour.
        TexturePtr Source;
        std::size_t First = 0;
        std::size_t Count = 0;
    };

    void Reset(glm::ivec2 pixelSize);
    void AddConvexPolygon(const TexturePtr& texture, std::span<const DrawVertex> corners);

    glm::ivec2 Size() const { return size; }
    const std::vector<Batch>& Batches() const { return batches; }
    std::span<const DrawVertex> VerticesOf(const Batch& batch) const {
        return std::span(vertices).subspan(batch.First, batch.Count);
    }

    /// Draws the frame without a graphics card, filtering and blending as one would.
    Bitmap Rasterise() const;

    static constexpr Pixel Background{0, 0, 0, 255};

private:
    glm::ivec2 size{};
    std::vector<DrawVertex> vertices;
    std::vector<Batch> batches;
};

}  // namespace Engine
