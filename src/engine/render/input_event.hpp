#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace Engine {

enum class Key { Other, Escape, Return, Tab, Space, Backspace, Delete, Left, Right, Up, Down, Home, End };

/// One thing the player did, as the window reports it. Mouse and touch are the same pointer.
struct InputEvent {
    enum class Kind { PointerMove, PointerDown, PointerUp, Wheel, KeyDown, KeyUp, Text, FocusLost };

    Kind Type = Kind::PointerMove;
    /// In pixels from the bottom left of the window.
    glm::vec2 Position{};
    /// Wheel notches; y is positive away from the player.
    glm::vec2 Scroll{};
    Key Code = Key::Other;
    /// The key is being held, and this is not its first report.
    bool Repeat = false;
    /// Typed or pasted, in UTF-8.
    std::string Text;
};

}  // namespace Engine
