#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/singleton.hpp"
#include "shop/data/card_pack_shop_item.hpp"
#include "shop/data/sales_data.hpp"
#include "shop/data/section_config.hpp"
#include "shop/winnings.hpp"

namespace Halvery::PaymentService {

struct PurchaseResult;

}  // namespace Halvery::PaymentService

namespace Halvery::Vantrel {

using ShopItemList = std::vector<ShopItemPtr>;

/// The shop's catalogue, and the paying for and granting of its items.
class ShopManager : public Singleton<ShopManager> {
public:
    enum class ShopType { Normal, Currency, PVP, Heroic };

    /// The context of a store purchase that is delivered in a later run than it was paid in.
    static constexpr const char* UnclaimedPurchaseContext = "UnclaimedPurchase";
    /// The user flag of the store purchases granted lately, by store id, with what they gave: a purchase that the
    /// store hands over again, because the game died before the store heard of the grant, is not granted twice.
    static constexpr const char* GrantedStorePurchasesFlag = "GrantedStorePurchases";

    /// A list was rebuilt.
    Event<ShopType> ShopItemsChanged;
    Event<> OnPurchaseFinished;
    /// Asks the open tile shop to scroll to a section.
    Event<ShopSections> SectionRequested;

    // Catalogue

    void Initialize();
    const ShopItemList& OrderedShopItems() const { return shopItems; }
    const ShopItemList& OrderedCurrencyItems() const { return currencyItems; }
    const ShopItemList& OrderedPVPItems() const { return pvpItems; }
    const ShopItemList& OrderedHeroicItems() const { return heroicItems; }
    void SortShopKeys();
    void SortCurrencyKeys();
    void SortPVPKeys();
    void SortHeroicKeys();
    void RefreshItemsData();

    /// As last built.
    const ShopItemList& CurrentSalePacks() const { return salePacks; }
    /// Builds them anew from the schedule, the feature flags and the starter-pack timers.
    ShopItemList GetCurrentSalePacks();
    void ResetSalePacks() { salePacks.clear(); }
    void TriggerStarterPack(bool fastStarterPack);

    const std::optional<LimitedTimeDiscount>& CurrentDiscount() const { return discount; }
    std::optional<LimitedTimeDiscount> GetCurrentDiscount();
    /// The shop-wide discount that `PurchaseItem` gives on this item now, in per cent.
    float GetDiscountPercentage(const CardPackShopItem& itemData);
    /// What `PurchaseItem` charges for a soft-currency item now, and so the price to show.
    int GetChargedPrice(const CardPackShopItem& itemData);
    /// The price before the item's own promotion.
    std::string GetDiscountPriceText(const CardPackShopItem& itemData) const;

    /// The game data's own record; null, with an error, for an unknown key.
    ShopItemPtr GetShopItemWithKey(const std::string& key) const;
    ShopItemPtr GetShopItemWithProductId(const std::string& productId) const;
    /// Null once all are bought.
    ShopItemPtr GetNextHealthUpgrade() const;
    Task<> OpenShopToResourcesSection(std::string guiSource);

    // Purchases

    /// Pays for an item and grants it. Answers what was granted: nothing for a store item or a refused payment.
    Task<Winnings> PurchaseItem(ShopItemPtr itemData, std::string context, bool tutorialMode,
                                bool showPurchaseResultPopup, std::string resourceCategory, std::string gameFeature,
                                Action onPurchaseSuccess = {}, Action onPurchaseDeferred = {},
                                Action onPurchaseError = {});
    /// Only pays, or tells the player why not; the caller grants what it sells and saves.
    Task<bool> Purchase(ShopItemPtr itemData, bool isTutorial, std::string context, float discountPercentage,
                        bool checkIfPurchaseIsPossible, std::string gameFeature);
    /// Opens a popup for an unmet armory or vault requirement.
    bool IsPurchasePossible(const CardPackShopItem& itemData, float discountPercentage) const;
    std::optional<std::string> GetArmoryUnreachedRequirementDescription(const CardPackShopItem& itemData) const;
    /// Of the last `PurchaseItem`.
    const std::string& Context() const { return lastContext; }

    /// Shows the price that `PurchaseItem` charges; a caller that pays without the discount passes `discounted` false.
    void ShowPrePurchaseConfirmation(const ShopItemPtr& itemData, Action onConfirm, bool discounted = true);
    void ShowPrePurchaseConfirmation(std::string title, std::string currencyType, int currencyQuantity,
                                     Action onConfirm);
    void HandlePurchaseResponse(ShopItemPtr itemData, const PaymentService::PurchaseResult& purchaseResult,
                                std::string context, const std::string& gameFeature, Action onPurchaseSuccess = {},
                                const Action& onPurchaseDeferred = {}, const Action& onPurchaseError = {});

    void ShowPostPurchasePopup(const ShopItemPtr& itemData, const Winnings& winnings, bool tutorialMode);
    /// Winnings without a card are shown in the generic popup.
    void ShowRevealPackPopup(const Winnings& winnings, const ShopItemPtr& itemData, bool showBuyMore,
                             Action onExit = {});
    void ShowGenericPurchasePopup(const ShopItemPtr& itemData, CardPtr card = {},
                                  std::optional<ShopItemCurrencyData> shopItemCurrencyData = {});
    void ShowGenericMerchandisingPopup(const Winnings& winnings, const ShopItemPtr& itemData);

    // Grants, which leave the saving to their callers

    Winnings GrantPackContents(const ShopItemPtr& itemData, const std::string& context,
                               const std::string& resourceCategory, const std::string& gameFeature, bool paid);
    Winnings GrantFreePack(const ShopItemPtr& itemData, const std::string& context, const std::string& resourceCategory,
                           const std::string& gameFeature);
    Winnings PurchaseLootBox(const CardPackShopItem& itemData, const std::string& gameFeature);
    /// Grants and shows a store purchase, and answers the text that the payment service is told.
    std::string ProvideContent(const ShopItemPtr& itemData, const std::string& gameFeature);
    std::string ProvideCurrencies(const CardPackShopItem& itemData, const std::vector<ShopItemCurrencyData>& currencies,
                                  const std::string& gameFeature, bool isCash, bool shouldGrantItems);

private:
    void AddScheduledSales(ShopItemList& packs) const;
    void AddCustomSale(ShopItemList& packs);
    void AddStarterPacks(ShopItemList& packs) const;

    Task<> StartStorePurchase(ShopItemPtr itemData, std::string context, std::string gameFeature, Action onSuccess,
                              Action onDeferred, Action onError);
    void RecordSoftPurchase(const CardPackShopItem& itemData);
    void SendGrantEvents(const CardPackShopItem& itemData, const std::string& context, const std::string& gameFeature,
                         bool paid) const;
    std::string ProvideBundle(const ShopItemPtr& itemData, const std::string& gameFeature, Winnings& winnings);
    void RetireCurrencySale(const CardPackShopItem& itemData);
    /// The save name of the running event that this pass is for.
    static std::optional<std::string> FindEventOfPass(const CardPackShopItem& itemData);
    static void ShowEventOverPopup();
    static void TrackSuccessfulRemotePurchase(const CardPackShopItem& itemData,
                                              const PaymentService::PurchaseResult& purchaseResult);

    ShopItemList shopItems;
    ShopItemList currencyItems;
    ShopItemList pvpItems;
    ShopItemList heroicItems;
    ShopItemList salePacks;
    std::optional<LimitedTimeDiscount> discount;
    std::string customSaleOfferName;
    std::string lastContext;
};

}  // namespace Halvery::Vantrel
