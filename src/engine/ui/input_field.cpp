/*
 * Edits one line of text through keyboard events while the control is selected. Selection starts
 * and ends an edit; in between, OnKey turns events into Insert, Erase and MoveCaret. Text changes
 * pass through Set, which applies the limit, refreshes the view and raises the event. The caret is
 * counted in characters, not bytes, and its place on screen comes from the label's layout.
 */
#include "engine/ui/input_field.hpp"

#include "engine/core/text.hpp"
#include "engine/input/event_system.hpp"
#include "engine/input/hit_test.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"

namespace Engine {
namespace {

constexpr Seconds BlinkTime{0.53};
constexpr char32_t PasswordDot = U'\u2022';

}  // namespace

void InputField::Bind(Binder& bind) {
    Selectable::Bind(bind);
    bind("value", label);
    bind("hint", placeholder);
    bind("caret", caret);
    bind.Optional("focusRing", focusRing);
    bind.Attribute("limit", limit);
    bind.Attribute("type", contentType);
    bind.Attribute("restoreOnEscape", restoreOnEscape);
    bind.Attribute("text", text);
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!std::exchange(editing, false)) return;
    Input().Select(nullptr);
    if (label) Show();
}

int InputField::Length() const {
    return static_cast<int>(Utf8Length(text));
}

void InputField::SetCharacterLimit(int value) {
    limit = value;
    // Runs the present text through Set again, so a lower limit cuts it at once and notifies if
    // anything was lost.
    SetText(text);
}

void InputField::SetContentType(ContentType value) {
    contentType = value;
    Show();
}

void InputField::Set(std::string_view value, bool notify) {
    std::string wanted = Utf8Substring(value, 0, limit > 0 ? static_cast<std::size_t>(limit) : std::string::npos);
    if (wanted == text) return;
    text = wanted;
    // A shorter text may end before the caret, and Show below needs an index that exists.
    caretIndex = std::min(caretIndex, Length());
    Show();
    // Raises the local copy, so a listener that sets the text again does not alter the value being
    // passed round.
    if (notify) OnValueChanged.Raise(wanted);
}

void InputField::Activate() {
    if (IsActiveAndEnabled() && Interactable()) Select();
}

void InputField::Deactivate() {
    if (editing) Input().Select(nullptr);
}

void InputField::OnPointerDown(PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The base class call may have selected the field, which puts the caret at the end; the click
    // then moves it.
    if (!editing) return;
    const float x = PointerIn(label->GetNode(), event.Position).x;
    int index = 0;
    // Counts the characters whose middle lies left of the pointer. With edges at 0, 10 and 20, an
    // x of 12 passes the middle at 5 but not the one at 15, so the caret goes to index 1.
    for (const int length = Length(); index < length && x > (CaretX(index) + CaretX(index + 1)) / 2;) ++index;
    MoveCaret(index);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    editing = true;
    canceled = false;
    // Kept for Cancel, which puts it back.
    textBeforeEdit = text;
    caretIndex = Length();
    Show();
    OnBeginEdit.Raise(std::string(text));
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    // Cleared before Show, so that the caret and focus ring are hidden, and tested so that the end
    // is raised once for each edit.
    if (!std::exchange(editing, false)) return;
    Show();
    OnEndEdit.Raise(std::string(text));
}

bool InputField::OnKey(const InputEvent& input) {
    if (!editing || !IsInteractable()) return false;
    if (input.Type == InputEvent::Kind::Text) {
        Insert(input.Text);
        return true;
    }
    switch (input.Code) {
        case Key::Backspace: Erase(caretIndex - 1); break;
        case Key::Delete: Erase(caretIndex); break;
        case Key::Left: MoveCaret(caretIndex - 1); break;
        case Key::Right: MoveCaret(caretIndex + 1); break;
        case Key::Home: MoveCaret(0); break;
        case Key::End: MoveCaret(Length()); break;
        case Key::Escape: Cancel(); break;
        case Key::Return:
            OnSubmit.Raise(std::string(text));
            Deactivate();
            // Left to the polls, for a popup that Return confirms.
            return false;
        // Keys without a meaning here still count as handled during an edit.
        default: break;
    }
    return true;
}

void InputField::Cancel() {
    canceled = true;
    // Restored before either event, so listeners to OnCancel and OnEndEdit already see the old
    // text.
    if (restoreOnEscape) SetText(textBeforeEdit);
    OnCancel.Raise();
    Deactivate();
}

void InputField::Insert(std::string_view typed) {
    std::u32string added = ToUtf32(typed);
    // An integer field keeps the digits 0 to 9 alone, so a minus sign is dropped as well; the
    // others lose only control characters.
    std::erase_if(added, [this](char32_t code) {
        return contentType == ContentType::Integer ? code < U'0' || code > U'9' : code < U' ' || code == U'\x7f';
    });
    // With a limit of 10 and 8 characters present, typing "abcd" adds "ab".
    if (limit > 0) added = added.substr(0, std::max(limit - Length(), 0));
    const std::u32string joined = ToUtf32(text).insert(caretIndex, added);
    // Moved before SetText, because that call already draws the caret.
    caretIndex += static_cast<int>(added.size());
    SetText(FromUtf32(joined));
}

void InputField::Erase(int index) {
    // Backspace at the start passes -1 and Delete at the end passes the length; both do nothing.
    if (index < 0 || index >= Length()) return;
    caretIndex = index;
    SetText(FromUtf32(ToUtf32(text).erase(index, 1)));
}

void InputField::MoveCaret(int index) {
    caretIndex = std::clamp(index, 0, Length());
    ShowCaret();
}

float InputField::CaretX(int index) const {
    const auto& characters = label->Layout().Characters;
    const Rect box = label->GetNode().LocalRect();
    // An empty text has no characters to measure, so the caret stands where the alignment would
    // start them: the middle of the box for 0.5.
    if (characters.empty()) return box.X + box.Width * label->Style().Alignment.x;
    if (index < std::ssize(characters)) return characters[index].Origin.x;
    return characters.back().Origin.x + characters.back().Advance;
}

void InputField::Show() {
    // One dot for each character keeps caret indices valid for the dotted text. Plain text is used
    // so that typed markup shows as typed.
    label->SetPlainText(contentType == ContentType::Password ? FromUtf32(std::u32string(Length(), PasswordDot)) : text);
    placeholder->GetNode().SetActive(text.empty());
    if (focusRing) focusRing->SetActive(editing);
    ShowCaret();
}

void InputField::ShowCaret() {
    // The old blink must end first, or it would go on toggling the caret beside the new one.
    // Restarting also shows the caret steadily just after each move.
    blinking.Stop();
    caret->SetActive(editing);
    Node& line = label->GetNode();
    float scrolled = 0;
    if (editing) {
        // A line longer than the field slides along to keep the caret in view.
        const float x = CaretX(caretIndex);
        const Rect box = line.LocalRect();
        const float furthest = std::min(box.Max().x - CaretX(Length()), 0.0f);
        // Keeps the present offset where it can. In a box from -50 to 50 with text from -50 to
        // 110, a caret at the end needs -60; moving it back to -50 brings the offset to 0.
        scrolled = std::min(std::max({line.AnchoredPosition().x, furthest, box.X - x}), box.Max().x - x);
        caret->SetLocalPosition({x, caret->LocalPosition().y, 0});
        blinking = Blink();
    }
    line.SetAnchoredPosition({scrolled, line.AnchoredPosition().y});
}

Routine InputField::Blink() {
    while (true) {
        co_await RealDelay(BlinkTime);
        caret->SetActive(!caret->ActiveSelf());
    }
}

REGISTER_COMPONENT(InputField);

}  // namespace Engine
