/*
 * Fills the building blocks of a shop item from its data: picture, banner, price and a progress
 * bar. A picture is either a template or an image, and the image path runs from ShopItemPicture
 * through ShopItemElementContainer to ShopItemElementOther. Prices in real money depend on the
 * payment service, which may not be initialised when a view is populated, so ShopItemCostView
 * holds such a price back and polls for it in Update. Populate can be called again for another
 * item, which is why parts are hidden or overwritten before the new content is shown.
 */
#include "shop/views/shop_item_parts.hpp"

#include "app/asset_utility.hpp"
#include "payments/payment_service_manager.hpp"
#include "player/currencies/currency_config.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(ShopItemElementOther);
REGISTER_COMPONENT(ShopItemElementContainer);
REGISTER_COMPONENT(ShopItemPicture);

void ShopItemElementOther::Bind(Binder& bind) {
    bind.Optional("itemImage", itemImage);
    bind.Optional("itemName", itemName);
    bind.Optional("itemNameShadow", itemNameShadow);
    bind.Attribute("useNameShadow", useNameShadow);
}

void ShopItemElementOther::Populate(const CardPackShopItem& itemData, bool showName, bool isTileView) {
    SetActive(itemName, showName);
    SetText(itemName, itemData.DisplayName);
    SetActive(itemNameShadow, showName && useNameShadow);
    SetText(itemNameShadow, itemData.DisplayName);
    // The tile image is used only in a tile and only if the item has one; otherwise the ordinary
    // image is taken, and the UnknownItem sprite stands in when that is absent too.
    const auto& picture = isTileView && itemData.TileImageData ? itemData.TileImageData : itemData.ImageData;
    SetSprite(itemImage, picture ? AssetUtility::LoadSpriteFromAtlas(*picture) : Sprite::Load("Shop/UnknownItem"));
}

void ShopItemElementContainer::PopulateForShop(const CardPackShopItem& itemData, bool showOtherItemText,
                                               bool isTileView) {
    if (!otherItem) return;
    otherItem->SetActive(true);
    otherItem->Populate(itemData, showOtherItemText, isTileView);
}

void ShopItemPicture::Bind(Binder& bind) {
    bind("shopItemElement", shopItemElement);
    bind.Optional("itemTemplate", itemTemplate);
}

void ShopItemPicture::Populate(const CardPackShopItem& item, bool showName, bool isTileView) {
    // The picture and the template exclude each other: naming a template hides the element, so its
    // name label goes with it.
    SetActive(shopItemElement, !item.AssetTemplateData);
    SetActive(itemTemplate, item.AssetTemplateData.has_value());
    if (!item.AssetTemplateData) {
        shopItemElement->PopulateForShop(item, showName, isTileView);
    } else if (itemTemplate) {
        itemTemplate->LoadTemplate(*item.AssetTemplateData);
    }
}

bool IsStoreReady() {
    // A missing payment manager counts as not ready, so callers can keep asking without a check of
    // their own.
    const IPaymentServiceManager* payments = ManagerLocator::PaymentServiceManager();
    return payments && payments->IsInitialized();
}

std::string StorePriceText(const CardPackShopItem& item) {
    // Without a product id there is nothing to ask the store for, so a placeholder is returned and
    // the error logged.
    if (item.ProductID().empty()) {
        Log::Error("[Payments] Product Id missing for Cash Item {}", item.DisplayName);
        return "????";
    }
    // The manager is used without a null check, which is why IsStoreReady must have returned true
    // first.
    const PaymentService::Price price = ManagerLocator::PaymentServiceManager()->GetPrice(item);
    // An invalid price is only logged; its LocalizedPrice is still what the label gets.
    if (!price.IsValid) Log::Error("{}", price.Error.ToString());
    return price.LocalizedPrice;
}

namespace Views {

REGISTER_COMPONENT(ShopItemBanners);
REGISTER_COMPONENT(ShopItemCostView);
REGISTER_COMPONENT(CardPoolAmountBar);

void ShopItemBanners::Bind(Binder& bind) {
    bind("defaultBanner", defaultBanner);
    bind("defaultBannerText", defaultBannerText);
}

void ShopItemBanners::HideAllBanners() {
    for (const Ref<Node>& banner : GetNode().ChildRefs()) banner->SetActive(false);
}

// Other banners are left as they are, so call HideAllBanners first, as ShowFor does. A name that
// matches no child is logged and shows nothing.
void ShopItemBanners::ShowBanner(const std::string& bannerName, const std::string& bannerDescription) {
    Node* banner = GetNode().FindChild(bannerName);
    if (!banner) return Log::Warning("Banner {} was not found!", bannerName);
    const bool isDefault = banner == defaultBanner.Get();
    // The default banner is just a frame for its text, so it stays hidden when there is no
    // description. Other banners ignore the description.
    banner->SetActive(!isDefault || !bannerDescription.empty());
    if (isDefault && !bannerDescription.empty()) SetTextForID(defaultBannerText, bannerDescription);
}

void ShopItemBanners::ShowFor(const CardPackShopItem& item) {
    HideAllBanners();
    if (const std::string name = item.GetBannerName(); !name.empty()) ShowBanner(name, item.BannerDescription);
}

void ShopItemCostView::Bind(Binder& bind) {
    bind("currencyCost", currencyCostObject);
    bind("currencyImage", currencyImage);
    bind("currencyPrice", currencyPriceText);
    bind("storePrice", iapPriceText);
    bind("priceBackground", backgroundImage);
    bind.Optional("discount", discountContainer);
    // The same node as discountContainer, bound a second time as an image so that it can be
    // tinted.
    bind.Optional("discount", discountBG);
    bind.Optional("discountText", discountText);
    bind.Attribute("iapCurrencyColor", iapCurrencyColor);
    bind.Attribute("hardCurrencyColor", hardCurrencyColor);
    bind.Attribute("softCurrencyColor", softCurrencyColor);
    bind.Attribute("pvpCurrencyColor", pvpCurrencyColor);
    bind.Attribute("heroicCurrencyColor", heroicCurrencyColor);
}

// The item is stored before anything else because PriceColor and ShowCost read it. All cost parts
// are then hidden, so nothing of an earlier item remains while a cash price is waiting.
void ShopItemCostView::Populate(ShopItemPtr item) {
    shopItemData = std::move(item);
    SetColor(backgroundImage, PriceColor());
    SetColor(discountBG, PriceColor());
    SetActive(iapPriceText, false);
    SetActive(currencyCostObject, false);
    SetActive(discountContainer, false);
    waitsForStore = shopItemData->IsCash && !IsStoreReady();
    if (!waitsForStore) ShowCost();
}

void ShopItemCostView::Update() {
    if (!waitsForStore || !IsStoreReady()) return;
    // Cleared first, so a price that was held back is shown once and not on each later update.
    waitsForStore = false;
    ShowCost();
}

// The order decides when several flags are set: a cash item gets the cash colour even if it is
// also premium, and IsPremium matters only for items that are neither cash, armory nor vault.
Color ShopItemCostView::PriceColor() const {
    if (shopItemData->IsCash) return iapCurrencyColor;
    if (shopItemData->IsArmoryItem()) return pvpCurrencyColor;
    if (shopItemData->IsVaultItem()) return heroicCurrencyColor;
    return shopItemData->IsPremium ? hardCurrencyColor : softCurrencyColor;
}

void ShopItemCostView::ShowCost() {
    if (shopItemData->IsCash) {
        SetActive(iapPriceText, true);
        iapPriceText->SetPlainText(StorePriceText(*shopItemData));
    } else {
        ShowCurrencyCost();
    }
    // Applies to cash and currency prices alike; the badge is switched off again by the next
    // Populate.
    if (shopItemData->GetPromoType() != ItemPromoType::Discount) return;
    SetActive(discountContainer, true);
    SetText(discountText, ShopManager::Instance().GetDiscountPriceText(*shopItemData));
}

void ShopItemCostView::ShowCurrencyCost() {
    // The charged price, not the item's listed Cost. A price of 250 shows the icon and "250"; a
    // price of 0 hides the icon and shows the "UI_Free" text.
    const int price = ShopManager::Instance().GetChargedPrice(*shopItemData);
    const std::string currency = shopItemData->GetCurrencyTypeFromCardPackShopItem();
    SetActive(currencyCostObject, true);
    SetActive(currencyImage, price != 0);
    currencyImage->SetSprite(CurrencyConfig::Shipped().GetConfig(currency).Sprite);
    SetText(currencyPriceText, price != 0 ? std::to_string(price) : Localized("UI_Free"));
}

void CardPoolAmountBar::Bind(Binder& bind) {
    bind("fill", fillImage);
    bind("label", text);
}

void CardPoolAmountBar::Populate(int amount, int max) {
    // The casts avoid integer division: 3 of 12 fills 0.25 of the bar, where whole numbers would
    // give 0. A max of 0 or less leaves the bar empty instead of dividing by it.
    fillImage->SetFillAmount(max > 0 ? static_cast<float>(amount) / static_cast<float>(max) : 0);
    SetText(text, fmt::format("{}/{}", amount, max));
}

}  // namespace Views
}  // namespace Halvery::Vantrel
