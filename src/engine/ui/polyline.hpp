#pragma once

#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {

/// A line through points in the node's own space: solid, or a sprite repeated along it.
class Polyline : public Graphic {
public:
    Polyline() { SetRaycastTarget(false); }

    const std::vector<Vec2>& Points() const { return points; }
    void SetPoints(std::vector<Vec2> value) { points = std::move(value); }
    float Thickness() const { return thickness; }
    void SetThickness(float value) { thickness = value; }
    void SetSprite(Sprite value) { sprite = std::move(value); }
    /// From one repeat of a square sprite to the next.
    void SetPitch(float value) { gap = value - thickness; }

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;
    void Draw(Painter& painter) const override;

private:
    void DrawSolid(Painter& painter) const;
    void DrawRepeated(Painter& painter) const;

    std::vector<Vec2> points;
    Sprite sprite;
    float thickness = 8;
    /// Between repeats of the sprite.
    float gap = 0;
};

}  // namespace Engine
