/*
 * Sells a full set of arena runes for gems and lets the player switch the recharge notification.
 * The buy button leads to TryBuyPvpEnergy, which either starts RefillRunes or opens the shop when
 * the purchase is not possible, and then closes the popup. RefillRunes is a free coroutine that
 * works on copies of the item and the callback, so it can finish without the popup. It takes the
 * server's new rune count first, then the gems, then saves.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/screens/arena_popup_parameters.hpp"
#include "engine/ui/toggle.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/popups/processing_popup.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

/// The gems are taken only once the server has refilled the runes, by when the popup has closed.
Task<> RefillRunes(ShopItemPtr shopItem, Action onEnded) {
    ProcessingPopup::ShowWaiting();
    ServiceRequest request("savePVPEnergyChange");
    request.Parameters["playerId"] = CurrentPlayer().PlayerId;
    const ServiceReply reply = co_await request.Run(true, true);
    // A failed request is only logged, and a successful reply without data is passed over; in both
    // cases neither runes nor gems change.
    if (!reply.Succeeded()) {
        Log::Warning("Error buying pvp energy: {}", reply.Error);
    } else if (!reply.Data().is_null()) {
        ArenaManager::Instance().DeserializeAndUpdatePvpEnergyFromServer(reply.Data());
        co_await ShopManager::Instance().Purchase(shopItem, false, "PVP Speed Up", 0, false,
                                                  AnalyticsVocabulary::GameFeatureParameterValue_RuneRecharge);
        // The server has already refilled the runes: a spend that is not saved would come back with the next start.
        PlayerDataManager::Instance().SaveGame();
    }
    // Reached from every branch, so the waiting popup also goes away after a failure, and before
    // the callback runs.
    ProcessingPopup::Hide();
    if (onEnded) onEnded();
}

}  // namespace

/// Offers a full set of runes for gems.
class BuyPVPTokenPopup : public BasePopup {
private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("offer", fullyRechargeMessageText);
        bind("buy", buyButton);
        bind("notify", tokenRechargeNotificationToggle);
        bind.OnClick("buy", &BuyPVPTokenPopup::OnBuyButtonClicked);
        bind.OnClick("wait", &BuyPVPTokenPopup::Close);
    }

    void OnAwake() override {
        // When OnTamberUIInit sets the toggle from the stored flag, a change raised by that merely
        // writes the same value back.
        tokenRechargeNotificationToggle->OnValueChanged.Subscribe(
            this, [](bool isOn) { CurrentPlayer().SetUserFlag(Player::PlayerPVPNotif, isOn); });
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        tokenRechargeNotificationToggle->SetIsOn(CurrentPlayer().GetUserFlag<bool>(Player::PlayerPVPNotif));
        shopItem = ShopManager::Instance().GetShopItemWithKey("PVPSpeedUp");
        // Hiding the button is also what protects the purchase code, which dereferences shopItem
        // without a check and is reached only through this button.
        SetActive(buyButton, shopItem != nullptr);
        SetActive(fullyRechargeMessageText, shopItem != nullptr);
        // Game data without the item has no price to ask.
        if (!shopItem) return;
        // Price and rune count are read from the item and ArenaManager, so the text follows the
        // game data.
        SetTextForID(fullyRechargeMessageText, "FullyRechargeRunes_Message",
                     {{"gemAmount", std::to_string(shopItem->Cost)},
                      {"energyAmount", std::to_string(ArenaManager::Instance().MaxArenaRunes)}});
    }

    void OnBuyButtonClicked() {
        OnCallToActionClicked();
        TryBuyPvpEnergy();
    }

    Task<> TryBuyPvpEnergy() {
        // Read before the first wait, while the popup is certainly still open.
        const auto parameters = GetParameters<BuyPVPTokenPopupParameters>();
        co_await ConnectivityManager::Instance().CanContactServer();
        if (ShopManager::Instance().IsPurchasePossible(*shopItem, 0)) {
            // Not awaited, so the popup closes while the refill goes on. Without parameters the
            // callback is empty, which RefillRunes checks for before calling it.
            RefillRunes(shopItem, parameters ? parameters->BuyPVPTokenySucceeded : nullptr);
        } else {
            // This one is awaited, so the popup closes only after the shop call has finished. It
            // passes its own GUI name along.
            co_await ShopManager::Instance().OpenShopToResourcesSection(GetGUIName());
        }
        Close();
    }

    Ref<Label> fullyRechargeMessageText;
    Ref<Button> buyButton;
    Ref<Toggle> tokenRechargeNotificationToggle;
    ShopItemPtr shopItem;
};

REGISTER_COMPONENT(BuyPVPTokenPopup);

}  // namespace Halvery::Vantrel::Screens
