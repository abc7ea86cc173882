#pragma once

#include "cards/views/card_ui_view.hpp"
#include "framework/animation/tween_utils.hpp"

// A carousel's own views never leave their row: a stand-in flies for them.
namespace Halvery::Vantrel::Views {

/// Shows the card in `view`, in the place and at the size of the card-sized node `original`.
void MirrorCard(CardUIView& view, const CardPtr& card, const Node& original);
/// Takes the view to the place and size of the card-sized node `target`.
Sequence FlyCard(CardUIView& view, const Node& target, const SimpleTweenConfig& config);

}  // namespace Halvery::Vantrel::Views
