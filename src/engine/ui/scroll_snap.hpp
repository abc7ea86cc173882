#pragma once

#include <optional>
#include <vector>

#include "engine/input/pointer.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

/// A horizontal strip of panels that comes to rest with one in the middle. At rest it leaves its content alone, so a
/// caller may move that by hand; a looping strip keeps wrapping its panels around. With `centerShort`, a row of panels
/// that fits in the view rests with the row in the middle instead, between two panels when they are even in number.
class ScrollSnap : public Component, public IDragHandler, public IWheelHandler {
public:
    /// The panel nearest the middle, whenever the player moves the strip. Never raised by `GoToPanel`.
    Event<int> OnPanelSelecting;
    /// The panel that the strip sets off for.
    Event<int> OnPanelSelected;
    /// Each frame on the way there.
    Event<> OnPanelChanging;
    /// The strip has come to rest, even if on the panel it started from.
    Event<int> OnPanelChanged;

    Node& Content() const { return *content; }
    int PanelCount() const { return static_cast<int>(panels.size()); }
    Node& Panel(int index) const { return *panels.at(index); }
    /// Makes the node a child of the content. The index is clamped.
    void Add(Node& panel, int index);
    /// Forgets the panels, which stay the caller's to return or destroy, and goes back to the start.
    void Clear();

    /// Where it last came to rest.
    int CurrentPanel() const { return currentPanel; }
    int CenteredPanel() const { return IndexOf(NearestSlot(Offset())); }
    bool IsMoving() const { return dragging || targetSlot.has_value(); }
    /// Glides there; `OnPanelChanged` always follows, after this call. The index is clamped. `speed` holds for this
    /// move only.
    void GoToPanel(int index, std::optional<float> speed = std::nullopt);
    /// At once; raises `OnPanelSelected` and `OnPanelChanged` before it returns.
    void JumpToPanel(int index);

    bool Looping() const { return looping; }
    void SetLooping(bool value);
    void SetDraggable(bool value) { draggable = value; }
    /// Happens by itself every frame; for callers that need the panels in place now.
    void ArrangePanels();

    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnWheel(PointerEvent& event) override;

protected:
    void Bind(Binder& bind) override;
    void Awake() override;
    void OnDisable() override { dragging = false; }
    void LateUpdate() override;

private:
    // A slot is a place on the endless strip; the offset is the fractional slot in the middle.
    float Pitch() const;
    float Offset() const { return -content->AnchoredPosition().x / Pitch(); }
    void SetOffset(float offset);
    int NearestSlot(float offset) const;
    bool RestsInMiddle() const;
    /// Where the strip stands once it has come to rest on a slot.
    float RestingOffset(int slot) const;
    int SlotOf(int index) const;
    int IndexOf(int slot) const;
    void SetOff(int slot, float speed);
    void ChooseByHand(int slot);
    void Glide(float elapsed);
    void Arrive(int slot);

    Ref<Node> content;
    std::vector<Ref<Node>> panels;
    std::optional<float> pitch;
    float gap = 20;
    float sideScale = 1;
    float snapSpeed = 10;
    bool looping = false;
    bool draggable = true;
    bool centerShort = false;

    int currentPanel = 0;
    std::optional<int> targetSlot;
    float glideSpeed = 0;
    bool dragging = false;
    float pointerStart = 0, offsetStart = 0, lastOffset = 0, velocity = 0;
};

}  // namespace Engine
