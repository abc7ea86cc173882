#pragma once

#include "framework/popups/base_popup.hpp"
#include "framework/popups/popup_parameters.hpp"

namespace Halvery::Vantrel {

/// Offers to try a failed operation again, as often as it takes.
class RetryPopup : public BasePopup {
public:
    static constexpr char GUIName[] = "RetryPopup";
    using Parameters = RetryPopupParameters;

    void Close() override;

protected:
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    void OnBackButtonPressed() override { Close(); }
    virtual void DeactivateSelf() { UI().DeactivateGUI(GUIName); }

private:
    Task<> Retry();
    void SetButtonsEnabled(bool value);

    Ref<Button> retryButton;
    std::shared_ptr<Parameters> parameters = std::make_shared<Parameters>();
};

}  // namespace Halvery::Vantrel
