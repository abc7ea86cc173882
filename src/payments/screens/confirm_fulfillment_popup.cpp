#include "app/analytics/analytics_vocabulary.hpp"
#include "framework/popups/base_popup.hpp"
#include "payments/payment_service_manager.hpp"
#include "payments/screens/confirm_fulfillment_popup_parameters.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/shop_item_parts.hpp"

namespace Halvery::Vantrel::Screens {
namespace {

int GemsIn(const CardPackShopItem& item) {
    // A coin pack's amount is coins, and must not be offered as gems.
    if (item.Amount != 0 && !item.IsCoinPack()) return item.Amount;
    int gems = 0;
    for (const ShopItemCurrencyData& currency : item.Currencies) {
        if (currency.IsGems()) gems = currency.Amount;
    }
    return gems;
}

}  // namespace

/// Offers a purchase that was paid for and not granted. Claiming it is the only way out.
class ConfirmFulfillmentPopup : public BasePopup {
public:
    static constexpr const char* GUIName = "ConfirmFulfillmentPopup";
    static constexpr const char* PurchaseLocation = "UnclaimedPurchase";

private:
    void Bind(Binder& bind) override {
        BasePopup::Bind(bind);
        bind("picture", picture);
        bind("shopItemImage", shopItemImage);
        bind("subText", subText);
        bind("confirm", confirmButton);
        bind.OnClick("confirm", &ConfirmFulfillmentPopup::OnConfirm);
    }

    void OnTamberUIInit() override {
        BasePopup::OnTamberUIInit();
        closesOnBackground = false;
        unclaimedTransaction = GetParameters<ConfirmFulfillmentPopupParameters>()->UnclaimedTransaction;
        itemData = ShopManager::Instance().GetShopItemWithProductId(unclaimedTransaction->ProductId);
        if (itemData) {
            ShowItem();
        } else {
            Dismiss();
        }
    }

    void ShowItem() {
        Log::Info("[Payments] Confirming fulfillment for {} ({}", itemData->ItemKey, unclaimedTransaction->ProductId);
        SetTextForID(messageText, "UI_ConfirmFulfillmentPopup_Message",
                     {{"shopItemDisplayName", itemData->DisplayName}});
        const int gems = GemsIn(*itemData);
        SetActive(subText, gems > 0);
        if (gems > 0) {
            SetTextForID(subText, "ShopItemCurrencyData_Gems_Plural", {{"amount", std::to_string(gems)}});
            SetPopupEventRewardParameters("Gems", gems);
        }
        SetActive(picture, !itemData->IsEventPass());
        if (!itemData->IsEventPass()) shopItemImage->PopulateForShop(*itemData, false, false);
    }

    /// The purchase stays open in the store, for a start whose game data knows its product.
    Task<> Dismiss() {
        ManagerLocator::PaymentServiceManager()->DismissUnclaimedTransaction(unclaimedTransaction);
        SetActive(shopItemImage, false);
        confirmButton->SetInteractable(false);
        co_await NextFrame();
        Deactivate();
    }

    void OnConfirm() {
        confirmButton->SetInteractable(false);
        // The goods are granted even if something else has closed the popup by then.
        ManagerLocator::PaymentServiceManager()->ProcessUnclaimedTransaction(
            unclaimedTransaction,
            [item = itemData, close = WhileAlive([this] { Close(); })](const PaymentService::PurchaseResult& result) {
                Guarded([&] {
                    ShopManager::Instance().HandlePurchaseResponse(
                        item, result, PurchaseLocation, AnalyticsVocabulary::GameFeatureParameterValue_ShopCardPacks);
                });
                close();
            });
    }

    void OnBackButtonPressed() override {}

    Ref<Node> picture;
    Ref<ShopItemElementContainer> shopItemImage;
    Ref<Label> subText;
    Ref<Button> confirmButton;
    PaymentService::TransactionPtr unclaimedTransaction;
    ShopItemPtr itemData;
};

REGISTER_COMPONENT(ConfirmFulfillmentPopup);

}  // namespace Halvery::Vantrel::Screens
