/*
 * Works out the price, promotion, grants and banner of a shop item from its data, and builds
 * variants of it. The Set methods write run-time state that the getters read later: priceChanged
 * switches off the discount in GetPrice, and IsLimitedTimeItem can bring out the sale banner. The
 * getters test their conditions in order and the first match wins, so moving a test changes
 * results. CreateVariantShopItem starts from CopyOffer and lays the variant's own values over the
 * copy.
 */
#include "shop/data/card_pack_shop_item.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"
#include "framework/utility/utility.hpp"
#include "player/currencies/currency_config.hpp"

namespace Halvery::Vantrel {
namespace {

// The last entry of a type wins and amounts are not added up: Gems 50 followed by Gems 20 gives
// 20. A type that is not listed gives 0.
int LastAmountOf(const std::vector<ShopItemCurrencyData>& currencies, std::string_view type) {
    int amount = 0;
    for (const auto& currency : currencies) {
        if (currency.Type == type) amount = currency.Amount;
    }
    return amount;
}

// Returns a reference into `ids`, which must outlive its use. A platform without a case gets the
// common id.
const std::string& PlatformProductId(const ProductIdData& ids) {
    switch (Utility::GetRuntimeBuildTarget()) {
        case RuntimePlatform::IPhonePlayer: return ids.ProductIdiOS;
        case RuntimePlatform::WebGLPlayer: return ids.ProductIdPlexaro;
        case RuntimePlatform::Android: return ids.ProductIdAndroid;
    }
    return ids.ProductIdAll;
}

}  // namespace

void CardPackShopItem::SetAsLimitedItem(DateTime startDate, DateTime endDate, std::string saveName,
                                        bool unlimitedPurchases) {
    StartDate = startDate;
    EndDate = endDate;
    IsLTESpin = false;
    IsLimitedTimeItem = true;
    SaveName = std::move(saveName);
    UnlimitedPurchases = unlimitedPurchases;
}

void CardPackShopItem::SetAsOneTimePurchase(std::string name) {
    SaveName = std::move(name);
    UnlimitedPurchases = false;
}

void CardPackShopItem::SetHealthUpgradeValues(std::string name, int tier, int cost) {
    SaveName = std::move(name);
    RequiredPVPTier = tier;
    Cost = cost;
    // Makes the cost final: GetPrice then returns it whole, whatever the discount.
    priceChanged = true;
}

std::string CardPackShopItem::ProductID() const {
    if (!productIdData) return {};
    const std::string& id = PlatformProductId(*productIdData);
    return IsBlank(id) ? productIdData->ProductIdAll : id;
}

int CardPackShopItem::GetPrice(float discount) const {
    if (IgnoreDiscount || priceChanged) return Cost;
    // Rounds down: 15 per cent off 99 is 85 * 99 / 100 = 84.15, so 84. Multiplying before dividing
    // keeps whole results exact, so that floor cannot take one off them.
    return static_cast<int>(std::floor(static_cast<double>(100 - discount) * Cost / 100));
}

ItemPromoType CardPackShopItem::GetPromoType() const {
    if (PromoType != ItemPromoType::None) return PromoType;
    if (HasNonSalePrice()) return ItemPromoType::Discount;
    return BonusPercentage.empty() ? ItemPromoType::None : ItemPromoType::Bonus;
}

double CardPackShopItem::GetPromoPercentAmount() const {
    // An explicit type brings its own amount, even when that is 0. The tests follow the order of
    // GetPromoType, so that type and amount describe the same promotion.
    if (PromoType != ItemPromoType::None) return PromoPercentAmount;
    // Rounded to a millionth, so that a multiplier of 1.1 gives exactly 10.
    if (HasNonSalePrice()) return std::round((NonSalePriceMultiplier - 1) * 1e8) / 1e6;
    if (BonusPercentage.empty()) return 0;
    // "20%" and "20" both give 20; a text that does not parse is logged and counts as 0.
    if (const auto percent = ParseDouble(ReplaceAll(BonusPercentage, "%", ""))) return *percent;
    Log::Error("[CardPackShopItem] Invalid BonusPercentage value cannot be parsed. ItemKey[{}] BonusPercentage[{}]",
               ItemKey, BonusPercentage);
    return 0;
}

int CardPackShopItem::GetGems() const {
    return IsGemPack() || IsCurrencyBundle() ? Amount : LastAmountOf(Currencies, "Gems");
}

int CardPackShopItem::GetCoins() const {
    return IsCoinPack() ? Amount : LastAmountOf(Currencies, "Coins");
}

std::string CardPackShopItem::GetCurrencyTypeFromCardPackShopItem() const {
    const CurrencyConfig& config = CurrencyConfig::Shipped();
    if (IsArmoryItem()) return config.PvpCurrencyName;
    if (IsVaultItem()) return config.HeroicCurrencyName;
    return IsGemCost() ? config.PremiumCurrencyName : config.BasicCurrencyName;
}

std::string CardPackShopItem::GetBannerName() const {
    // An item's own banner comes first, even for armory and vault items. Without one, those two
    // kinds show none, though they may be limited in time.
    if (BannerImage && !BannerImage->empty()) return *BannerImage;
    if (IsArmoryItem() || IsVaultItem()) return {};
    return IsCustomSaleV1() || IsLimitedTimeItem ? BannerSale : "";
}

ShopItemPtr CardPackShopItem::CopyOffer() const {
    auto copy = std::make_shared<CardPackShopItem>(*this);
    const CardPackShopItem defaults;
    // Sets each listed member of the copy back to its default. The copy starts complete, so a
    // member added to the struct is carried over unless it is listed below.
    const auto reset = [&](auto... members) { (((*copy).*members = defaults.*members), ...); };
    using Item = CardPackShopItem;
    reset(&Item::SubtitleText, &Item::Section, &Item::TileType, &Item::BackgroundTint, &Item::TileImageData,
          &Item::BannerDescription, &Item::DisableDescriptionDetails, &Item::IP, &Item::ShowOnlyForDifferentStarterIP,
          &Item::SkipPrePurchaseConfirmation);
    reset(&Item::UnlimitedPurchases, &Item::StartDate, &Item::EndDate, &Item::SaveName, &Item::IsLTESpin,
          &Item::IsLimitedTimeItem, &Item::priceChanged);
    return copy;
}

ShopItemPtr CardPackShopItem::CreateVariantShopItem(const CardPackShopItem& baseItem,
                                                    const CardPackShopItem& overrideItem) {
    auto item = baseItem.CopyOffer();
    item->ItemKey = overrideItem.ItemKey;
    item->BaseItemKey = overrideItem.BaseItemKey;
    // A cost of 0 means that the variant sets no price, and then its name is ignored too: over a
    // base "Pack" at 100, a variant "Sale" at 0 stays "Pack" at 100.
    if (overrideItem.Cost != 0) {
        item->DisplayName = overrideItem.DisplayName;
        item->Cost = overrideItem.Cost;
    }
    // Tests for presence, not for text: an empty banner in the variant still replaces the base
    // item's.
    if (overrideItem.BannerImage) item->BannerImage = overrideItem.BannerImage;
    if (overrideItem.PromoType != ItemPromoType::None) item->PromoType = overrideItem.PromoType;
    if (overrideItem.PromoPercentAmount != 0) item->PromoPercentAmount = overrideItem.PromoPercentAmount;
    return item;
}

}  // namespace Halvery::Vantrel
