/*
 * Helpers for nodes: setting layers, copying and resetting transforms, searching ancestors,
 * matching scales and comparing screen areas. Scale matching multiplies the local scales along
 * both ancestor chains up to their nearest shared node, and the overlap test works on pixel
 * rectangles made from world corners.
 */
#include "framework/transform_utils.hpp"

#include <algorithm>

#include "engine/core/global.hpp"
#include "engine/core/log.hpp"
#include "engine/render/display.hpp"

namespace Ostrell::Tamber {

void SceneObjectExtensions::SetLayer(const Ref<Node>& node, int layerID, bool recursive) {
    if (!node) return;
    node->SetLayer(layerID);
    if (!recursive) return;
    for (const auto& child : node->Children()) SetLayer(child, layerID, true);
}

void SceneObjectExtensions::SetLayer(const Ref<Node>& node, std::string_view layerName, bool recursive) {
    constexpr int DefaultLayer = 0, InterfaceLayer = 5;
    // Any name but "UI", a misspelt one included, selects the default layer.
    SetLayer(node, layerName == "UI" ? InterfaceLayer : DefaultLayer, recursive);
}

namespace TransformUtils {
namespace {

// Gives the local scale at which `origin` matches the scale of `target` on one axis. With parents'
// products of 2 for the origin and 3 for the target, and a target scale of 4, that is 4 * 3 / 2 =
// 6. The shared ancestor is in both products and cancels out. A zero product would leave nothing
// to divide by or match, so it gives 1.
float ScaleToMatch(const Node& origin, const Node& target, int axis, std::string_view operation) {
    const auto scaleOf = [axis](const std::vector<Ref<Node>>& branch) {
        float product = 1;
        for (const auto& node : branch) product *= node->LocalScale()[axis];
        return product;
    };
    const auto [originBranch, targetBranch] = GetCommonBranches(origin, target);
    const float originScale = scaleOf(originBranch), targetScale = scaleOf(targetBranch);
    if (originScale != 0 && targetScale != 0) return target.LocalScale()[axis] * targetScale / originScale;
    Log::Warning("[TransformUtils.{}] One or more parents have scale 0! Returning 1 as scaleFactor", operation);
    return 1;
}

}  // namespace

void Bind(Node& node, Node* newParent) {
    node.SetParent(newParent);
    // Has to follow the move, so that the reset values are relative to the new parent.
    ResetProperties(node);
}

void Copy(const Node& from, Node& to) {
    to.SetWorldRotation(from.WorldRotation());
    // Dividing by the parent's world scale turns a world scale into a local one: a wanted 6 under
    // a parent of 2 becomes 3. A node without a parent divides by 1.
    to.SetLocalScale(from.WorldScale() / (to.Parent() ? to.Parent()->WorldScale() : Vec3(1)));
    to.SetWorldPosition(from.WorldPosition());
}

void ResetProperties(Node& node) {
    node.SetLocalPosition(Vec3(0));
    node.SetLocalRotation(NoRotation);
    node.SetLocalScale(1);
}

bool HasParent(const Node& node, const Node& parent) {
    return node.IsWithin(parent);
}

bool HasParent(const Node& node, const std::vector<Ref<Node>>& parents) {
    // Null entries are skipped, and an empty list gives false.
    return std::ranges::any_of(parents, [&](const auto& parent) { return parent && node.IsWithin(*parent); });
}

std::string GetObjectPath(const Node& node) {
    return node.Path();
}

// Nearest parent first, without the node itself. `GetCommonBranches` relies on this order to find
// the closest shared ancestor.
std::vector<Ref<Node>> GetParents(const Node& node) {
    std::vector<Ref<Node>> parents;
    for (Node* parent = node.Parent(); parent; parent = parent->Parent()) parents.emplace_back(parent);
    return parents;
}

std::pair<std::vector<Ref<Node>>, std::vector<Ref<Node>>> GetCommonBranches(const Node& origin, const Node& target) {
    auto originBranch = GetParents(origin), targetBranch = GetParents(target);
    if (const auto shared = std::ranges::find_first_of(originBranch, targetBranch); shared != originBranch.end()) {
        // Both lists are cut just after the shared ancestor, which stays as their last entry.
        // Parents panel, root, scene and root, scene become panel, root and root. Without a shared
        // ancestor both chains stay whole.
        targetBranch.erase(std::ranges::find(targetBranch, *shared) + 1, targetBranch.end());
        originBranch.erase(shared + 1, originBranch.end());
    }
    return {originBranch, targetBranch};
}

float GetScaleToMatchTargetWidth(const Node& origin, const Node& target) {
    return ScaleToMatch(origin, target, 0, "GetScaleToMatchTargetWidth");
}

float GetScaleToMatchTargetHeight(const Node& origin, const Node& target) {
    return ScaleToMatch(origin, target, 1, "GetScaleToMatchTargetHeight");
}

Rect GetBoundsFromRectTransform(const Node& node) {
    const auto corners = node.WorldCorners();
    return Rect::FromCorners(corners[0], corners[2]);
}

Vec3 GetLocalTopLeftPosition(const Node& node) {
    return {node.LocalRect().X, node.LocalRect().Max().y, 0};
}

Rect RectTransformToScreenSpace(const Node& node) {
    const Rect world = GetBoundsFromRectTransform(node);
    const Display& display = Global<Display>();
    return Rect::FromCorners(display.WorldToPixel(world.Min()), display.WorldToPixel(world.Max()));
}

bool DoesRectTransformOverlaps(const Node& node, const Node& other) {
    return RectTransformToScreenSpace(node).Overlaps(RectTransformToScreenSpace(other));
}

}  // namespace TransformUtils

void RectTransformUtils::CopyProperties(const Node& origin, Node& destination) {
    Placement placement = origin.GetPlacement();
    // The destination keeps its own size and depth; everything else in the placement comes from
    // `origin`.
    placement.SizeDelta = destination.SizeDelta();
    placement.Z = destination.GetPlacement().Z;
    destination.SetPlacement(placement);
}

}  // namespace Ostrell::Tamber
