/*
 * Defines the callbacks a card view accepts and the component that recognises the gestures behind
 * them. The handler knows nothing of cards: its own callbacks carry positions at most, while those
 * in CardInputCallbacks also name the card where it matters. Callbacks left empty are skipped.
 */
#pragma once

#include <functional>

#include "cards/model/card_fwd.hpp"
#include "engine/input/pointer.hpp"
#include "engine/scene/component.hpp"

namespace Halvery::Vantrel {

/// Positions are in pixels from the bottom left of the window.
struct CardInputCallbacks {
    std::function<void(const CardPtr&)> OnClick;
    Action OnPointerDown;
    Action OnPointerUp;
    std::function<void(const CardPtr&, Vec2)> OnTapAndHoldStarted;
    std::function<void(Vec2)> OnTapAndHoldDrag;
    std::function<void(const CardPtr&, Vec2)> OnTapAndHoldFinished;
};

/// Tells a click from a tap-and-hold, and hands any other drag to the nearest ancestor that scrolls.
class ClickTapAndHoldHandler : public Component,
                               public IPointerDownHandler,
                               public IPointerUpHandler,
                               public IPointerClickHandler,
                               public IPointerHoverHandler,
                               public IDragHandler {
public:
    // A press moves from None to TapStarted and, if held long enough, to TapAndHolding; the
    // release returns it to None.
    enum class InputStatus { None, TapStarted, TapAndHolding };

    Action OnPointerDownCallback;
    Action OnPointerUpCallback;
    Action OnClickCallback;
    std::function<void(Vec2)> OnTapAndHoldStartedCallback;
    std::function<void(Vec2)> OnTapAndHoldDragCallback;
    // Receives the release position, and only after a hold.
    std::function<void(Vec2)> OnTapAndReleasedCallback;

    void ClearInteractions();
    // When off, a press never turns into a hold, so a long press can still end as a click.
    void SetDetectTapAndHold(bool value) { detectTapAndHold = value; }
    Node* GetDraggableParent(int searchDepth) const;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent&) override { pointerInside = true; }
    void OnPointerExit(PointerEvent& event) override;
    void OnPotentialDrag(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void Update() override;
    bool IsHolding() const { return status == InputStatus::TapAndHolding; }

    InputStatus status = InputStatus::None;
    Seconds holdTimer{};
    Vec2 pointerPosition{};
    bool pointerInside = false;
    // Starts true, so clicks are ignored until ClearInteractions has run, as it does on a press.
    bool tapAndHoldJustEnded = true;
    bool detectTapAndHold = true;
    // Not reset by ClearInteractions; a new press or the end of a drag clears it.
    bool dragged = false;
};

}  // namespace Halvery::Vantrel
