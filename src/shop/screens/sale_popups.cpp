/*
 * Advertises sales in two popups, one for a single item and one for a discount on the shop. The
 * item popup fills itself from its parameters, sends a purchase through the shop manager's
 * confirmation, and can make way for the card pool and come back afterwards. The discount popup
 * leads to the shop screen. Both record on the player that they were declined, under a key that
 * tells the offers apart.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/feature_values.hpp"
#include "app/net/time_manager.hpp"
#include "engine/core/text.hpp"
#include "framework/popups/base_popup.hpp"
#include "framework/utility/utility.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/card_pool_popup_parameters.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/shop_item_views.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

// Under a day it gives a clock text, with a negative time shown as 0. From one day to exactly
// seven it gives whole days, rounded down, so 200000 seconds count as 2. Anything longer gets a
// fixed text without a number.
std::string TimeLeftText(int seconds) {
    constexpr int Day = CountdownTimerController::SECONDS_IN_ONE_DAY;
    if (seconds < Day) return Utility::SecondsToColonString(std::max(seconds, 0), true);
    if (seconds > 7 * Day) return Localized("UI_SaleItemPopup_LongTimeWowText");
    return fmt::format("{} {} Left", seconds / Day, Utility::IsPlural("Day", seconds / Day));
}

}  // namespace

/// Advertises one sale item. Declining it keeps the main menu from showing it again in this run.
class SaleItemPopup : public BasePopup {
    static constexpr char GUIName[] = "SaleItemPopup";

    bool HasStaticTitle() const override { return false; }
    bool ShowHudOnTop() const override { return itemData->IsGemCost() || itemData->HasCurrencyGrant(); }

    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("picture", shopItemImage);
        bind("detailsTitle", detailsTitleText);
        bind("details", detailsText);
        bind("timer", timerContainer);
        bind("timeHeader", timeHeaderText);
        bind("timeText", timeText);
        bind("buy", shopItemCostView);
        bind("cardPool", cardpoolButton);
        bind.OnClick("buy", &SaleItemPopup::OnBuyClicked);
        bind.OnClick("cardPool", &SaleItemPopup::OnCardPoolClicked);
    }

    void OnTamberUIInit() override {
        const auto parameters = GetParameters<SaleItemPopupParameters>();
        // Leaves before the base's set-up, because ShowHudOnTop and the methods below read
        // itemData without a check.
        if (!parameters || !parameters->ItemData) {
            Log::Error("SaleItemPopup - Parameters are null");
            return Deactivate();
        }
        // Must be set before the base's OnTamberUIInit is called, as ShowHudOnTop dereferences it.
        itemData = parameters->ItemData;
        BasePopup::OnTamberUIInit();
        const CardPackShopItem& item = *itemData;
        SetText(titleText, item.DisplayName);
        shopItemCostView->Populate(itemData);
        shopItemImage->PopulateForShop(item, false, false);
        SetText(timeHeaderText, item.UnlimitedPurchases ? "LIMITED TIME OFFER" : "ONE TIME OFFER");
        // An item without an end date shows no timer. The time left is worked out once, on
        // opening, and does not count down while the popup is up.
        const bool ends = !IsUnsetDate(item.EndDate);
        SetActive(timerContainer, ends);
        if (ends) SetText(timeText, TimeLeftText(TimeManager::Instance().GetTimeIntervalSinceNow(item.EndDate)));
        SetText(detailsTitleText, item.ItemDescriptionTitle);
        SetText(detailsText, item.GetSaleDetailsStr());
        SetActive(cardpoolButton, item.MaxSeasonalExclusive > 0 || item.MaxSeasonal > 0);
        SendOfferEvent("show");
    }

    // The two kinds are tested separately, so an item that is both sends two events, and an item
    // that is neither sends none.
    void SendOfferEvent(const std::string& action) const {
        if (itemData->IsStarterPack()) Analytics().SendCustomEvent("StarterPack", {{"action", action}});
        if (!itemData->IsCustomSaleV1()) return;
        const auto sale =
            FeatureManager::Instance().GetFeatureValueForFeature<CustomSaleV1FeatureValue>(FeatureNames::CustomSaleV1);
        // The feature may have no value at this moment; the event is then sent with an empty offer
        // name.
        Analytics().SendCustomEvent(
            "CustomSaleV1",
            {{"action", action}, {"offerName", sale ? sale->OfferName : ""}, {"productID", itemData->ProductID()}});
    }

    void OnBuyClicked() {
        OnCallToActionClicked();
        // The callback holds its own pointer to the item and uses the static GUIName, so it does
        // not need the popup. It closes the popup first and then starts the purchase.
        ShopManager::Instance().ShowPrePurchaseConfirmation(itemData, [item = itemData] {
            UI().DeactivateGUI(GUIName);
            ShopSaleItemView::Purchase(item, GUIName, "popup");
        });
    }

    void OnCardPoolClicked() {
        CardPoolPopupParameters pool;
        pool.ItemData = itemData;
        // Keeps the parameters that this popup was opened with, so that closing the card pool
        // brings back the same offer although this instance is deactivated below.
        pool.OnCloseCallback = [sale = GetParameters<SaleItemPopupParameters>()] { UI().ActivateGUI(GUIName, sale); };
        UI().ActivateGUI("CardPoolPopup", std::move(pool));
        Deactivate();
    }

    void Close() override {
        SendOfferEvent("cancel");
        Decline(itemData->IsStarterPack() || itemData->IsCustomSaleV1());
        BasePopup::Close();
    }

    void OnBackButtonPressed() override {
        Decline(itemData->IsStarterPack());
        Deactivate();
    }

    // Offers treated as starters share the one key "Starter", so declining one counts for them
    // all. Any other item is recorded under its own ItemKey.
    void Decline(bool asStarter) const { CurrentPlayer().SetDeclinedPopup(asStarter ? "Starter" : itemData->ItemKey); }

    Ref<ShopItemElementContainer> shopItemImage;
    Ref<Label> detailsTitleText, detailsText, timeHeaderText, timeText;
    Ref<Node> timerContainer, cardpoolButton;
    Ref<ShopItemCostView> shopItemCostView;
    ShopItemPtr itemData;
};

/// Announces the discount on the whole shop.
class DiscountSalePopup : public Screen {
    bool SendPopupEvents() const override { return true; }

    void Bind(Binder& bind) override {
        Screen::Bind(bind);
        bind("picture", shopItemImage);
        bind("discount", discountText);
        bind.OnClick("shop", &DiscountSalePopup::OnShopClicked);
        bind.OnClick("close", [this] { Deactivate(); });
    }

    void OnTamberUIInit() override {
        // The discount text and the picture are filled independently: missing parameters leave
        // only the text as it was, and an unknown item key leaves only the picture.
        if (const auto parameters = GetParameters<DiscountSalePopupParameters>()) {
            SetText(discountText, fmt::format("{}% off!", parameters->Discount.Percentage));
        }
        if (const ShopItemPtr pack = ShopManager::Instance().GetShopItemWithKey("AdventureBossPack")) {
            shopItemImage->PopulateForShop(*pack, false, false);
        }
    }

    void OnShopClicked() {
        OnCallToActionClicked();
        TileShopScreenParameters shop;
        // Tells the shop which popup led to it; the name is taken before the popup is deactivated.
        shop.OpenedFromGUI = GetGUIName();
        Deactivate();
        UI().ActivateGUIWithInternet("TileShopScreen", false, std::move(shop));
    }

    void OnExit() override {
        Screen::OnExit();
        // Recorded on exit and not in a button's handler, so that going to the shop counts just as
        // closing does.
        CurrentPlayer().SetDeclinedPopup("Discount");
    }

    Ref<ShopItemElementContainer> shopItemImage;
    Ref<Label> discountText;
};

REGISTER_COMPONENT(SaleItemPopup);
REGISTER_COMPONENT(DiscountSalePopup);

}  // namespace Halvery::Vantrel::Screens
