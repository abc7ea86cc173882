/*
 * Converts between node and world rectangles.
 */
#pragma once

#include "engine/scene/node.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber::RectUtils {

inline Rect GetWorldCornersRect(const Node& node) {
    return node.WorldRect();
}

inline Rect WorldRectToLocalRect(const Node& node, const Rect& world) {
    const Vec2 a = node.FromWorld({world.Min(), 0});
    const Vec2 b = node.FromWorld({world.Max(), 0});
    // Sorts the corners again, because a node with a negative scale swaps minimum and maximum.
    return Rect::FromCorners(glm::min(a, b), glm::max(a, b));
}

}  // namespace Ostrell::Tamber::RectUtils
