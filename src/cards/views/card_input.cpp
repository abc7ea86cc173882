/*
 * Sorts pointer events on a card into a click, a tap-and-hold or a drag of the surrounding list. A
 * press starts a timer in Update; if it runs out with the pointer still inside, the gesture
 * becomes a hold and later drags stay with the card. A drag that begins earlier cancels the press
 * and goes to an ancestor.
 */
#include "cards/views/card_input.hpp"

#include "app/data/game_data_manager.hpp"
#include "engine/input/event_system.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr int ScrollParentSearchDepth = 4;

}  // namespace

REGISTER_COMPONENT(ClickTapAndHoldHandler);

void ClickTapAndHoldHandler::ClearInteractions() {
    status = InputStatus::None;
    holdTimer = {};
    tapAndHoldJustEnded = false;
}

Node* ClickTapAndHoldHandler::GetDraggableParent(int searchDepth) const {
    Node* ancestor = GetNode().Parent();
    // Checks at most searchDepth ancestors and stops at the first drag handler. It returns null
    // when the ancestors run out.
    for (; ancestor && searchDepth > 0 && !ancestor->GetComponent<IDragHandler>(); --searchDepth)
        ancestor = ancestor->Parent();
    return ancestor;
}

void ClickTapAndHoldHandler::Update() {
    if (status != InputStatus::TapStarted || !detectTapAndHold) return;
    holdTimer += Seconds(Time().DeltaTime());
    if (!pointerInside || holdTimer < Seconds(GameSettings().TapHoldDuration)) return;
    status = InputStatus::TapAndHolding;
    // Reports where the press began, as the position is not updated while waiting.
    if (OnTapAndHoldStartedCallback) OnTapAndHoldStartedCallback(pointerPosition);
}

void ClickTapAndHoldHandler::OnPointerDown(PointerEvent& event) {
    if (OnPointerDownCallback) OnPointerDownCallback();
    // A second press during a gesture still fires the callback above but does not restart the
    // gesture.
    if (status != InputStatus::None) return;
    ClearInteractions();
    status = InputStatus::TapStarted;
    pointerPosition = event.Position;
    dragged = false;
}

void ClickTapAndHoldHandler::OnPointerUp(PointerEvent& event) {
    if (OnPointerUpCallback) OnPointerUpCallback();
    if (IsHolding() && detectTapAndHold) {
        // The status is None again by the time a click arrives, so this flag is what suppresses
        // the click after a hold.
        tapAndHoldJustEnded = true;
        if (OnTapAndReleasedCallback) OnTapAndReleasedCallback(event.Position);
    }
    status = InputStatus::None;
}

void ClickTapAndHoldHandler::OnPointerClick(PointerEvent&) {
    if (IsHolding() || tapAndHoldJustEnded || dragged) return;
    if (OnClickCallback) OnClickCallback();
}

void ClickTapAndHoldHandler::OnPointerExit(PointerEvent&) {
    pointerInside = false;
    // A hold survives leaving the card, so it can be dragged anywhere; a mere press is cancelled.
    if (!IsHolding()) ClearInteractions();
}

void ClickTapAndHoldHandler::OnPotentialDrag(PointerEvent& event) {
    DeliverUpwards(GetDraggableParent(ScrollParentSearchDepth), &IDragHandler::OnPotentialDrag, event);
}

void ClickTapAndHoldHandler::OnBeginDrag(PointerEvent& event) {
    if (IsHolding()) return;
    ClearInteractions();
    // Keeps the release that ends the drag from counting as a click.
    dragged = true;
    // The list takes over the rest of the drag, because scrolling may hide this card or give it back to its pool.
    if (auto list = DeliverUpwards(GetDraggableParent(ScrollParentSearchDepth), &IDragHandler::OnBeginDrag, event))
        event.DragTarget = list;
}

void ClickTapAndHoldHandler::OnDrag(PointerEvent& event) {
    if (IsHolding() && OnTapAndHoldDragCallback) OnTapAndHoldDragCallback(event.Position);
}

void ClickTapAndHoldHandler::OnEndDrag(PointerEvent&) {
    if (!IsHolding()) dragged = false;
}

}  // namespace Halvery::Vantrel
