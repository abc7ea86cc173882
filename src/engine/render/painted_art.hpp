#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "engine/render/bitmap.hpp"

namespace Engine {

struct Recipe;

/// Paintings made when the game was built, kept as their pixels: reading one takes a few milliseconds where
/// painting it takes a hundred, so a screen whose backdrop is there opens without a long first frame, and nothing
/// needs to be painted ahead and held for it. Each is found by what its recipe holds and the size it was painted at, so
/// a recipe that has changed since is painted as ever.
class PaintedArt {
public:
    /// Smaller paintings are quick to paint and are not kept. A card's picture is worth keeping at the size of an
    /// icon: its drawing is detailed.
    static constexpr double FewestPixels = 1 << 10;

    /// The folder that the build filled, in the generated files.
    PaintedArt();
    /// None, for nothing kept.
    explicit PaintedArt(std::filesystem::path folder);

    /// Whether the painting of that recipe at that size is kept.
    bool Holds(const Recipe& recipe, glm::ivec2 size) const;
    /// The painting of that recipe at that size, exactly as `Recipe::Paint` makes it, with a clear border of one pixel
    /// as the sprite cache holds it; none when it is not kept, or its file is not whole.
    std::optional<Bitmap> FindWithClearBorder(const Recipe& recipe, glm::ivec2 size) const;
    /// Keeps a painting of the recipe, unless it is small. Throws FileError.
    void Keep(const Recipe& recipe, const Bitmap& painted);

    /// What a recipe's painting depends on, from its size to the text of its drawings.
    static std::uint64_t Fingerprint(const Recipe& recipe);

private:
    static std::string FileName(std::uint64_t fingerprint, glm::ivec2 size);
    /// The file's name when it is kept.
    std::optional<std::string> Kept(const Recipe& recipe, glm::ivec2 size) const;
    void ListFolder() const;

    std::filesystem::path folder;
    mutable std::optional<std::set<std::string>> names;
    /// The sizes of what is kept, so that a recipe need only be fingerprinted when one is of its size.
    mutable std::set<std::pair<int, int>> sizes;
};

}  // namespace Engine
