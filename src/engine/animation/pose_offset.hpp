#pragma once

#include "engine/core/math.hpp"

namespace Engine {

class Node;

/// A displacement from where the template, a layout or code has put a node.
struct Pose {
    Vec2 Shift{};
    /// 0.1 is a tenth larger.
    Vec2 Growth{};
    /// Degrees about z, and about y.
    float Rotation = 0;
    float Flip = 0;
};

/// One animation's share of a node's displacement. The shares of a node add up, and whoever else places the node in
/// the meantime moves the point they are measured from.
class PoseOffset {
public:
    void Set(Node& node, const Pose& pose);

private:
    Pose share;
};

}  // namespace Engine
