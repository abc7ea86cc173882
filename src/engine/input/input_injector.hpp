#pragma once

#include <optional>
#include <string_view>

#include "engine/core/clock.hpp"
#include "engine/core/event.hpp"
#include "engine/render/input_event.hpp"
#include "engine/scene/node.hpp"

namespace Engine {

/// Plays the part of the player: puts input where the window would, and runs the frames that it takes.
/// A gesture on a node goes through the real hit test, and is false when the node is hidden, covered or disabled.
class InputInjector {
public:
    /// `runFrame` advances the application by one frame.
    explicit InputInjector(Action runFrame) : step(std::move(runFrame)) {}

    /// A pixel at which a press reaches the node, or the control that the node is part of.
    static std::optional<Vec2> Reach(const Node& node);
    /// Why `Reach` finds nothing, for an error message.
    static std::string Obstacle(const Node& node);

    void Tap(Vec2 pixel);
    bool Tap(const Ref<Node>& node);
    bool Hold(const Ref<Node>& node, Seconds duration = Seconds(1));
    /// Comes to rest before letting go, unless it is a `fling`.
    void Drag(Vec2 from, Vec2 to, bool fling = false);
    /// By `offset` pixels; y points up.
    bool Drag(const Ref<Node>& node, Vec2 offset, bool fling = false);
    /// Holds the node for a moment, as for picking it up, and then drags it.
    bool Carry(const Ref<Node>& node, Vec2 offset);
    void Wheel(Vec2 pixel, float notches);
    void Type(std::string_view text);
    void PressKey(Key key);

    /// Waits first until the game accepts another press.
    void Press(Vec2 pixel);
    void Move(Vec2 pixel);
    void Release();

private:
    void Send(InputEvent event);
    void WaitUntilPressCounts();
    bool PressOn(const Ref<Node>& node);
    void Glide(Vec2 to, bool fling);

    Action step;
    Vec2 position{};
};

}  // namespace Engine
