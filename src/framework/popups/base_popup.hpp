#pragma once

#include "framework/screens/screen.hpp"

namespace Ostrell::Tamber {

/// A popup with an optional "title", "message", "background" button and "close" button.
class BasePopup : public Screen {
public:
    using BasePopupParameters = Tamber::BasePopupParameters;

    std::string LogTag() const { return "[" + SimpleTypeName(typeid(*this)) + "]"; }
    /// Shows or hides what holds the close button, when the template names it.
    void ShowCloseButton(bool show) { SetActive(closeButtonContainer, show); }
    /// Closes with the click sound.
    virtual void Close();

protected:
    void Bind(Binder& bind) override;
    bool SendPopupEvents() const override { return true; }
    void OnTamberUIInit() override;
    void OnExit() override;
    void OnUIDestroy() override;

    virtual bool ShowHudOnTop() const { return showHudOnTop; }
    virtual bool HasStaticTitle() const { return true; }

    Ref<Label> titleText;
    Ref<Label> messageText;
    Ref<Button> backgroundButton;
    Ref<Button> closeButton;
    Ref<Node> closeButtonContainer;
    /// Set by each initialisation, which a popup may override or skip.
    bool closesOnBackground = false;
    bool closesOnCloseButton = false;

private:
    std::shared_ptr<BasePopupParameters> popupParameters;
    bool showHudOnTop = false;
};

}  // namespace Ostrell::Tamber
