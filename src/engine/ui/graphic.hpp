#pragma once

#include <optional>

#include "engine/scene/component.hpp"

namespace Engine {

class Painter;
struct Mesh;

/// A component that has a say in drawing and hit testing.
class CanvasElement : public Component {
public:
    enum class Role { Graphic, Canvas, Group, Mask };

    explicit CanvasElement(Role role) : role(role) {}
    Role GetRole() const { return role; }

private:
    Role role;
};

/// Something drawn in a node's rectangle. For a shape of your own, override `PopulateMesh` or `Draw`.
class Graphic : public CanvasElement {
public:
    Graphic() : CanvasElement(Role::Graphic) {}

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    float Alpha() const { return color.A; }
    void SetAlpha(float value) { color.A = value; }

    /// A second multiplier, so that a control's states leave the authored colour alone.
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }

    /// Whether the pointer can hit it.
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// `point` is in the node's own space.
    virtual bool IsHitAt(Vec2 point) const;

    /// The room its content asks for; the height is for that width, if given.
    virtual Vec2 PreferredSize(std::optional<float> width = std::nullopt) const { return {}; }

    /// Draws at the node's place in the world.
    void Render(Painter& painter, float groupAlpha, bool still);

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;

    /// Both work in the node's own space, run only when a picture is wanted, and must change nothing.
    virtual void Draw(Painter& painter) const;
    virtual void PopulateMesh(Mesh& mesh) const {}

    void PreferredSizeChanged() const;

private:
    Color color;
    Color tint;
    /// Enlarges the area that can be hit.
    Edges hitPadding;
    Vec4 lastDrawnExtent{};
    bool raycastTarget = true;
    bool additive = false;
};

/// From a node's own space to the pixels of the frame being drawn.
glm::mat3x2 DrawingTransform(const Node& node);

/// Where a pixel, counted from the display's bottom left, lies in a node's own space. Nothing for a node seen edge-on.
std::optional<Vec2> PixelToLocal(const Node& node, Vec2 pixel);
Vec2 LocalToPixel(const Node& node, Vec2 point);
bool ContainsPixel(const Node& node, Vec2 pixel);
/// The upright box around the node, in pixels.
Rect PixelRect(const Node& node);

/// Smaller by `edges`; negative ones enlarge.
Rect Inset(const Rect& area, const Edges& edges);

}  // namespace Engine
