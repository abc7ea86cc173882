/*
 * Declares the yes-or-no popup that other confirmations build on; a derived class can replace the
 * confirm step and reuse the rest.
 */
#pragma once

#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"

namespace Halvery::Vantrel {

/// Asks yes or no.
class ConfirmationPopup : public BasePopup {
public:
    static constexpr char GUIName[] = "ConfirmationPopup";
    using Parameters = ConfirmationPopupParameters;

    virtual void OnConfirm();

protected:
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    void OnBackButtonPressed() override;

    Ref<Button> confirmButton;
    Ref<Button> cancelButton;

private:
    void ShowMessage();
    void ShowButtons();

    Sprite mainButtonSprite;
    Sprite secondaryButtonSprite;
    // Starts as a default object so that the handlers can read it even if the popup was opened
    // without valid parameters.
    std::shared_ptr<Parameters> parameters = std::make_shared<Parameters>();
};

}  // namespace Halvery::Vantrel
