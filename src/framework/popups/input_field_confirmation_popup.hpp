/*
 * Declares a confirmation whose callbacks can read what the player typed. Its parameters extend
 * the plain confirmation's, so title, message and button texts are handled by the base class,
 * while the input settings are kept here.
 */
#pragma once

#include "engine/ui/input_field.hpp"
#include "framework/popups/confirmation_popup.hpp"

namespace Halvery::Vantrel {

/// A confirmation with one or two text fields.
class InputFieldConfirmationPopup : public ConfirmationPopup {
public:
    static constexpr char GUIName[] = "InputFieldConfirmationPopup";

    struct InputFieldConfirmationParameters : ConfirmationPopupParameters {
        std::string MainInputFieldPlaceholder;
        std::string MainInputFieldInitialValue;
        InputField::ContentType MainInputFieldContentType{};
        /// Without one there is no secondary field.
        std::string SecondaryInputFieldPlaceholder;
        std::string SecondaryInputFieldInitialValue;
        InputField::ContentType SecondaryInputFieldContentType{};
        // When true, confirming runs the callback and leaves the popup open, so a callback that
        // rejects the input can let the player correct it.
        bool KeepPopupOpenOnConfirm = false;
        // Hides the base member of the same name. This popup calls this one, and an action set on
        // the base member is not run.
        std::function<void(InputFieldConfirmationPopup&)> OnConfirm;
        // Also called once during initialisation, before any typing.
        std::function<void(InputFieldConfirmationPopup&)> OnInputFieldValuesChanged;
    };

    const std::string& MainInputTextValue() const { return mainInputField->Text(); }
    std::optional<std::string> SecondaryInputTextValue() const;

    void OnConfirm() override;

private:
    void Bind(Binder& bind) override;
    void OnAwake() override;
    void OnTamberUIInit() override;
    void InputFieldValuesChanged();

    Ref<InputField> mainInputField;
    Ref<InputField> secondaryInputField;
    InputFieldConfirmationParameters inputParameters;
};

}  // namespace Halvery::Vantrel
