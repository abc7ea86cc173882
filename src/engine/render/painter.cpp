/*
 * Turns rectangles, sprites, bordered sprites and meshes, given in units, into tinted convex
 * polygons in pixels for the draw list `target`. `Begin` sets the transform, tint and steadiness
 * that the drawing calls after it share. Sprites get their texture from the sprite cache, at a
 * size scaled by `density`; corners then go through `ToPixels` and colours through `Shade`. `Emit`
 * cuts each polygon by the clip edges in force and adds what is left. Clips are a stack of
 * half-planes in pixels, which `Begin` leaves as they are.
 */
#include "engine/render/painter.hpp"

#include "engine/core/global.hpp"
#include "engine/render/recipe.hpp"
#include "engine/render/sprite_cache.hpp"

namespace Engine {
namespace {

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

DrawVertex Between(const DrawVertex& a, const DrawVertex& b, float t) {
    return {glm::mix(a.Position, b.Position, t), Pixel::From(glm::mix(a.Tint.ToVector(), b.Tint.ToVector(), t)),
            glm::mix(a.Uv, b.Uv, t)};
}

/// The size of a cached sprite without its clear border.
Vec2 InnerSize(const Texture& texture) {
    return texture.Pixels.Size() - 2;
}

}  // namespace

void Mesh::AddQuad(const std::array<MeshVertex, 4>& corners) {
    const int first = int(Vertices.size());
    Vertices.insert(Vertices.end(), corners.begin(), corners.end());
    // Corners must run around the quad, as both triangles share the diagonal from first to third:
    // a quad starting at vertex 4 gives 4, 5, 6 and 4, 6, 7.
    Triangles.insert(Triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void Mesh::AddQuad(const Rect& area, Color tint) {
    const auto at = CornersOf(area);
    AddQuad({{{at[0], tint, {0, 0}}, {at[1], tint, {0, 1}}, {at[2], tint, {1, 1}}, {at[3], tint, {1, 0}}}});
}

float FittedBorderScale(const Edges& border, Vec2 size, float wanted) {
    // Borders of 40 across and 20 down in an area of 20 by 50 leave room for scales 0.5 and 2.5,
    // so a wanted 1 becomes 0.5. The floor avoids dividing by zero where there is no border.
    const Vec2 room = size / glm::max(Vec2(border.Left + border.Right, border.Top + border.Bottom), 1e-3f);
    return std::min({wanted, room.x, room.y});
}

void Painter::Begin(const glm::mat3x2& unitsToPixels, Color graphicTint, bool isSteady) {
    toPixels = unitsToPixels;
    density = {glm::length(toPixels[0]), glm::length(toPixels[1])};
    // Relative to the scale, so the slant stays below a tenth of a pixel over 1000 pixels. A scale
    // of zero fails the strict comparison and does not count as upright.
    upright = std::abs(toPixels[0].y) < 1e-4f * density.x && std::abs(toPixels[1].x) < 1e-4f * density.y;
    tint = graphicTint;
    steady = isSteady;
    // Each `Begin` turns adding off, so it has to be turned on after it.
    additive = false;
}

Vec2 Painter::Snap(Vec2 point, Vec2 steps) const {
    if (!IsPixelExact()) return point;
    // The nudge keeps an edge that lies on a half pixel from flickering between its neighbours.
    const Vec2 pixel = ToPixels(point), snapped = glm::floor(pixel * steps + 0.51f) / steps;
    // Dividing by the diagonal alone undoes the transform only when axes are not turned. With one
    // step a pixel position of 10.3 moves to 10 and 10.5 to 11; with four steps 10.3 moves to
    // 10.25.
    return point + (snapped - pixel) / Vec2(toPixels[0].x, toPixels[1].y);
}

// The polygon must be convex, since what shows is whatever lies inside all its edges. The start is
// noted even for a polygon without area, so that each push has its pop.
void Painter::PushClip(std::span<const Vec2> polygon) {
    clipStarts.push_back(clipEdges.size());
    const auto corner = [&](std::size_t i) { return ToPixels(polygon[i % polygon.size()]); };
    float area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) area += Cross(corner(i) - corner(0), corner(i + 1) - corner(0));
    // Twice the signed area: zero for an empty or flat polygon, and not normal either when a
    // corner is infinite or NaN.
    if (!std::isnormal(area)) {
        // A zero normal with offset 1 puts every point at depth -1, which hides everything.
        clipEdges.push_back({.Normal = {}, .Offset = 1});
        return;
    }
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 side = corner(i + 1) - corner(i);
        // So short a side has no dependable direction, and its neighbours bound the shape without
        // it.
        if (glm::length(side) < 1e-2f) continue;
        // The sign of the area turns the normal inwards for either winding. For (0,0), (10,0),
        // (10,10), (0,10) the sum is 200, and the first side gets (0,1), towards the middle.
        const Vec2 inwards = glm::normalize(Vec2(-side.y, side.x)) * std::copysign(1.0f, area);
        clipEdges.push_back({inwards, glm::dot(inwards, corner(i))});
    }
}

void Painter::PushClip(const Rect& area) {
    // A negative side becomes zero, and so hides everything instead of flipping the rectangle.
    PushClip(CornersOf({area.X, area.Y, std::max(area.Width, 0.0f), std::max(area.Height, 0.0f)}));
}

void Painter::PopClip() {
    // Needs a clip still pushed: `back` on an empty stack is undefined.
    clipEdges.resize(clipStarts.back());
    clipStarts.pop_back();
}

void Painter::ClearClips() {
    clipEdges.clear();
    clipStarts.clear();
}

bool Painter::CanSee(const Rect& area) const {
    auto corners = CornersOf(area);
    for (Vec2& corner : corners) corner = ToPixels(corner);
    const auto hides = [&](const ClipEdge& edge) {
        // An area is ruled out only when one single edge hides all four corners, so one lying
        // outside past a corner of the clip may still pass.
        return std::ranges::all_of(corners, [&](Vec2 corner) { return edge.Depth(corner) <= 0; });
    };
    const Vec2 size = target.Size();
    const std::array<ClipEdge, 4> frame{{{{1, 0}, 0}, {{0, 1}, 0}, {{-1, 0}, -size.x}, {{0, -1}, -size.y}}};
    return std::ranges::none_of(frame, hides) && std::ranges::none_of(clipEdges, hides);
}

Pixel Painter::Shade(Color color) const {
    Pixel pixel = Pixel::From(Premultiplied(color * tint));
    // With premultiplied colours, alpha 0 covers nothing of what lies behind, so the colour is
    // added to it.
    if (additive) pixel.A = 0;
    return pixel;
}

void Painter::Emit(const TexturePtr& texture, std::span<const DrawVertex> corners) {
    for (const ClipEdge& edge : clipEdges) {
        // A polygon cut away entirely is an empty span, which passes this test for the remaining
        // edges.
        if (std::ranges::all_of(corners, [&](const DrawVertex& v) { return edge.Depth(v.Position) >= 0; })) continue;
        scratch.clear();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const DrawVertex &from = corners[i], &to = corners[(i + 1) % corners.size()];
            const float fromDepth = edge.Depth(from.Position), toDepth = edge.Depth(to.Position);
            if (fromDepth >= 0) scratch.push_back(from);
            // Depths 3 and -1 put the new corner at 3/4 of the way. As the signs differ, the
            // divisor is not zero.
            if ((fromDepth >= 0) != (toDepth >= 0))
                scratch.push_back(Between(from, to, fromDepth / (fromDepth - toDepth)));
        }
        clipped.swap(scratch);
        // After the swap the old span views the buffer that the next edge clears, so it must be
        // pointed at the new result.
        corners = clipped;
    }
    target.AddConvexPolygon(texture, corners);
}

void Painter::DrawQuad(const TexturePtr& texture, const std::array<Vec2, 4>& corners, const Rect& texels, Color bottom,
                       Color top) {
    const Vec2 size = texture ? Vec2(texture->Pixels.Size()) : Vec2(1);
    const Vec2 first = texels.Min() / size, last = texels.Max() / size;
    const Pixel low = Shade(bottom), high = top == bottom ? low : Shade(top);
    const std::array<DrawVertex, 4> quad{{{ToPixels(corners[0]), low, {first.x, last.y}},
                                          {ToPixels(corners[1]), high, first},
                                          {ToPixels(corners[2]), high, {last.x, first.y}},
                                          {ToPixels(corners[3]), low, last}}};
    Emit(texture, quad);
}

void Painter::Fill(const Rect& area, Color color) {
    if (area.Width > 0 && area.Height > 0) DrawQuad(nullptr, CornersOf(area), {}, color, color);
}

TexturePtr Painter::TextureFor(const Sprite& sprite, Vec2 size) const {
    auto& cache = Global<SpriteCache>();
    return steady ? cache.Exactly(sprite, size * density) : cache.Roughly(sprite, size * density);
}

void Painter::DrawSprite(const Sprite& sprite, const Rect& area, Color color) {
    if (!sprite || area.Width <= 0 || area.Height <= 0 || !CanSee(area)) return;
    const TexturePtr texture = TextureFor(sprite, area.Size());
    // Whole pixels, at least one: 10.4 units at density 1.5 are 15.6 pixels, drawn as 16. With the
    // corner snapped too, opposite edges both land on pixel bounds.
    const Vec2 size = IsPixelExact() ? glm::max(glm::round(area.Size() * density), 1.0f) / density : area.Size();
    // The quad grows by one texel on each side, so that the clear border lies outside the area and
    // the picture fills it.
    const Vec2 corner = Snap(area.Center() - size / 2.0f), texel = size / InnerSize(*texture);
    DrawQuad(texture, CornersOf(Rect::FromCorners(corner - texel, corner + size + texel)),
             Rect::FromCorners({}, texture->Pixels.Size()), color, color);
}

void Painter::DrawSliced(const Sprite& sprite, const Rect& area, float borderScale, Color color) {
    if (!sprite || area.Width <= 0 || area.Height <= 0 || !CanSee(area)) return;
    const Edges border = sprite.Border();
    const float scale = FittedBorderScale(border, area.Size(), borderScale);
    const TexturePtr texture = TextureFor(sprite, sprite.Size() * scale);
    const Vec2 inner = InnerSize(*texture), texelsPerUnit = inner / sprite.Size();
    const Vec2 texel = IsPixelExact() ? 1.0f / density : scale / texelsPerUnit;

    // Both count from the bottom left, and include the texture's clear border.
    const Vec2 near = glm::round(Vec2(border.Left, border.Bottom) * texelsPerUnit);
    const Vec2 far = glm::round(Vec2(border.Right, border.Top) * texelsPerUnit);
    const Vec2 min = Snap(area.Min()), max = Snap(area.Max());
    // Where the borders meet or overlap, the middle shrinks to nothing and its cells are skipped
    // below.
    const Vec2 innerMin = min + near * texel, innerMax = glm::max(max - far * texel, innerMin);
    const std::array<Vec2, 6> lines{min - texel, min, innerMin, innerMax, max, max + texel};
    // Entry by entry the texel positions that belong to `lines`. A picture 32 wide with borders of
    // 8 gives 0, 1, 9, 25, 33, 34.
    const std::array<Vec2, 6> cuts{Vec2(0), Vec2(1), near + 1.0f, inner - far + 1.0f, inner + 1.0f, inner + 2.0f};

    // A side without a border stretches up to its edge, so there the clear border is a cell of its own.
    const auto used = [&](int axis) {
        const int first = near[axis] > 0 ? 2 : 1, last = far[axis] > 0 ? 3 : 4;
        return std::array{0, first, last, 5};
    };
    const auto columns = used(0), rows = used(1);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int left = columns[column], right = columns[column + 1], bottom = rows[row], top = rows[row + 1];
            const Rect cell = Rect::FromCorners({lines[left].x, lines[bottom].y}, {lines[right].x, lines[top].y});
            // Cuts count from the bottom but texels from the top, hence the subtraction from the
            // full height.
            const Rect texels = Rect::FromCorners({cuts[left].x, inner.y + 2 - cuts[top].y},
                                                  {cuts[right].x, inner.y + 2 - cuts[bottom].y});
            if (cell.Width > 0 && cell.Height > 0) DrawQuad(texture, CornersOf(cell), texels, color, color);
        }
    }
}

void Painter::DrawMesh(const Mesh& mesh, const Sprite& sprite, Vec2 spriteSize) {
    if (mesh.Triangles.empty()) return;
    if (spriteSize.x <= 0 || spriteSize.y <= 0) spriteSize = sprite.Size();
    const TexturePtr texture = sprite ? Global<SpriteCache>().Roughly(sprite, spriteSize * density) : nullptr;
    const Vec2 inner = texture ? InnerSize(*texture) : Vec2(0);
    const auto vertex = [&](std::size_t index) {
        // Throws std::out_of_range for a bad index; a negative one turns into a huge one and
        // throws too.
        const MeshVertex& source = mesh.Vertices.at(std::size_t(mesh.Triangles[index]));
        const Vec2 uv = glm::clamp(Vec2(source.Uv.x, 1 - source.Uv.y), 0.0f, 1.0f);
        // Skips the clear border: with 30 texels inside, 0 maps to 1/32 and 1 to 31/32.
        return DrawVertex{ToPixels(source.Position), Shade(source.Tint), (uv * inner + 1.0f) / (inner + 2.0f)};
    };
    for (std::size_t i = 0; i + 2 < mesh.Triangles.size(); i += 3) {
        Emit(texture, std::array{vertex(i), vertex(i + 1), vertex(i + 2)});
    }
}

}  // namespace Engine
