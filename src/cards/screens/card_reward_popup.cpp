/*
 * Shows the card that was given as a reward and closes on the collect button; its init hands the
 * reward to the event data first and to the card view last.
 */
#include "cards/screens/card_reward_popup_parameters.hpp"
#include "cards/views/card_view.hpp"
#include "framework/popups/base_popup.hpp"

namespace Halvery::Vantrel {

class CardRewardPopup : public BasePopup {
public:
    static constexpr char GUIName[] = "CardRewardPopup";

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("card", cardView);
        bind.OnClick("collect", &CardRewardPopup::Close);
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<CardRewardPopupParameters>();
        // This comes before the base init, which therefore already finds the reward type and
        // amount set.
        if (parameters) SetPopupEventRewardParameters(parameters->RewardType, parameters->RewardAmount);
        BasePopup::OnTamberUIInit();
        if (parameters) cardView->Populate(parameters->RewardCard, BattlePlayType::None);
    }

    Ref<CardView> cardView;
};

REGISTER_COMPONENT(CardRewardPopup);

}  // namespace Halvery::Vantrel
