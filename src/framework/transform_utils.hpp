#pragma once

#include <string>
#include <vector>

#include "engine/scene/node.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

namespace SceneObjectExtensions {

void SetLayer(const Ref<Node>& node, int layerID, bool recursive);
void SetLayer(const Ref<Node>& node, std::string_view layerName, bool recursive);

}  // namespace SceneObjectExtensions

namespace TransformUtils {

/// Moves the node under the new parent, onto its pivot.
void Bind(Node& node, Node* newParent);
/// Gives `to` the world position, rotation and scale of `from`.
void Copy(const Node& from, Node& to);
void ResetProperties(Node& node);

/// True also for the node itself.
bool HasParent(const Node& node, const Node& parent);
bool HasParent(const Node& node, const std::vector<Ref<Node>>& parents);
std::string GetObjectPath(const Node& node);
/// Nearest first.
std::vector<Ref<Node>> GetParents(const Node& node);
/// The ancestors of each, up to and including the first they share.
std::pair<std::vector<Ref<Node>>, std::vector<Ref<Node>>> GetCommonBranches(const Node& origin, const Node& target);

/// The local scale at which `origin` is magnified as much as `target`.
float GetScaleToMatchTargetWidth(const Node& origin, const Node& target);
float GetScaleToMatchTargetHeight(const Node& origin, const Node& target);

Rect GetBoundsFromRectTransform(const Node& node);
Vec3 GetLocalTopLeftPosition(const Node& node);
Rect RectTransformToScreenSpace(const Node& node);
bool DoesRectTransformOverlaps(const Node& node, const Node& other);

template <class T>
T* FindComponentInParent(const Node& node) {
    return node.GetComponentInParent<T>();
}

}  // namespace TransformUtils

namespace RectTransformUtils {

/// Everything but the size.
void CopyProperties(const Node& origin, Node& destination);

}  // namespace RectTransformUtils

}  // namespace Ostrell::Tamber
