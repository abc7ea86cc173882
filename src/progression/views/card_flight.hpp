#pragma once

#include "cards/views/card_ui_view.hpp"
#include "framework/animation/tween_utils.hpp"

// A carousel's own views never leave their row: a stand-in flies for them.
namespace Halvery::Vantrel::Views {

/// The scale that gives `node` the height of the card-sized node `other`.
float ScaleToMatch(const Node& node, const Node& other);
/// Shows the card in `view`, in the place and at the size of the card-sized node `original`.
void MirrorCard(CardUIView& view, const CardPtr& card, const Node& original);
/// Takes the view to the place and size of the card-sized node `target`.
Sequence FlyCard(CardUIView& view, const Node& target, const SimpleTweenConfig& config);
/// As above for any card-sized node; the flight dies with `owner`.
Sequence FlyCard(Node& node, const Object& owner, const Node& target, const SimpleTweenConfig& config);

}  // namespace Halvery::Vantrel::Views
