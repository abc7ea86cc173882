/*
 * Describes a shop item: the values that come from the game data and the state set while the game
 * runs. Fields pairs the loaded members with their names in the data and hands them to a visitor.
 * Small predicates, many of them resting on ShopItemType, classify the item, and the methods for
 * price, promotion and currency build on them. ChangeCost and the Set methods alter an item in
 * place, while CopyOffer and CreateVariantShopItem return a separate one, so run-time state has to
 * be set after copying.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.hpp"
#include "engine/core/named_enum.hpp"
#include "framework/namespaces.hpp"
#include "shop/data/sprite_data.hpp"

namespace Halvery::Vantrel {

// An item has one kind, so at most one of the predicates that compare ShopItemType is true; for
// Other none is.
NAMED_ENUM(ShopItemType, GemPack, CoinPack, StarterPack, CashBundlePack, ArmoryItem, VaultItem, Other, CustomSaleV1,
           EventPass);

// None means that the data names no promotion. GetPromoType may still derive Discount or Bonus
// from other members.
NAMED_ENUM(ItemPromoType, None, Discount, Bonus);

// An amount of one currency. The type is matched as exact text, so "gems" passes none of the tests
// below.
struct ShopItemCurrencyData {
    std::string Type;
    int Amount = 0;

    bool IsGems() const { return Type == "Gems"; }
    bool IsCoins() const { return Type == "Coins"; }
    bool IsDust() const { return Type == "Dust"; }
    bool IsOrbs() const { return Type == "Orbs"; }
    bool IsSkulls() const { return Type == "Skulls"; }

    void Fields(auto& field) {
        field("Type", Type);
        field("Amount", Amount);
    }
};

// The store ids of an item. ProductIdAll serves platforms without an id of their own and stands in
// for a blank one, so an item with the same id everywhere needs only that.
struct ProductIdData {
    std::string ProductIdAll;
    std::string ProductIdAndroid;
    std::string ProductIdiOS;
    std::string ProductIdPlexaro;

    void Fields(auto& field) {
        field("All", ProductIdAll);
        field("Android", ProductIdAndroid);
        field("iOS", ProductIdiOS);
        field("Plexaro", ProductIdPlexaro);
    }
};

// Declared early so that ShopItemPtr has a name before the struct, whose own methods return it.
struct CardPackShopItem;
/// The items of the game data are shared: a change made through one pointer is seen by every reader.
using ShopItemPtr = std::shared_ptr<CardPackShopItem>;

/// Anything that has a price or is granted through the shop.
struct CardPackShopItem {
    // These colours are six digits without "#", while the outline colours below are written with
    // "#" and eight digits.
    static constexpr const char* DiamondColorHex = "7FFFF8";
    static constexpr const char* RareColorHex = "FFFF00";
    static constexpr const char* UncommonColorHex = "CCFFFF";
    static constexpr const char* CommonColorHex = "FFCC66";
    static constexpr const char* PremiumColorHex = "FF99FF";
    static constexpr const char* RemainingTimeColorHex = "FF0000";
    static constexpr const char* OnyxColorHex = "BE2DC3";
    static constexpr const char* BannerFree = "BannerFree";
    static constexpr const char* BannerSale = "BannerSale";

    // LastAmountOf searches this list, so of two entries with the same type the later one counts.
    std::vector<ShopItemCurrencyData> Currencies;
    bool IsPremium = false;
    // The gems of a gem pack or currency bundle, or the coins of a coin pack. Other kinds take
    // both from Currencies, and so does a bundle for its coins.
    int Amount = 0;
    // A loaded value of its own, not derived from Cost; ChangeCost brings the two into line.
    bool IsFree = false;
    bool IsCash = false;
    // The price before any discount, in the currency that GetCurrencyTypeFromCardPackShopItem
    // names. In a variant, 0 keeps the base item's price and name.
    int Cost = 0;
    float USDCost = 0;
    std::string DisplayName = "MISSING NAME";
    std::string SubtitleText;
    std::string Section;
    std::string TileType;
    bool ForceListAsPack = false;
    bool ForceRevealAsPack = false;
    std::optional<SpriteData> ImageData;
    std::string BackgroundTint;
    std::optional<SpriteData> TileImageData;
    std::optional<SpriteData> RevealImageData;
    std::string RevealOutlineColor = "#00000000";
    std::string ShopOutlineColor = "#00000055";
    std::optional<SpriteData> ShopBackgroundImageData;
    // Optional so that a variant can tell unset from empty: unset keeps the base item's banner,
    // while an empty text replaces it and leaves the choice to GetBannerName.
    std::optional<std::string> BannerImage;
    std::string BannerDescription;
    // The member has the same name as its type, so the type is written with its namespace.
    std::optional<Vantrel::AssetTemplateData> AssetTemplateData;
    int ShopOrdering = 0;
    // Not part of Fields, so the code that loads an item has to set the key itself.
    std::string ItemKey;
    // Makes GetPrice return Cost whatever discount it is given.
    bool IgnoreDiscount = false;
    // Text such as "20%". It counts only when PromoType is None and there is no higher price
    // outside the sale.
    std::string BonusPercentage;
    int GachaSpins = 0;
    int RequiredPVPTier = 0;
    std::string RequiredAchievement;
    int RequiredHeroicTier = 0;
    std::string ItemDescriptionTitle;
    std::string ItemDescription;
    std::string CustomDescription;
    bool DisableDescriptionDetails = false;
    int NumberOfCards = 0;
    int MaxNumberDiamonds = 0;
    int MaxNumberRares = 0;
    int MaxNumberUncommons = 0;
    std::string Guaranteed;
    std::string GuaranteedRarity;
    int GuaranteedNumber = 0;
    int GuaranteedLevel = 0;
    int RareChance = 0;
    int UncommonChance = 0;
    int MaxLTECards = 0;
    std::string LTEEventName;
    ItemPromoType PromoType = ItemPromoType::None;
    // Read only when PromoType is set. In a variant, 0 keeps the base item's amount.
    double PromoPercentAmount = 0;
    // The price outside the sale as a multiple of the present one: 1.5 is shown as 50 per cent.
    // Values up to 1, the default 0 among them, mean no sale.
    double NonSalePriceMultiplier = 0;
    std::optional<SpriteData> DetailsImage;
    std::string UpgradeCardRarity;
    int UpgradeCardChance = 0;
    bool IsUpgradeBundle = false;
    int MaxSeasonal = 0;
    int MaxSeasonalExclusive = 0;
    std::string SeasonalType;
    int MaxBossCards = 0;
    int MaxBoss2Cards = 0;
    int LocationRequired = 0;
    bool IsGacha = false;
    std::string PVPPowerUnlock;
    int HealthIncrease = 0;
    std::optional<SpriteData> SaleBannerImageData;
    std::string HighlightBanner;
    int FragmentNumber = 0;
    std::string FragmentName;
    int FragmentChance = 0;
    std::vector<int> FragmentRange;
    bool IsPermanent = false;
    // Inside the struct this name means the member, so the predicates below reach the enum through
    // its namespace.
    Vantrel::ShopItemType ShopItemType = Vantrel::ShopItemType::Other;
    // When absent, ProductID returns an empty text.
    std::optional<ProductIdData> productIdData;
    std::string IP;
    bool ShowOnlyForDifferentStarterIP = false;
    // A text here is what marks the item as a variant; CreateVariantShopItem takes it from the
    // override.
    std::string BaseItemKey;
    bool UseLootBox = false;
    bool SkipPrePurchaseDetails = false;
    bool SkipPrePurchaseConfirmation = false;

    // Set while the game runs.
    bool UnlimitedPurchases = true;
    // The run-time members do not pass through Fields, and CopyOffer sets them back to their
    // defaults, so a copy starts without dates, save name or changed price.
    DateTime StartDate;
    DateTime EndDate;
    std::string SaveName;
    bool IsLTESpin = false;
    bool IsLimitedTimeItem = false;
    // Makes Cost final for GetPrice. No method here clears it again on the same item; only a copy
    // starts with it unset.
    bool priceChanged = false;

    // Sets a price that discounts no longer touch: after ChangeCost(80), GetPrice(50) gives 80 and
    // not 40. A value of 0 also marks the item as free, and any other value takes that mark away.
    void ChangeCost(int newValue) {
        Cost = newValue;
        IsFree = newValue == 0;
        priceChanged = true;
    }
    void ChangeIsPremium(bool newValue) { IsPremium = newValue; }
    // Clears IsLTESpin as well, so an item that was marked as a spin becomes a plain limited-time
    // item.
    void SetAsLimitedItem(DateTime startDate, DateTime endDate, std::string saveName, bool unlimitedPurchases);
    // Changes only the save name and the purchase limit; dates and the limited-time mark stay as
    // they were.
    void SetAsOneTimePurchase(std::string name);
    void SetHealthUpgradeValues(std::string name, int tier, int cost);

    bool IsGemPack() const { return ShopItemType == Vantrel::ShopItemType::GemPack; }
    bool IsCoinPack() const { return ShopItemType == Vantrel::ShopItemType::CoinPack; }
    bool IsStarterPack() const { return ShopItemType == Vantrel::ShopItemType::StarterPack; }
    bool IsCurrencyBundle() const { return ShopItemType == Vantrel::ShopItemType::CashBundlePack; }
    bool IsArmoryItem() const { return ShopItemType == Vantrel::ShopItemType::ArmoryItem; }
    bool IsVaultItem() const { return ShopItemType == Vantrel::ShopItemType::VaultItem; }
    bool IsCustomSaleV1() const { return ShopItemType == Vantrel::ShopItemType::CustomSaleV1; }
    bool IsEventPass() const { return ShopItemType == Vantrel::ShopItemType::EventPass; }
    bool IsLTE() const { return !LTEEventName.empty(); }
    bool IsGuaranteedCard() const { return !Guaranteed.empty(); }
    // The threshold is inclusive: 99 gives false and 100 gives true.
    bool HasUpgradeCardChance() const { return UpgradeCardChance >= 100; }
    bool IsVariantItem() const { return !BaseItemKey.empty(); }
    bool IsGachaVariant() const { return IsGacha && IsVariantItem(); }
    // IsPremium alone does not decide it: cash items are left out, and armory and vault items have
    // currencies of their own.
    bool IsGemCost() const { return !IsCash && IsPremium && !IsArmoryItem() && !IsVaultItem(); }
    // Gem packs and bundles grant through Amount, so they count even when Currencies is empty.
    bool HasCurrencyGrant() const { return IsGemPack() || IsCurrencyBundle() || !Currencies.empty(); }

    /// The store's id on this platform; empty when it has none.
    std::string ProductID() const;
    /// `discount` is in per cent. A screen shows `ShopManager::GetChargedPrice`, which knows the exempt kinds.
    int GetPrice(float discount) const;
    // Strictly greater: a multiplier of exactly 1 would announce a discount of 0 per cent.
    bool HasNonSalePrice() const { return NonSalePriceMultiplier > 1; }
    // Shares its order of tests with GetPromoPercentAmount: explicit type, price outside the sale,
    // bonus text. A change to one has to be made in the other.
    ItemPromoType GetPromoType() const;
    double GetPromoPercentAmount() const;
    int GetGems() const;
    int GetCoins() const;
    /// The name of the currency that pays for it.
    std::string GetCurrencyTypeFromCardPackShopItem() const;
    /// Empty for none.
    std::string GetBannerName() const;

    /// Rich text; every line ends in a line break.
    std::string GetDetailsStr(bool includeItemDescription, bool includeTimeRemaining, bool includeTabs,
                              bool includeItemDetails, bool colorByRarity) const;
    std::string GetSaleDetailsStr() const;
    static std::string GetCardDetailsString(std::string_view cardName, std::string_view cardRarity, bool displayRarity,
                                            int amount, bool colorByRarity, int level, bool isFused,
                                            std::string_view prefix);
    static std::string GetCurrencyDetailsString(std::string_view type, int amount, std::string_view prefix);
    static const char* GetColorForRarity(std::string_view rarity);
    /// False for an end that lies a year or more ahead.
    static bool ShouldShowSaleTimeRemaining(DateTime endDate, int& secondsUntilSaleEnd);

    /// A new item with this one's offer, without its place on the shop's tiles and its run-time state.
    ShopItemPtr CopyOffer() const;
    /// The base item's offer under the variant's key, with the variant's price, banner and promotion.
    static ShopItemPtr CreateVariantShopItem(const CardPackShopItem& baseItem, const CardPackShopItem& overrideItem);

    // The texts are the names used by the data and often differ from the members, as "NumberLTE"
    // does from MaxLTECards, so renaming a member must leave its text alone. Members go out as
    // non-const references, which lets a visitor write them as well as read them. ItemKey and the
    // run-time state are not handed over.
    void Fields(auto& field) {
        field("Currencies", Currencies);
        field("Premium", IsPremium);
        field("Amount", Amount);
        field("isFree", IsFree);
        field("isCash", IsCash);
        field("Cost", Cost);
        field("USDCost", USDCost);
        field("DisplayName", DisplayName);
        field("SubtitleText", SubtitleText);
        field("Section", Section);
        field("TileType", TileType);
        field("ForceListAsPack", ForceListAsPack);
        field("ForceRevealAsPack", ForceRevealAsPack);
        field("Image", ImageData);
        field("BackgroundTint", BackgroundTint);
        field("TileImage", TileImageData);
        field("RevealImage", RevealImageData);
        field("RevealOutlineColor", RevealOutlineColor);
        field("ShopOutlineColor", ShopOutlineColor);
        field("ShopBackgroundImage", ShopBackgroundImageData);
        field("BannerImage", BannerImage);
        field("BannerDescription", BannerDescription);
        field("PrefabAsset", AssetTemplateData);
        field("ShopOrdering", ShopOrdering);
        field("IgnoreDiscount", IgnoreDiscount);
        field("BonusPercentage", BonusPercentage);
        field("GachaSpins", GachaSpins);
        field("RequiredPVPTier", RequiredPVPTier);
        field("RequiredAchievement", RequiredAchievement);
        field("RequiredHeroicTier", RequiredHeroicTier);
        field("DescriptionTitle", ItemDescriptionTitle);
        field("Description", ItemDescription);
        field("CustomDescription", CustomDescription);
        field("DisableDescriptionDetails", DisableDescriptionDetails);
        field("NumCards", NumberOfCards);
        field("NumberDiamond", MaxNumberDiamonds);
        field("NumberRare", MaxNumberRares);
        field("NumberUncommon", MaxNumberUncommons);
        field("Guaranteed", Guaranteed);
        field("GuaranteedRarity", GuaranteedRarity);
        field("GuaranteedNumber", GuaranteedNumber);
        field("GuaranteedLevel", GuaranteedLevel);
        field("RareChance", RareChance);
        field("UncommonChance", UncommonChance);
        field("NumberLTE", MaxLTECards);
        field("LTEEventName", LTEEventName);
        field("PromoType", PromoType);
        field("PromoPercentAmount", PromoPercentAmount);
        field("NonSalePriceMultiplier", NonSalePriceMultiplier);
        field("DetailsImage", DetailsImage);
        field("UpgradeCardRarity", UpgradeCardRarity);
        field("UpgradeCardChance", UpgradeCardChance);
        field("isUpgradeBundle", IsUpgradeBundle);
        // The data calls these counts guaranteed where the members say maximum; both names mean
        // the same value.
        field("GuaranteedSeasonal", MaxSeasonal);
        field("GuaranteedSeasonalExc", MaxSeasonalExclusive);
        field("SeasonalType", SeasonalType);
        field("GuaranteedBoss", MaxBossCards);
        field("GuaranteedBoss2", MaxBoss2Cards);
        field("LocationRequired", LocationRequired);
        field("isGacha", IsGacha);
        field("pvpPowerUnlock", PVPPowerUnlock);
        field("HealthIncrease", HealthIncrease);
        field("saleBannerImage", SaleBannerImageData);
        field("highlightBanner", HighlightBanner);
        field("FragmentNumber", FragmentNumber);
        field("fragmentName", FragmentName);
        field("fragmentChance", FragmentChance);
        field("fragmentRange", FragmentRange);
        field("IsPermanent", IsPermanent);
        field("ShopItemType", ShopItemType);
        field("ProductId", productIdData);
        field("IP", IP);
        field("ShowOnlyForDifferentStarterIP", ShowOnlyForDifferentStarterIP);
        field("BaseItemKey", BaseItemKey);
        field("UseLootBox", UseLootBox);
        field("SkipPrePurchaseDetails", SkipPrePurchaseDetails);
        field("SkipPrePurchaseConfirmation", SkipPrePurchaseConfirmation);
    }
};

}  // namespace Halvery::Vantrel
