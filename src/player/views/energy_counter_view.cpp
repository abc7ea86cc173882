/*
 * Shows the player's energy as current over maximum and runs the recharge clock while the view is
 * enabled. OnEnable starts the Recharge routine and subscribes RefreshText to the player's
 * recharge event. A tap leads either to a notice that energy is full or to the purchase popup,
 * whose success comes back through PlayRechargeAnimation.
 */
#include "player/views/energy_counter_view.hpp"

#include "app/audio/sound_id.hpp"
#include "engine/animation/animator.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/utility/utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/buy_energy_popup_parameters.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(EnergyCounterView);

void EnergyCounterView::Bind(Binder& bind) {
    bind("value", energyText);
    bind.Self(animator);
    bind.Attribute("rechargeAnimation", rechargeAnimation);
    bind.Attribute("rechargeRefreshTextDelay", rechargeRefreshTextDelay);
    bind.OnClick("button", &EnergyCounterView::OnEnergyButtonClicked);
}

void EnergyCounterView::OnEnable() {
    Event<>& recharged = CurrentPlayer().EnergyRecharged;
    // OnDisable stops the routines but leaves this subscription, so without removing it first,
    // enabling the view again would refresh the text twice for one event.
    recharged.Unsubscribe(this);
    recharged.Subscribe(this, &EnergyCounterView::RefreshText);
    RefreshText();
    Recharge();
}

void EnergyCounterView::RefreshText() {
    const Player& player = CurrentPlayer();
    energyText->SetText(fmt::format("{}/{}", player.CurrentEnergy, player.GetMaxEnergy()));
}

Routine EnergyCounterView::Recharge() {
    while (const PlayerPtr player = PlayerDataManager::Instance().Player()) {
        if (player->IsEnergyRechargeReady()) player->RechargeEnergy();
        // Full energy ends the routine, and the next OnEnable starts it anew. The player is
        // fetched again on every pass, and the loop also ends when there is none.
        if (player->HasMaxEnergy()) break;
        // At least one second passes between checks, so a remaining time of 0 or less cannot make
        // the loop spin.
        co_await RealDelay(Seconds(std::max(1, player->GetTimeToNextEnergyRecharge())));
    }
}

void EnergyCounterView::PlayRechargeAnimation(Action animationFinishedCallback) {
    // No routine is started on a view that is not active: the text changes at once and the
    // callback runs before this returns.
    if (!IsActiveAndEnabled()) {
        RefreshText();
        if (animationFinishedCallback) animationFinishedCallback();
        return;
    }
    animator->Play(rechargeAnimation);
    PlaySound(SoundId::PoofAppear);
    if (animationFinishedCallback) CallAfterAnimation(std::move(animationFinishedCallback));
    RefreshTextLater();
}

Routine EnergyCounterView::RefreshTextLater() {
    co_await Delay(rechargeRefreshTextDelay);
    RefreshText();
}

Routine EnergyCounterView::CallAfterAnimation(Action callback) {
    co_await NextFrame();
    co_await animator->WaitUntilStateEnds(rechargeAnimation);
    callback();
}

void EnergyCounterView::OnEnergyButtonClicked() {
    const Player& player = CurrentPlayer();
    if (player.HasMaxEnergy()) {
        GenericSmallPopupParameters parameters;
        parameters.Message = Localized("Energy_Full_Message");
        parameters.Delay = Seconds(3.5);
        UI().ActivateGUI("GenericSmallPopup", parameters);
    } else {
        BuyEnergyPopupParameters parameters;
        parameters.Source = purchaseEnergySource;
        parameters.Message =
            Localized("UI_BuyEnergyPopup_Message",
                      {{"time", Utility::SecondsToString(player.GetTimeToNextEnergyRecharge(), false)}});
        // The popup is closed first, so that the animation plays in view.
        parameters.BuyEnergySucceeded = KeepAlive([this] {
            UI().DeactivateGUI("BuyEnergyPopup");
            PlayRechargeAnimation();
        });
        UI().ActivateGUI("BuyEnergyPopup", parameters);
    }
    PlaySound(SoundId::ButtonClick);
}

}  // namespace Halvery::Vantrel
