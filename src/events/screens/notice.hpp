#pragma once

#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"

namespace Halvery::Vantrel {

/// A message that can only be confirmed.
inline void ShowNotice(std::string title, std::string message, Action onConfirm = {}, std::string buttonText = "Ok") {
    ConfirmationPopupParameters parameters;
    parameters.Title = std::move(title);
    parameters.Message = std::move(message);
    parameters.ConfirmButtonText = std::move(buttonText);
    parameters.ForceConfirmation = true;
    parameters.OnConfirm = std::move(onConfirm);
    UI().ActivateGUI("ConfirmationPopup", parameters);
}

/// A small message that stays until it is closed.
inline void ShowClosableMessage(std::string message) {
    GenericSmallPopupParameters parameters;
    parameters.Message = std::move(message);
    parameters.CloseButtonEnabled = true;
    UI().ActivateGUI("GenericSmallPopup", parameters);
}

}  // namespace Halvery::Vantrel
