/*
 * Builds the shop's general, currency, PvP and heroic lists from the game data and works out what
 * an item costs now. Each rebuild takes the permanent items in shop order, gathers the sales
 * running at that moment, puts the fitting ones in front and then raises ShopItemsChanged. Items
 * are shared records of GameDataManager, so sale dates and names written to them here reach every
 * holder of the pointer. Initialize does the first build and ties the general list to feature
 * updates.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/feature_values.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/time_manager.hpp"
#include "cards/model/card_info.hpp"
#include "events/portal_manager.hpp"
#include "framework/screens/ui_manager.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "payments/payment_service_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/tile_shop_screen_parameters.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Item = CardPackShopItem;
using ItemFilter = std::function<bool(const Item&)>;

constexpr const char* TileShopScreenName = "TileShopScreen";

void SortByShopOrdering(ShopItemList& items) {
    std::ranges::stable_sort(items, {}, &Item::ShopOrdering);
}

ShopItemList PermanentItems(const ItemFilter& belongs) {
    ShopItemList items;
    for (const auto& [key, item] : GameDataManager::Instance().CardPackShopItemData()) {
        if (item->IsPermanent && belongs(*item)) items.push_back(item);
    }
    SortByShopOrdering(items);
    return items;
}

// Compares addresses, not keys: the lists and the game data share the same records, so one item is
// one pointer.
bool Lists(const ShopItemList& items, const Item& item) {
    return std::ranges::find(items, &item, &ShopItemPtr::get) != items.end();
}

// insert invalidates the old iterator, so position is renewed from its result and moved one past
// the new element. That keeps the sales in their own order: sales A, B before P, Q give A, B, P,
// Q. A filter that looks into the same list also sees the sales already added.
void PutInFront(ShopItemList& items, const ShopItemList& sales, const ItemFilter& belongs) {
    auto position = items.begin();
    for (const ShopItemPtr& sale : sales) {
        if (belongs(*sale)) position = items.insert(position, sale) + 1;
    }
}

int CheapestPackCost() {
    int cheapest = std::numeric_limits<int>::max();
    for (const ShopItemPtr& item : PermanentItems([](const Item& pack) { return !pack.IsPremium; })) {
        cheapest = std::min(cheapest, item->Cost);
    }
    return cheapest;
}

int SecondsUntil(DateTime date) {
    return TimeManager::Instance().GetTimeIntervalSinceNow(date);
}

// A name such as "Drake:Onyx" is looked up as "Drake"; without the suffix find gives npos and
// substr keeps the whole name. An empty list passes.
bool AreAllKnownCards(const std::vector<std::string>& names) {
    return std::ranges::all_of(
        names, [](const std::string& name) { return FindCardInfo(name.substr(0, name.find(":Onyx"))); });
}

/// Whether this client's data holds every card that the pack can give.
bool VerifyPack(const Item& item) {
    if (item.SeasonalType.empty()) return true;
    GameDataManager& data = GameDataManager::Instance();
    if (item.IsGacha) {
        const auto* pool = data.GachaCardListData().Find(item.SeasonalType);
        return pool && AreAllKnownCards(pool->Keys());
    }
    const auto* pool = data.SeasonalCardList().Find(item.SeasonalType);
    return pool && AreAllKnownCards(*pool);
}

std::optional<DateTime> StarterTimer(const char* flag) {
    const auto date = CurrentPlayer().GetUserFlag<DateTime>(flag);
    return IsUnsetDate(date) ? std::nullopt : std::optional(date);
}

}  // namespace

void ShopManager::Initialize() {
    Event<>& featuresUpdated = FeatureManager::Instance().FeaturesUpdated;
    // Unsubscribing first keeps a repeated Initialize from leaving two subscriptions, which would
    // rebuild the list twice per update.
    featuresUpdated.Unsubscribe(this);
    featuresUpdated.Subscribe(this, &ShopManager::SortShopKeys);
    Constants::Instance().CheapestPack = CheapestPackCost();
    RefreshItemsData();
}

void ShopManager::RefreshItemsData() {
    SortShopKeys();
    SortCurrencyKeys();
    SortPVPKeys();
    SortHeroicKeys();
}

// Gem packs are left to the currency list. Sales join only after the main tutorial, but are
// gathered before that check, so salePacks is renewed either way.
void ShopManager::SortShopKeys() {
    const auto isGeneral = [](const Item& item) { return !item.IsArmoryItem() && !item.IsVaultItem(); };
    shopItems = PermanentItems(
        [&](const Item& item) { return isGeneral(item) && !item.IsGemPack() && !item.ShowOnlyForDifferentStarterIP; });
    const ShopItemList sales = GetCurrentSalePacks();
    if (TutorialManager::Instance().MainTutorialCompleted()) {
        PutInFront(shopItems, sales, [&](const Item& item) {
            // A sale with an Amount gets in only as a currency bundle. A permanent item that is
            // also on sale keeps its usual place instead of showing twice.
            return isGeneral(item) && (item.Amount == 0 || item.IsCurrencyBundle()) && !Lists(shopItems, item);
        });
    }
    ShopItemsChanged.Raise(ShopType::Normal);
}

void ShopManager::SortCurrencyKeys() {
    currencyItems = PermanentItems(&Item::IsGemPack);
    PutInFront(currencyItems, GetCurrentSalePacks(), &Item::IsGemPack);
    ShopItemsChanged.Raise(ShopType::Currency);
}

void ShopManager::SortPVPKeys() {
    pvpItems = PermanentItems(&Item::IsArmoryItem);
    PutInFront(pvpItems, GetCurrentSalePacks(),
               [this](const Item& item) { return item.IsArmoryItem() && !Lists(pvpItems, item); });
    // Goes in last so that it stands ahead of the sales as well.
    if (ShopItemPtr upgrade = GetNextHealthUpgrade()) pvpItems.insert(pvpItems.begin(), std::move(upgrade));
    ShopItemsChanged.Raise(ShopType::PVP);
}

void ShopManager::SortHeroicKeys() {
    heroicItems = PermanentItems(&Item::IsVaultItem);
    PutInFront(heroicItems, GetCurrentSalePacks(), &Item::IsVaultItem);
    ShopItemsChanged.Raise(ShopType::Heroic);
}

// The custom sale feature replaces the starter packs, so one build never adds both. The result is
// also kept in salePacks, which ProvideContent consults to tell whether a gem pack was on sale.
ShopItemList ShopManager::GetCurrentSalePacks() {
    ShopItemList packs;
    AddScheduledSales(packs);
    if (FeatureManager::Instance().IsFeatureEnabled(FeatureNames::CustomSaleV1)) {
        AddCustomSale(packs);
    } else {
        AddStarterPacks(packs);
    }
    SortByShopOrdering(packs);
    return salePacks = std::move(packs);
}

void ShopManager::AddScheduledSales(ShopItemList& packs) const {
    for (const SalesData& sale : GameDataManager::Instance().SalesData()) {
        const DateTime start = DateTime::FromUnixSeconds(sale.StartTimestamp);
        const DateTime end = DateTime::FromUnixSeconds(sale.EndTimestamp);
        // The window excludes both ends: a sale starting this very second is not on yet. Sales
        // that require boss progression are never listed here.
        if (SecondsUntil(start) >= 0 || SecondsUntil(end) <= 0 || sale.BossProgressionRequired > 0) continue;
        if (sale.RequiresLTEUnlocked && !PortalManager::Instance().HasUnlockedEvents()) continue;
        const ShopItemPtr item = GetShopItemWithKey(sale.ItemKey);
        if (!item) continue;
        item->SetAsLimitedItem(start, end, sale.SaveName, sale.Unlimited);
        const bool isSoldOut = !sale.Unlimited && CurrentPlayer().CheckIfPackPurchased(sale.SaveName);
        if (!isSoldOut && VerifyPack(*item)) packs.push_back(item);
    }
}

void ShopManager::AddCustomSale(ShopItemList& packs) {
    if (!TutorialManager::Instance().MainTutorialCompleted()) return;
    const auto sale =
        FeatureManager::Instance().GetFeatureValueForFeature<CustomSaleV1FeatureValue>(FeatureNames::CustomSaleV1);
    customSaleOfferName = sale ? sale->OfferName : "";
    if (!sale) {
        Log::Error("[CustomSaleV1]: No Feature Value found for Feature: {}", FeatureNames::CustomSaleV1);
        return;
    }
    if (sale->ShopItemKey.empty()) return;
    const ShopItemPtr item = GetShopItemWithKey(sale->ShopItemKey);
    if (!item) {
        Log::Error("[CustomSaleV1]: Shop Item not found for shop item key: {}", sale->ShopItemKey);
        return;
    }
    if (sale->IsOneTimePurchase) {
        item->SetAsOneTimePurchase(sale->ShopItemKey);
        if (CurrentPlayer().CheckIfPackPurchased(item->SaveName)) return;
    }
    packs.push_back(item);
}

// The fast timer wins if both are set. Pack n opens n waits after the normal timer but n - 1 waits
// after the fast one. With a wait of 100 s and a duration of 50 s, pack 1 runs from 0 to 50 s on
// the fast timer and from 100 to 150 s on the normal one.
void ShopManager::AddStarterPacks(ShopItemList& packs) const {
    const auto fastTimer = StarterTimer(Constants::FastStarterPackTimer);
    const auto timer = fastTimer ? fastTimer : StarterTimer(Constants::StarterPackTimer);
    if (!timer) return;
    const std::chrono::seconds wait(Constants::StarterPacksWaitTime());
    int number = 0;
    for (const std::string& key : Constants::StarterPacksIds()) {
        // Counted before any skip, since the number goes into the save name: the second id is
        // "StarterPack2" even while the first is over. Reordering the ids would tie old purchases
        // to other packs.
        ++number;
        const DateTime start = *timer + wait * (fastTimer ? number - 1 : number);
        const DateTime end = start + std::chrono::seconds(Constants::StarterPackDuration());
        if (SecondsUntil(start) > 0 || SecondsUntil(end) <= 0) continue;
        const ShopItemPtr item = GetShopItemWithKey(key);
        if (!item) continue;
        item->SetAsLimitedItem(start, end, fmt::format("StarterPack{}", number), false);
        if (!CurrentPlayer().CheckIfPackPurchased(item->SaveName)) packs.push_back(item);
    }
}

// Starts the timer once; a later call of either kind changes nothing. On the fast timer the first
// pack is due at once, as AddStarterPacks accepts a start zero seconds away.
void ShopManager::TriggerStarterPack(bool fastStarterPack) {
    if (StarterTimer(Constants::FastStarterPackTimer) || StarterTimer(Constants::StarterPackTimer)) return;
    CurrentPlayer().SetUserFlag(fastStarterPack ? Constants::FastStarterPackTimer : Constants::StarterPackTimer,
                                TimeManager::Instance().GetCurrentTime());
    SortShopKeys();
}

// A running discount is kept until it ends, even if the settings change meanwhile; only then is
// the scheduled one read.
std::optional<LimitedTimeDiscount> ShopManager::GetCurrentDiscount() {
    if (discount && discount->IsActive()) return discount;
    const auto& scheduled = GameSettings().LimitedTimeDiscount;
    return discount = scheduled && scheduled->IsActive() ? scheduled : std::nullopt;
}

float ShopManager::GetDiscountPercentage(const CardPackShopItem& itemData) {
    const auto current = GetCurrentDiscount();
    const bool isExempt = itemData.IsLimitedTimeItem || itemData.IsArmoryItem() || itemData.IsVaultItem();
    return current && !isExempt ? static_cast<float>(current->Percentage) : 0;
}

int ShopManager::GetChargedPrice(const CardPackShopItem& itemData) {
    return itemData.GetPrice(GetDiscountPercentage(itemData));
}

// A promotion of 25 per cent makes an item costing 99 show 124 (123.75 rounded). percent is a
// double because whole-number division would drop the fraction. Without a payment service the text
// of a cash item is empty.
std::string ShopManager::GetDiscountPriceText(const CardPackShopItem& itemData) const {
    const double percent = 100 + itemData.GetPromoPercentAmount();
    if (!itemData.IsCash) return std::to_string(std::llround(itemData.Cost * percent / 100));
    IPaymentServiceManager* payments = ManagerLocator::PaymentServiceManager();
    return payments ? payments->GetNonSalePrice(itemData, percent / 100) : "";
}

ShopItemPtr ShopManager::GetShopItemWithKey(const std::string& key) const {
    ShopItemPtr item = GameDataManager::Instance().CardPackShopItemData().ValueOr(key);
    if (!item) Log::Error("There is no Shop Item with key {} in Constants CardPackShopItemData dictionary", key);
    return item;
}

ShopItemPtr ShopManager::GetShopItemWithProductId(const std::string& productId) const {
    for (const auto& [key, item] : GameDataManager::Instance().CardPackShopItemData()) {
        if (item->productIdData && item->ProductID() == productId) return item;
    }
    Log::Error("There is no Shop Item with product ID {} in CardPackShopItemData!", productId);
    return nullptr;
}

// One record stands for all health upgrades and is rewritten with the name, tier and cost of the
// first unbought one in PHVals. A pointer from an earlier call therefore shows the new values too.
ShopItemPtr ShopManager::GetNextHealthUpgrade() const {
    for (const PHVal& upgrade : GameSettings().PHVals) {
        if (CurrentPlayer().CheckIfPackPurchased(upgrade.Name)) continue;
        ShopItemPtr item = GetShopItemWithKey("PvP Health Upgrade");
        if (item) item->SetHealthUpgradeValues(upgrade.Name, upgrade.Tier, upgrade.Cost);
        return item;
    }
    return nullptr;
}

// An open shop is told the section by event; otherwise the section travels in the parameters.
// guiSource is taken by value because the coroutine can outlive the caller's string.
Task<> ShopManager::OpenShopToResourcesSection(std::string guiSource) {
    if (UI().IsActive(TileShopScreenName)) {
        co_await UI().CloseAllGUIs({TileShopScreenName});
        SectionRequested.Raise(ShopSections::RESOURCES);
        co_return;
    }
    TileShopScreenParameters parameters;
    parameters.JumpToSection = ShopSections::RESOURCES;
    parameters.OpenedFromGUI = std::move(guiSource);
    UI().ActivateGUIWithInternet(TileShopScreenName, true, std::move(parameters), FlowModeEnter::CLOSE_OTHERS);
}

}  // namespace Halvery::Vantrel
