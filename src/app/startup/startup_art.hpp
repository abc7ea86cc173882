#pragma once

#include <filesystem>

#include "engine/core/files.hpp"
#include "engine/platform/device.hpp"

namespace Halvery::Vantrel {

inline constexpr char SessionArtName[] = "session-art.txt";

/// Lists the paintings of the last start, up to the main menu, for the next start to make while its logos stand still.
inline std::filesystem::path StartupArtFile() {
    return Engine::Device().DataDirectory() / "startup-art.txt";
}

/// Lists the paintings of the last session, for the next one to make while its main menu stands still.
inline std::filesystem::path SessionArtFile() {
    return Engine::Device().DataDirectory() / SessionArtName;
}

/// Lists the paintings of a typical session at the reference size, made when the game is built, for an install that
/// has no session of its own yet.
inline std::filesystem::path TypicalSessionArtFile() {
    return Engine::Files::GeneratedDirectory() / SessionArtName;
}

}  // namespace Halvery::Vantrel
