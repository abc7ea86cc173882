#pragma once

#include <vector>

#include "engine/scene/node.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Nodes borrowed from other screens, which stay where they were on the display and go back to their places.
class LiftedObjects {
public:
    /// A node that is already under `newParent` stays as it is.
    void Lift(const std::vector<Ref<Node>>& nodes, Node& newParent);
    /// A node whose parent has gone meanwhile is destroyed.
    void Restore();

private:
    struct ReparentedObjectData {
        Ref<Node> ObjectTransform;
        Ref<Node> ParentTransform;
        Ref<Node> Holder;
        int SiblingIndex = 0;
        Placement AtHome;
        Placement WhenLifted;
    };

    static void MoveOut(ReparentedObjectData& entry, Node& newParent);
    static void PutBack(const ReparentedObjectData& entry);

    /// Those of each call by ascending former index.
    std::vector<std::vector<ReparentedObjectData>> batches;
};

}  // namespace Halvery::Vantrel
