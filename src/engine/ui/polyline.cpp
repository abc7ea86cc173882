/*
 * Draws a line through a list of points as a single mesh, either as a solid band with soft edges
 * or as copies of a sprite spaced evenly along it. Draw picks the way by whether a sprite is set,
 * and skips lines with fewer than two points or no thickness.
 */
#include "engine/ui/polyline.hpp"

#include "engine/render/painter.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

// Coinciding points give a zero vector instead of a division by zero.
Vec2 Direction(Vec2 offset) {
    const float length = glm::length(offset);
    return length > 0 ? offset / length : Vec2(0);
}

Vec2 LeftOf(Vec2 direction) {
    return {-direction.y, direction.x};
}

}  // namespace

void Polyline::Bind(Binder& bind) {
    Graphic::Bind(bind);
    bind.Attribute("points", points);
    bind.Attribute("sprite", sprite);
    bind.Attribute("thickness", thickness);
    bind.Attribute("gap", gap);
}

void Polyline::CopyState(const Component& original) {
    Graphic::CopyState(original);
    const auto& line = static_cast<const Polyline&>(original);
    points = line.points;
    sprite = line.sprite;
    thickness = line.thickness;
}

void Polyline::Draw(Painter& painter) const {
    if (points.size() < 2 || thickness <= 0) return;
    if (sprite) {
        DrawRepeated(painter);
    } else {
        DrawSolid(painter);
    }
}

void Polyline::DrawSolid(Painter& painter) const {
    // The offset from a point to the line's left edge, per unit of thickness. It is lengthened at
    // corners so that the band keeps its width: about 1.41 at a right angle. The floor of 0.5
    // limits it to 2 at sharp corners. At either end one direction is zero and the other decides.
    const auto sideways = [&](std::size_t i) {
        const Vec2 in = Direction(points[i] - points[i > 0 ? i - 1 : i]);
        const Vec2 out = Direction(points[std::min(i + 1, points.size() - 1)] - points[i]);
        const Vec2 along = Direction(in + out);
        return LeftOf(along) / std::max({glm::dot(along, in), glm::dot(along, out), 0.5f});
    };
    // The outer strips fade over one pixel, which smooths the edges.
    const float half = thickness / 2, soft = std::min(0.5f / painter.PixelsPerUnit().x, half);
    const std::array offsets{-half - soft, -half + soft, half - soft, half + soft};
    const std::array colors{GetColor().WithAlpha(0), GetColor(), GetColor(), GetColor().WithAlpha(0)};
    const auto vertex = [&](std::size_t i, std::size_t lane) {
        return MeshVertex{points[i] + sideways(i) * offsets[lane], colors[lane]};
    };
    Mesh mesh;
    for (std::size_t i = 1; i < points.size(); ++i) {
        for (std::size_t lane = 1; lane < offsets.size(); ++lane) {
            mesh.AddQuad({vertex(i - 1, lane - 1), vertex(i - 1, lane), vertex(i, lane), vertex(i, lane - 1)});
        }
    }
    painter.DrawMesh(mesh);
}

void Polyline::DrawRepeated(Painter& painter) const {
    const Vec2 size = sprite.Size() * thickness / sprite.Size().y;
    // At least 1, so that the loop below always advances.
    const float step = std::max(size.x + gap, 1.0f);
    Mesh mesh;
    // Distance from the segment's start to the next copy, carried over corners. With step 20 and a
    // first segment of 50, copies sit at 10, 30 and 50, and the next one 20 into the second
    // segment.
    float ahead = step / 2;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 direction = Direction(points[i] - points[i - 1]);
        const float length = glm::distance(points[i], points[i - 1]);
        for (; ahead <= length; ahead += step) {
            mesh.AddQuad(Rect::FromCorners(-size / 2.0f, size / 2.0f), GetColor());
            for (MeshVertex& corner : std::span(mesh.Vertices).last(4)) {
                corner.Position =
                    points[i - 1] + direction * (ahead + corner.Position.x) + LeftOf(direction) * corner.Position.y;
            }
        }
        ahead -= length;
    }
    painter.DrawMesh(mesh, sprite, size);
}

REGISTER_COMPONENT(Polyline);

}  // namespace Engine
