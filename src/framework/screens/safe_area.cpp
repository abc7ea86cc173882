/*
 * Fits a canvas to the display's safe area from left to right and sets its scaling match from the
 * area's shape. SafeAreaHelper does this when it starts and when the display is resized, then
 * raises OnSafeAreaUpdated. The followers below it subscribe in their own Start and also apply
 * themselves at once, so helper and followers may start in either order. They adjust padding,
 * anchors or a mask for content that has to reach beyond the safe area.
 */
#include "framework/screens/safe_area.hpp"

#include "engine/render/display.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"

namespace Ostrell::Tamber {

REGISTER_COMPONENT(SafeAreaHelper);

void SafeAreaHelper::Awake() {
    SafeAreaTransform = GetNode().FindChild("SafeArea");
    Global<Display>().Resized.Subscribe(this, &SafeAreaHelper::ApplySafeArea);
}

Rect SafeAreaHelper::GetSafeArea() {
    const Display& display = Global<Display>();
    const Rect area = display.SafeArea();
    if (!ForceFullScreenHeight) return area;
    // On a 2400 by 1080 display, an area of {100, 40, 2200, 1000} becomes {100, 0, 2200, 1080}.
    return {area.X, 0, area.Width, static_cast<float>(display.Height())};
}

float SafeAreaHelper::GetScaleFactor() const {
    return GetComponent<Canvas>()->ScaleFactor();
}

void SafeAreaHelper::ApplySafeArea() {
    if (!SafeAreaTransform) return;
    const Display& display = Global<Display>();
    const Rect area = display.SafeArea();
    const auto width = static_cast<float>(display.Width());
    // Anchors are fractions of the display: with a width of 2000 and an area from 100 to 1900 they
    // are 0.05 and 0.95. Vertically they span everything.
    SafeAreaTransform->SetAnchors({area.X / width, 0}, {area.Max().x / width, 1});

    // Height over width, limited to 0.5 to 0.75, maps onto a match from 1 down to 0: a ratio of
    // 0.6 gives 1 - 4 * 0.1 = 0.6. The limits keep the match between 0 and 1.
    const float aspectRatio = std::clamp(area.Height / area.Width, MinAspectRatio, MaxAspectRatio);
    GetComponent<Canvas>()->SetMatch(1 - 4 * (aspectRatio - MinAspectRatio));
    OnSafeAreaUpdated.Raise();
    // Stored after the event, so a listener that calls WasSafeAreaApplied during it is still
    // compared with the previous area.
    lastSafeArea = GetSafeArea();
}

namespace {

/// Applies itself when it starts and whenever its canvas's safe area changes.
class SafeAreaFollower : public Component {
protected:
    virtual void Apply() = 0;

    void Start() override {
        helper = GetNode().GetComponentInParent<SafeAreaHelper>();
        // Without a helper on the node or above it, the follower never applies itself.
        if (!helper) return;
        helper->OnSafeAreaUpdated.Subscribe(this, &SafeAreaFollower::Apply);
        Apply();
    }

    Ref<SafeAreaHelper> helper;
};

/// Pads a row that is wider than the safe area.
class SafeAreaHorizontalGroupPadding : public SafeAreaFollower {
    void Bind(Binder& bind) override { bind.Self(layoutGroup); }
    // Kept so that each adjustment starts from the same padding; adding to the current value would
    // make it grow with every safe area change.
    void Awake() override { originalPadding = layoutGroup->Padding(); }
    void Apply() override { AdjustNextFrame(); }

    Routine AdjustNextFrame() {
        co_await NextFrame();
        const float excess = GetNode().Width() - Global<Display>().SafeArea().Width;
        if (excess <= 0) co_return;
        Edges padding = layoutGroup->Padding();
        // The excess is split between both sides and rounded up: a row of 1201 in an area of 1100
        // has an excess of 101, so an original padding of 10 becomes ceil(60.5) = 61.
        padding.Left = std::ceil(originalPadding.Left + excess / 2);
        padding.Right = std::ceil(originalPadding.Right + excess / 2);
        layoutGroup->SetPadding(padding);
    }

    Ref<LayoutGroup> layoutGroup;
    Edges originalPadding;
};

/// Lets a node reach past the safe area to the screen's edges.
class SafeAreaOverflow : public SafeAreaFollower {
    void Bind(Binder& bind) override {
        bind.Attribute("expandLeft", expandLeft);
        bind.Attribute("expandRight", expandRight);
        bind.Attribute("expandUp", expandUp);
        bind.Attribute("expandDown", expandDown);
    }

    void Apply() override {
        const Display& display = Global<Display>();
        // A screen 2000 wide with a safe area of 1600 gives a ratio of 1.25, so the horizontal
        // anchors become -0.25 and 1.25, outside the parent on both sides. An axis with no expand
        // flag keeps its anchors and position.
        const Vec2 ratio = Vec2(display.PixelSize()) / display.SafeArea().Size();
        Placement placement = GetNode().GetPlacement();
        if (expandLeft) placement.AnchorMin.x = 1 - ratio.x;
        if (expandRight) placement.AnchorMax.x = ratio.x;
        if (expandUp) placement.AnchorMin.y = 1 - ratio.y;
        if (expandDown) placement.AnchorMax.y = ratio.y;
        if (expandLeft || expandRight) placement.AnchoredPosition.x = 0;
        if (expandUp || expandDown) placement.AnchoredPosition.y = 0;
        GetNode().SetPlacement(placement);
    }

    bool expandLeft = false;
    bool expandRight = false;
    bool expandUp = false;
    bool expandDown = false;
};

/// Widens a mask to the whole screen.
class SafeAreaPadder : public SafeAreaFollower {
    void Apply() override {
        RectMask* mask = GetComponent<RectMask>();
        if (!mask) return;
        // Works in canvas units: 2000 pixels at a scale of 2 are 1000 units, and anchors of 0.05
        // and 0.95 give -50 on the left and on the right. Negative padding is what lets the mask
        // grow past its node.
        const Vec2 screen = Vec2(Global<Display>().PixelSize()) / helper->GetScaleFactor();
        const Vec2 low = -helper->SafeAreaTransform->AnchorMin() * screen;
        const Vec2 high = (helper->SafeAreaTransform->AnchorMax() - 1.0f) * screen;
        mask->SetPadding({low.x, high.y, high.x, low.y});
    }
};

REGISTER_COMPONENT(SafeAreaHorizontalGroupPadding);
REGISTER_COMPONENT(SafeAreaOverflow);
REGISTER_COMPONENT(SafeAreaPadder);

}  // namespace
}  // namespace Ostrell::Tamber
