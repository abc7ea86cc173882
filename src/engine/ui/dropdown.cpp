/*
 * A selectable control showing one of its texts in a caption and letting the player pick another
 * from a popup of cloned rows. Every change of value passes through Set, which keeps it within the
 * options. Opening fills the rows, sizes and places the list, then scrolls to the chosen row, in
 * that order.
 */
#include "engine/ui/dropdown.hpp"

#include "engine/render/display.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/scroll_view.hpp"

namespace Engine {
namespace {

constexpr float TallestList = 340;
constexpr float ListGap = 6;

}  // namespace

void Dropdown::Bind(Binder& bind) {
    Selectable::Bind(bind);
    bind("label", caption);
    bind("popup", popup);
    bind("list", list);
    bind("option", prototype);
    bind.OnClick("blocker", &Dropdown::Hide);
    bind.Attribute("options", options);
    bind.Attribute("value", value);
    // Runs after both attributes are read, so the authored value is clamped against the authored
    // options.
    Set(value, false);
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    if (popup) Hide();
}

void Dropdown::SetOptions(std::vector<std::string> texts) {
    options = std::move(texts);
    Set(value, false);
    if (IsOpen()) Show();
}

void Dropdown::Set(int index, bool notify) {
    // With no options the upper bound would be -1, so it is raised to 0 and value rests at 0. The
    // cast comes before the subtraction because an unsigned size of 0 would wrap.
    index = std::clamp(index, 0, std::max(static_cast<int>(options.size()) - 1, 0));
    caption->SetText(options.empty() ? "" : options[index]);
    if (std::exchange(value, index) != index && notify) OnValueChanged.Raise(index);
}

void Dropdown::Show() {
    if (options.empty()) return Hide();
    popup->SetActive(true);
    FillList();
    PlaceList();
    list->Reveal(rows[value]->GetNode());
}

void Dropdown::Hide() {
    popup->SetActive(false);
}

void Dropdown::FillList() {
    while (rows.size() < options.size()) {
        // Rows are only ever appended, so the captured index stays right for the life of the row.
        // Surplus rows are hidden below, not removed: going from five options to three leaves rows
        // 3 and 4 inactive.
        const int index = static_cast<int>(rows.size());
        Button& row = *rows.emplace_back(Clone(prototype, &list->Content()));
        row.GetNode().SetName(fmt::format("option{}", index));
        row.OnClick.Subscribe(this, [this, index] {
            Hide();
            SetValue(index);
        });
    }
    for (int i = 0; i < std::ssize(rows); ++i) {
        Node& row = rows[i]->GetNode();
        row.SetActive(i < std::ssize(options));
        if (!row.ActiveSelf()) continue;
        rows[i]->Caption()->SetText(options[i]);
        if (Node* mark = row.FindChild("chosen")) mark->SetActive(i == value);
    }
}

void Dropdown::PlaceList() {
    // The heights read below depend on the rows just filled, so pending layout must be done first.
    Layout::Flush();
    Node& frame = list->GetNode();
    // The content plus whatever the frame adds around the viewport: content 200, frame 150 and
    // viewport 130 give 220.
    const float height = std::min(list->Content().Height() + frame.Height() - list->Viewport().Height(), TallestList);
    const float lowest = GetNode().ToWorld({0, GetNode().LocalRect().Y - ListGap - height, 0}).y;
    // With 0 the list's top hangs from the control's bottom edge, 6 below it; with 1 its bottom
    // stands 6 above the top edge.
    const float side = lowest < -Display::WorldHeight / 2 ? 1 : 0;
    frame.SetAnchors({0, side}, {1, side});
    frame.SetPivot({0.5f, 1 - side});
    frame.SetAnchoredPosition({0, Lerp(-ListGap, ListGap, side)});
    frame.SetSize({frame.Width(), height});
}

void Dropdown::OnPointerClick(PointerEvent&) {
    if (!IsInteractable()) return;
    if (!IsOpen()) Show();
    PlayClickSound();
}

bool Dropdown::OnKey(const InputEvent& input) {
    if (input.Code != Key::Escape || !IsOpen()) return false;
    Hide();
    return true;
}

REGISTER_COMPONENT(Dropdown);

}  // namespace Engine
