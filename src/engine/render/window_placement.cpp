/*
 * Stores the window's placement in the preferences, reads it back, and fits a size to the screen.
 */
#include "engine/render/window_placement.hpp"

#include <algorithm>

#include "engine/platform/preferences.hpp"

namespace Engine {
namespace {

constexpr const char* WidthKey = "WindowWidth";
constexpr const char* HeightKey = "WindowHeight";
constexpr const char* MaximisedKey = "WindowMaximised";

}  // namespace

WindowPlacement RememberedWindowPlacement(const Preferences& preferences) {
    const glm::ivec2 size{preferences.GetInt(WidthKey), preferences.GetInt(HeightKey)};
    // One side missing or not positive discards both, while the maximised flag is read regardless.
    return {.Size = size.x > 0 && size.y > 0 ? size : WindowPlacement::DefaultSize,
            .Maximised = preferences.GetInt(MaximisedKey) != 0};
}

void RememberWindowPlacement(Preferences& preferences, const WindowPlacement& placement) {
    preferences.SetInt(WidthKey, placement.Size.x);
    preferences.SetInt(HeightKey, placement.Size.y);
    preferences.SetInt(MaximisedKey, placement.Maximised ? 1 : 0);
}

glm::ivec2 FitWithin(glm::ivec2 size, glm::ivec2 room, glm::ivec2 smallest) {
    // The smallest size is applied last and wins: 1024 by 768 in a room of 800 by 300, with a
    // smallest of 480 by 360, gives 800 by 360.
    if (room.x > 0 && room.y > 0) size = glm::min(size, room);
    return glm::max(size, smallest);
}

}  // namespace Engine
