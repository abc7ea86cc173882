/*
 * Puts tutorial messages on the shared TutorialScreen and takes down the old step's highlights
 * before a new one goes up. PointAtCard leads to PointAt, which works out where the arrow goes,
 * and that leads to Say, which shows the message. The calls that change an open screen ask
 * TryGetScreen first and do nothing when there is none.
 */
#include "progression/views/tutorial_steps.hpp"

#include "engine/platform/device.hpp"
#include "framework/utility/utility.hpp"
#include "home/tutorial/tutorial_highlight_element.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel::TutorialSteps {

void Say(TutorialMessage message, const Ref<Node>& highlighted) {
    RestoreHighlights();
    message.CharacterVerticalPosition = CharacterVerticalPosition::Up;
    if (highlighted) message.HighlightObjectsList = {highlighted};
    TutorialScreen::Show(std::move(message));
}

void PointAt(Node& target, TutorialMessage message) {
    const auto* element = target.GetComponent<TutorialHighlightElement>();
    // Half the height above the origin is the top edge of a node centred on its origin: a height
    // of 200 gives local (0, 100, 0).
    message.ArrowPosition = element ? element->ArrowPosition() : target.ToWorld({0, target.Height() / 2, 0});
    Say(std::move(message), target);
}

bool PointAtCard(CardScroller& carousel, const CardPtr& card, TutorialMessage message) {
    RestoreHighlights();
    BaseCardView* view = card ? carousel.GetCardView(card) : nullptr;
    // A miss leaves the carousel's mode as it was, but the old highlights are already gone.
    if (!view) return false;
    carousel.SetMode(CardScroller::ScrollMode::LOCKED);
    PointAt(view->GetNode(), std::move(message));
    return true;
}

void RestoreHighlights() {
    if (TutorialScreen::TryGetScreen()) TutorialScreen::RestoreHighlightedObjects();
}

void HideOverlay() {
    RestoreHighlights();
    if (TutorialScreen::TryGetScreen()) TutorialScreen::Hide();
}

void SaveOnWeb() {
    if (Utility::GetRuntimeBuildTarget() == RuntimePlatform::WebGLPlayer) PlayerDataManager::Instance().SaveGame();
}

}  // namespace Halvery::Vantrel::TutorialSteps
