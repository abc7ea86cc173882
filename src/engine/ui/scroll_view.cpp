/*
 * Moves a content node inside its viewport by drag, wheel, scrollbar or leftover speed, and
 * reports what changed. Input handlers and setters write the content's anchored position straight
 * away; once a frame `AdvanceAll` takes each enabled view through coasting or measuring its speed,
 * then through `Report`. Drags, wheel notches, coasting and `Reveal` ask `Correction` how far a
 * shift would leave the content out of range. The scrollbar doesn't move the content itself: it
 * raises `OnMoved`, the view sets the position, and the next `Report` places the handle.
 */
#include "engine/ui/scroll_view.hpp"

#include "engine/input/hit_test.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

/// The part of its speed that coasting content keeps after a second.
constexpr float SpeedKept = 0.1f;
// Viewport units per second on one axis. Decay alone never brings a speed to zero, so anything
// slower than this is stopped.
constexpr float SlowestCoast = 4;
/// Per second: how fast content past its end loses its speed, and how fast it returns.
constexpr float OvershootBraking = 30, ReturnRate = 14;
/// Per second: how fast the measured speed follows the pointer's.
constexpr float SpeedTracking = 25;
constexpr float ShortestHandle = 32;

struct ShownScrollViews {
    std::vector<Ref<ScrollView>> Views;
};

/// The further the content is pulled past its end, the less it follows.
float Stretch(float overshoot, float viewLength) {
    // Works on the size of the overshoot and puts the sign back last. 100 past the end in a view
    // of 550 gives 1 - 1 / 1.1, about 0.09 of the view, so 50. The result approaches the view's
    // length but never reaches it.
    return std::copysign((1 - 1 / (std::abs(overshoot) * 0.55f / std::max(viewLength, 1.0f) + 1)) * viewLength,
                         overshoot);
}

}  // namespace

void Scrollbar::Bind(Binder& bind) {
    bind("handle", handle);
}

void Scrollbar::Show(float position, float share) {
    const Axis axis = Direction();
    // A bar 320 long with a share of 0.05 still gets 32 / 320 = 0.1. The outer clamp matters on a
    // bar shorter than the shortest handle.
    length = Clamp01(std::max(share, ShortestHandle / std::max(Along(GetNode().Size(), axis), 1.0f)));
    // The start travels only over what the handle leaves free, so position 1 puts its far end on
    // the end of the bar. Overshooting content gives positions outside 0 to 1, hence the clamp.
    start = Clamp01(position) * (1 - length);
    Vec2 min(0), max(1);
    Along(min, axis) = start;
    Along(max, axis) = start + length;
    handle->SetAnchors(min, max);
}

float Scrollbar::FractionAt(Vec2 pixel) const {
    const Rect area = GetNode().LocalRect();
    return Along((PointerIn(GetNode(), pixel) - area.Min()) / glm::max(area.Size(), 1.0f), Direction());
}

void Scrollbar::OnPointerDown(PointerEvent& event) {
    grab = FractionAt(event.Position) - start;
    // A press beside the handle takes it by its middle, so the drag that follows centres it on the
    // pointer; a press on it keeps the distance and nothing jumps.
    if (grab < 0 || grab > length) grab = length / 2;
    OnDrag(event);
}

void Scrollbar::OnDrag(PointerEvent& event) {
    OnMoved.Raise(InverseLerp(0, 1 - length, FractionAt(event.Position) - grab));
}

void ScrollView::Bind(Binder& bind) {
    bind("content", content);
    // Read before `axes`, so that `axes` has the last word when both are given.
    if (bool horizontal = false; bind.Attribute("horizontal", horizontal) && horizontal)
        direction = Direction::Horizontal;
    bind.Attribute("axes", direction);
    bind.Attribute("movement", movement);
    bind.Attribute("inertia", inertia);
    bind.Attribute("sensitivity", sensitivity);
    bind.Attribute("centerShort", centerShort);
    if (const Node* bar = GetNode().FindChild("scrollbar")) scrollbar = bar->GetComponent<Scrollbar>();
    if (!scrollbar) return;
    scrollbar->OnMoved.Subscribe(this,
                                 [this](float position) { SetNormalizedPosition(scrollbar->Direction(), position); });
}

void ScrollView::OnEnable() {
    Global<ShownScrollViews>().Views.emplace_back(this);
}

void ScrollView::OnDisable() {
    // Otherwise a view enabled again would resume an old drag or go on coasting.
    dragging = false;
    StopMovement();
    std::erase(Global<ShownScrollViews>().Views, Ref<ScrollView>(this));
}

Rect ScrollView::ContentBounds() const {
    const Vec2 own = content->Size() * glm::abs(Vec2(content->LocalScale()));
    const Vec2 size = glm::max(own, Viewport().Size());
    // What the content lacks of the viewport lies beyond its far edge, or evenly around it when short content centres.
    const Vec2 lack = (size - own) * (centerShort ? Vec2(0.5f) : content->Pivot());
    // Content 300 tall with pivot 1 in a viewport of 500 lacks 200: the bounds run from y - 500 to
    // y, with the padding below.
    const Vec2 min = Vec2(content->LocalPosition()) - own * content->Pivot() - lack;
    return Rect::FromCorners(min, min + size);
}

Vec2 ScrollView::Correction(Vec2 shift) const {
    if (movement == Movement::Unrestricted) return {};
    const Rect view = Viewport().LocalRect(), bounds = ContentBounds();
    // With the view at 0 to 100 and bounds at -50 to 150, a shift of 80 opens a gap of 30 at the
    // low edge and yields -30. The bounds are never smaller than the view, so the two terms don't
    // compete.
    const Vec2 correction =
        glm::min(view.Min() - bounds.Min() - shift, 0.0f) + glm::max(view.Max() - bounds.Max() - shift, 0.0f);
    // Rounding residue must become exactly zero, because `Coast` takes any other value for an
    // overshoot.
    return correction * AxisMask() * Vec2(glm::greaterThan(glm::abs(correction), Vec2(0.01f)));
}

Vec2 ScrollView::NormalizedPosition() const {
    const Rect view = Viewport().LocalRect(), bounds = ContentBounds();
    const Vec2 range = bounds.Size() - view.Size();
    // The boolean selector picks instead of blending, so the division by a zero range is dropped
    // on an axis with nothing to scroll.
    return glm::mix(Vec2(0, 1), (view.Min() - bounds.Min()) / range, glm::greaterThan(range, Vec2(0.01f)));
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
        if (Scrolls(axis)) SetNormalizedPosition(axis, Along(position, axis));
    }
}

void ScrollView::SetNormalizedPosition(Axis axis, float position) {
    // A NaN would stay in the anchored position for good, since later shifts only add to it.
    if (!std::isfinite(position)) return;
    Layout::Flush();
    const Rect view = Viewport().LocalRect(), bounds = ContentBounds();
    Vec2 moved = content->AnchoredPosition();
    // Adds the difference between the wanted and the present low edge. With a view from 0 to 100
    // and content of 300, position 1 wants that edge at -200.
    Along(moved, axis) += Along(view.Min() - position * (bounds.Size() - view.Size()) - bounds.Min(), axis);
    content->SetAnchoredPosition(moved);
    // Left running, the old speed would carry the content away from the place just set. The other
    // axis keeps its own.
    Along(velocity, axis) = 0;
}

void ScrollView::Reveal(const Node& node) {
    Layout::Flush();
    const auto corners = node.WorldCorners();
    const Vec2 min = Viewport().FromWorld(corners[0]), max = Viewport().FromWorld(corners[2]);
    const Rect view = Viewport().LocalRect();
    const Vec2 shift = (glm::max(view.Min() - min, 0.0f) + glm::min(view.Max() - max, 0.0f)) * AxisMask();
    content->SetAnchoredPosition(content->AnchoredPosition() + shift + Correction(shift));
    StopMovement();
}

void ScrollView::ShiftDragStart(Vec2 offset) {
    // Both move together: without the first the next `OnDrag` would undo the caller's move,
    // without the second it would be measured as speed.
    contentStart += offset;
    lastPosition += offset;
}

void ScrollView::OnBeginDrag(PointerEvent& event) {
    dragging = true;
    pointerStart = PointerIn(Viewport(), event.Position);
    contentStart = lastPosition = content->AnchoredPosition();
}

void ScrollView::OnDrag(PointerEvent& event) {
    if (!dragging) return;
    const Vec2 wanted = contentStart + PointerIn(Viewport(), event.Position) - pointerStart;
    Vec2 shift = (wanted - content->AnchoredPosition()) * AxisMask();
    const Vec2 correction = Correction(shift);
    shift += correction;
    if (movement == Movement::Elastic) {
        // The shift now ends at the edge, and the correction points back from the overshoot, so
        // subtracting its stretched form lets part of it through: 100 past the end in a view of
        // 550 shows as 50.
        shift -= Vec2(Stretch(correction.x, Viewport().Width()), Stretch(correction.y, Viewport().Height()));
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + shift);
}

void ScrollView::OnWheel(PointerEvent& event) {
    Vec2 notches = -event.ScrollDelta;
    // Lets an ordinary vertical wheel drive a horizontal view; scrolling down moves the content
    // left, towards its end.
    if (direction == Direction::Horizontal && std::abs(notches.y) > std::abs(notches.x)) notches.x = -notches.y;
    const Vec2 shift = notches * sensitivity * AxisMask();
    content->SetAnchoredPosition(content->AnchoredPosition() + shift + Correction(shift));
    StopMovement();
}

void ScrollView::AdvanceAll() {
    // Iterates over a copy, because a handler of `OnValueChanged` may enable or disable views and
    // so change the list.
    for (const auto& view : std::vector(Global<ShownScrollViews>().Views)) {
        if (view && view->IsActiveAndEnabled() && view->content)
            Guarded([&] { view->Advance(Time().UnscaledDeltaTime()); });
    }
}

void ScrollView::Advance(float elapsed) {
    if (!dragging) {
        Coast(elapsed);
    } else if (inertia && elapsed > 0) {
        // Blends towards the latest speed, by about 0.42 at 60 frames a second, so one uneven
        // frame doesn't decide the throw.
        velocity = Lerp(velocity, (content->AnchoredPosition() - lastPosition) / elapsed, elapsed * SpeedTracking);
    }
    lastPosition = content->AnchoredPosition();
    Report();
}

void ScrollView::Coast(float elapsed) {
    Vec2 shift = velocity * elapsed * AxisMask();
    const Vec2 correction = Correction(shift);
    // Content that changed size under a resting view is put right at once, not seen sliding into place.
    const bool resized = ContentBounds().Size() != reportedBounds.Size() && velocity == Vec2(0);
    for (int axis = 0; axis < 2; ++axis) {
        if (correction[axis] == 0) {
            velocity[axis] *= std::pow(SpeedKept, elapsed);
        } else if (movement == Movement::Clamped || resized || std::abs(correction[axis]) < 0.5f) {
            shift[axis] += correction[axis];
            velocity[axis] = 0;
        } else {
            // The exponential makes the return independent of frame rate; at 60 frames a second it
            // covers about a fifth of the remaining way each frame.
            shift[axis] += correction[axis] * (1 - std::exp(-ReturnRate * elapsed));
            velocity[axis] *= std::exp(-OvershootBraking * elapsed);
        }
        if (std::abs(velocity[axis]) < SlowestCoast) velocity[axis] = 0;
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + shift);
}

void ScrollView::Report() {
    const Rect view = Viewport().LocalRect(), bounds = ContentBounds();
    if (bounds == reportedBounds && view == reportedView) return;
    // Stored before the event is raised, so a handler that moves the content causes another report
    // next frame.
    reportedBounds = bounds;
    reportedView = view;
    if (scrollbar) {
        const Axis axis = scrollbar->Direction();
        scrollbar->GetNode().SetActive(Along(bounds.Size() - view.Size(), axis) > 1);
        scrollbar->Show(Along(NormalizedPosition(), axis), Along(view.Size() / glm::max(bounds.Size(), 1.0f), axis));
    }
    OnValueChanged.Raise(NormalizedPosition());
}

REGISTER_COMPONENT(Scrollbar);
REGISTER_COMPONENT(ScrollView);

}  // namespace Engine
