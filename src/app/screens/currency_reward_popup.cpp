/*
 * Fills the reward popup from its parameters and finds the currency's sprite by analytics name.
 * Opened without parameters, it works with default ones.
 */
#include "app/screens/currency_reward_popup.hpp"

#include "engine/scene/binder.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"
#include "player/currencies/currency_config.hpp"

namespace Halvery::Vantrel::Screens {

REGISTER_COMPONENT(CurrencyRewardPopup);

void CurrencyRewardPopup::Bind(Binder& bind) {
    BasePopup::Bind(bind);
    bind("amount", rewardAmountText);
    bind("reward", rewardImage);
    bind("close/label", buttonText);
    bind("close", buttonHighlightElement);
}

void CurrencyRewardPopup::OnTamberUIInit() {
    const auto given = GetParameters<Parameters>();
    const Parameters parameters = given ? *given : Parameters{};
    SetPopupEventRewardParameters(parameters.RewardType, parameters.RewardAmount);
    BasePopup::OnTamberUIInit();
    // Set after the base has initialised, so this value stands whatever the base does.
    closesOnBackground = false;
    tutorialActive = parameters.TutorialActive;

    SetText(rewardAmountText, parameters.RewardAmount);
    // With no text given, the label keeps the one it already has.
    if (!parameters.Button.empty()) SetText(buttonText, parameters.Button);
    const CurrencyConfig& config = CurrencyConfig::Shipped();
    const CurrencyConfig::Config& currency = config.GetConfigByAnalyticsName(parameters.RewardType);
    // An unknown name is recognised by address, so `currency` must stay a reference; a copy would
    // never match. The popup still opens, with the unknown entry's sprite.
    if (&currency == &config.UnknownConfig) {
        Log::Error("{} Unable to find reward info - RewardType[{}] RewardAmount[{}]", LogTag(), parameters.RewardType,
                   parameters.RewardAmount);
    }
    rewardImage->SetSprite(currency.Sprite);
}

void CurrencyRewardPopup::OnBackButtonPressed() {
    if (!tutorialActive) BasePopup::OnBackButtonPressed();
}

}  // namespace Halvery::Vantrel::Screens
