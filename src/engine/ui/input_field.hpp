#pragma once

#include <string>

#include "engine/ui/selectable.hpp"

namespace Engine {

class Label;

/// One line of text that the player edits while the field has the keyboard.
class InputField : public Selectable {
public:
    NESTED_NAMED_ENUM(ContentType, Standard, Password, Integer);

    InputField() { transition = Transition::Tint; }

    /// Raised on a real change only, also from code.
    Event<std::string> OnValueChanged;
    Event<std::string> OnBeginEdit;
    /// Return was pressed; `OnEndEdit` follows.
    Event<std::string> OnSubmit;
    /// Escape was pressed; `OnEndEdit` follows.
    Event<> OnCancel;
    /// However the edit ended.
    Event<std::string> OnEndEdit;

    const std::string& Text() const { return text; }
    void SetText(std::string_view value) { Set(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Set(value, false); }
    /// In characters; 0 for no limit.
    int CharacterLimit() const { return limit; }
    void SetCharacterLimit(int value);
    void SetContentType(ContentType value);
    Label& TextLabel() const { return *label; }
    Label& Placeholder() const { return *placeholder; }

    bool IsFocused() const { return editing; }
    /// From Escape until the next edit begins. Escape restores the text, unless told not to.
    bool WasCanceled() const { return canceled; }
    void SetRestoreOnEscape(bool value) { restoreOnEscape = value; }
    void Activate();
    void Deactivate();

    void OnPointerDown(PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    bool OnKey(const InputEvent& input) override;

protected:
    void Bind(Binder& bind) override;
    void OnDisable() override;
    void OnResized() override { ShowCaret(); }

private:
    void Set(std::string_view value, bool notify);
    void Insert(std::string_view typed);
    void Erase(int index);
    void MoveCaret(int index);
    void Cancel();
    int Length() const;
    float CaretX(int index) const;
    void Show();
    void ShowCaret();
    Routine Blink();

    Ref<Label> label, placeholder;
    Ref<Node> caret, focusRing;
    std::string text, textBeforeEdit;
    ContentType contentType = ContentType::Standard;
    int limit = 0;
    int caretIndex = 0;
    Task<> blinking;
    bool restoreOnEscape = true;
    bool editing = false;
    bool canceled = false;
};

}  // namespace Engine
