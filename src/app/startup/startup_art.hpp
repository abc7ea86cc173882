#pragma once

#include <filesystem>

#include "engine/core/files.hpp"
#include "engine/platform/device.hpp"

namespace Halvery::Vantrel {

inline constexpr char SessionArtName[] = "session-art.txt";
inline constexpr char ResultsArtName[] = "results-art.txt";

/// Lists the paintings of the last start, up to the main menu, for the next start to make while its logos stand still.
inline std::filesystem::path StartupArtFile() {
    return Engine::Device().DataDirectory() / "startup-art.txt";
}

/// Lists the paintings of the last session, for the next one to make while its main menu stands still.
inline std::filesystem::path SessionArtFile() {
    return Engine::Device().DataDirectory() / SessionArtName;
}

/// Lists the paintings of the last battle and its results, for the next battle to make while the player thinks.
inline std::filesystem::path ResultsArtFile() {
    return Engine::Device().DataDirectory() / ResultsArtName;
}

/// The lists that a typical session made, at the reference size, when the game was built: for an install that has not
/// made its own yet. Each is a file of the same name as the list it stands in for.
inline std::filesystem::path TypicalArtFile(const std::filesystem::path& own) {
    return Engine::Files::GeneratedDirectory() / own.filename();
}

}  // namespace Halvery::Vantrel
