#pragma once

#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/sprite.hpp"

namespace Engine {

struct MeshVertex {
    Vec2 Position{};
    Color Tint;
    /// From the picture's bottom left, 0 to 1.
    Vec2 Uv{};
};

struct Mesh {
    std::vector<MeshVertex> Vertices;
    /// Three indices each.
    std::vector<int> Triangles;

    /// The corners run round the quad.
    void AddQuad(const std::array<MeshVertex, 4>& corners);
    void AddQuad(const Rect& area, Color tint);
};

/// Draws one graphic after another into a draw list. Positions are in the graphic's own units, y up.
class Painter {
public:
    explicit Painter(DrawList& target) : target(target) {}

    /// `steady` says that the graphic is not changing size, so that painting it for exactly this size pays.
    void Begin(const glm::mat3x2& unitsToPixels, Color tint, bool steady);
    /// What follows, until the next `Begin`, adds light instead of covering.
    void SetAdditive(bool value) { additive = value; }

    /// Keeps all drawing inside a convex polygon until the matching `PopClip`.
    void PushClip(std::span<const Vec2> polygon);
    void PushClip(const Rect& area);
    void PopClip();
    void ClearClips();

    /// Whether any of the area can show.
    bool CanSee(const Rect& area) const;

    void Fill(const Rect& area, Color color);
    void DrawSprite(const Sprite& sprite, const Rect& area, Color color = {});
    /// `borderScale` enlarges the borders. They shrink together when the area is too small for them.
    void DrawSliced(const Sprite& sprite, const Rect& area, float borderScale = 1, Color color = {});
    /// The sprite is painted for a size of `spriteSize` units.
    void DrawMesh(const Mesh& mesh, const Sprite& sprite = {}, Vec2 spriteSize = {});
    /// `texels` counts from the texture's top left. The corners are bottom left, top left, top right, bottom right.
    void DrawQuad(const TexturePtr& texture, const std::array<Vec2, 4>& corners, const Rect& texels, Color bottom,
                  Color top);

    Vec2 PixelsPerUnit() const { return density; }
    /// Upright and steady: edges can sit on whole pixels.
    bool IsPixelExact() const { return upright && steady; }
    bool IsSteady() const { return steady; }
    /// The nearest point on a grid of `steps` lines to the pixel, when `IsPixelExact`.
    Vec2 Snap(Vec2 point, Vec2 steps = {1, 1}) const;
    Vec2 ToPixels(Vec2 point) const { return toPixels * Vec3(point, 1); }

private:
    /// Keeps the points whose `dot(Normal, point)` is at least `Offset`.
    struct ClipEdge {
        Vec2 Normal;
        float Offset;
        float Depth(Vec2 point) const { return glm::dot(Normal, point) - Offset; }
    };

    TexturePtr TextureFor(const Sprite& sprite, Vec2 size) const;
    Pixel Shade(Color color) const;
    void Emit(const TexturePtr& texture, std::span<const DrawVertex> corners);

    DrawList& target;
    glm::mat3x2 toPixels{1};
    Vec2 density{1, 1};
    Color tint;
    bool steady = true;
    bool upright = true;
    bool additive = false;
    std::vector<ClipEdge> clipEdges;
    std::vector<std::size_t> clipStarts;
    std::vector<DrawVertex> clipped, scratch;
};

/// Bottom left, top left, top right, bottom right.
inline std::array<Vec2, 4> CornersOf(const Rect& area) {
    return {area.Min(), Vec2(area.X, area.Max().y), area.Max(), Vec2(area.Max().x, area.Y)};
}

/// How much a sliced sprite's borders are scaled in an area of that size.
float FittedBorderScale(const Edges& border, Vec2 size, float wanted);

}  // namespace Engine
