/*
 * Shared base for things drawn in a node's rectangle, with the conversions between node space and
 * pixels. Render multiplies the alphas, skips what cannot be seen, sets up the painter and hands
 * over to Draw, which by default paints the mesh from PopulateMesh. Subclasses extend Bind,
 * CopyState and IsHitAt by calling these versions first.
 */
#include "engine/ui/graphic.hpp"

#include "engine/render/display.hpp"
#include "engine/render/painter.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/layout.hpp"

namespace Engine {

void Graphic::Bind(Binder& bind) {
    bind.Attribute("color", color);
    bind.Attribute("raycast", raycastTarget);
    bind.Attribute("hitPadding", hitPadding);
    bind.Attribute("additive", additive);
}

void Graphic::CopyState(const Component& original) {
    const auto& graphic = static_cast<const Graphic&>(original);
    color = graphic.color;
    raycastTarget = graphic.raycastTarget;
}

bool Graphic::IsHitAt(Vec2 point) const {
    // The signs are turned because Inset shrinks by positive edges: a left padding of 10 on a box
    // starting at 0 accepts points from -10.
    return Inset(GetNode().LocalRect(), {-hitPadding.Left, -hitPadding.Top, -hitPadding.Right, -hitPadding.Bottom})
        .Contains(point);
}

void Graphic::Render(Painter& painter, float groupAlpha, bool still) {
    if (color.A * tint.A * groupAlpha <= 0) return;
    const glm::mat3x2 transform = DrawingTransform(GetNode());
    // Holds the size in node units, then the length in pixels of each transformed axis, so both
    // resizing and scaling show up in it.
    const Vec4 extent(GetNode().Size(), glm::length(transform[0]), glm::length(transform[1]));
    // Turns away an axis scaled to zero as well as infinite or NaN scales.
    if (!std::isnormal(extent.z * extent.w)) return;

    const Vec4 before = std::exchange(lastDrawnExtent, extent);
    // The tolerance is relative, so rounding noise does not count as a change: a width of 200 may
    // differ by 0.002. A first drawing, whose previous extent is all zero, is also passed on as
    // still.
    const bool unchanged = glm::all(glm::lessThanEqual(glm::abs(extent - before), glm::abs(extent) * 1e-5f));
    painter.Begin(transform, tint.WithAlpha(tint.A * groupAlpha), still || unchanged || before == Vec4(0));
    painter.SetAdditive(additive);
    Draw(painter);
}

void Graphic::Draw(Painter& painter) const {
    Mesh mesh;
    PopulateMesh(mesh);
    painter.DrawMesh(mesh);
}

void Graphic::PreferredSizeChanged() const {
    if (!IsDestroyed()) Engine::Layout::Invalidate(GetNode());
}

glm::mat3x2 DrawingTransform(const Node& node) {
    const Display& display = Global<Display>();
    const Mat4& world = node.LocalToWorld();
    // World y points up and frame y points down, hence the negative factor; the half-size offset
    // in the result puts the world origin in the middle of the frame.
    const Vec2 scale = Vec2(1, -1) * display.PixelsPerWorldUnit();
    return {Vec2(world[0]) * scale, Vec2(world[1]) * scale, Vec2(world[3]) * scale + Vec2(display.PixelSize()) / 2.0f};
}

std::optional<Vec2> PixelToLocal(const Node& node, Vec2 pixel) {
    const Mat4& world = node.LocalToWorld();
    const glm::mat2 axes{Vec2(world[0]), Vec2(world[1])};
    // A flattened node has no inverse, so callers such as ContainsPixel get no point and report a
    // miss.
    if (!std::isnormal(glm::determinant(axes))) return std::nullopt;
    return glm::inverse(axes) * (Vec2(Global<Display>().PixelToWorld(pixel)) - Vec2(world[3]));
}

Vec2 LocalToPixel(const Node& node, Vec2 point) {
    return Global<Display>().WorldToPixel(node.ToWorld({point, 0}));
}

bool ContainsPixel(const Node& node, Vec2 pixel) {
    const auto point = PixelToLocal(node, pixel);
    return point && node.LocalRect().Contains(*point);
}

Rect PixelRect(const Node& node) {
    const Display& display = Global<Display>();
    const Rect world = node.WorldRect();
    return Rect::FromCorners(display.WorldToPixel(world.Min()), display.WorldToPixel(world.Max()));
}

Rect Inset(const Rect& area, const Edges& edges) {
    return Rect::FromCorners(area.Min() + Vec2(edges.Left, edges.Bottom), area.Max() - Vec2(edges.Right, edges.Top));
}

}  // namespace Engine
