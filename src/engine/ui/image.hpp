#pragma once

#include "engine/core/named_enum.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {

/// `Auto` slices a sprite that has borders and contains any other.
NAMED_ENUM(ImageFit, Auto, Stretch, Contain, Cover, Tile);
/// Where a partly filled image starts from; the last two sweep round from the top.
NAMED_ENUM(FillFrom, Left, Right, Bottom, Top, Clockwise, Anticlockwise);

/// A sprite, or a plain colour. One that is meant to show a sprite shows nothing while it has none.
class Image : public Graphic {
public:
    const Sprite& GetSprite() const { return sprite; }
    void SetSprite(Sprite value);
    /// Logs an error when there is no such sprite.
    void SetSprite(std::string_view name) { SetSprite(Sprite::Load(name)); }
    void SetSprite(std::nullptr_t) { SetSprite(Sprite()); }

    ImageFit Fit() const { return fit; }
    void SetFit(ImageFit value) { fit = value; }
    /// Enlarges a sliced sprite's borders, or the tiles.
    float BorderScale() const { return borderScale; }

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { fillAmount = std::isnan(value) ? 0 : Clamp01(value); }
    void SetFillFrom(FillFrom value) { fillFrom = value; }

    bool IsGrey() const { return grey; }
    void SetGrey(bool value) { grey = value; }

    /// The pointer misses where the sprite is less opaque than this.
    void SetAlphaHitThreshold(float value) { alphaHitThreshold = value; }
    /// Gives the node the sprite's natural size.
    void SetNativeSize();

    bool IsHitAt(Vec2 point) const override;
    Vec2 PreferredSize(std::optional<float> width = std::nullopt) const override;

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;
    void Draw(Painter& painter) const override;

private:
    bool IsSliced() const { return fit == ImageFit::Auto && sprite.IsSliced(); }
    /// Where the whole sprite lies; beyond the node when covering.
    Rect PictureArea() const;
    void DrawWhole(Painter& painter, const Rect& area) const;
    void DrawSweep(Painter& painter, const Rect& area) const;
    void DrawBar(Painter& painter, const Rect& area) const;

    Sprite sprite;
    ImageFit fit = ImageFit::Auto;
    FillFrom fillFrom = FillFrom::Left;
    float fillAmount = 1;
    float borderScale = 1;
    float alphaHitThreshold = 0;
    bool plain = true;
    bool grey = false;
};

}  // namespace Engine
