/*
 * Hands out what an item contains, paid for or free, and collects it as Winnings for the popups. A
 * store purchase enters through ProvideContent, which picks a branch by the kind of item, grants
 * contents and currencies, retires a currency sale where needed, shows the result and returns a
 * text describing it. GrantPackContents is the common step for packs and follows the first kind of
 * content that applies. Loot box rolls credit their currencies themselves, so later steps only
 * report them.
 */
#include <algorithm>

#include "app/analytics/analytics_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "battle/rules/pvp_power_info.hpp"
#include "cards/combos/combo_manager.hpp"
#include "cards/model/card_utility.hpp"
#include "engine/core/random.hpp"
#include "engine/core/text.hpp"
#include "events/data/portal_data.hpp"
#include "events/portal_manager.hpp"
#include "framework/popups/error_popup.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/loot_system.hpp"
#include "shop/pack_draws.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr const char* Paid = AnalyticsVocabulary::ResourceCategoryParameterValue_Paid;
constexpr const char* Earned = AnalyticsVocabulary::ResourceCategoryParameterValue_Earned;
constexpr const char* ShopCardPacks = AnalyticsVocabulary::GameFeatureParameterValue_ShopCardPacks;

void UnlockPower(const CardPackShopItem& item) {
    if (const PVPPowerInfo* power = GameDataManager::Instance().PVPPowersData().Find(item.PVPPowerUnlock)) {
        CurrentPlayer().UnlockPVPPower(*power);
    } else {
        Log::Error("[ShopManager] Item {} names the unknown power {}", item.ItemKey, item.PVPPowerUnlock);
    }
}

/// Null when the item has no fragments to give.
CardPtr GrantFragments(const CardPackShopItem& item, const std::string& resourceCategory,
                       const std::string& gameFeature) {
    // FragmentRange has to be filled even for an item with a fixed FragmentNumber, as it marks the
    // item as one with fragments.
    if (item.FragmentRange.empty()) return nullptr;
    const std::string name =
        item.FragmentName.empty() ? Utility::GetFragNameFromPool().value_or("") : item.FragmentName;
    if (name.empty()) return nullptr;
    const int low = item.FragmentRange.front();
    // The bounds come from the ends of the list: {3, 5} gives 3 and 5, {4} gives 4 twice, and {5,
    // 3} becomes 5 and 5, so the range is never reversed.
    const int high = std::max(low, item.FragmentRange.back());
    const int number = item.FragmentNumber > 0 ? item.FragmentNumber : RulesRandom().Range(low, high + 1);
    CurrentPlayer().AddFragmentsForCard(name, number, resourceCategory, gameFeature);
    CardPtr card = MakeCard(name);
    card->SetFragment(number);
    return card;
}

void LearnComboGroup(const std::string& name) {
    // Comparing the name back rejects text that parses but isn't the group's own spelling.
    if (const auto group = ParseEnum<ComboGroupType>(name); group && ToString(*group) == name) {
        ComboManager::Instance().LearnAllCombosFromGroup(*group, CurrentPlayer());
        return;
    }
    const std::string message = "[ShopManager] PurchaseGacha failed. Combo Group " + name + " is not defined.";
    Log::Error("{}", message);
    ErrorPopup::Show(message);
}

/// Null for a currency that items cannot list.
const char* GrantTextName(const ShopItemCurrencyData& currency) {
    if (currency.IsGems()) return "Gems";
    if (currency.IsCoins()) return "Coins";
    if (currency.IsDust()) return "Dust";
    if (currency.IsOrbs()) return "PVPCurrency";
    return currency.IsSkulls() ? "HeroicCurrency" : nullptr;
}

}  // namespace

void ShopManager::SendGrantEvents(const CardPackShopItem& itemData, const std::string& context,
                                  const std::string& gameFeature, bool paid) const {
    if (paid) {
        Analytics().SendCustomEvent("PurchasePack", {{"action", "buyed"},
                                                     {"itemName", itemData.DisplayName},
                                                     {"isStarter", itemData.IsStarterPack()},
                                                     {"is_migrated", CurrentPlayer().MigrationCompleted},
                                                     {"purchaseLocation", context},
                                                     {"gameFeature", gameFeature}});
    }
    if (itemData.IsStarterPack()) Analytics().SendCustomEvent("StarterPack", {{"action", "buy"}});
    if (itemData.IsCustomSaleV1()) {
        Analytics().SendCustomEvent(
            "CustomSaleV1",
            {{"action", "buy"}, {"offerName", customSaleOfferName}, {"productID", itemData.ProductID()}});
    }
}

// The first matching kind wins: an item with a power ignores its health increase. resourceCategory
// reaches only the fragments, while a loot box derives its own from IsCash. The events go out
// before the grant, so they are sent even when a roll yields nothing.
Winnings ShopManager::GrantPackContents(const ShopItemPtr& itemData, const std::string& context,
                                        const std::string& resourceCategory, const std::string& gameFeature,
                                        bool paid) {
    const CardPackShopItem& item = *itemData;
    SendGrantEvents(item, context, gameFeature, paid);
    if (item.IsGacha) {
        // Renewal comes before the roll so that these draws count toward the new round instead of
        // being cleared with the old one. Counting has to follow the roll, since it needs the
        // cards.
        RenewSpentGachaPool(item);
        Winnings winnings = PurchaseLootBox(item, gameFeature);
        CountGachaDraws(item, winnings);
        return winnings;
    }
    if (item.UseLootBox) return PurchaseLootBox(item, gameFeature);
    if (!item.PVPPowerUnlock.empty()) {
        UnlockPower(item);
        // One blank entry keeps the answer from being empty, although no card was won.
        return {GrantedItem{}};
    }
    if (item.HealthIncrease > 0) {
        CurrentPlayer().MaxHealthIncrease += item.HealthIncrease;
        return {GrantedItem{}};
    }
    // Null here, for want of a range or a name, lets the item go on to the card draw.
    if (CardPtr fragments = GrantFragments(item, resourceCategory, gameFeature)) return {std::move(fragments)};

    Winnings winnings;
    for (const CardPtr& card : PackDraws::DrawPack(item)) {
        CurrentPlayer().AddCardToLibrary(card, gameFeature, item.ItemKey);
        winnings.emplace_back(card);
    }
    return winnings;
}

// The pool maps each entry to its limit, while draws are counted per item key, so two items on one
// pool are counted apart. With limits A 2 and B 1, counts of A 2 and B 0 leave the round running;
// A 2 and B 1 clear it.
void ShopManager::RenewSpentGachaPool(const CardPackShopItem& itemData) {
    const auto* pool = GameDataManager::Instance().GachaCardListData().Find(itemData.SeasonalType);
    // all_of is true for an empty pool, which would otherwise pass as spent on each call.
    if (!pool || pool->empty()) return;
    auto& drawn = PortalManager::Instance().PortalCardLimits()[itemData.ItemKey];
    const bool spent =
        std::ranges::all_of(*pool, [&drawn](const auto& entry) { return drawn.ValueOr(entry.first) >= entry.second; });
    if (!spent) return;
    drawn.clear();
    gachaResetPending = true;
}

// Raises the counts that RenewSpentGachaPool reads. Currencies are passed over, and so is a card
// whose entry isn't in the pool.
void ShopManager::CountGachaDraws(const CardPackShopItem& itemData, const Winnings& winnings) {
    const auto* pool = GameDataManager::Instance().GachaCardListData().Find(itemData.SeasonalType);
    if (!pool) return;
    auto& drawn = PortalManager::Instance().PortalCardLimits()[itemData.ItemKey];
    for (const GrantedItem& granted : winnings) {
        const auto* card = std::get_if<CardPtr>(&granted);
        if (!card) continue;
        // The pool names a boost by its rarity and an onyx card with ":Onyx" behind its name.
        const AlchemyCard& drawnCard = **card;
        std::string entry = drawnCard.CardName();
        // Checked first so that an onyx boost counts by its rarity. An onyx card whose suffixed
        // name isn't in the pool counts under the plain name.
        if (dynamic_cast<const UpgradeAlchemyCard*>(&drawnCard)) {
            entry = drawnCard.CardRarity;
        } else if (drawnCard.IsRarityOnyx() && pool->Find(entry + ":Onyx")) {
            entry += ":Onyx";
        }
        if (pool->Find(entry)) ++drawn[entry];
    }
}

Winnings ShopManager::GrantFreePack(const ShopItemPtr& itemData, const std::string& context,
                                    const std::string& resourceCategory, const std::string& gameFeature) {
    return GrantPackContents(itemData, context, resourceCategory, gameFeature, false);
}

// Grants each result of the roll at once. Learned combo groups leave no entry in the winnings, so
// these can be empty after a successful roll as well as after one without results.
Winnings ShopManager::PurchaseLootBox(const CardPackShopItem& itemData, const std::string& gameFeature) {
    Winnings winnings;
    const auto results = LootSystem::Instance().RollLootBox(itemData.ItemKey);
    if (!results) return winnings;
    for (const LootRollResult& result : *results) {
        const LootItem& loot = result.ResultItem;
        if (loot.LootType == LootItemType::ComboGroup) {
            LearnComboGroup(loot.Name);
        } else if (loot.LootType == LootItemType::Currency) {
            winnings.emplace_back(ShopItemCurrencyData{loot.Name, loot.Amount});
            CurrenciesManager::Instance().EarnedCurrency(loot.Name, loot.Amount, gameFeature,
                                                         itemData.IsCash ? Paid : Earned, &itemData);
        } else if (loot.LootType == LootItemType::Card) {
            for (int copy = 0; copy < loot.Amount; ++copy) {
                const CardPtr card = StaticUtility::CreateCustomCard(loot.Name);
                // An unknown name ends the loop, as further copies would fail too. This also keeps
                // null cards out of the winnings, which CountGachaDraws relies on.
                if (!card) break;
                CurrentPlayer().AddCardToLibrary(card, gameFeature, itemData.ItemKey);
                winnings.emplace_back(card);
            }
        }
    }
    return winnings;
}

// The branch order decides for items of several kinds: a currency bundle that is also the custom
// sale takes the starter branch. Gem and coin packs leave the winnings empty.
std::string ShopManager::ProvideContent(const ShopItemPtr& itemData, const std::string& gameFeature) {
    const CardPackShopItem& item = *itemData;
    std::string text;
    Winnings winnings;
    if (item.IsGemPack()) {
        text = ProvideCurrencies(item, {{CurrencyNames::Gems, item.Amount}}, gameFeature, true, true);
        if (std::ranges::count(salePacks, itemData) > 0) RetireCurrencySale(item);
    } else if (item.IsCoinPack()) {
        text = ProvideCurrencies(item, {{CurrencyNames::Coins, item.Amount}}, gameFeature, true, true);
    } else if (item.IsStarterPack() || item.IsCustomSaleV1()) {
        winnings = GrantPackContents(itemData, "Starter Pack IAP", Paid, ShopCardPacks, true);
        text = "Bundle:" + item.DisplayName + ",";
        SortShopKeys();
    } else if (item.IsCurrencyBundle()) {
        text = ProvideBundle(itemData, gameFeature, winnings);
        RetireCurrencySale(item);
    } else if (item.IsEventPass()) {
        text = "EventPass Shop Item Key:" + item.ItemKey;
        if (const auto event = FindEventOfPass(item)) {
            PortalManager::Instance().MarkEventPassAsPurchased(*event);
        } else {
            ErrorPopup::Show(Localized("UI_EventPassPurchaseError"));
            Log::Error(
                "Player tried to purchase the event pass, but the event is no longer active. ItemData ItemKey:{}",
                item.ItemKey);
        }
    }
    // Not tied to one branch, so a gem pack can bring further currencies on top of its Amount.
    // Loot box items are left out because their roll credits currencies itself.
    if (!item.UseLootBox) text += ProvideCurrencies(item, item.Currencies, gameFeature, item.IsCash, true);
    if (!item.IsEventPass() || FindEventOfPass(item)) ShowPostPurchasePopup(itemData, winnings, false);
    return TrimEnd(text, ",");
}

// Fills winnings for the caller's popup. Without a loot box the Amount is credited as gems, and
// Card and Boost in the text come from the item's settings; with one, the text names the cards
// actually won.
std::string ShopManager::ProvideBundle(const ShopItemPtr& itemData, const std::string& gameFeature,
                                       Winnings& winnings) {
    const CardPackShopItem& item = *itemData;
    winnings = GrantPackContents(itemData, "Bundle IAP", Paid, ShopCardPacks, true);
    if (!item.UseLootBox) {
        winnings.emplace_back(ShopItemCurrencyData{CurrencyNames::Gems, item.Amount});
        CurrenciesManager::Instance().EarnedGems(item.Amount, gameFeature, Paid, &item);
        return fmt::format("Gems:{},Card:{},Boost:{}", item.Amount, item.Guaranteed, item.UpgradeCardRarity);
    }
    std::string text;
    for (const CardPtr& card : CardsIn(winnings)) {
        text += fmt::format("{}:{},", card->IsUpgrade() ? "Boost" : "Card", card->CardName());
    }
    // The roll has granted its currencies already.
    return text + ProvideCurrencies(item, CurrenciesIn(winnings), gameFeature, item.IsCash, false);
}

// Marks before rebuilding: AddScheduledSales looks the purchase up by save name, so the other
// order would list a sold-out sale again. Bundles stand in the general list and gem packs in the
// currency list, hence both rebuilds.
void ShopManager::RetireCurrencySale(const CardPackShopItem& itemData) {
    if (!itemData.SaveName.empty()) CurrentPlayer().PurchasedSalePack(itemData.SaveName);
    SortShopKeys();
    SortCurrencyKeys();
}

// A currency without a grant text is neither credited nor named. 50 dust and 2 orbs give
// "Dust:50,PVPCurrency:2,", with the last comma left for ProvideContent to trim. shouldGrantItems
// is false for amounts credited earlier.
std::string ShopManager::ProvideCurrencies(const CardPackShopItem& itemData,
                                           const std::vector<ShopItemCurrencyData>& currencies,
                                           const std::string& gameFeature, bool isCash, bool shouldGrantItems) {
    std::string text;
    for (const ShopItemCurrencyData& currency : currencies) {
        const char* name = GrantTextName(currency);
        if (!name) continue;
        if (shouldGrantItems) {
            CurrenciesManager::Instance().EarnedCurrency(currency.Type, currency.Amount, gameFeature,
                                                         isCash ? Paid : Earned, &itemData);
        }
        text += fmt::format("{}:{},", name, currency.Amount);
    }
    return text;
}

void ShopManager::ShowEventOverPopup() {
    GenericSmallPopupParameters parameters;
    parameters.Message = Localized("UI_EventPassPurchaseError");
    parameters.CloseButtonEnabled = true;
    UI().ActivateGUI("GenericSmallPopup", std::move(parameters));
}

// Looks only at current events, so a pass finds no match once its event is no longer among them.
std::optional<std::string> ShopManager::FindEventOfPass(const CardPackShopItem& itemData) {
    for (const auto& event : PortalManager::Instance().GetAllCurrentPortalEvents()) {
        if (event->EventPassShopItemKey == itemData.ItemKey) return event->SaveName;
    }
    return std::nullopt;
}

}  // namespace Halvery::Vantrel
