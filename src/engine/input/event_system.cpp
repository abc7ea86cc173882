/*
 * Turns the display's queued input into calls on scene nodes. Moves, presses, releases and the
 * wheel pass through MoveTo, which refreshes the hit node, the hover chain and any drag before the
 * event goes further. One PointerEvent carries a press from Press through Drag to Release, and its
 * press and drag targets last until EndPress clears them. Keys are offered to the selected node
 * first, and the polls show only the presses it did not take.
 */
#include "engine/input/event_system.hpp"

#include "engine/input/hit_test.hpp"
#include "engine/render/display.hpp"

namespace Engine {
namespace {

constexpr Seconds MultiClickTime{0.3};
/// In world units, so that it feels the same at any pixel density.
constexpr float DragThreshold = 10;
/// What lies under a resting pointer changes too, but need not be asked every frame.
constexpr Seconds RestingHitTestPeriod{0.1};

// ClickTarget, ClickCount and ClickTime stay, since the next press needs them to recognise a
// double click.
void EndPress(PointerEvent& event) {
    if (event.Dragging) Deliver(event.DragTarget, &IDragHandler::OnEndDrag, event);
    event.EligibleForClick = event.Dragging = false;
    event.PressTarget = event.DragTarget = nullptr;
}

}  // namespace

void PressModule::Press(PointerEvent& event) {
    event.EligibleForClick = event.UseDragThreshold = true;
    event.Dragging = false;
    event.Delta = {};
    event.PressPosition = event.Position;
    event.PressHit = event.Hit;
    if (FindHandler<ISelectHandler>(event.Hit.Get()) != Input().Selected()) Input().Select(nullptr);

    const Ref<Node> lastClicked = event.ClickTarget;
    const Ref<Node> pressed = DeliverUpwards(event.Hit.Get(), &IPointerDownHandler::OnPointerDown, event);
    event.ClickTarget = FindHandler<IPointerClickHandler>(event.Hit.Get());
    event.PressTarget = pressed ? pressed : event.ClickTarget;

    // ClickTime still holds the previous press, so this must come before it is set below. Presses
    // on one target at 1.0, 1.2 and 1.6 s count 1, 2 and 1, the last gap being too long.
    const bool repeated =
        event.ClickTarget && event.ClickTarget == lastClicked && Time().RealTime() - event.ClickTime < MultiClickTime;
    event.ClickCount = repeated ? event.ClickCount + 1 : 1;
    event.ClickTime = Time().RealTime();
    // This may be an ancestor of the press target. A handler can clear UseDragThreshold here to
    // let the drag begin with the first movement.
    event.DragTarget = DeliverUpwards(event.Hit.Get(), &IDragHandler::OnPotentialDrag, event);
}

// The drop comes before EndPress, so its handler can still read DragTarget. A click needs the
// pointer to be over the same click handler as at the press.
void PressModule::Release(PointerEvent& event) {
    Deliver(event.PressTarget, &IPointerUpHandler::OnPointerUp, event);
    if (event.EligibleForClick && event.ClickTarget &&
        event.ClickTarget.Get() == FindHandler<IPointerClickHandler>(event.Hit.Get())) {
        Deliver(event.ClickTarget, &IPointerClickHandler::OnPointerClick, event);
    }
    if (event.Dragging) DeliverUpwards(event.Hit.Get(), &IDropHandler::OnDrop, event);
    EndPress(event);
}

void EventSystem::SetPressModule(std::shared_ptr<PressModule> module) {
    pressModule = module ? std::move(module) : std::make_shared<PressModule>();
}

// The new node is stored before OnDeselect runs, so that handler may itself call Select. The
// second comparison then fails, and a node that has already lost the selection gets no OnSelect.
void EventSystem::Select(Node* node) {
    if (selected.Get() == node) return;
    Deliver(std::exchange(selected, node), &ISelectHandler::OnDeselect);
    if (selected.Get() == node) Deliver(selected, &ISelectHandler::OnSelect);
}

bool EventSystem::AcceptsPress() const {
    return enabled && Time().RealTime() >= pressesIgnoredUntil && pressModule->AcceptsPress();
}

void EventSystem::Process() {
    keysDown.reset();
    keysUp.reset();
    pointerDown = pointerUp = false;
    if (selected && !selected->ActiveInHierarchy()) selected = nullptr;
    if (!enabled) CancelPress();

    // A press and its release never share a frame: what the click opens would take the press as its own dismissal.
    auto& queue = Global<Display>().Input;
    while (!queue.empty() && !pointerDown && !pointerUp && keysDown.none()) {
        const InputEvent input = std::move(queue.front());
        queue.pop_front();
        // Of a run of moves only the last is handled. Delta counts from the last handled position,
        // so moves from 0 to 10, 20 and 30 give one Delta of 30.
        const bool superseded =
            input.Type == InputEvent::Kind::PointerMove && !queue.empty() && queue.front().Type == input.Type;
        if (!superseded) Handle(input);
    }
    if (pointerSeen && Time().RealTime() - lastHitTest >= RestingHitTestPeriod) MoveTo(pointer.Position);
}

void EventSystem::Handle(const InputEvent& input) {
    switch (input.Type) {
        case InputEvent::Kind::PointerMove: MoveTo(input.Position); break;
        case InputEvent::Kind::PointerDown:
            CancelPress();
            MoveTo(input.Position);
            pointerHeld = true;
            // Its release then finds no target, so it makes no click either.
            if (Time().RealTime() < pressesIgnoredUntil) break;
            pointerDown = true;
            // The copy keeps the module alive if a handler calls SetPressModule meanwhile.
            if (enabled) std::shared_ptr(pressModule)->Press(pointer);
            break;
        case InputEvent::Kind::PointerUp:
            MoveTo(input.Position);
            Release();
            break;
        case InputEvent::Kind::Wheel:
            MoveTo(input.Position);
            pointer.ScrollDelta = input.Scroll;
            DeliverUpwards(pointer.Hit.Get(), &IWheelHandler::OnWheel, pointer);
            pointer.ScrollDelta = {};
            break;
        case InputEvent::Kind::FocusLost:
            CancelPress();
            Release();
            Hover(nullptr);
            pointerSeen = false;
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
        case InputEvent::Kind::Text: HandleKey(input); break;
    }
}

void EventSystem::MoveTo(Vec2 position) {
    pointerSeen = true;
    lastHitTest = Time().RealTime();
    pointer.Delta = position - std::exchange(pointer.Position, position);
    pointer.Hit = enabled ? HitTest(position) : nullptr;
    Hover(pointer.Hit.Get());
    if (pointer.DragTarget && pointer.Delta != Vec2(0)) Drag();
}

void EventSystem::Drag() {
    if (!pointer.Dragging) {
        // In pixels: at 2 pixels per world unit, a drag needs 20 pixels from where the press
        // began.
        const float threshold = pointer.UseDragThreshold ? DragThreshold * Global<Display>().PixelsPerWorldUnit() : 0;
        if (glm::distance(pointer.Position, pointer.PressPosition) < threshold) return;
        Deliver(pointer.DragTarget, &IDragHandler::OnBeginDrag, pointer);
        pointer.Dragging = true;
        // When a list starts to move under a pressed button, the button's press ends now, and
        // clearing PressTarget keeps Release from sending a second OnPointerUp. A node that is
        // both targets can still be clicked.
        if (pointer.PressTarget != pointer.DragTarget) {
            Deliver(std::exchange(pointer.PressTarget, nullptr), &IPointerUpHandler::OnPointerUp, pointer);
            pointer.EligibleForClick = false;
        }
    }
    Deliver(pointer.DragTarget, &IDragHandler::OnDrag, pointer);
}

void EventSystem::Release() {
    if (!std::exchange(pointerHeld, false)) return;
    pointerUp = true;
    std::shared_ptr(pressModule)->Release(pointer);
}

// Ends the press and any drag without a click or a drop. pointerHeld stays set, so the real
// release still shows in PointerUp().
void EventSystem::CancelPress() {
    if (!pointerHeld) return;
    pointer.EligibleForClick = false;
    pointer.Hit = nullptr;
    std::shared_ptr(pressModule)->Release(pointer);
}

void EventSystem::HandleKey(const InputEvent& input) {
    const auto key = static_cast<std::size_t>(input.Code);
    if (input.Type == InputEvent::Kind::KeyUp) {
        // If the selected node took the key's press, the polls do not see its release either.
        keysUp[key] = !keysTaken[key];
        return;
    }
    bool taken = false;
    if (auto* handler = enabled && selected ? selected->GetComponent<ISelectHandler>() : nullptr) {
        Guarded([&] { taken = handler->OnKey(input); });
    }
    if (input.Type != InputEvent::Kind::KeyDown || input.Repeat) return;
    keysTaken[key] = taken;
    keysDown[key] = !taken;
}

// Only the difference between the old and new chains is told: between two buttons of one panel,
// the panel hears nothing. `hovered` is replaced before the calls and the loops run over local
// copies, so a handler may cause another Hover.
void EventSystem::Hover(Node* node) {
    std::vector<Ref<Node>> chain;
    for (; node; node = node->Parent()) chain.emplace_back(node);
    if (chain == hovered) return;
    const auto before = std::exchange(hovered, chain);
    for (const Ref<Node>& left : before) {
        if (!std::ranges::count(chain, left)) Deliver(left, &IPointerHoverHandler::OnPointerExit, pointer);
    }
    for (const Ref<Node>& entered : chain) {
        if (!std::ranges::count(before, entered)) Deliver(entered, &IPointerHoverHandler::OnPointerEnter, pointer);
    }
}

}  // namespace Engine
