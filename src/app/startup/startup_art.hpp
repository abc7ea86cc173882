#pragma once

#include <filesystem>

#include "engine/platform/device.hpp"

namespace Halvery::Vantrel {

/// Lists the paintings of the last start, up to the main menu, for the next start to make while its logos stand still.
inline std::filesystem::path StartupArtFile() {
    return Engine::Device().DataDirectory() / "startup-art.txt";
}

/// Lists the paintings of the last session, for the next one to make while its main menu stands still.
inline std::filesystem::path SessionArtFile() {
    return Engine::Device().DataDirectory() / "session-art.txt";
}

}  // namespace Halvery::Vantrel
