/*
 * Gives popups their shared text, closing buttons and completion callback. Bind wires up whichever
 * parts the template has, and OnTamberUIInit fills them from the parameters. Leaving the popup
 * runs the Completed callback, after the screen's own exit work.
 */
#include "framework/popups/base_popup.hpp"

#include "framework/services.hpp"

namespace Ostrell::Tamber {

REGISTER_COMPONENT(BasePopup);

void BasePopup::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind.Optional("title", titleText);
    bind.Optional("message", messageText);
    bind.Optional("background", backgroundButton);
    bind.Optional("close", closeButton);
    bind.Optional("closeButtonContainer", closeButtonContainer);
    bind.Attribute("showHudOnTop", showHudOnTop);
    // The flag is read at click time, so a derived popup can still change it in its own
    // initialisation.
    bind.OnOptionalClick("background", [this] {
        if (closesOnBackground) Close();
    });
    bind.OnOptionalClick("close", [this] {
        if (closesOnCloseButton) Close();
    });
}

void BasePopup::OnTamberUIInit() {
    popupParameters = GetParameters<BasePopupParameters>();
    // A title in the parameters wins over the static one; with neither, the label is left as it
    // is.
    if (popupParameters && !popupParameters->Title.empty()) {
        SetText(titleText, popupParameters->Title);
    } else if (HasStaticTitle()) {
        SetTextForID(titleText, GetStringID("Title"));
    }
    if (popupParameters) SetText(messageText, popupParameters->Message);

    // Turned on again at each initialisation, since a derived popup may have cleared one the last
    // time. Derived classes must change them after calling this method.
    closesOnBackground = closesOnCloseButton = true;
    if (ShowHudOnTop()) UI().RegisterShowHudOver(Root());

    customPopupName.reset();
    if (popupParameters && !popupParameters->CustomPopupName.empty())
        customPopupName = popupParameters->CustomPopupName;
}

void BasePopup::OnExit() {
    Screen::OnExit();
    // The callback may open this popup again, with other parameters.
    if (const auto parameters = popupParameters; parameters && parameters->Completed) parameters->Completed();
}

void BasePopup::OnUIDestroy() {
    UI().UnregisterShowHudOver(Root());
}

void BasePopup::Close() {
    Deactivate();
    PlayButtonClick();
}

}  // namespace Ostrell::Tamber
