#pragma once

#include <memory>
#include <stdexcept>

#include <SDL.h>
#include <fmt/format.h>

namespace Engine {

template <auto Release>
struct SdlDeleter {
    void operator()(auto* handle) const { Release(handle); }
};

using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_FreeSurface>>;

/// Passes a new handle through, or throws with SDL's reason.
template <class T>
T* Checked(T* handle, std::string_view action) {
    if (!handle) throw std::runtime_error(fmt::format("Cannot {}: {}", action, SDL_GetError()));
    return handle;
}

}  // namespace Engine
