/*
 * Polygons are gathered as a flat run of triangles, cut into batches that share a texture, and can
 * then be painted on the processor in the order they were added. Each triangle is walked row by
 * row, with texture position and tint varying linearly across it. Textures keep a revision number
 * for each row, so that whoever holds a copy can ask which rows have changed since it was made.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>

#include "engine/render/pixel_math.hpp"

namespace Engine {
namespace {

constexpr Pixel White{255, 255, 255, 255};

/// A value that varies linearly over a triangle.
template <class T>
struct Slope {
    // Solves for the two gradients from the triangle's edges. The signed area is a divisor, so
    // flat triangles must be turned away first; either winding works, as the signs cancel.
    Slope(std::span<const DrawVertex, 3> corners, T a, T b, T c) : origin(corners[0].Position), start(a) {
        const glm::vec2 ab = corners[1].Position - origin, ac = corners[2].Position - origin;
        const float area = ab.x * ac.y - ab.y * ac.x;
        PerColumn = ((b - a) * ac.y - (c - a) * ab.y) / area;
        perRow = ((c - a) * ab.x - (b - a) * ac.x) / area;
    }

    T At(int x, int y) const { return start + PerColumn * (x + 0.5f - origin.x) + perRow * (y + 0.5f - origin.y); }

    T PerColumn;

private:
    glm::vec2 origin;
    T start;
    T perRow;
};

/// The first pixel whose middle lies at or past a position. Two triangles that share an edge never share a pixel.
int FirstPixel(float position, int limit) {
    // A span's end is found the same way and is exclusive: an edge at 2.5 gives 2, one at 2.6
    // gives 3.
    return int(std::clamp(std::ceil(position - 0.5f), 0.0f, float(limit)));
}

// Calls `fill` with a row, its first column and the column past its last. A row is visited only if
// its middle lies from `top` up to but not including `bottom`, so no crossing divides by a zero
// height.
void ForEachSpan(std::span<const DrawVertex, 3> corners, glm::ivec2 size, auto fill) {
    std::array points{corners[0].Position, corners[1].Position, corners[2].Position};
    std::ranges::sort(points, {}, [](glm::vec2 point) { return point.y; });
    const auto [top, middle, bottom] = points;
    for (int y = FirstPixel(top.y, size.y), end = FirstPixel(bottom.y, size.y); y < end; ++y) {
        const float centre = y + 0.5f;
        const auto crossing = [&](glm::vec2 from, glm::vec2 to) {
            return FirstPixel(from.x + (to.x - from.x) * (centre - from.y) / (to.y - from.y), size.x);
        };
        const int a = crossing(top, bottom);
        const int b = centre < middle.y ? crossing(top, middle) : crossing(middle, bottom);
        fill(y, std::min(a, b), std::max(a, b));
    }
}

void FillTriangle(Bitmap& target, const Texture* texture, std::span<const DrawVertex, 3> corners) {
    const DrawVertex &a = corners[0], &b = corners[1], &c = corners[2];
    const glm::vec2 ab = b.Position - a.Position, ac = c.Position - a.Position;
    // Also turns away areas that are infinite, NaN or too small to divide by.
    if (!std::isnormal(ab.x * ac.y - ab.y * ac.x)) return;

    const glm::vec2 texels = texture ? glm::vec2(texture->Pixels.Size()) : glm::vec2(0);
    const Slope<glm::vec2> texel(corners, a.Uv * texels, b.Uv * texels, c.Uv * texels);
    const Slope<glm::vec4> tint(corners, a.Tint.ToVector(), b.Tint.ToVector(), c.Tint.ToVector());
    const bool shaded = a.Tint != b.Tint || a.Tint != c.Tint;
    const bool tinted = shaded || a.Tint != White;

    ForEachSpan(corners, target.Size(), [&](int y, int left, int right) {
        Pixel* row = target.Row(y);
        if (!texture && !shaded) {
            for (int x = left; x < right; ++x) row[x] = PixelMath::Over(a.Tint, row[x]);
            return;
        }
        // Stepped from the span's start by multiplication, so rounding errors don't add up along
        // the row.
        const glm::vec2 first = texel.At(left, y);
        for (int x = left; x < right; ++x) {
            Pixel pixel =
                texture ? PixelMath::Bilinear(texture->Pixels, first + texel.PerColumn * float(x - left)) : White;
            // All four bytes must be zero: a pixel with alpha 0 may still add light.
            if (std::bit_cast<std::uint32_t>(pixel) == 0) continue;
            if (tinted) pixel = PixelMath::Multiply(pixel, shaded ? Pixel::From(tint.At(x, y)) : a.Tint);
            row[x] = PixelMath::Over(pixel, row[x]);
        }
    });
}

}  // namespace

void DrawList::Reset(glm::ivec2 pixelSize) {
    size = pixelSize;
    vertices.clear();
    batches.clear();
}

void Texture::Changed(Rows rows) {
    rows = {std::max(rows.First, 0), std::min(rows.End, Pixels.Height())};
    if (rows.Empty()) return;
    // Rows new to the list start at 0 until stamped.
    rowRevisions.resize(std::size_t(Pixels.Height()));
    std::fill(rowRevisions.begin() + rows.First, rowRevisions.begin() + rows.End, ++revision);
}

// One range spans everything newer, unchanged rows between included: with row 2 at revision 5 and
// row 7 at 6, asking since 4 gives 2 to 8, since 5 gives 7 to 8.
Texture::Rows Texture::ChangedSince(int since) const {
    if (since >= revision) return {};
    const auto changed = [since](int rowRevision) { return rowRevision > since; };
    const auto first = std::ranges::find_if(rowRevisions, changed);
    const auto last = std::ranges::find_if(rowRevisions.rbegin(), rowRevisions.rend(), changed);
    return {int(first - rowRevisions.begin()), int(rowRevisions.rend() - last)};
}

void DrawList::AddConvexPolygon(const TexturePtr& texture, std::span<const DrawVertex> corners) {
    if (corners.size() < 3) return;
    // Only the last batch is extended, which keeps the drawing order.
    if (batches.empty() || batches.back().Source != texture) batches.push_back({texture, vertices.size()});
    // A fan around the first corner: four corners give 0, 1, 2 and 0, 2, 3.
    for (std::size_t i = 2; i < corners.size(); ++i) {
        vertices.insert(vertices.end(), {corners[0], corners[i - 1], corners[i]});
    }
    batches.back().Count = vertices.size() - batches.back().First;
}

Bitmap DrawList::Rasterise() const {
    Bitmap target(size, Background);
    for (const Batch& batch : batches) {
        // Batches hold whole triangles, so steps of three end exactly at empty.
        for (auto rest = VerticesOf(batch); !rest.empty(); rest = rest.subspan(3)) {
            FillTriangle(target, batch.Source.get(), rest.first<3>());
        }
    }
    return target;
}

}  // namespace Engine
