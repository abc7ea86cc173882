#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {

class Bitmap;
struct Recipe;

/// A picture from assets/art, or none. As cheap to copy as a pointer; nothing is painted until it is drawn.
class Sprite {
public:
    Sprite() = default;
    Sprite(std::nullptr_t) {}
    explicit Sprite(std::shared_ptr<const Recipe> recipe) : recipe(std::move(recipe)) {}

    /// None when there is no such sprite.
    static Sprite Find(std::string_view name);
    /// For a sprite that must exist: logs an error when it does not.
    static Sprite Load(std::string_view name);
    /// The names that start with `prefix`, in the order authored. "Sheet/" lists a sprite sheet.
    static std::vector<std::string> Names(std::string_view prefix = {});

    explicit operator bool() const { return recipe != nullptr; }
    bool operator==(const Sprite&) const = default;

    /// The whole path, such as "UI/Panel". Empty for none.
    const std::string& Name() const;
    /// What follows the last slash.
    std::string_view ShortName() const;
    Vec2 Size() const;
    /// The nine-slice borders.
    Edges Border() const;
    bool IsSliced() const { return Border() != Edges{}; }

    /// The same picture with its colour drained.
    Sprite Greyed() const;

    Bitmap Paint(glm::ivec2 pixels) const;
    /// The opacity at a point from (0, 0), the bottom left, to (1, 1).
    float AlphaAt(Vec2 point) const;
    /// A convex polygon around what is opaque, counter-clockwise, in the same coordinates.
    const std::vector<Vec2>& Outline() const;

    const Recipe* GetRecipe() const { return recipe.get(); }

private:
    std::shared_ptr<const Recipe> recipe;
};

/// An empty text is no sprite.
bool ParseAttribute(std::string_view text, Sprite& value);

}  // namespace Engine
