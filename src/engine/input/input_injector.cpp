/*
 * Plays the part of a user by putting events into the display's own queue, so that they take the
 * same way through EventSystem as real input. Send stamps each event with the remembered
 * `position` and then calls step(), which is also what every wait repeats. Actions on a node first
 * look for a pixel where a press would reach it, and return false if there is none.
 */
#include "engine/input/input_injector.hpp"

#include "engine/input/event_system.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/render/display.hpp"
#include "engine/ui/selectable.hpp"

namespace Engine {
namespace {

constexpr int GlideFrames = 12;
constexpr int RestFrames = 20;
constexpr Seconds LongestWaitForPress{1};

Vec2 PixelOf(const Node& node, Vec2 fraction) {
    return LocalToPixel(node, node.LocalRect().Min() + node.Size() * fraction);
}

// Whether a press on `hit` counts as one on `node`: either `hit` lies within it, or `node` is part
// of the control that takes the press, as a label is part of its button. A control that is not
// interactable does not count.
bool Leads(Node& hit, const Node& node) {
    const Node* control = FindHandler<IPointerClickHandler>(&hit);
    if (!control) control = FindHandler<IPointerDownHandler>(&hit);
    if (!hit.IsWithin(node) && !(control && node.IsWithin(*control))) return false;
    const auto* selectable = control ? control->GetComponent<Selectable>() : nullptr;
    if (selectable && !selectable->IsInteractable()) return false;
    // A control is not pressed by pressing another one inside it.
    return !node.GetComponent<Selectable>() || control == &node;
}

}  // namespace

std::optional<Vec2> InputInjector::Reach(const Node& node) {
    if (!node.ActiveInHierarchy() || !Input().Enabled()) return std::nullopt;
    const Rect display = Rect::FromCorners({}, Global<Display>().PixelSize());
    // The middle is tried first, then points nearer the edges, 25 in all, so a partly covered node
    // can still be reached. On a width of 200 pixels, 0.08 is 16 pixels in.
    constexpr std::array Fractions{0.5f, 0.25f, 0.75f, 0.08f, 0.92f};
    for (const float y : Fractions) {
        for (const float x : Fractions) {
            const Vec2 pixel = PixelOf(node, {x, y});
            Node* hit = display.Contains(pixel) ? HitTest(pixel) : nullptr;
            if (hit && Leads(*hit, node)) return pixel;
        }
    }
    return std::nullopt;
}

std::string InputInjector::Obstacle(const Node& node) {
    if (!node.ActiveInHierarchy()) return "it is hidden";
    if (!Input().Enabled()) return "input is switched off";
    if (const auto* control = node.GetComponentInParent<Selectable>(); control && !control->IsInteractable())
        return "it is disabled";
    // Only the middle is asked here, while Reach tries other points too.
    const Node* hit = HitTest(PixelOf(node, Vec2(0.5f)));
    return hit ? "it is covered by " + hit->Path() : "nothing there takes the pointer";
}

void InputInjector::Send(InputEvent event) {
    event.Position = position;
    auto& queue = Global<Display>().Input;
    queue.push_back(std::move(event));
    step();
}

// A press that comes too early would be dropped by EventSystem. After LongestWaitForPress the
// caller goes on regardless.
void InputInjector::WaitUntilPressCounts() {
    const Stopwatch waited;
    while (Input().Enabled() && !Input().AcceptsPress() && waited.Elapsed() < LongestWaitForPress) step();
}

void InputInjector::Press(Vec2 pixel) {
    WaitUntilPressCounts();
    position = pixel;
    Send({.Type = InputEvent::Kind::PointerDown});
}

void InputInjector::Move(Vec2 pixel) {
    position = pixel;
    Send({.Type = InputEvent::Kind::PointerMove});
}

void InputInjector::Release() {
    Send({.Type = InputEvent::Kind::PointerUp});
}

bool InputInjector::PressOn(const Ref<Node>& node) {
    // Waiting comes before Reach, because the steps may move, hide or uncover the node.
    WaitUntilPressCounts();
    const auto pixel = node ? Reach(*node) : std::nullopt;
    if (pixel) Press(*pixel);
    return pixel.has_value();
}

void InputInjector::Tap(Vec2 pixel) {
    Press(pixel);
    Release();
}

bool InputInjector::Tap(const Ref<Node>& node) {
    return Hold(node, Seconds(0));
}

bool InputInjector::Hold(const Ref<Node>& node, Seconds duration) {
    if (!PressOn(node)) return false;
    for (const Stopwatch held; held.Elapsed() < duration;) step();
    Release();
    return true;
}

bool InputInjector::Carry(const Ref<Node>& node, Vec2 offset) {
    if (!PressOn(node)) return false;
    for (const Stopwatch held; held.Elapsed() < Seconds(0.6);) step();
    // `position` is the pixel that PressOn chose, so the offset counts from there and not from the
    // node's middle.
    Glide(position + offset, false);
    return true;
}

void InputInjector::Glide(Vec2 to, bool fling) {
    const Vec2 from = position;
    // Move changes `position`, hence the copy in `from`. A way of 120 pixels takes 12 moves of 10,
    // the last exactly on `to`.
    for (int frame = 1; frame <= GlideFrames; ++frame) Move(Lerp(from, to, static_cast<float>(frame) / GlideFrames));
    // Resting before the release lets the pointer come to a stop; a fling lets go straight after
    // the last move.
    for (int frame = 0; !fling && frame < RestFrames; ++frame) step();
    Release();
}

void InputInjector::Drag(Vec2 from, Vec2 to, bool fling) {
    Press(from);
    Glide(to, fling);
}

bool InputInjector::Drag(const Ref<Node>& node, Vec2 offset, bool fling) {
    if (!PressOn(node)) return false;
    Glide(position + offset, fling);
    return true;
}

void InputInjector::Wheel(Vec2 pixel, float notches) {
    position = pixel;
    Send({.Type = InputEvent::Kind::Wheel, .Scroll = {0, notches}});
}

void InputInjector::Type(std::string_view text) {
    Send({.Type = InputEvent::Kind::Text, .Text = std::string(text)});
}

void InputInjector::PressKey(Key key) {
    Send({.Type = InputEvent::Kind::KeyDown, .Code = key});
    Send({.Type = InputEvent::Kind::KeyUp, .Code = key});
}

}  // namespace Engine
