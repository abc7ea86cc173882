// What the home screen shows of its own accord: prizes, prompts, offers and purchases that were never delivered.

#include <algorithm>

#include "accounts/login_rewards_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/audio/sound_id.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/data/settings_data.hpp"
#include "arena/arena_manager.hpp"
#include "battle/results/post_battle_popup_parameters.hpp"
#include "engine/platform/preferences.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/portal_manager.hpp"
#include "events/screens/portal_parameters.hpp"
#include "home/screens/main_menu_screen.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "payments/payment_service_manager.hpp"
#include "payments/screens/confirm_fulfillment_popup_parameters.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/screens/offer_popup_parameters.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

// Used both to write and to read the stored time of the last popup, so a change here makes stamps
// already saved fail to parse and sends ShowStartupPopups to its fallback.
constexpr char TimePattern[] = "yyyy-MM-dd'T'HH:mm:ss'Z'";
// These three keys stand in for an item key in the player's list of declined popups. One refusal
// under StarterKey therefore covers every starter pack and every V1 custom sale at once.
constexpr char DiscountKey[] = "Discount";
constexpr char StarterKey[] = "Starter";
constexpr char RecycleKey[] = "Recycle";
constexpr char PopupFeature[] = "popup";
constexpr char SalePopup[] = "SaleItemPopup";
constexpr char GachaPopup[] = "ShopItemGachaDetailsPopup";
constexpr char StandardPopup[] = "ShopItemStandardDetailsPopup";
constexpr char BundlePopup[] = "ShopItemBundleDetailsPopup";

// Rewards are claimed before the progress records are deleted, because the claim needs them.
// Finished events that yield no reward show no popup, yet their records and decks are still
// cleaned up.
void ClaimFinishedEvents() {
    auto& portals = PortalManager::Instance();
    if (portals.GetInactivePortalProgressInfo().empty()) return;
    PortalEndEventClaimPopupParameters parameters;
    parameters.Rewards = portals.ClaimAllFinishedEventsRewards();
    if (!parameters.Rewards.empty()) UI().ActivateGUI("PortalEndEventClaimPopup", parameters);
    portals.DeleteInactivePortalProgressInfo();
    CurrentPlayer().CleanUpUnusedEventDecks();
}

// RecycleAvailable serves both as the condition and as the card to show: when it is empty there is
// nothing to suggest. The two tutorials also hold the suggestion back.
bool TrySuggestRecycling() {
    const Player& player = CurrentPlayer();
    const auto& tutorials = TutorialManager::Instance();
    if (player.HasDeclinedPopup(RecycleKey) || player.CheckIfPackDoNotShow(RecycleKey) || !player.RecycleAvailable ||
        tutorials.IsUpgradeTutorialActive() || tutorials.IsRecycleTutorialActive())
        return false;
    PostBattlePopupParameters parameters;
    parameters.Type = PostBattlePopupType::Recycle;
    parameters.Card = player.RecycleAvailable;
    UI().ActivateGUI("PostBattlePopup", true, parameters);
    return true;
}

void ShowDiscount(const LimitedTimeDiscount& discount) {
    DiscountSalePopupParameters parameters;
    parameters.Discount = discount;
    UI().ActivateGUI("DiscountSalePopup", parameters);
}

void ShowSale(const ShopItemPtr& item) {
    SaleItemPopupParameters parameters;
    parameters.ItemData = item;
    UI().ActivateGUI(SalePopup, parameters);
}

// A template because the gacha and standard popups take different parameter types that share these
// field names. Closing the popup records the item's key as declined, and MayOffer then refuses
// that item. The close callback copies just the key, so it does not hold on to the item.
template <class Parameters>
void ShowDetails(const char* guiName, const ShopItemPtr& item, std::function<void(const ShopItemPtr&)> onBuy) {
    Parameters parameters;
    parameters.ShopItemData = item;
    parameters.TimerEndTime = item->EndDate;
    parameters.OnViewBuyClick = std::move(onBuy);
    parameters.OnClose = [key = item->ItemKey] { CurrentPlayer().SetDeclinedPopup(key); };
    UI().ActivateGUI(guiName, parameters);
}

// The once-a-day limit counts only while NonAggressiveSalePopups is set. An item shown this
// morning and not declined is refused this afternoon with the setting on, and offered again with
// it off. A declined item is refused either way.
bool MayOffer(const CardPackShopItem& item, const Player& player) {
    if (item.IsLTESpin || item.IsArmoryItem() || player.HasDeclinedPopup(item.ItemKey)) return false;
    return !player.CheckIfPopupShownToday(item.ItemKey) || !ArenaManager::Instance().NonAggressiveSalePopups;
}

}  // namespace

// Looks for a purchase that was paid for but never delivered. It waits until there is a payment
// service, a loaded player and a finished main tutorial, since the later checks depend on them.
void MainMenuScreen::Update() {
    const auto* payments = ManagerLocator::PaymentServiceManager();
    if (!payments || !PlayerDataManager::Instance().Player() || !TutorialManager::Instance().MainTutorialCompleted())
        return;
    // Keeps a second confirmation from opening over the first, and leaves a transaction that is
    // still under way to its own flow.
    if (UI().IsActive("ConfirmFulfillmentPopup") || payments->HasPendingTransaction()) return;
    ConfirmFulfillmentPopupParameters parameters;
    parameters.UnclaimedTransaction = payments->CheckForUnclaimedTransaction();
    if (parameters.UnclaimedTransaction) UI().ActivateGUI("ConfirmFulfillmentPopup", parameters);
}

// The order sets the priority: a running tutorial ends the chain at once, finished events are
// settled next, and startup popups get their turn only when CheckHeroicPrizes returns false.
void MainMenuScreen::RunEntryChain() {
    if (CheckMainTutorial()) return;
    ClaimFinishedEvents();
    if (!HeroicEventsManager::Instance().CheckHeroicPrizes()) ShowStartupPopups();
}

void MainMenuScreen::ShowStartupPopups() {
    auto& data = GameDataManager::Instance();
    const DateTime now = Time().UtcNow();
    // A stamp that cannot be parsed counts as midnight UTC of the current day. With a cooldown of
    // 3600 seconds, an entry at 00:30 is then still cooling down (1800 seconds), while one at
    // 02:00 is not (7200).
    const DateTime last = DateTime::Parse(Prefs().GetString(LastPopupShownTimeKey), TimePattern).value_or(now.Date());
    const bool coolingDown = TotalSeconds(now - last) < data.Settings().MainMenuPopupCooldownInterval;

    // The configured order decides, and the first type that really shows something ends the loop.
    // The stamp is saved only then, so an entry that shows nothing does not restart the cooldown.
    for (const PopupTypes type : data.PrioritySettings().StartupPriority) {
        // The login reward and the login prompt ignore the cooldown, but showing one of them still
        // renews the stamp and so delays the other types.
        if (coolingDown && type != PopupTypes::LoginReward && type != PopupTypes::LoginPrompt) continue;
        if (TryShowStartupPopup(type)) return Prefs().SetString(LastPopupShownTimeKey, now.Format(TimePattern));
    }
}

bool MainMenuScreen::TryShowStartupPopup(PopupTypes type) {
    auto& loginRewards = LoginRewardsManager::Instance();
    switch (type) {
        case PopupTypes::LoginReward: return loginRewards.TryGrantFirstTimeLoginReward();
        case PopupTypes::LoginPrompt:
            if (!loginRewards.CanShowConnectAuthProviderPrompt()) return false;
            loginRewards.ShowConnectAuthProviderPrompt();
            return true;
        case PopupTypes::StarterPack: return AddStarterPackPopup();
        case PopupTypes::GoRecycle: return TrySuggestRecycling();
        default: return false;
    }
}

// Shows the first sale pack that passes the checks, or else the current discount. The result tells
// ShowStartupPopups whether anything was shown.
bool MainMenuScreen::AddStarterPackPopup() {
    auto& shop = ShopManager::Instance();
    Player& player = CurrentPlayer();
    // A declined discount is treated as no discount, which also lifts the ordering limit in the
    // loop below.
    const auto discount = player.HasDeclinedPopup(DiscountKey) ? std::nullopt : shop.GetCurrentDiscount();

    for (const ShopItemPtr& item : shop.GetCurrentSalePacks()) {
        if (player.CheckIfPackDoNotShow(item->ItemKey)) continue;
        // While a discount is on, only packs with an ordering of 1 or less come before it. With
        // orderings 1, 2 and 3 the first pack is tried, the second ends the loop and the discount
        // is shown. Stopping here relies on the packs arriving in ascending order.
        if (discount && item->ShopOrdering > 1) break;
        if (item->IsStarterPack() || item->IsCustomSaleV1()) {
            if (player.HasDeclinedPopup(StarterKey)) continue;
            ShowSale(item);
        } else {
            if (!MayOffer(*item, player)) continue;
            ShowOffer(item);
            // Feeds the once-a-day check in MayOffer. Starter packs and custom sales do not pass
            // through that check, so no time is saved for them.
            player.SavePopupShownTime(item->ItemKey);
        }
        // CheckSalePopup compares against this pack once a purchase has finished.
        lastShownSalePack = item;
        return true;
    }
    if (discount) ShowDiscount(*discount);
    return discount.has_value();
}

void MainMenuScreen::ShowOffer(const SaleItem& item) {
    // Gacha is tested first, so an item that is also a currency bundle still gets the gacha popup.
    if (item->IsGacha) {
        ShowDetails<ShopItemGachaDetailsPopupParameters>(
            GachaPopup, item, KeepAlive([this](const ShopItemPtr& chosen) { OnGachaBuyClick(chosen); }));
    } else if (item->IsCurrencyBundle()) {
        ShowSale(item);
    } else {
        ShowDetails<ShopItemStandardDetailsPopupParameters>(
            StandardPopup, item,
            KeepAlive([this](const ShopItemPtr& chosen) { OnBundleBuyClick(chosen, StandardPopup); }));
    }
}

// Unlike OnBundleBuyClick, this asks for confirmation first and purchases only from the callback.
// The callback holds its own copy of the item pointer, so the item outlives this call.
void MainMenuScreen::OnGachaBuyClick(SaleItem item) {
    ShopManager::Instance().ShowPrePurchaseConfirmation(
        item, KeepAlive([this, item] { Purchase(item, GachaPopup, PopupFeature); }));
}

// The arguments are taken by value because the coroutine uses them again after it has been
// suspended. The popup stays open during the purchase and is closed once the awaited call returns.
Task<> MainMenuScreen::OnBundleBuyClick(SaleItem item, std::string targetGUIName) {
    Analytics().SendCustomEvent("PurchasePack", {{"action", "buy"},
                                                 {"itemName", item->DisplayName},
                                                 {"isStarter", item->IsStarterPack()},
                                                 {"is_migrated", CurrentPlayer().MigrationCompleted},
                                                 {"purchaseLocation", PopupFeature},
                                                 {"gameFeature", PopupFeature}});
    PlaySound(SoundId::ButtonClick);
    co_await Purchase(item, targetGUIName, PopupFeature);
    UI().DeactivateGUI(targetGUIName);
}

Task<> MainMenuScreen::Purchase(SaleItem itemData, std::string context, std::string feature) {
    co_await ShopManager::Instance().PurchaseItem(itemData, context, false, true, "paid", feature);
}

// Runs after each finished purchase and closes the sale popup if its pack is no longer on offer.
// It stops at the first active popup in the list, whether or not that one had to be closed.
void MainMenuScreen::CheckSalePopup() {
    for (const char* guiName : {SalePopup, GachaPopup, BundlePopup, StandardPopup}) {
        if (!UI().GetActiveGUI(guiName)) continue;
        // The list is built anew, so the item is known by its key.
        const auto isOffered = [this](const ShopItemPtr& item) {
            // With no remembered pack nothing matches, so the open popup is closed.
            return lastShownSalePack && item->ItemKey == lastShownSalePack->ItemKey;
        };
        if (std::ranges::none_of(ShopManager::Instance().GetCurrentSalePacks(), isOffered)) UI().DeactivateGUI(guiName);
        return;
    }
}

}  // namespace Halvery::Vantrel
