/*
 * Works out the arrow's point afresh on each call, so it follows the node; the optional anchor
 * child takes precedence over the node's own rectangle.
 */
#include "home/tutorial/tutorial_highlight_element.hpp"

#include "engine/scene/binder.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(TutorialHighlightElement);

void TutorialHighlightElement::Bind(Binder& bind) {
    bind.Optional("arrowAnchor", arrowAnchor);
}

Vec3 TutorialHighlightElement::ArrowPosition() const {
    if (arrowAnchor) return arrowAnchor->WorldPosition();
    const Rect bounds = GetNode().WorldRect();
    return {bounds.Center().x, bounds.Max().y, 0};
}

}  // namespace Halvery::Vantrel
