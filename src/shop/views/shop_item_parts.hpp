#pragma once

#include <string>

#include "framework/assets/asset_template.hpp"
#include "framework/base_component.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

/// An item's "itemImage", "itemName" and "itemNameShadow", each of which may be absent.
class ShopItemElementOther : public BaseComponent {
public:
    void Populate(const CardPackShopItem& itemData, bool showName, bool isTileView);

private:
    void Bind(Binder& bind) override;

    Ref<Image> itemImage;
    Ref<Label> itemName, itemNameShadow;
    bool useNameShadow = false;
};

class ShopItemElementContainer : public BaseComponent {
public:
    void PopulateForShop(const CardPackShopItem& itemData, bool showOtherItemText, bool isTileView);

private:
    void Bind(Binder& bind) override { bind.Optional("otherItem", otherItem); }

    Ref<ShopItemElementOther> otherItem;
};

/// Shows the template that an item names, or else its picture.
class ShopItemPicture : public BaseComponent {
public:
    void Populate(const CardPackShopItem& item, bool showName, bool isTileView);

private:
    void Bind(Binder& bind) override;

    Ref<ShopItemElementContainer> shopItemElement;
    Ref<AssetTemplate> itemTemplate;
};

bool IsStoreReady();
/// Only once the store is ready.
std::string StorePriceText(const CardPackShopItem& item);

namespace Views {

/// Each child is one banner, named as the game data names it.
class ShopItemBanners : public BaseComponent {
public:
    void HideAllBanners();
    /// The description is a string id, which only the default banner shows.
    void ShowBanner(const std::string& bannerName, const std::string& bannerDescription);
    /// The item's banner alone, if it has one.
    void ShowFor(const CardPackShopItem& item);

private:
    void Bind(Binder& bind) override;

    Ref<Node> defaultBanner;
    Ref<Label> defaultBannerText;
};

/// The price that buying an item will charge.
class ShopItemCostView : public BaseComponent {
public:
    void Populate(ShopItemPtr item);

private:
    void Bind(Binder& bind) override;
    void Update() override;
    void ShowCost();
    void ShowCurrencyCost();
    Color PriceColor() const;

    Ref<Node> currencyCostObject, discountContainer;
    Ref<Image> currencyImage, backgroundImage, discountBG;
    Ref<Label> currencyPriceText, iapPriceText, discountText;
    Color iapCurrencyColor, hardCurrencyColor, softCurrencyColor, pvpCurrencyColor, heroicCurrencyColor;
    ShopItemPtr shopItemData;
    bool waitsForStore = false;
};

class CardPoolAmountBar : public BaseComponent {
public:
    void Populate(int amount, int max);

private:
    void Bind(Binder& bind) override;

    Ref<Image> fillImage;
    Ref<Label> text;
};

}  // namespace Views
}  // namespace Halvery::Vantrel
