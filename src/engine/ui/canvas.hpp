#pragma once

#include <optional>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {

class Bitmap;
class DrawList;

/// With a `depth` it is a screen canvas: it fills the display, scales its units to it, and its graphics are drawn, over
/// those of lower depths. Without one it lies inside a screen canvas, and can lift its subtree to another sort order.
class Canvas : public CanvasElement {
public:
    static constexpr Vec2 ReferenceSize{1024, 768};

    Canvas() : CanvasElement(Role::Canvas) {}

    /// The screen canvas that the node is on, or null.
    static Canvas* Of(const Node& node);

    bool IsScreen() const { return depth.has_value(); }
    int Depth() const { return depth.value_or(0); }
    void SetDepth(int value);

    /// 0 scales with the display's width, 1 with its height. Unset, the reference size always fits.
    std::optional<float> Match() const { return match; }
    void SetMatch(std::optional<float> value);
    /// Pixels per canvas unit.
    float ScaleFactor() const;

    /// Within a screen canvas, higher orders are drawn later. A subtree that overrides its order also leaves the masks
    /// above it.
    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value) { sortOrder = value; }
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value) { overrideSorting = value; }

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;
    void Awake() override;

private:
    void BecomeScreen();
    void FitDisplay();

    std::optional<int> depth;
    std::optional<float> match;
    int sortOrder = 0;
    bool overrideSorting = false;
    bool listed = false;
};

/// Fades a subtree, and decides whether it takes input.
class CanvasGroup : public CanvasElement {
public:
    CanvasGroup() : CanvasElement(Role::Group) {}

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = Clamp01(value); }
    /// When false its controls are disabled, though they still stop the pointer.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// When false the pointer passes through.
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// Keeps the drawing and hit testing of a node's descendants inside a convex shape.
class Mask : public CanvasElement {
public:
    Mask() : CanvasElement(Role::Mask) {}

    /// In the node's own space, counter-clockwise.
    virtual std::vector<Vec2> Polygon() const = 0;
};

class RectMask : public Mask {
public:
    /// Negative padding lets the content overhang.
    Edges Padding() const { return padding; }
    void SetPadding(Edges value) { padding = value; }

    std::vector<Vec2> Polygon() const override;

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;

private:
    Edges padding;
};

/// Masks to the convex outline of a sprite stretched over the node: its own, else that of the node's Image.
class SpriteMask : public Mask {
public:
    void SetSprite(Sprite value) { sprite = std::move(value); }

    std::vector<Vec2> Polygon() const override;

protected:
    void Bind(Binder& bind) override;
    void CopyState(const Component& original) override;

private:
    Sprite sprite;
};

/// The graphics that the pointer hits at a pixel, topmost first.
std::vector<Ref<Graphic>> GraphicsAt(Vec2 pixel);
/// False when a group above the node, or on it, is not interactable.
bool IsInteractable(const Node& node);
/// The product of the groups' alphas.
float InheritedAlpha(const Node& node);

/// Draws every screen canvas for a window to present.
void DrawCanvases(DrawList& frame);
/// A picture of the display, drawn without a window.
Bitmap CaptureDisplay();

}  // namespace Engine
