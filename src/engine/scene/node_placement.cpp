/*
 * Works out a node's size and position from its placement and its parent's size, and converts
 * between local and world space. Most setters change the placement and mark the cached world
 * matrix stale down the subtree; LocalToWorld rebuilds it on the next read. Size is not lazy:
 * Resize recomputes it at once and passes the change down to the children.
 */
#include "engine/scene/blueprint.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"

namespace Engine {

void Node::Moved() {
    // The descendants of a stale node are stale already, since LocalToWorld refreshes the parent
    // before it clears a node's own flag. The walk can therefore stop here.
    if (worldIsStale) return;
    worldIsStale = true;
    for (const auto& child : children) child->Moved();
}

void Node::Resize() {
    // For a parent 200 wide, anchors at 0.25 and 0.75 and a delta of 10, the width is 200 * 0.5 +
    // 10 = 110. An unchanged result ends the recursion.
    const Vec2 newSize = (parent ? parent->size : Vec2(0)) * (AnchorMax() - AnchorMin()) + SizeDelta();
    if (newSize == size) return;
    size = newSize;
    Moved();
    for (std::size_t i = 0; i < children.size(); ++i) children[i]->Resize();
    Notify(&Component::OnResized);
    if (parent) parent->Notify(&Component::OnChildResized);
}

void Node::SetPlacement(const Placement& value) {
    if (placement == value) return;
    placement = value;
    Moved();
    Resize();
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
    Placement changed = placement;
    changed.AnchorMin = min;
    changed.AnchorMax = max;
    SetPlacement(changed);
}

void Node::SetPivot(Vec2 value) {
    placement.Pivot = value;
    Moved();
}

void Node::SetAnchoredPosition(Vec2 value) {
    if (placement.AnchoredPosition == value) return;
    placement.AnchoredPosition = value;
    Moved();
}

void Node::SetSizeDelta(Vec2 value) {
    placement.SizeDelta = value;
    Resize();
}

void Node::SetOffsets(Vec2 min, Vec2 max) {
    // Offsets of 10 and 30 with a pivot of 0.5 give a position of 20 and a size delta of 20.
    SetAnchoredPosition(min + (max - min) * Pivot());
    SetSizeDelta(max - min);
}

bool Node::HasAuthoredSize(int axis) const {
    return !blueprint || blueprint->Sized[axis];
}

Vec2 Node::AnchorPoint() const {
    if (!parent) return Vec2(0);
    // Measured from the parent's pivot: with a parent 200 wide, its pivot at 0.5 and both anchors
    // at 1, this is 200 * (1 - 0.5) = 100.
    return parent->size * (glm::mix(AnchorMin(), AnchorMax(), Pivot()) - parent->Pivot());
}

Vec3 Node::LocalPosition() const {
    return {AnchorPoint() + AnchoredPosition(), placement.Z};
}

void Node::SetLocalPosition(Vec3 value) {
    placement.AnchoredPosition = Vec2(value) - AnchorPoint();
    placement.Z = value.z;
    Moved();
}

void Node::SetLocalScale(Vec3 value) {
    placement.Scale = value;
    Moved();
}

void Node::SetLocalRotation(Quat value) {
    placement.Rotation = value;
    Moved();
}

void Node::SetWorldPosition(Vec3 value) {
    SetLocalPosition(parent ? parent->FromWorld(value) : value);
}

Quat Node::WorldRotation() const {
    return parent ? parent->WorldRotation() * placement.Rotation : placement.Rotation;
}

void Node::SetWorldRotation(Quat value) {
    SetLocalRotation(parent ? glm::inverse(parent->WorldRotation()) * value : value);
}

Vec3 Node::WorldScale() const {
    return parent ? parent->WorldScale() * placement.Scale : placement.Scale;
}

const Mat4& Node::LocalToWorld() const {
    if (worldIsStale) {
        Mat4 local = glm::mat4_cast(placement.Rotation);
        // Scaling the columns of the rotation matrix makes the scale act before the rotation;
        // FromWorld undoes the steps in the opposite order.
        for (int axis = 0; axis < 3; ++axis) local[axis] *= placement.Scale[axis];
        local[3] = Vec4(LocalPosition(), 1);
        localToWorld = parent ? parent->LocalToWorld() * local : local;
        worldIsStale = false;
    }
    return localToWorld;
}

Vec3 Node::FromWorld(Vec3 worldPoint) const {
    const Vec3 inParent = parent ? parent->FromWorld(worldPoint) : worldPoint;
    const Vec3 unrotated = glm::inverse(placement.Rotation) * (inParent - LocalPosition());
    // A node scaled to nothing has no inverse: every point maps to its pivot.
    return glm::mix(unrotated / placement.Scale, Vec3(0), glm::equal(placement.Scale, Vec3(0)));
}

std::array<Vec3, 4> Node::WorldCorners() const {
    const Vec2 min = LocalRect().Min(), max = LocalRect().Max();
    return {ToWorld({min, 0}), ToWorld({min.x, max.y, 0}), ToWorld({max, 0}), ToWorld({max.x, min.y, 0})};
}

Rect Node::WorldRect() const {
    const auto corners = WorldCorners();
    Vec2 min = corners[0], max = corners[0];
    // Depth is dropped and the box is axis-aligned, so a rotated node gets a box larger than
    // itself.
    for (const Vec2 corner : corners) {
        min = glm::min(min, corner);
        max = glm::max(max, corner);
    }
    return Rect::FromCorners(min, max);
}

}  // namespace Engine
