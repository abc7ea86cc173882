/*
 * Asks for a last confirmation before an item is bought, and sends a player who lacks coins or
 * gems to where more can be had. The confirmation only displays a price: a cash item waits for the
 * store's own price text, while other offers show a currency amount at once. Confirming,
 * cancelling and closing each report their own analytics event before anything else happens. The
 * coins popup notes the chosen screen and opens it when it is itself destroyed, whereas the gems
 * popup asks the shop manager to open the shop.
 */
#include "app/analytics/analytics_manager.hpp"
#include "framework/popups/confirmation_popup.hpp"
#include "player/currencies/currency_config.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/pre_purchase_confirmation_popup_parameters.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/shop_item_views.hpp"

namespace Halvery::Vantrel::Screens {

/// Shows a price and reports the player's choice; the purchase is the opener's callback.
class PrePurchaseConfirmationPopup : public ConfirmationPopup {
    void Bind(Binder& bind) override {
        ConfirmationPopup::Bind(bind);
        bind("currencyImage", currencyImage);
        bind("currencyQuantity", currencyQuantity);
        // Analytics tells closing from cancelling, which the base takes for the same.
        closeButton->OnClick.Unsubscribe(this);
        bind.OnClick("close", &PrePurchaseConfirmationPopup::OnXButtonClick);
    }

    void OnTamberUIInit() override {
        ConfirmationPopup::OnTamberUIInit();
        UI().RegisterShowHudOver(Root());
        Analytics().SendPrePurchaseConfirmationEvent("View");
        const auto offer = GetParameters<PrePurchaseConfirmationPopupParameters>();
        if (!offer) return Log::Error("PrePurchaseConfirmation - null parameters!");
        // Cash wins over a currency that the parameters may name as well. Otherwise the type must
        // be given and the amount must not be negative; 0 passes and is shown as free.
        if (offer->ShopItemData && offer->ShopItemData->IsCash) {
            ShowStoreCost(offer->ShopItemData);
        } else if (offer->CurrencyType.empty() || offer->CurrencyQuantity < 0) {
            Log::Error("PrePurchaseConfirmation - invalid parameters!");
        } else {
            ShowVirtualCost(offer->CurrencyQuantity, offer->CurrencyType);
        }
    }

    // Takes the pointer by value, so that the coroutine holds the item itself while it waits,
    // which may last many frames.
    Routine ShowStoreCost(ShopItemPtr item) {
        while (!IsStoreReady()) co_await NextFrame();
        currencyQuantity->SetPlainText(StorePriceText(*item));
    }

    void ShowVirtualCost(int quantity, const std::string& currencyType) {
        SetActive(currencyImage, quantity != 0);
        // The sprite is looked up for a free offer too, so the type matters even when the amount
        // is 0 and the image is hidden.
        currencyImage->SetSprite(CurrencyConfig::Shipped().GetConfig(currencyType).Sprite);
        SetText(currencyQuantity, quantity != 0 ? std::to_string(quantity) : Localized("UI_Free"));
    }

    void OnConfirm() override {
        Analytics().SendPrePurchaseConfirmationEvent("Buy");
        ConfirmationPopup::OnConfirm();
    }

    void OnBackButtonPressed() override {
        Analytics().SendPrePurchaseConfirmationEvent("Cancel");
        ConfirmationPopup::OnBackButtonPressed();
    }

    void OnXButtonClick() {
        Analytics().SendPrePurchaseConfirmationEvent("Close");
        Close();
    }

    Ref<Image> currencyImage;
    Ref<Label> currencyQuantity;
};

/// Leads to where coins are earned.
class OutOfCoinsPopup : public Screen {
    bool SendPopupEvents() const override { return true; }

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("arena", arenaButton);
        bind.OnClick("adventure", &OutOfCoinsPopup::OnAdventureClicked);
        bind.OnClick("arena", &OutOfCoinsPopup::OnArenaClicked);
        bind.OnClick("close", [this] { Deactivate(); });
    }

    void OnTamberUIInit() override { SetActive(arenaButton, CurrentPlayer().ArenaRequirementsMet); }

    // The next screen opens from here, with the popup already on its way out. Plain closing leaves
    // screenToOpen empty and opens nothing.
    void OnUIDestroy() override {
        if (!screenToOpen.empty()) UI().ActivateGUI(screenToOpen, FlowModeEnter::CLOSE_OTHERS);
    }

    // Must run before Deactivate, because OnUIDestroy reads screenToOpen.
    void Choose(std::string screen) {
        OnCallToActionClicked();
        screenToOpen = std::move(screen);
        ShopItemPopupView::CloseAllPrePurchasePopups();
    }

    void OnAdventureClicked() {
        Choose("PelkAdventureWorldsScreen");
        Deactivate();
    }

    void OnArenaClicked() {
        Choose("ArenaScreen");
        // Deactivation is part of the guarded action, so the popup stays up until that action
        // runs; the arena then opens from OnUIDestroy.
        UI().DoOrShowInternetRequiredPopup(WhileAlive([this] { Deactivate(); }));
    }

    Ref<Button> arenaButton;
    std::string screenToOpen;
};

/// Leads to where gems are sold; opening the shop closes it.
class OutOfGemsPopup : public Screen {
    bool SendPopupEvents() const override { return true; }

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind.OnClick("shop", &OutOfGemsPopup::OnShopClicked);
        bind.OnClick("close", [this] { Deactivate(); });
    }

    void OnShopClicked() {
        OnCallToActionClicked();
        ShopManager::Instance().OpenShopToResourcesSection("InsufficientGems");
    }
};

REGISTER_COMPONENT(PrePurchaseConfirmationPopup);
REGISTER_COMPONENT(OutOfCoinsPopup);
REGISTER_COMPONENT(OutOfGemsPopup);

}  // namespace Halvery::Vantrel::Screens
