#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/bitmap.hpp"

namespace Engine {

/// Pixels that a window copies to its graphics card. Whoever changes them afterwards says which rows changed, so that
/// the card takes those rows again and no others.
struct Texture {
    /// From row `First` up to, not including, row `End`.
    struct Rows {
        int First = 0;
        int End = 0;

        bool Empty() const { return End <= First; }
        bool operator==(const Rows&) const = default;
    };

    explicit Texture(Bitmap pixels) : Pixels(std::move(pixels)) {}

    Bitmap Pixels;

    /// Notes that these rows of the pixels changed.
    void Changed(Rows rows);
    /// Raised by every change.
    int Revision() const { return revision; }
    /// From the first to the last of the rows changed after that revision; none when it is the latest.
    Rows ChangedSince(int since) const;

private:
    int revision = 0;
    /// The revision in which each row last changed, 0 for the pixels it was made with; empty until a change.
    std::vector<int> rowRevisions;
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
