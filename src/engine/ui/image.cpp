/*
 * Draws a sprite or a flat colour, fitted, sliced or tiled into its node and optionally only
 * partly filled. PictureArea decides where the picture lies, and both drawing and hit testing rely
 * on it. Draw picks between the whole picture, a bar and a sweep; the partial forms clip first and
 * then call DrawWhole, so grey, slicing and tiling work the same in all of them.
 */
#include "engine/ui/image.hpp"

#include "engine/render/painter.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

constexpr float SmallestTile = 4;

/// The part of a box that lies within `length` of one side.
Rect PartFrom(FillFrom side, Rect area, float length) {
    // Left and Bottom keep the box's origin. For Right, the origin moves so that the far edge
    // stays put: a box from 0 to 100 with length 30 becomes 70 to 100.
    if (side == FillFrom::Right) area.X += area.Width - length;
    if (side == FillFrom::Top) area.Y += area.Height - length;
    (side == FillFrom::Left || side == FillFrom::Right ? area.Width : area.Height) = length;
    return area;
}

}  // namespace

void Image::Bind(Binder& bind) {
    Graphic::Bind(bind);
    Color authored;
    // The colour is read again only to learn whether one was given. A sprite attribute rules out
    // the plain look, even before a sprite is there to show.
    plain = !bind.Attribute("sprite", sprite) && bind.Attribute("color", authored);
    bind.Attribute("fit", fit);
    bind.Attribute("fillFrom", fillFrom);
    bind.Attribute("fillAmount", fillAmount);
    bind.Attribute("borderScale", borderScale);
    bind.Attribute("alphaHitThreshold", alphaHitThreshold);
    bind.Attribute("grey", grey);
}

void Image::CopyState(const Component& original) {
    Graphic::CopyState(original);
    const auto& image = static_cast<const Image&>(original);
    sprite = image.sprite;
    fit = image.fit;
    fillFrom = image.fillFrom;
    fillAmount = image.fillAmount;
    alphaHitThreshold = image.alphaHitThreshold;
    plain = image.plain;
    grey = image.grey;
}

void Image::SetSprite(Sprite value) {
    // From here on the image counts as one meant for a sprite, so setting an empty sprite makes
    // Draw paint nothing rather than a coloured box.
    plain = false;
    const Sprite before = std::exchange(sprite, std::move(value));
    if (before.Size() != sprite.Size()) PreferredSizeChanged();
}

void Image::SetNativeSize() {
    if (sprite) GetNode().SetSize(sprite.Size());
}

Vec2 Image::PreferredSize(std::optional<float> width) const {
    const Edges border = sprite.Border();
    // A sliced sprite can stretch its middle, so it asks only for its borders: 12 left and 12
    // right at scale 2 ask for a width of 48.
    return IsSliced() ? Vec2(border.Left + border.Right, border.Top + border.Bottom) * borderScale : sprite.Size();
}

Rect Image::PictureArea() const {
    const Rect area = GetNode().LocalRect();
    if (!sprite || IsSliced() || fit == ImageFit::Stretch || fit == ImageFit::Tile) return area;
    const Vec2 ratio = area.Size() / sprite.Size();
    // For a 200 by 100 node and a 50 by 50 sprite the ratios are 4 and 2. Cover takes 4 and gives
    // 200 by 200, reaching past the node; Contain, and Auto without borders, take 2 and give 100
    // by 100.
    const Vec2 half =
        sprite.Size() / 2.0f * (fit == ImageFit::Cover ? std::max(ratio.x, ratio.y) : std::min(ratio.x, ratio.y));
    return Rect::FromCorners(area.Center() - half, area.Center() + half);
}

bool Image::IsHitAt(Vec2 point) const {
    if (!Graphic::IsHitAt(point)) return false;
    if (alphaHitThreshold <= 0 || !sprite) return true;
    const Rect area = PictureArea();
    // The point becomes a fraction of the picture. With a threshold set, the empty margins beside
    // a contained sprite miss too.
    return area.Contains(point) && sprite.AlphaAt((point - area.Min()) / area.Size()) >= alphaHitThreshold;
}

void Image::Draw(Painter& painter) const {
    const Rect area = PictureArea();
    if ((!sprite && !plain) || fillAmount <= 0 || area.Width <= 0 || area.Height <= 0) return;
    // A covering picture is larger than the node, and the last tiles may cross its right and top
    // edges, so both need cutting off.
    const bool overhangs = fit == ImageFit::Cover || fit == ImageFit::Tile;
    if (overhangs) painter.PushClip(GetNode().LocalRect());
    if (fillAmount >= 1) {
        DrawWhole(painter, area);
    } else if (fillFrom == FillFrom::Clockwise || fillFrom == FillFrom::Anticlockwise) {
        DrawSweep(painter, area);
    } else {
        DrawBar(painter, area);
    }
    if (overhangs) painter.PopClip();
}

void Image::DrawWhole(Painter& painter, const Rect& area) const {
    const Sprite shown = grey ? sprite.Greyed() : sprite;
    if (!shown) return painter.Fill(area, GetColor());
    if (IsSliced()) return painter.DrawSliced(shown, area, borderScale, GetColor());
    if (fit != ImageFit::Tile) return painter.DrawSprite(shown, area, GetColor());

    // Tiles are rounded to whole pixels, so that neighbours meet on pixel edges: 15 units at 1.25
    // pixels per unit are 18.75, rounded to 19 pixels or 15.2 units. The lower limit keeps a tiny
    // scale from asking for a huge number of tiles or dividing by zero.
    const Vec2 pixels = glm::round(shown.Size() * borderScale * painter.PixelsPerUnit());
    const Vec2 tile = glm::max(pixels / painter.PixelsPerUnit(), SmallestTile);
    const glm::ivec2 count = glm::ceil(area.Size() / tile);
    for (int row = 0; row < count.y; ++row) {
        for (int column = 0; column < count.x; ++column) {
            const Vec2 corner = area.Min() + tile * Vec2(column, row);
            painter.DrawSprite(shown, Rect::FromCorners(corner, corner + tile), GetColor());
        }
    }
}

void Image::DrawBar(Painter& painter, const Rect& area) const {
    const bool horizontal = fillFrom == FillFrom::Left || fillFrom == FillFrom::Right;
    const float whole = horizontal ? area.Width : area.Height, thickness = horizontal ? area.Height : area.Width;
    const float length = whole * fillAmount;
    // A sliced bar grows shorter and keeps its rounded end, until only the ends are left.
    const float drawn = IsSliced() ? std::max(length, std::min(thickness, whole)) : whole;
    // The clip sets the visible length, while the drawn length sets the shape. For a sliced bar
    // 100 long and 20 thick at 0.1, a piece 20 long is drawn and 10 of it shows; at 0.5 both are
    // 50.
    painter.PushClip(PartFrom(fillFrom, area, length));
    DrawWhole(painter, PartFrom(fillFrom, area, drawn));
    painter.PopClip();
}

void Image::DrawSweep(Painter& painter, const Rect& area) const {
    const float direction = fillFrom == FillFrom::Clockwise ? 1 : -1;
    const auto rim = [&](float turns) {
        const float angle = glm::radians(360 * turns) * direction;
        // Turn 0 points straight up. The radius of width plus height is long enough that even the
        // straight edge between two rim points a quarter apart stays outside the picture's
        // corners.
        return area.Center() + Vec2(std::sin(angle), std::cos(angle)) * (area.Width + area.Height);
    };
    // A quarter at a time, since a clip must be convex.
    for (int quarter = 0; float(quarter) / 4 < fillAmount; ++quarter) {
        // A fill of 0.6 gives three triangles, covering 0 to 0.25, 0.25 to 0.5 and 0.5 to 0.6,
        // each showing its part of the same picture.
        const float start = float(quarter) / 4;
        painter.PushClip(std::array{area.Center(), rim(start), rim(std::min(start + 0.25f, fillAmount))});
        DrawWhole(painter, area);
        painter.PopClip();
    }
}

REGISTER_COMPONENT(Image);

}  // namespace Engine
