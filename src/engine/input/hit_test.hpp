#pragma once

#include <vector>

#include "engine/ui/graphic.hpp"

namespace Engine {

/// The nodes that take the pointer at that pixel, top-most first.
std::vector<Ref<Node>> HitTestAll(Vec2 pixel);
Node* HitTest(Vec2 pixel);

/// Where the pointer is in the node's own space; at its pivot for a node seen edge-on.
Vec2 PointerIn(const Node& node, Vec2 pixel);

}  // namespace Engine
