/*
 * Sells a full energy refill for gems in one popup and announces a free refill in another. A tap
 * on the buy button leads through the shop manager's confirmation to PurchaseEnergy, which grants
 * the energy, saves the game and then tells the opener. That coroutine works on its own copies, so
 * it does not depend on the popup that started it. The announcement popup only displays the
 * player's energy and reports its closing.
 */
#include "app/audio/sound_id.hpp"
#include "framework/popups/base_popup.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/buy_energy_popup_parameters.hpp"
#include "shop/screens/energy_recharge_popup_parameters.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

/// Not a member: what has been paid for is granted even when the popup has gone meanwhile.
Task<> PurchaseEnergy(ShopItemPtr item, std::string source, Ref<BasePopup> popup, Action onSuccess) {
    // A source of "Arena" gives the context "Buy Arena Energy".
    const std::string context = "Buy " + source + " Energy";
    if (!co_await ShopManager::Instance().Purchase(item, false, context, 0, true, "energy_recharge")) {
        // The popup may have gone during the wait, so the reference is tested first. On this path
        // nothing is granted and onSuccess does not run.
        if (popup) popup->Close();
        co_return;
    }
    // The energy is added before saving, so that the save contains it, and the opener hears of it
    // last and finds the new state in place.
    CurrentPlayer().AddMaxEnergy();
    PlayerDataManager::Instance().SaveGame(false);
    if (onSuccess) onSuccess();
}

}  // namespace

/// Sells a full refill. Its opener closes it after a purchase.
class BuyEnergyPopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("offer", fullyRechargeMessageText);
        bind.OnClick("buy", &BuyEnergyPopup::OnBuyButtonClicked);
        bind.OnClick("wait", &BuyEnergyPopup::Close);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        if (const auto given = GetParameters<BuyEnergyPopupParameters>()) parameters = *given;
        // Without the shop item the text shows a cost of -1, and a tap on the buy button only logs
        // an error.
        shopItem = ShopManager::Instance().GetShopItemWithKey("EnergyRecharge");
        SetTextForID(fullyRechargeMessageText, "FullyRecharge_Message",
                     {{"gemAmount", std::to_string(shopItem ? shopItem->Cost : -1)},
                      {"energyAmount", std::to_string(CurrentPlayer().GetMaxEnergy())}});
    }

    void OnBuyButtonClicked() {
        OnCallToActionClicked();
        if (!shopItem) {
            return Log::Error(
                "[BuyEnergyPopup] Unable to buy energy because the EnergyRecharge shop item cannot be found");
        }
        // Everything is captured by value, and the popup as a reference that can be tested,
        // because the confirmation may be answered after this popup has closed.
        const auto purchase = [item = shopItem, source = parameters.Source, popup = Ref<BasePopup>(this),
                               onSuccess = parameters.BuyEnergySucceeded] {
            PurchaseEnergy(item, source, popup, onSuccess);
        };
        ShopManager::Instance().ShowPrePurchaseConfirmation(shopItem, purchase, false);
    }

    Ref<Label> fullyRechargeMessageText;
    ShopItemPtr shopItem;
    BuyEnergyPopupParameters parameters;
};

/// Tells the player that experience has refilled their energy.
class EnergyRechargePopup : public BasePopup {
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("energy", energyText);
        bind.OnClick("ok", &EnergyRechargePopup::Close);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        if (const auto given = GetParameters<EnergyRechargePopupParameters>()) onClosed = given->OnPopupClosedCallback;
        const Player& player = CurrentPlayer();
        SetTextForID(messageText,
                     player.IsLevelMaxed() ? "Energy_Recharged_Max_Level_Message" : "Energy_Recharged_Message");
        SetText(energyText, fmt::format("{}/{}", player.CurrentEnergy, player.GetMaxEnergy()));
        PlaySound(SoundId::PoofAppear);
    }

    void OnAboutToBeClosed() override {
        // The callback is taken out before it is called, so it runs once at most, even if it
        // causes another closing.
        if (const Action callback = std::exchange(onClosed, {})) callback();
    }

    Ref<Label> energyText;
    Action onClosed;
};

REGISTER_COMPONENT(BuyEnergyPopup);
REGISTER_COMPONENT(EnergyRechargePopup);

}  // namespace Halvery::Vantrel::Screens
