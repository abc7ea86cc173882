#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/bitmap.hpp"

namespace Engine {

struct Recipe;

/// One layer of a sprite. docs/art.md describes each field.
struct ArtLayer {
    struct Shape {
        bool IsEllipse = false;
        float Radius = 0;
        std::vector<Color> Fill;
        float FillAngle = 0;
        bool RadialFill = false;
        Color Stroke = Color::Clear;
        float StrokeWidth = 0;
        float Blur = 0;
    };
    struct Glow {
        Color Light;
    };
    struct Rays {
        Color Light;
        int Count = 0;
    };
    struct Svg {
        std::string Text;
        Vec2 Size{};
    };
    using Nested = std::shared_ptr<const Recipe>;
    enum class Blending { Over, Inside, Erase, Add };

    std::variant<Nested, Shape, Glow, Rays, Svg> Content;
    Vec2 Centre{};
    Vec2 Size{};
    /// Negative to flip.
    Vec2 Scale{1, 1};
    float Degrees = 0;
    Color Tint;
    bool Grey = false;
    std::optional<Color> Flat;
    Blending Blend = Blending::Over;
};

/// A sprite with its parameters filled in.
struct Recipe {
    std::string Name;
    Vec2 Size{100, 100};
    Edges Border;
    std::vector<ArtLayer> Layers;

    Bitmap Paint(glm::ivec2 pixels) const;

    /// Worked out when first asked for.
    mutable std::shared_ptr<const Recipe> Greyed;
    mutable std::optional<Bitmap> Thumbnail;
    mutable std::optional<std::vector<Vec2>> Outline;
};

/// A recipe painted a band of rows at a time, so that a large painting can be spread over frames. It comes out as
/// `Recipe::Paint` makes it. The recipe must outlast it.
class PaintingInBands {
public:
    PaintingInBands(const Recipe& recipe, glm::ivec2 pixels, int bandRows);

    /// Paints one band of a layer, or a strip or the whole of what the next layer is drawn from. False once the
    /// painting is done.
    bool PaintSome();
    bool IsDone() const { return layer == recipe.Layers.size(); }
    Bitmap Take() { return std::move(picture); }

private:
    const Recipe& recipe;
    Bitmap picture;
    int bandRows;
    std::size_t layer = 0;
    int row = 0;
    std::optional<SvgInStrips> rasterising;
    std::optional<Bitmap> source;
    bool sourceMade = false;
};

inline Vec4 Premultiplied(const Color& color) {
    const float alpha = Clamp01(color.A);
    return {color.R * alpha, color.G * alpha, color.B * alpha, alpha};
}

}  // namespace Engine
