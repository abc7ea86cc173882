/*
 * Moves nodes under another parent without shifting them on the display, and later undoes it. Lift
 * records where each node stood and appends one batch per call; Restore empties the list and walks
 * the batches from newest to oldest. A node that was moved while lifted keeps its new position,
 * scale and rotation when it goes back.
 */
#include "home/tutorial/lifted_objects.hpp"

#include <algorithm>
#include <ranges>

#include "engine/ui/layout.hpp"

namespace Halvery::Vantrel {

void LiftedObjects::Lift(const std::vector<Ref<Node>>& nodes, Node& newParent) {
    // A pending layout pass would make the recorded positions stale.
    Layout::Flush();
    std::vector<ReparentedObjectData> batch;
    for (const auto& node : nodes) {
        if (!node || node->Parent() == &newParent) continue;
        batch.push_back({.ObjectTransform = node,
                         .ParentTransform = node->Parent(),
                         .Holder = newParent,
                         .SiblingIndex = node->SiblingIndex(),
                         .AtHome = node->GetPlacement()});
    }
    // Ascending order lets PutBack rebuild the row: with B (1) and C (2) taken from A B C D, B
    // then C gives A B C D, while C then B would give A B D C.
    std::ranges::stable_sort(batch, {}, &ReparentedObjectData::SiblingIndex);
    for (auto& entry : batch) MoveOut(entry, newParent);
    batches.push_back(std::move(batch));
}

void LiftedObjects::MoveOut(ReparentedObjectData& entry, Node& newParent) {
    Node& node = *entry.ObjectTransform;
    const Vec3 position = node.WorldPosition();
    const Vec2 size = node.Size();
    node.SetParent(&newParent, Keep::World);
    node.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    node.SetSize(size);
    node.SetWorldPosition(position);
    entry.WhenLifted = node.GetPlacement();
}

void LiftedObjects::Restore() {
    const auto lifted = std::exchange(batches, {});
    // Newest first, because a later batch's indices were counted with the earlier nodes already
    // gone.
    for (const auto& batch : lifted | std::views::reverse) std::ranges::for_each(batch, PutBack);
}

void LiftedObjects::PutBack(const ReparentedObjectData& entry) {
    if (!entry.ObjectTransform) return;
    Node& node = *entry.ObjectTransform;
    // Its owner may have put it elsewhere, such as back into a pool.
    if (node.Parent() != entry.Holder.Get()) return;
    if (!entry.ParentTransform) return node.Destroy();

    const bool hasMoved = node.GetPlacement() != entry.WhenLifted;
    const Vec3 position = node.WorldPosition();
    node.SetParent(entry.ParentTransform.Get(), Keep::World);
    node.SetSiblingIndex(std::min(entry.SiblingIndex, entry.ParentTransform->ChildCount() - 1));

    Placement placement = entry.AtHome;
    if (hasMoved) {
        placement.Scale = node.LocalScale();
        placement.Rotation = node.LocalRotation();
    }
    node.SetPlacement(placement);
    if (hasMoved) node.SetWorldPosition(position);
}

}  // namespace Halvery::Vantrel
