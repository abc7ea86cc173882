/*
 * Declares a popup that shows one reward and keeps the back key from closing it during a tutorial.
 */
#pragma once

#include "app/screens/currency_reward_popup_parameters.hpp"
#include "framework/popups/base_popup.hpp"
#include "home/tutorial/tutorial_highlight_element.hpp"

namespace Halvery::Vantrel::Screens {

/// Presents an amount of a currency. Granting it is the opener's business.
class CurrencyRewardPopup : public BasePopup {
public:
    using Parameters = CurrencyRewardPopupParameters;

    static constexpr const char* GUIName = "CurrencyRewardPopup";

    // Gives a tutorial the highlight element on the close button; it is set in Bind.
    Ref<TutorialHighlightElement> ButtonTutorial() const { return buttonHighlightElement; }

private:
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override;
    void OnBackButtonPressed() override;

    Ref<Label> rewardAmountText;
    Ref<Image> rewardImage;
    Ref<Label> buttonText;
    Ref<TutorialHighlightElement> buttonHighlightElement;
    // Copied from the parameters at initialisation, for OnBackButtonPressed to read later.
    bool tutorialActive = false;
};

}  // namespace Halvery::Vantrel::Screens
