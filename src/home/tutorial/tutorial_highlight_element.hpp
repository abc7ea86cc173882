#pragma once

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Marks something that a tutorial points at.
class TutorialHighlightElement : public Component {
public:
    /// In the world: its child "arrowAnchor", or without one the middle of its top edge.
    Vec3 ArrowPosition() const;

private:
    void Bind(Binder& bind) override;

    Ref<Node> arrowAnchor;
};

}  // namespace Halvery::Vantrel
