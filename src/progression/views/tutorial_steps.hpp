#pragma once

#include "cards/views/card_scroller.hpp"
#include "home/tutorial/tutorial_screen.hpp"

/// What the upgrade, fusion, recycle and research tutorials share. Each is safe while the overlay is closed.
namespace Halvery::Vantrel::TutorialSteps {

/// Replaces the step on show. The node, if any, is lifted over the shade.
void Say(TutorialMessage message, const Ref<Node>& highlighted = {});
/// As `Say`, with the arrow at the node's `TutorialHighlightElement`, or else at its top.
void PointAt(Node& target, TutorialMessage message = {});
/// Locks the carousel, which would pull the card back into its row. False when the card is not on the screen.
bool PointAtCard(CardScroller& carousel, const CardPtr& card, TutorialMessage message);
void RestoreHighlights();
void HideOverlay();
/// A browser tab can be closed without warning.
void SaveOnWeb();

}  // namespace Halvery::Vantrel::TutorialSteps
