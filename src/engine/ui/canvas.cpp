/*
 * Decides which parts of the canvas tree are drawn or hit, and in what order. DrawOrder flattens
 * the active screen canvases into one list, each graphic with the alpha, sort order and mask it
 * inherits. Draw walks that list forwards and GraphicsAt backwards, so what is seen on top is also
 * hit first. The list holds plain pointers into the tree and is built anew for each use. Canvases
 * enter the global list of screens through BecomeScreen, which also fits them to the display.
 */
#include "engine/ui/canvas.hpp"

#include "engine/render/display.hpp"
#include "engine/render/painter.hpp"
#include "engine/render/sprite_cache.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/image.hpp"

namespace Engine {
namespace {

// BecomeScreen adds to it; DrawOrder removes the canvases that no longer exist and sorts it.
struct ScreenCanvases {
    std::vector<Ref<Canvas>> All;
};

/// The active graphics of all screen canvases, back to front. Valid until the tree changes.
class DrawOrder {
public:
    static constexpr int Unmasked = -1;

    // Handed down by value, so that what a node changes reaches its descendants but not its
    // siblings.
    struct Inherited {
        float Alpha = 1;
        int Order = 0;
        int InnermostMask = Unmasked;
        bool BlocksRaycasts = true;
    };
    struct Item : Inherited {
        Graphic* Shown;
    };
    // Outer is the index in Masks of the next mask outwards, or Unmasked. Following it from an
    // item's InnermostMask visits each mask that applies to the item.
    struct NestedMask {
        const Mask* Shape;
        int Outer;
    };

    DrawOrder() {
        auto& screens = Global<ScreenCanvases>().All;
        // Must come before the sort, which dereferences every entry.
        std::erase_if(screens, [](const Ref<Canvas>& canvas) { return !canvas; });
        std::ranges::stable_sort(screens, {},
                                 [](const Ref<Canvas>& c) { return std::pair(c->Depth(), c->SortOrder()); });
        for (const Ref<Canvas>& screen : screens) {
            if (!screen->IsActiveAndEnabled()) continue;
            const auto first = std::ssize(Items);
            Visit(screen->GetNode(), *screen, {.Order = screen->SortOrder()});
            // Sorts this screen's items alone, so a nested canvas cannot rise above another screen
            // however high its order. Being stable, it keeps tree order among equals. Items name
            // their masks by index into Masks, which is not sorted, so the chains stay valid.
            std::ranges::stable_sort(Items.begin() + first, Items.end(), {}, &Item::Order);
        }
    }

    std::vector<Item> Items;
    std::vector<NestedMask> Masks;

private:
    void Visit(const Node& node, const Canvas& screen, Inherited state) {
        const std::size_t firstItem = Items.size();
        const Mask* mask = nullptr;
        for (const auto& component : node.Components()) {
            auto* element = dynamic_cast<CanvasElement*>(component.get());
            if (!element || element == &screen) continue;
            // Tested before the check for Enabled, because a disabled nested canvas hides its
            // whole subtree, whereas other disabled elements are just passed over. A screen canvas
            // found inside another is left out too, as it is visited from the list of screens.
            // Graphics already added for this node are taken back.
            if (element->GetRole() == CanvasElement::Role::Canvas && !Enter(static_cast<Canvas&>(*element), state)) {
                Items.resize(firstItem);
                return;
            }
            if (!element->Enabled()) continue;
            switch (element->GetRole()) {
                case CanvasElement::Role::Graphic: Items.push_back({{}, static_cast<Graphic*>(element)}); break;
                case CanvasElement::Role::Group: Enter(static_cast<CanvasGroup&>(*element), state); break;
                case CanvasElement::Role::Mask: mask = static_cast<Mask*>(element); break;
                case CanvasElement::Role::Canvas: break;
            }
        }
        // Done after the loop, so that a group or canvas affects the node's graphics wherever it
        // stands among the components.
        for (Item& item : std::span(Items).subspan(firstItem)) static_cast<Inherited&>(item) = state;
        // The mask takes effect only now, so it clips the children and not the node's own
        // graphics. With two masks stored and mask 0 innermost, this stores an Outer of 0 and
        // makes 2 the innermost.
        if (mask) Masks.push_back({mask, std::exchange(state.InnermostMask, int(Masks.size()))});
        for (const auto& child : node.Children()) {
            if (child->ActiveSelf()) Visit(*child, screen, state);
        }
    }

    // False when the subtree must not be visited as part of this screen.
    static bool Enter(const Canvas& nested, Inherited& state) {
        if (nested.OverrideSorting()) {
            state.Order = nested.SortOrder();
            state.InnermostMask = Unmasked;
        }
        return nested.Enabled() && !nested.IsScreen();
    }

    static void Enter(const CanvasGroup& group, Inherited& state) {
        // Only alpha and raycasts start afresh; sort order and mask are kept. Under a parent of
        // 0.5, a group of 0.5 gives 0.25, or 0.5 when it ignores its parents.
        const Inherited above = group.IgnoreParentGroups() ? Inherited{} : state;
        state.Alpha = above.Alpha * Clamp01(group.Alpha());
        state.BlocksRaycasts = above.BlocksRaycasts && group.BlocksRaycasts();
    }
};

// Relies on the polygon being convex and counter-clockwise: the point is outside as soon as it
// lies to the right of one side. Points on the edge are inside, and an empty polygon admits
// nothing.
bool Admits(const Mask& mask, Vec2 pixel) {
    const auto point = PixelToLocal(mask.GetNode(), pixel);
    const std::vector<Vec2> polygon = mask.Polygon();
    if (!point || polygon.empty()) return false;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 side = polygon[(i + 1) % polygon.size()] - polygon[i], offset = *point - polygon[i];
        if (side.x * offset.y < side.y * offset.x) return false;
    }
    return true;
}

void Draw(DrawList& frame, bool still) {
    frame.Reset(Global<Display>().PixelSize());
    Painter painter(frame);
    const DrawOrder order;
    int appliedMask = DrawOrder::Unmasked;
    for (const DrawOrder::Item& item : order.Items) {
        // Comes before the mask is compared, so that a graphic that cannot be seen causes no
        // change of clips.
        if (item.Alpha <= 0) continue;
        // Clips are rebuilt only when the mask differs from the previous item's. After the
        // exchange appliedMask is the new one, and the loop adds it and all masks around it.
        if (std::exchange(appliedMask, item.InnermostMask) != item.InnermostMask) {
            painter.ClearClips();
            for (int i = appliedMask; i != DrawOrder::Unmasked; i = order.Masks[i].Outer) {
                // The polygon is in the mask's own space, so that node's transform has to be set
                // before the clip is pushed.
                painter.Begin(DrawingTransform(order.Masks[i].Shape->GetNode()), Color::White, true);
                painter.PushClip(order.Masks[i].Shape->Polygon());
            }
        }
        Guarded([&] { item.Shown->Render(painter, item.Alpha, still); });
    }
    Global<SpriteCache>().EndFrame();
}

// Starts at the node itself and goes upwards. A group that ignores its parents is still visited,
// and is the last.
void ForEachGroupAbove(const Node& start, auto visit) {
    for (const Node* node = &start; node; node = node->Parent()) {
        const auto* group = node->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        visit(*group);
        if (group->IgnoreParentGroups()) return;
    }
}

/// Where a point of a sliced sprite lands along one axis, once the middle has been stretched.
float Stretched(float position, float natural, float near, float far, float scale, float length) {
    if (position <= near) return position * scale;
    if (position >= natural - far) return length - (natural - position) * scale;
    // With a natural length of 100, borders of 20, scale 1 and a length of 300, 10 stays 10, 90
    // becomes 290 and 50 becomes 150. This line is reached only when near is less than natural -
    // far, so the range is not empty.
    return Lerp(near * scale, length - far * scale, InverseLerp(near, natural - far, position));
}

}  // namespace

Canvas* Canvas::Of(const Node& node) {
    for (const Node* above = &node; above; above = above->Parent()) {
        if (auto* canvas = above->GetComponent<Canvas>(); canvas && canvas->IsScreen()) return canvas;
    }
    return nullptr;
}

void Canvas::Bind(Binder& bind) {
    bind.Attribute("depth", depth);
    bind.Attribute("match", match);
    // Giving a sort order turns overriding on by itself. The explicit attribute is read afterwards
    // so that it has the last word.
    overrideSorting = bind.Attribute("sortOrder", sortOrder);
    bind.Attribute("overrideSorting", overrideSorting);
}

// Leaves out listed, since a copy has not been added to the list of screens and must still do so
// itself.
void Canvas::CopyState(const Component& original) {
    const auto& canvas = static_cast<const Canvas&>(original);
    depth = canvas.depth;
    match = canvas.match;
    sortOrder = canvas.sortOrder;
    overrideSorting = canvas.overrideSorting;
}

void Canvas::Awake() {
    if (IsScreen()) BecomeScreen();
}

// Turns a nested canvas into a screen canvas if it was not one yet.
void Canvas::SetDepth(int value) {
    depth = value;
    BecomeScreen();
}

void Canvas::SetMatch(std::optional<float> value) {
    match = value;
    if (IsScreen()) FitDisplay();
}

void Canvas::BecomeScreen() {
    // Awake and SetDepth can both lead here; the flag keeps the canvas from being listed and
    // subscribed twice.
    if (!std::exchange(listed, true)) {
        Global<ScreenCanvases>().All.emplace_back(this);
        Global<Display>().Resized.Subscribe(this, &Canvas::FitDisplay);
    }
    FitDisplay();
}

// A nested canvas has the factor of its screen. At 1920 by 1080 the ratios are 1.875 and about
// 1.406: unset gives the smaller, 0 gives 1.875, and 0.5 gives their geometric mean, about 1.62.
float Canvas::ScaleFactor() const {
    if (const Canvas* screen = IsScreen() ? nullptr : Of(GetNode())) return screen->ScaleFactor();
    const Vec2 ratio = Vec2(Global<Display>().PixelSize()) / ReferenceSize;
    return match ? std::pow(ratio.x, 1 - *match) * std::pow(ratio.y, *match) : std::min(ratio.x, ratio.y);
}

void Canvas::FitDisplay() {
    const Display& display = Global<Display>();
    // At 1920 by 1080 with match unset, the canvas becomes about 1365 by 768 units, and its scale
    // makes these cover the display again.
    GetNode().SetPlacement({.SizeDelta = Vec2(display.PixelSize()) / ScaleFactor(),
                            .Scale = Vec3(ScaleFactor() / display.PixelsPerWorldUnit())});
}

void CanvasGroup::Bind(Binder& bind) {
    bind.Animated("alpha", alpha);
    bind.Attribute("groupInteractable", interactable);
    bind.Attribute("blocksRaycasts", blocksRaycasts);
    bind.Attribute("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::CopyState(const Component& original) {
    const auto& group = static_cast<const CanvasGroup&>(original);
    alpha = group.alpha;
    interactable = group.interactable;
    blocksRaycasts = group.blocksRaycasts;
    ignoreParentGroups = group.ignoreParentGroups;
}

void RectMask::Bind(Binder& bind) {
    bind.Attribute("maskPadding", padding);
}

void RectMask::CopyState(const Component& original) {
    padding = static_cast<const RectMask&>(original).padding;
}

std::vector<Vec2> RectMask::Polygon() const {
    const Rect area = Inset(GetNode().LocalRect(), padding);
    // Padding can use up the whole area; the mask then admits no point.
    if (area.Width <= 0 || area.Height <= 0) return {};
    const auto clockwise = CornersOf(area);
    // Reversed because Mask promises counter-clockwise corners and Admits depends on it.
    return {clockwise.rbegin(), clockwise.rend()};
}

void SpriteMask::Bind(Binder& bind) {
    bind.Attribute("mask", sprite);
}

void SpriteMask::CopyState(const Component& original) {
    sprite = static_cast<const SpriteMask&>(original).sprite;
}

std::vector<Vec2> SpriteMask::Polygon() const {
    const Rect area = GetNode().LocalRect();
    if (area.Width <= 0 || area.Height <= 0) return {};
    // The Image is consulted only when the mask has no sprite of its own, and then supplies the
    // border scale as well.
    const Image* image = sprite ? nullptr : GetComponent<Image>();
    const Sprite& shape = image ? image->GetSprite() : sprite;
    const Vec2 natural = shape ? shape.Size() : Vec2(1);
    const Edges border = shape.Border();
    const float scale = FittedBorderScale(border, area.Size(), image ? image->BorderScale() : 1);

    std::vector<Vec2> polygon = shape.Outline();
    for (Vec2& point : polygon) {
        // Outline points are fractions of the sprite, so they are brought to its natural size,
        // where the borders are measured, before being stretched over the node.
        point *= natural;
        point = area.Min() + Vec2(Stretched(point.x, natural.x, border.Left, border.Right, scale, area.Width),
                                  Stretched(point.y, natural.y, border.Bottom, border.Top, scale, area.Height));
    }
    return polygon;
}

std::vector<Ref<Graphic>> GraphicsAt(Vec2 pixel) {
    const DrawOrder order;
    std::vector<Ref<Graphic>> hits;
    for (const DrawOrder::Item& item : order.Items | std::views::reverse) {
        if (!item.BlocksRaycasts || !item.Shown->RaycastTarget()) continue;
        const auto point = PixelToLocal(item.Shown->GetNode(), pixel);
        bool hit = point && item.Shown->IsHitAt(*point);
        // Every mask in the chain has to admit the pixel; the first that does not ends the walk.
        for (int i = item.InnermostMask; hit && i != DrawOrder::Unmasked; i = order.Masks[i].Outer) {
            hit = Admits(*order.Masks[i].Shape, pixel);
        }
        if (hit) hits.emplace_back(item.Shown);
    }
    return hits;
}

bool IsInteractable(const Node& node) {
    bool interactable = true;
    // One group that is not interactable is enough, unless a group nearer to the node ignores its
    // parents.
    ForEachGroupAbove(node, [&](const CanvasGroup& group) { interactable &= group.Interactable(); });
    return interactable;
}

float InheritedAlpha(const Node& node) {
    float alpha = 1;
    ForEachGroupAbove(node, [&](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

void DrawCanvases(DrawList& frame) {
    Draw(frame, false);
}

Bitmap CaptureDisplay() {
    DrawList frame;
    // Takes the same path as drawing for a window, so order, masks and fading agree with it.
    Draw(frame, true);
    return frame.Rasterise();
}

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(RectMask);
REGISTER_COMPONENT(SpriteMask);

}  // namespace Engine
