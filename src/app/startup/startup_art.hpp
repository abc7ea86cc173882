#pragma once

#include <filesystem>

#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/platform/device.hpp"
#include "engine/render/display.hpp"
#include "engine/render/paint_ahead.hpp"
#include "engine/ui/canvas.hpp"

namespace Halvery::Vantrel {

inline constexpr char StartupArtName[] = "startup-art.txt";
inline constexpr char SessionArtName[] = "session-art.txt";
inline constexpr char ResultsArtName[] = "results-art.txt";

/// Lists the paintings of the last start, up to the main menu, for the next start to make while its logos stand still.
inline std::filesystem::path StartupArtFile() {
    return Engine::Device().DataDirectory() / StartupArtName;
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

/// What the logos painted of the last session's art: made on the way to the menu, but not for it, so the start's own
/// list leaves it out.
struct ArtPaintedForTheSession {
    std::optional<Engine::PaintAhead::Span> Made;
};

/// The install's own list once it has made one, and until then that of a typical session, whose sizes are those of the
/// reference display.
inline std::filesystem::path OwnOrTypical(const std::filesystem::path& own) {
    std::error_code unreadable;
    const bool isReference = Engine::Global<Engine::Display>().PixelSize() == glm::ivec2(Engine::Canvas::ReferenceSize);
    return std::filesystem::exists(own, unreadable) || unreadable || !isReference ? own : TypicalArtFile(own);
}

}  // namespace Halvery::Vantrel
