/*
 * Adds text input to the confirmation popup. Each opening copies the parameters, sets up both
 * fields and reports their values once; later edits are reported through the same callback. The
 * callbacks receive the popup itself, so they can read the current text from it.
 */
#include "framework/popups/input_field_confirmation_popup.hpp"

namespace Halvery::Vantrel {
namespace {

void SetUp(InputField& field, const std::string& value, InputField::ContentType type, const std::string& placeholder) {
    // Set without notifying, so the change callback does not run while the fields are half set up.
    field.SetTextWithoutNotify(value);
    field.SetContentType(type);
    field.Placeholder().SetText(placeholder);
}

}  // namespace

REGISTER_COMPONENT(InputFieldConfirmationPopup);

void InputFieldConfirmationPopup::Bind(Binder& bind) {
    ConfirmationPopup::Bind(bind);
    bind("mainInput", mainInputField);
    bind("secondaryInput", secondaryInputField);
}

void InputFieldConfirmationPopup::OnAwake() {
    for (const auto& field : {mainInputField, secondaryInputField}) {
        field->OnValueChanged.Subscribe(this, &InputFieldConfirmationPopup::InputFieldValuesChanged);
    }
}

void InputFieldConfirmationPopup::OnTamberUIInit() {
    ConfirmationPopup::OnTamberUIInit();
    const auto given = GetParameters<InputFieldConfirmationParameters>();
    // The assignment yields the member, so p refers to the stored copy and not to a temporary.
    // Missing parameters give defaults with no callbacks.
    const auto& p = inputParameters = given ? *given : InputFieldConfirmationParameters();
    SetUp(*mainInputField, p.MainInputFieldInitialValue, p.MainInputFieldContentType, p.MainInputFieldPlaceholder);
    SetUp(*secondaryInputField, p.SecondaryInputFieldInitialValue, p.SecondaryInputFieldContentType,
          p.SecondaryInputFieldPlaceholder);
    SetActive(secondaryInputField, !p.SecondaryInputFieldPlaceholder.empty());
    // One report for the initial values, now that both fields are ready.
    InputFieldValuesChanged();
}

std::optional<std::string> InputFieldConfirmationPopup::SecondaryInputTextValue() const {
    // An empty placeholder means the field is hidden, which callers can thus tell from a visible
    // field left blank.
    if (inputParameters.SecondaryInputFieldPlaceholder.empty()) return std::nullopt;
    return secondaryInputField->Text();
}

void InputFieldConfirmationPopup::InputFieldValuesChanged() {
    if (inputParameters.OnInputFieldValuesChanged) inputParameters.OnInputFieldValuesChanged(*this);
}

// Replaces the base version without calling it, because the callback here takes the popup and
// closing is optional.
void InputFieldConfirmationPopup::OnConfirm() {
    OnCallToActionClicked();
    if (inputParameters.OnConfirm) inputParameters.OnConfirm(*this);
    if (!inputParameters.KeepPopupOpenOnConfirm) Close();
}

}  // namespace Halvery::Vantrel
