#include "engine/platform/shared_library.hpp"

#include <SDL_loadso.h>

namespace Engine {

SharedLibrary::SharedLibrary(const char* file) : library(SDL_LoadObject(file)) {}

std::string SharedLibrary::Error() {
    return SDL_GetError();
}

void* SharedLibrary::Find(const char* name) const {
    return library ? SDL_LoadFunction(library, name) : nullptr;
}

}  // namespace Engine
