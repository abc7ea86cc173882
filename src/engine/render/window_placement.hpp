#pragma once

#include "engine/core/math.hpp"

namespace Engine {

class Preferences;

/// How the desktop window opens: its size in the desktop's units (not pixels, which a dense screen has more of), and
/// whether it fills the screen's work area. The size is the one it has when it fills nothing.
struct WindowPlacement {
    static constexpr glm::ivec2 DefaultSize{1024, 768};

    glm::ivec2 Size = DefaultSize;
    bool Maximised = false;

    bool operator==(const WindowPlacement&) const = default;
};

/// What the last run left in the preferences; the first run's placement when they hold none, or nonsense.
WindowPlacement RememberedWindowPlacement(const Preferences& preferences);
void RememberWindowPlacement(Preferences& preferences, const WindowPlacement& placement);

/// `size` shrunk, where it must be, to the screen's usable `room` (the desktop less its panels), and never below
/// `smallest`. Without a known room the size stays.
glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 room, glm::ivec2 smallest);

}  // namespace Engine
