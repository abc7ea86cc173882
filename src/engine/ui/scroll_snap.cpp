/*
 * Moves a strip of panels sideways under drags, wheel steps and calls, and brings it to rest on a
 * panel. Positions are offsets counted in panels, and Pitch turns them into units. When looping,
 * slots run on without end and IndexOf folds them back onto panels. A choice sets a target slot,
 * LateUpdate glides towards it, and Arrive ends the move and reports the panel.
 */
#include "engine/ui/scroll_snap.hpp"

#include "engine/input/hit_test.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

/// A fling carries the strip as far as it would go in this many seconds.
constexpr float FlingReach = 0.18f;
// Share of the way, per second, that the tracked velocity moves towards the latest measurement.
constexpr float SpeedTracking = 25;
// Share of a drag beyond the first or last panel that the strip follows.
constexpr float PullPastEnd = 0.3f;
/// In units per second, so that the last stretch of a glide does not drag on.
constexpr float SlowestGlide = 60;

}  // namespace

void ScrollSnap::Bind(Binder& bind) {
    bind("content", content);
    bind.Attribute("pitch", pitch);
    bind.Attribute("gap", gap);
    bind.Attribute("sideScale", sideScale);
    bind.Attribute("snapSpeed", snapSpeed);
    bind.Attribute("looping", looping);
    bind.Attribute("draggable", draggable);
    bind.Attribute("centerShort", centerShort);
}

void ScrollSnap::Awake() {
    // Panels added from code before this point take the place of the authored children.
    if (!panels.empty()) return;
    for (const auto& authored : content->ChildRefs()) {
        if (authored->ActiveSelf()) Add(*authored, PanelCount());
    }
}

void ScrollSnap::Add(Node& panel, int index) {
    // Removing the panel first makes a second Add move it, and the index is then clamped to the
    // shortened list.
    std::erase(panels, Ref<Node>(panel));
    panels.emplace(panels.begin() + std::clamp(index, 0, PanelCount()), panel);
    // Read before the parent and anchors change, as those can alter it; with both anchors at one
    // point, the size delta is the full size.
    const Vec2 size = panel.Size();
    panel.SetParent(content.Get());
    panel.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    panel.SetPivot(Vec2(0.5f));
    panel.SetSizeDelta(size);
    ArrangePanels();
}

void ScrollSnap::Clear() {
    panels.clear();
    targetSlot.reset();
    dragging = false;
    currentPanel = 0;
    SetOffset(0);
}

void ScrollSnap::SetLooping(bool value) {
    looping = value;
    ArrangePanels();
}

// An authored pitch is used without the gap. The floor of 1 keeps divisions by the pitch valid.
float ScrollSnap::Pitch() const {
    return std::max(pitch.value_or((!panels.empty() && panels.front() ? panels.front()->Width() : 0) + gap), 1.0f);
}

void ScrollSnap::SetOffset(float offset) {
    content->SetAnchoredPosition({-offset * Pitch(), content->AnchoredPosition().y});
}

int ScrollSnap::NearestSlot(float offset) const {
    const int slot = RoundToInt(offset);
    return looping ? slot : std::clamp(slot, 0, std::max(PanelCount() - 1, 0));
}

bool ScrollSnap::RestsInMiddle() const {
    if (!centerShort || looping || panels.empty() || !panels.front()) return false;
    const float row = static_cast<float>(PanelCount() - 1) * Pitch() + panels.front()->Width();
    return row <= content->Parent()->Width();
}

// A short row rests at its middle whichever slot is chosen: 4 panels rest at offset 1.5.
float ScrollSnap::RestingOffset(int slot) const {
    return RestsInMiddle() ? static_cast<float>(PanelCount() - 1) / 2 : static_cast<float>(slot);
}

int ScrollSnap::IndexOf(int slot) const {
    // The second remainder handles negative slots: with 5 panels, slot -1 becomes panel 4.
    return panels.empty() ? 0 : (slot % PanelCount() + PanelCount()) % PanelCount();
}

int ScrollSnap::SlotOf(int index) const {
    index = std::clamp(index, 0, std::max(PanelCount() - 1, 0));
    if (!looping || panels.empty()) return index;
    // Picks the repeat of the panel nearest the present offset: with 5 panels at offset 4.6, panel
    // 0 is at slot 5, so the way there is short.
    return index + PanelCount() * RoundToInt((Offset() - static_cast<float>(index)) / static_cast<float>(PanelCount()));
}

void ScrollSnap::ArrangePanels() {
    // A panel that went back to its pool is no longer ours to move.
    std::erase_if(panels, [this](const Ref<Node>& panel) { return !panel || panel->Parent() != content.Get(); });
    const float offset = Offset(), step = Pitch();
    for (int index = 0; index < PanelCount(); ++index) {
        const auto slot = static_cast<float>(SlotOf(index));
        panels[index]->SetAnchoredPosition({slot * step, 0});
        if (sideScale != 1) panels[index]->SetLocalScale(Lerp(1.0f, sideScale, std::abs(slot - offset)));
    }
}

void ScrollSnap::GoToPanel(int index, std::optional<float> speed) {
    SetOff(SlotOf(index), speed.value_or(snapSpeed));
}

void ScrollSnap::JumpToPanel(int index) {
    const int slot = SlotOf(index);
    SetOff(slot, snapSpeed);
    Arrive(slot);
}

void ScrollSnap::SetOff(int slot, float speed) {
    dragging = false;
    targetSlot = slot;
    glideSpeed = speed;
    OnPanelSelected.Raise(IndexOf(slot));
}

void ScrollSnap::ChooseByHand(int slot) {
    if (panels.empty()) return;
    OnPanelSelecting.Raise(IndexOf(slot));
    SetOff(slot, snapSpeed);
}

void ScrollSnap::Arrive(int slot) {
    targetSlot.reset();
    currentPanel = IndexOf(slot);
    // Uses the index, not the slot, so a looping strip returns to its first round. ArrangePanels
    // must follow at once to move the panels by the same amount.
    SetOffset(RestingOffset(currentPanel));
    ArrangePanels();
    OnPanelChanged.Raise(currentPanel);
}

void ScrollSnap::OnBeginDrag(PointerEvent& event) {
    if (!draggable || panels.empty()) return;
    dragging = true;
    targetSlot.reset();
    // Measured in the parent's space, because the content itself moves during the drag.
    pointerStart = PointerIn(*content->Parent(), event.Position).x;
    offsetStart = lastOffset = Offset();
    velocity = 0;
}

void ScrollSnap::OnDrag(PointerEvent& event) {
    if (!dragging || panels.empty()) return;
    // Counted from the start of the drag, so the damping past the ends does not build up. With 5
    // panels, a wanted offset of 5 shows as 4.3.
    const float wanted = offsetStart - (PointerIn(*content->Parent(), event.Position).x - pointerStart) / Pitch();
    const float inRange = looping ? wanted : std::clamp(wanted, 0.0f, static_cast<float>(PanelCount() - 1));
    SetOffset(Lerp(inRange, wanted, PullPastEnd));
    OnPanelSelecting.Raise(CenteredPanel());
}

void ScrollSnap::OnEndDrag(PointerEvent&) {
    // The velocity shifts the choice: offset 1.2 at 3 panels per second reaches 1.74 and picks
    // slot 2.
    if (std::exchange(dragging, false)) ChooseByHand(NearestSlot(Offset() + velocity * FlingReach));
}

void ScrollSnap::OnWheel(PointerEvent& event) {
    const float notches = event.ScrollDelta.x - event.ScrollDelta.y;
    if (!draggable || dragging || notches == 0) return;
    // Counts from the target of a running glide, so quick wheel steps add up, one panel for each
    // event.
    ChooseByHand(
        NearestSlot(static_cast<float>(targetSlot.value_or(NearestSlot(Offset()))) + std::copysign(1.0f, notches)));
}

void ScrollSnap::Glide(float elapsed) {
    const float remaining = RestingOffset(*targetSlot) - Offset();
    const float stride =
        std::max(std::abs(remaining) * (1 - std::exp(-glideSpeed * elapsed)), SlowestGlide * elapsed / Pitch());
    if (stride >= std::abs(remaining)) return Arrive(*targetSlot);
    SetOffset(Offset() + std::copysign(stride, remaining));
    OnPanelChanging.Raise();
}

void ScrollSnap::LateUpdate() {
    const float elapsed = Time().UnscaledDeltaTime();
    if (dragging && elapsed > 0) {
        // Measured each frame rather than in OnDrag, so holding the pointer still lets the
        // velocity die away before release.
        velocity = Lerp(velocity, (Offset() - lastOffset) / elapsed, elapsed * SpeedTracking);
        lastOffset = Offset();
    }
    if (targetSlot) Glide(elapsed);
    // Centres a short row again when panels were added or resized while it was at rest.
    if (!IsMoving() && RestsInMiddle()) SetOffset(RestingOffset(0));
    ArrangePanels();
}

REGISTER_COMPONENT(ScrollSnap);

}  // namespace Engine
