#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.hpp"

namespace Engine {

/// Reads the art files and turns their entries into sprites, each when it is first asked for. A faulty entry is logged
/// with its file and line, and is then missing.
class ArtLibrary {
public:
    /// The game's own art.
    ArtLibrary();
    explicit ArtLibrary(const std::filesystem::path& folder);
    ~ArtLibrary();

    Sprite Find(std::string_view name);
    const std::vector<std::string>& Names() const;

private:
    class Entries;
    std::unique_ptr<Entries> entries;
};

}  // namespace Engine
