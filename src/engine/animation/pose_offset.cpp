/*
 * Lets several motions displace one node without overwriting each other. Each `PoseOffset`
 * remembers the share it last gave, and a component on the node keeps the sum of the shares along
 * with the placement the node would have without them. Setting a pose swaps the old share for the
 * new one and writes rest plus sum to the node.
 */
#include "engine/animation/pose_offset.hpp"

#include <utility>

#include "engine/scene/component.hpp"

namespace Engine {
namespace {

bool IsAtRest(const Pose& pose) {
    return pose.Shift == Vec2(0) && pose.Growth == Vec2(0) && pose.Rotation == 0 && pose.Flip == 0;
}

class DisplacedPlacement : public Component {
public:
    void Replace(const Pose& oldShare, const Pose& newShare) {
        shift += glm::dvec2(newShare.Shift) - glm::dvec2(oldShare.Shift);
        growth += glm::dvec2(newShare.Growth) - glm::dvec2(oldShare.Growth);
        turn += glm::dvec2(newShare.Flip, newShare.Rotation) - glm::dvec2(oldShare.Flip, oldShare.Rotation);

        Placement placement = GetNode().GetPlacement();
        // Has to run before the new placement is worked out, while the node's values can still be
        // compared with the last ones written.
        AdoptOutsideChanges(placement);
        placement.AnchoredPosition = rest.AnchoredPosition + Vec2(shift);
        // Growths add up before they scale: 0.05 and 0.1 on a rest scale of 2 give 2.3.
        placement.Scale = rest.Scale * Vec3(1.0 + growth, 1);
        placement.Rotation = rest.Rotation * FromEuler(Vec3(0, turn));
        written = placement;
        GetNode().SetPlacement(placement);
    }

private:
    // A value that differs from the last one written was set by someone else and becomes the new
    // rest. Position and scale are compared by axis, so a move along x leaves the rest y free of
    // the offset. On first use both placements hold defaults, so the node's own values are adopted
    // the same way.
    void AdoptOutsideChanges(const Placement& now) {
        for (int axis = 0; axis < 2; ++axis) {
            if (now.AnchoredPosition[axis] != written.AnchoredPosition[axis]) {
                rest.AnchoredPosition[axis] = now.AnchoredPosition[axis];
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            if (now.Scale[axis] != written.Scale[axis]) rest.Scale[axis] = now.Scale[axis];
        }
        if (now.Rotation != written.Rotation) rest.Rotation = now.Rotation;
    }

    Placement rest;
    Placement written;
    // Double precision, so that taking a share out leaves nothing behind.
    glm::dvec2 shift{};
    glm::dvec2 growth{};
    glm::dvec2 turn{};
};

}  // namespace

void PoseOffset::Set(Node& node, const Pose& pose) {
    auto* placement = node.GetComponent<DisplacedPlacement>();
    // A pose at rest needs no component, but once there is one it still has to go through, to take
    // the old share out.
    if (!placement && IsAtRest(pose)) return;
    if (!placement) placement = &node.AddComponent<DisplacedPlacement>();
    placement->Replace(std::exchange(share, pose), pose);
}

}  // namespace Engine
