#pragma once

#include <algorithm>
#include <bitset>
#include <memory>
#include <vector>

#include "engine/input/pointer.hpp"
#include "engine/render/input_event.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

/// The nearest node, from `start` upwards, with an enabled `Handler`.
template <class Handler>
Node* FindHandler(Node* start) {
    for (Node* node = start; node; node = node->Parent()) {
        for (const auto& component : node->Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) return node;
        }
    }
    return nullptr;
}

/// Calls `method` on each enabled `Handler` of the node, which may be missing.
template <class Handler, class Result, class... Parameters, class... Arguments>
void Deliver(const Ref<Node>& node, Result (Handler::*method)(Parameters...), Arguments&... arguments) {
    if (!node) return;
    for (const auto& component : std::vector(node->Components())) {
        auto* handler = dynamic_cast<Handler*>(component.get());
        if (handler && component->IsActiveAndEnabled()) Guarded([&] { (handler->*method)(arguments...); });
    }
}

/// Delivers to the nearest handler from `start` upwards, and gives the node that took it.
template <class Handler>
Ref<Node> DeliverUpwards(Node* start, void (Handler::*method)(PointerEvent&), PointerEvent& event) {
    const Ref<Node> target = FindHandler<Handler>(start);
    Deliver(target, method, event);
    return target;
}

/// Turns presses and releases into events. The game may put a stricter one in its place.
class PressModule {
public:
    virtual ~PressModule() = default;
    virtual void Press(PointerEvent& event);
    virtual void Release(PointerEvent& event);
    /// Whether a press made now would count.
    virtual bool AcceptsPress() const { return true; }
};

/// Hands the display's input to the nodes under the pointer and to the selected node. Reached as `Input()`.
class EventSystem {
public:
    /// While disabled, nothing takes input. The key polls go on.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    // True for the one frame in which it happened.
    bool KeyDown(Key key) const { return keysDown[static_cast<std::size_t>(key)]; }
    bool KeyUp(Key key) const { return keysUp[static_cast<std::size_t>(key)]; }
    bool PointerDown() const { return pointerDown; }
    bool PointerUp() const { return pointerUp; }
    bool AnyPress() const { return pointerDown || keysDown.any(); }

    bool PointerHeld() const { return pointerHeld; }
    /// In pixels from the bottom left.
    Vec2 PointerPosition() const { return pointer.Position; }
    const PointerEvent& Pointer() const { return pointer; }

    /// The node that has the keyboard.
    Node* Selected() const { return selected.Get(); }
    void Select(Node* node);

    /// Drops every press that begins before `realTime`. A popup that closes by itself asks for it, so that a tap
    /// already on its way to the popup does not land on what lay beneath.
    void IgnorePressesUntil(Seconds realTime) { pressesIgnoredUntil = std::max(pressesIgnoredUntil, realTime); }
    /// Whether a press made now would count.
    bool AcceptsPress() const;

    const PressModule& GetPressModule() const { return *pressModule; }
    /// Null restores the standard one.
    void SetPressModule(std::shared_ptr<PressModule> module);

    /// Once a frame.
    void Process();

private:
    void Handle(const InputEvent& input);
    void MoveTo(Vec2 position);
    void Drag();
    void Release();
    void CancelPress();
    void HandleKey(const InputEvent& input);
    void Hover(Node* node);

    PointerEvent pointer;
    std::shared_ptr<PressModule> pressModule = std::make_shared<PressModule>();
    /// The node under the pointer and its ancestors.
    std::vector<Ref<Node>> hovered;
    Ref<Node> selected;
    std::bitset<32> keysDown, keysUp, keysTaken;
    bool enabled = true;
    bool pointerDown = false;
    bool pointerUp = false;
    bool pointerHeld = false;
    bool pointerSeen = false;
    Seconds lastHitTest{};
    Seconds pressesIgnoredUntil{};
};

inline EventSystem& Input() {
    return Global<EventSystem>();
}

}  // namespace Engine
