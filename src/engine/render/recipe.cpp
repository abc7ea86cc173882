/*
 * Paints a recipe by blending its layers, in order, into one bitmap. `PaintingInBands` keeps the
 * progress between calls and builds a fresh `LayerPainter` each time for the current layer. A
 * layer holding an SVG or another recipe is first turned into a source bitmap, and only then are
 * its rows painted. Each kind of content supplies a colour for a point in the layer's units, and
 * `Shade` walks the pixels, recolours and blends. Colours are premultiplied throughout.
 */
#include "engine/render/recipe.hpp"

#include "engine/render/pixel_math.hpp"

namespace Engine {
namespace {

using PixelMath::Multiply;
using PixelMath::Over;

constexpr int LargestSide = 4096;

// Scales alpha along with the colour, as premultiplied pixels need. Opacities outside 0 to 1 are
// allowed, so callers pass coverage unclamped.
Pixel Faded(Pixel pixel, float opacity) {
    if (opacity >= 1) return pixel;
    const auto level = std::uint8_t(std::max(opacity, 0.0f) * 255 + 0.5f);
    return Multiply(pixel, {level, level, level, level});
}

float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

/// Evenly spaced colours, looked up by position.
class Ramp {
public:
    explicit Ramp(const std::vector<Color>& stops) {
        if (stops.empty()) return;
        const std::size_t last = stops.size() - 1;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const float position = float(i * last) / float(steps.size() - 1);
            const auto before = std::size_t(position);
            // Stops are premultiplied before mixing, so a transparent stop lends no colour of its
            // own. With three stops, step 64 lies at 128 / 255 = 0.502, about midway between the
            // first two. The last step has no stop after it, hence the `min`.
            steps[i] = Pixel::From(Lerp(Premultiplied(stops[before]), Premultiplied(stops[std::min(before + 1, last)]),
                                        position - float(before)));
        }
    }

    Pixel At(float t) const { return steps[std::size_t(Clamp01(t) * float(steps.size() - 1))]; }

private:
    std::array<Pixel, 256> steps{};
};

/// Negative inside.
float DistanceToEdge(const ArtLayer::Shape& shape, Vec2 half, Vec2 point) {
    if (shape.IsEllipse) {
        const float reach = glm::length(point / half);
        // An estimate that is exact for circles: with halves of 50, the point (60, 0) has reach
        // 1.2 and gives 1.2 * 0.2 / 0.024 = 10. Near the middle the divisor goes to 0, so the
        // shorter half stands in.
        return reach < 1e-4f ? -std::min(half.x, half.y) : reach * (reach - 1) / glm::length(point / (half * half));
    }
    const float radius = std::min({shape.Radius, half.x, half.y});
    // Measured from the rectangle left after taking the radius off each side. With halves (50, 30)
    // and radius 10, the point (50, 0) gives (10, -20), so 10 - 10 = 0: on the edge.
    const Vec2 corner = glm::abs(point) - half + radius;
    return (corner.x > 0 && corner.y > 0 ? glm::length(corner) : std::max(corner.x, corner.y)) - radius;
}

class LayerPainter {
public:
    LayerPainter(Bitmap& target, const ArtLayer& layer, Vec2 pixelsPerUnit)
        : target(target), layer(layer), half(layer.Size / 2.0f), centre(layer.Centre * pixelsPerUnit) {
        const float sine = std::sin(glm::radians(layer.Degrees)), cosine = std::cos(glm::radians(layer.Degrees));
        toPixels = {Vec2(cosine, sine) * layer.Scale.x * pixelsPerUnit,
                    Vec2(-sine, cosine) * layer.Scale.y * pixelsPerUnit};
        // Lengths lose the sign of a flip, which lives on in `toPixels` alone.
        density = {glm::length(toPixels[0]), glm::length(toPixels[1])};
    }

    // Must hold before anything is painted: a side or scale of 0 would leave `Shade` a matrix
    // without an inverse.
    bool IsVisible() const { return half.x * density.x > 0 && half.y * density.y > 0; }

    void operator()(const ArtLayer::Shape& shape) {
        const Ramp ramp(shape.Fill);
        const Pixel stroke = Pixel::From(Premultiplied(shape.Stroke));
        const Vec2 direction(std::sin(glm::radians(shape.FillAngle)), std::cos(glm::radians(shape.FillAngle)));
        // Scaled so that the ramp just spans the box. At angle 0 with a half height of 30 this is
        // (0, 1/60), so y from -30 to 30 gives positions 0 to 1.
        const Vec2 along = direction / (2 * glm::dot(glm::abs(direction), half));
        // The edge fades over twice the blur, but over no less than about one pixel, which smooths
        // the outline of unblurred shapes.
        const float sharpness = 1 / std::max(2 * shape.Blur, 2 / (density.x + density.y));
        const auto coverage = [&](float distance) {
            const float linear = 0.5f - distance * sharpness;
            return shape.Blur > 0 ? Smooth(linear) : linear;
        };
        Shade(half + shape.Blur, [&](Vec2 point) {
            const float distance = DistanceToEdge(shape, half, point);
            Pixel pixel = ramp.At(shape.RadialFill ? glm::length(point / half) : 0.5f + glm::dot(point, along));
            // The stroke lies inside the outline. Fading the result afterwards gives stroke and
            // fill the same outer edge.
            if (shape.StrokeWidth > 0) pixel = Over(Faded(stroke, 1 - coverage(distance + shape.StrokeWidth)), pixel);
            return Faded(pixel, coverage(distance));
        });
    }

    void operator()(const ArtLayer::Glow& glow) {
        const Pixel light = Pixel::From(Premultiplied(glow.Light));
        Shade(half, [&](Vec2 point) { return Faded(light, Smooth(1 - glm::length(point / half))); });
    }

    void operator()(const ArtLayer::Rays& rays) {
        const Pixel light = Pixel::From(Premultiplied(rays.Light));
        Shade(half, [&](Vec2 point) {
            // The angle is 0 towards row 0, so one beam points that way. The factor 1.5 makes a
            // beam full where the cosine is above 1/3 and dark below -1/3.
            const float beam = Smooth(0.5f + 1.5f * std::cos(std::atan2(point.x, -point.y) * float(rays.Count)));
            return Faded(light, beam * Clamp01(1 - glm::length(point / half)));
        });
    }

    void operator()(const ArtLayer::Svg& svg) { Place(*source, Fit(svg.Size)); }
    void operator()(const ArtLayer::Nested& recipe) { Place(*source, Fit(recipe->Size)); }

    /// What an inline SVG is rasterised to, which the rows of the layer then sample; none for the other layers.
    std::optional<SvgInStrips> SvgSource() const {
        const auto* svg = std::get_if<ArtLayer::Svg>(&layer.Content);
        if (!svg) return std::nullopt;
        const Vec2 fitted = Fit(svg->Size);
        const float finest = std::max(density.x, density.y);
        const bool stretched = std::min(density.x, density.y) < 0.99f * finest;
        // With uneven densities the SVG is rasterised at the finer one both ways, keeping its
        // proportions, and sampling squeezes it. At density (2, 1) a 100 by 50 picture becomes 200
        // by 100.
        return SvgInStrips(svg->Text, PixelsFor(fitted * (stretched ? Vec2(finest) : density)));
    }

    /// What a nested sprite is painted to, in the same way.
    std::optional<Bitmap> NestedSource() const {
        const auto* nested = std::get_if<ArtLayer::Nested>(&layer.Content);
        if (!nested) return std::nullopt;
        return (*nested)->Paint(PixelsFor(Fit((*nested)->Size) * density));
    }

    /// Paints the layer's pixels in the rows from `begin` to `end`, from its source where it has one.
    void PaintRows(int begin, int end, const std::optional<Bitmap>& picture) {
        // The content's operator takes no arguments, so the rows and the source must be set before
        // the visit. SVG and nested layers need a picture here.
        firstRow = begin;
        endRow = end;
        source = picture ? &*picture : nullptr;
        std::visit(*this, layer.Content);
    }

private:
    static glm::ivec2 PixelsFor(Vec2 size) { return glm::clamp(glm::round(size), 1.0f, float(LargestSide)); }

    // The largest size of the same proportions inside the layer: 200 by 100 in a 50 by 50 layer
    // becomes 50 by 25.
    Vec2 Fit(Vec2 size) const { return size * std::min(layer.Size.x / size.x, layer.Size.y / size.y); }

    void Place(const Bitmap& picture, Vec2 size) {
        if (layer.Degrees == 0) {
            // Whole pixels onto whole pixels, or the picture would be blurred by filtering.
            const Vec2 pixels = PixelsFor(size * density);
            // A centre of 10.3 with 5 pixels starts at 7.8, rounded to 8, and so moves to 10.5.
            // Every band starts from a new painter and moves alike, so the bands join.
            centre = glm::round(centre - pixels / 2.0f) + pixels / 2.0f;
            size = pixels / density;
        }
        // `Bilinear` clamps to the outermost pixels. The clear border makes those transparent, so
        // the picture's edge fades out instead of smearing.
        const Bitmap bordered = picture.WithClearBorder();
        const Vec2 texelsPerUnit = Vec2(picture.Size()) / size, middle = Vec2(bordered.Size()) / 2.0f;
        Shade(size / 2.0f, [&](Vec2 point) { return PixelMath::Bilinear(bordered, middle + point * texelsPerUnit); });
    }

    /// Asks for the colour of every pixel within `extent` of the layer's middle.
    void Shade(Vec2 extent, auto colorAt) {
        // Half the upright box around the turned layer, with a pixel to spare for soft edges.
        const Vec2 reach = glm::abs(toPixels[0]) * extent.x + glm::abs(toPixels[1]) * extent.y + 1.0f;
        glm::ivec2 first = glm::clamp(centre - reach, Vec2(0), Vec2(target.Size()));
        glm::ivec2 end = glm::clamp(centre + reach + 1.0f, Vec2(0), Vec2(target.Size()));
        first.y = std::max(first.y, firstRow);
        end.y = std::min(end.y, endRow);
        const glm::mat2 toUnits = glm::inverse(toPixels);
        const bool recoloured = layer.Grey || layer.Flat || layer.Tint != Color::White;
        for (int y = first.y; y < end.y; ++y) {
            Pixel* row = target.Row(y);
            // Pixels are sampled at their middles. Each x is worked out from the row's start, not
            // summed up, so errors do not build along the row.
            const Vec2 rowStart = toUnits * (Vec2(0.5f, float(y) + 0.5f) - centre);
            for (int x = first.x; x < end.x; ++x) {
                const Pixel pixel = colorAt(rowStart + toUnits[0] * float(x));
                if (pixel.A > 0) row[x] = Blended(recoloured ? Recoloured(pixel) : pixel, row[x]);
            }
        }
    }

    Pixel Recoloured(Pixel pixel) const {
        Vec4 color = pixel.ToVector();
        if (layer.Grey) color = {Vec3(glm::dot(Vec3(color), Vec3(0.3f, 0.59f, 0.11f))), color.a};
        // Only the alpha of the pixel survives; the tint still applies afterwards.
        if (layer.Flat) color = Premultiplied(*layer.Flat) * color.a;
        return Pixel::From(color * Premultiplied(layer.Tint));
    }

    Pixel Blended(Pixel top, Pixel bottom) const {
        switch (layer.Blend) {
            case ArtLayer::Blending::Over: return Over(top, bottom);
            case ArtLayer::Blending::Inside: return Over(Faded(top, float(bottom.A) / 255), bottom);
            case ArtLayer::Blending::Erase: return Faded(bottom, 1 - float(top.A) / 255);
            // With alpha 0, `Over` keeps all of the bottom and adds the light to it, leaving the
            // bottom's alpha as it was.
            case ArtLayer::Blending::Add: return Over({top.R, top.G, top.B, 0}, bottom);
        }
        return bottom;
    }

    Bitmap& target;
    const ArtLayer& layer;
    Vec2 half;
    // In pixels of the target, while `half` is in the layer's units.
    Vec2 centre;
    glm::mat2 toPixels;
    Vec2 density;
    int firstRow = 0;
    int endRow = 0;
    // Borrowed from the caller of `PaintRows`, for that call only.
    const Bitmap* source = nullptr;
};

}  // namespace

Bitmap Recipe::Paint(glm::ivec2 pixels) const {
    PaintingInBands painting(*this, pixels, pixels.y);
    while (painting.PaintSome()) {
    }
    return painting.Take();
}

PaintingInBands::PaintingInBands(const Recipe& recipe, glm::ivec2 pixels, int bandRows)
    : recipe(recipe), picture(pixels), bandRows(std::max(bandRows, 1)) {}

bool PaintingInBands::PaintSome() {
    while (layer < recipe.Layers.size()) {
        LayerPainter painter(picture, recipe.Layers[layer], Vec2(picture.Size()) / recipe.Size);
        if (!painter.IsVisible()) {
            ++layer;
            continue;
        }
        if (!sourceMade) {
            if (!rasterising) rasterising = painter.SvgSource();
            if (rasterising) {
                // One strip a call. The finished picture also ends its call, so the first rows
                // wait for the next one.
                if (rasterising->RasteriseSome()) return true;
                source = rasterising->Take();
                rasterising.reset();
                sourceMade = true;
                return true;
            }
            // Set even when there turns out to be no source, so that later bands do not ask again.
            sourceMade = true;
            source = painter.NestedSource();
            if (source) return true;
        }
        const int end = std::min(row + bandRows, picture.Height());
        painter.PaintRows(row, end, source);
        row = end;
        // 100 rows in bands of 30 take four calls, the last with 10 rows. The source is dropped
        // here because the next layer needs its own.
        if (row == picture.Height()) {
            ++layer;
            row = 0;
            source.reset();
            sourceMade = false;
        }
        return layer < recipe.Layers.size();
    }
    return false;
}

}  // namespace Engine
