/*
 * Takes a shop item from the request to buy it to the popup that shows what was gained, along two
 * paths. Items priced in game currency are checked, paid, granted, saved and shown in one run of
 * PurchaseItem. Items priced in real money are handed to the payment service, and
 * HandlePurchaseResponse grants them when the store answers. There the grant is saved together
 * with its store id before the store hears of it, so that a repeated delivery can be recognised.
 * The popup helpers at the end choose a screen by the kind of item first and by what was granted
 * second.
 */
#include "app/analytics/analytics_manager.hpp"
#include "app/data/constants.hpp"
#include "app/data/feature_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "arena/arena_manager.hpp"
#include "arena/screens/arena_message_popup_parameters.hpp"
#include "events/heroic_events_manager.hpp"
#include "events/screens/heroic_purchase_failed_popup_parameters.hpp"
#include "framework/popups/processing_popup.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/strings/strings_manager.hpp"
#include "home/options/native_in_app_review_helper.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "payments/payment_service_manager.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/loot_system.hpp"
#include "shop/screens/fragments_reward_popup_parameters.hpp"
#include "shop/screens/generic_merchandising_popup_parameters.hpp"
#include "shop/screens/generic_purchase_popup_parameters.hpp"
#include "shop/screens/pre_purchase_confirmation_popup_parameters.hpp"
#include "shop/screens/reveal_pack_popup_parameters.hpp"
#include "shop/shop_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using PaymentService::PurchaseResult;

constexpr const char* Spent = AnalyticsVocabulary::ResourceCategoryParameterValue_Spent;

void ShowHeroicRefusal(std::string title, std::string message) {
    HeroicPurchaseFailedPopupParameters parameters;
    parameters.Title = std::move(title);
    parameters.Message = std::move(message);
    UI().ActivateGUI("HeroicPurchaseFailedPopup", std::move(parameters));
}

// The battle button stays on for shortages, which battles can mend. IsPurchasePossible turns it
// off for a power the player owns already.
void ShowArenaRefusal(std::string title, std::string message, bool showBattleButton = true) {
    ArenaMessagePopupParameters parameters;
    parameters.TitleStr = std::move(title);
    parameters.MessageStr = std::move(message);
    parameters.ShowBattleButton = showBattleButton;
    UI().ActivateGUI("ArenaMessagePopup", std::move(parameters));
}

// Heroic leagues count downwards, so a lower number is the better one. With RequiredHeroicTier 3,
// a last league of 2 or 3 passes and 4 fails. League 0 fails too, although it is below 3, so it
// needs its own test. Items with a required tier below 1 are open to everybody.
bool HasHeroicTier(const CardPackShopItem& item) {
    if (item.RequiredHeroicTier < 1) return true;
    const int league = HeroicEventsManager::Instance().LastHeroicPrize.LastLeague;
    return league != 0 && league <= item.RequiredHeroicTier;
}

/// Also after a requirement popup, which then lies under it.
void ShowShortage(const CardPackShopItem& item) {
    // The vault and armory tests come before IsPremium, as in Pay and IsPurchasePossible. The
    // three must agree on the order, or an item could be checked against one currency, charged in
    // another and refused in the name of a third.
    if (item.IsVaultItem()) {
        ShowHeroicRefusal("Out of Heroic Skulls",
                          "You are out of heroic skulls. Earn more by climbing the ranks of the Heroic Portal!");
    } else if (item.IsArmoryItem()) {
        ShowArenaRefusal("Out of Dark Orbs",
                         "You need more dark orbs. Earn more by climbing the weekly ranks in the Arena!");
    } else {
        UI().ActivateGUI(item.IsPremium ? "OutOfGemsPopup" : "OutOfCoinsPopup");
    }
}

// The balance is passed in by the caller, because gems and coins share this event layout and
// differ in the event name and the balance that belongs to it.
void SendSpentEvent(const std::string& name, const CardPackShopItem& item, int price, int balance) {
    Analytics().SendCustomEvent(name, {{"itemId", item.ItemKey},
                                       {"amount", price},
                                       {"totalAmount", balance},
                                       {"is_migrated", CurrentPlayer().MigrationCompleted}});
}

// Takes the money without checking the balance, so Purchase has to run IsPurchasePossible first
// unless its caller waived the check. Vault and armory items cost their plain Cost and ignore the
// discounted price, just as the check compares their balances with Cost.
void Pay(const CardPackShopItem& item, int price, bool isTutorial, const std::string& gameFeature) {
    CurrenciesManager& currencies = CurrenciesManager::Instance();
    if (item.IsVaultItem()) {
        currencies.SpendHeroicCurrency(item.Cost, gameFeature, Spent, &item);
    } else if (item.IsArmoryItem()) {
        currencies.SpendPVPCurrency(item.Cost, gameFeature, Spent, &item);
    } else if (item.IsPremium) {
        currencies.SpendGems(price, gameFeature, Spent, &item);
        // The balance is read after the spend call, so the event carries what is left and not what
        // was there before. Tutorial purchases send no such event.
        if (!isTutorial) SendSpentEvent("SpentGems", item, price, currencies.PremiumBalance());
    } else {
        currencies.SpendCoins(price, gameFeature, Spent, &item);
        if (!isTutorial) SendSpentEvent("SpentCoins", item, price, currencies.CurrencyBalance());
    }
}

/// Tells the player when the item's loot box is missing, so that nobody pays for nothing.
bool CheckLootBox(const CardPackShopItem& item) {
    // An item that uses no loot box and is no gacha passes without a lookup. For the others the
    // box is looked up by ItemKey, the same key that the log names on failure.
    if ((!item.UseLootBox && !item.IsGacha) || LootSystem::Instance().GetLootBox(item.ItemKey)) return true;
    Log::Error("Loot box not found! {}", item.ItemKey);
    ShowSmallPopup(Localized("ShopError_Message"));
    return false;
}

// The comparison is strict: at step 100 the tutorial still counts as running, at 101 it is over.
// Until then both ShowPrePurchaseConfirmation overloads skip their popup.
bool IsPastMainTutorial() {
    return static_cast<int>(TutorialManager::Instance().MainTutorialCurrentStep()) > 100;
}

// Common end of both ShowPrePurchaseConfirmation overloads. The item may be null, as it is for a
// purchase described just by title, currency and quantity.
void OpenConfirmation(std::string title, std::string currencyType, int quantity, ShopItemPtr item, Action onConfirm) {
    PrePurchaseConfirmationPopupParameters parameters;
    parameters.Title = std::move(title);
    parameters.Message = Localized("UI_PrePurchaseConfirmationPopup_Message");
    parameters.ConfirmButtonText = Localized("UI_Buy");
    parameters.CancelButtonText = Localized("UI_ConfirmationPopup_Cancel");
    parameters.OnConfirm = std::move(onConfirm);
    parameters.CurrencyType = std::move(currencyType);
    parameters.CurrencyQuantity = quantity;
    parameters.ShopItemData = std::move(item);
    UI().ActivateGUI("PrePurchaseConfirmationPopup", std::move(parameters));
}

// Closes the processing popup that StartStorePurchase opened, whatever the reason of the failure.
// A cancelled purchase ends quietly, with neither callback nor message, since the player chose it.
// A deferred one and a real error each run their own callback and then share the message at the
// end.
void ReportFailedPurchase(const CardPackShopItem& item, const PurchaseResult& result, const Action& onDeferred,
                          const Action& onError) {
    ProcessingPopup::Hide();
    // Cancellation is tested first, so a result that carries both flags counts as cancelled.
    if (result.WasCancelled) {
        Log::Warning("[Payments] Transaction was cancelled by the player");
        return;
    }
    if (result.WasDeferred) {
        Log::Warning("[Payments] Transaction was deferred by the player");
        if (onDeferred) onDeferred();
    } else {
        Log::Error("[Payments] Something went wrong with the purchase of item {}. Error: {}", item.ProductID(),
                   result.Error.ToString());
        if (onError) onError();
    }
    ShowSmallPopup(ManagerLocator::PaymentServiceManager()->GetUserFacingErrorMessage(result.Error));
}

/// "null" when nothing was granted.
std::string Describe(const Winnings& winnings) {
    if (winnings.empty()) return "null";
    JsonArray entries;
    for (const GrantedItem& item : winnings) {
        const auto* card = std::get_if<CardPtr>(&item);
        const auto* currency = std::get_if<ShopItemCurrencyData>(&item);
        // The variant is tried as a card, then as a currency amount. Anything else becomes an
        // empty Json value, so the array keeps one entry for each grant, in the same order.
        entries.push_back(card ? ToJson(*card) : currency ? ToJson(*currency) : Json());
    }
    return WriteJson(entries);
}

/// Keeps the store ids of the last purchases only: the store hands a purchase over again only until it has heard of
/// its grant, which comes right after the save.
void RememberGrant(OrderedMap<std::string, std::string>& granted, const std::string& storeId,
                   const std::string& grantText) {
    // With 20 entries stored, a new id makes 21 and the loop drops the one at the front of the
    // map. An id that is already there has its text replaced and the size stays the same.
    constexpr std::size_t Kept = 20;
    granted[storeId] = grantText;
    while (granted.size() > Kept) granted.erase(granted.begin());
    // This changes the player in memory; HandlePurchaseResponse calls SaveGame right after, which
    // stores the grant and its id in one go.
    CurrentPlayer().SetUserFlag(ShopManager::GrantedStorePurchasesFlag, granted);
}

// A currency grant gives a null pointer here and stops at the first test, so the card is looked
// into just when there is one.
bool IsFragmentGrant(const GrantedItem& item) {
    const auto* card = std::get_if<CardPtr>(&item);
    return card && (*card)->IsFragmentCard();
}

}  // namespace

// The parameters are taken by value because this is a coroutine: references could dangle once it
// has been suspended at a co_await. An empty result means that nothing was granted within this
// call: the loot box was missing, the item went to the store, the payment was refused or the grant
// itself was empty.
Task<Winnings> ShopManager::PurchaseItem(ShopItemPtr itemData, std::string context, bool tutorialMode,
                                         bool showPurchaseResultPopup, std::string resourceCategory,
                                         std::string gameFeature, Action onPurchaseSuccess, Action onPurchaseDeferred,
                                         Action onPurchaseError) {
    // Stored as it came in, before the default and the tutorial suffix are added below.
    lastContext = context;
    if (!CheckLootBox(*itemData)) co_return {};
    // Real money leaves here. The awaited task ends when the purchase has been handed to the
    // payment service, not when the store has answered, so the empty result says nothing about
    // success. The callbacks do that.
    if (itemData->IsCash) {
        co_await StartStorePurchase(itemData, context, gameFeature, onPurchaseSuccess, onPurchaseDeferred,
                                    onPurchaseError);
        co_return {};
    }

    // The default has to be set before the suffix: an empty context in the tutorial becomes the
    // shop value followed by " Tutorial", where the other order would leave the suffix alone and
    // the default unused.
    if (context.empty()) context = AnalyticsVocabulary::PurchasePackParameterValue_Shop;
    if (tutorialMode) context += " Tutorial";
    // The currency is taken inside this call when it returns true, so the grant below must not be
    // reached on false.
    if (!co_await Purchase(itemData, tutorialMode, context, GetDiscountPercentage(*itemData), true, gameFeature)) {
        co_return {};
    }
    Winnings winnings = GrantPackContents(itemData, context, resourceCategory, gameFeature, true);
    if (winnings.empty()) co_return winnings;
    // Recording also saves the game, so the payment and the grant are handed to the save before
    // any popup or listener can run.
    RecordSoftPurchase(*itemData);
    if (showPurchaseResultPopup) ShowPostPurchasePopup(itemData, winnings, tutorialMode);
    OnPurchaseFinished.Raise();
    if (onPurchaseSuccess) onPurchaseSuccess();
    co_return winnings;
}

// Marks sale packs and health upgrades as bought, brings the affected shop lists up to date and
// saves. A sale is an item with a SaveName that is limited in time or in number.
void ShopManager::RecordSoftPurchase(const CardPackShopItem& itemData) {
    const bool isHealthUpgrade = itemData.HealthIncrease > 0;
    const bool isSale = !itemData.SaveName.empty() && (itemData.IsLimitedTimeItem || !itemData.UnlimitedPurchases);
    // A limited-time pack that may be bought without limit is a sale, yet is not marked as bought:
    // isSale is true and UnlimitedPurchases stops the mark. Its lists are sorted again all the
    // same.
    if (isHealthUpgrade || (isSale && !itemData.UnlimitedPurchases)) {
        CurrentPlayer().PurchasedSalePack(itemData.SaveName);
    }
    if (isSale) SortShopKeys();
    // A health upgrade that is no sale touches just this one list, while a sale goes through all
    // three.
    if (isSale || isHealthUpgrade) SortPVPKeys();
    if (isSale) SortHeroicKeys();
    // The argument depends on a hidden feature here, whereas a purchase with real money passes
    // true.
    PlayerDataManager::Instance().SaveGame(
        GameSettings().IsHiddenFeatureEnabled(Constants::EnableAllPurchaseServerSave));
}

// Checks and charges one item in game currency. It returns true after Pay has run, and on false
// nothing was taken. With checkIfPurchaseIsPossible off, neither the test nor its popups run and
// the item is charged straight away.
Task<bool> ShopManager::Purchase(ShopItemPtr itemData, bool isTutorial, std::string /*context*/,
                                 float discountPercentage, bool checkIfPurchaseIsPossible, std::string gameFeature) {
    // The tutorial goes on without waiting for the connectivity check.
    if (!isTutorial) co_await ConnectivityManager::Instance().CanContactServer();
    if (checkIfPurchaseIsPossible && !IsPurchasePossible(*itemData, discountPercentage)) {
        Log::Warning("[ShopManager] Not enough cash!!!!");
        ShowShortage(*itemData);
        co_return false;
    }
    // The price uses the same discount as the check above, so the sum that was compared with the
    // balance is the sum that is charged.
    Pay(*itemData, itemData->GetPrice(discountPercentage), isTutorial, gameFeature);
    co_return true;
}

// More than a question: a missing heroic tier or an unmet armory requirement opens its own popup
// from here. Calling it just to grey out a button would therefore bring up popups. A plain lack of
// skulls, gems or coins returns false in silence and leaves the message to ShowShortage.
bool ShopManager::IsPurchasePossible(const CardPackShopItem& itemData, float discountPercentage) const {
    const CurrenciesManager& currencies = CurrenciesManager::Instance();
    if (itemData.IsVaultItem()) {
        if (HasHeroicTier(itemData)) return currencies.HeroicCurrencyBalance() >= itemData.Cost;
        ShowHeroicRefusal("Heroic Tier Required",
                          fmt::format("You must earn Heroic Tier {} in the last event to purchase this item!",
                                      itemData.RequiredHeroicTier));
        return false;
    }
    if (itemData.IsArmoryItem()) {
        // The armory balance is part of these requirements, so an empty result means that the item
        // can be paid for as well.
        const auto unmet = GetArmoryUnreachedRequirementDescription(itemData);
        // Battles earn the rank or the orbs an item asks for; they do nothing for a power already owned.
        const bool owned = CurrentPlayer().HasUnlockedPVPPower(itemData.PVPPowerUnlock);
        if (unmet) ShowArenaRefusal("Unable to buy this item", *unmet, !owned);
        return !unmet;
    }
    // An exact balance is enough: 100 gems buy an item priced at 100, and 99 do not.
    const int balance = itemData.IsPremium ? currencies.PremiumBalance() : currencies.CurrencyBalance();
    return balance >= itemData.GetPrice(discountPercentage);
}

// Returns the first obstacle to buying an armory item, or nothing when it can be bought. The order
// decides which message the player sees: ownership, then the achievement, then the rank, then the
// orbs. Somebody who lacks both rank and orbs is told about the rank.
std::optional<std::string> ShopManager::GetArmoryUnreachedRequirementDescription(
    const CardPackShopItem& itemData) const {
    if (!itemData.IsArmoryItem()) return "The item is not Armory";
    // Selling a power again would take the orbs and give nothing.
    if (CurrentPlayer().HasUnlockedPVPPower(itemData.PVPPowerUnlock)) return Localized("Amory_Already_Owned_Message");
    if (!itemData.RequiredAchievement.empty() && !CurrentPlayer().HasEarnAchievement(itemData.RequiredAchievement)) {
        return Localized("Amory_Prev_Level_Req_Message");
    }
    // Arena leagues count upwards, the other way round from heroic ones. With RequiredPVPTier 3,
    // league 2 is refused and league 3 passes. A player without a last league counts as 0, which
    // still meets a required tier of 0.
    if (ArenaManager::Instance().LastLeague().value_or(0) < itemData.RequiredPVPTier) {
        return Localized("Amory_Rank_Req_Message");
    }
    if (CurrenciesManager::Instance().PVPCurrencyBalance() < itemData.Cost) return Localized("Amory_Earn_Orbs_Message");
    return std::nullopt;
}

// Runs onConfirm at once, before returning, when there is nothing to ask; otherwise the popup
// keeps it and this returns first. Callers must cope with both timings.
void ShopManager::ShowPrePurchaseConfirmation(const ShopItemPtr& itemData, Action onConfirm, bool discounted) {
    if (itemData->SkipPrePurchaseConfirmation || itemData->IsFree || !IsPastMainTutorial()) {
        onConfirm();
        return;
    }
    // The quantity is what the popup shows. Purchase works out the amount to charge by itself, so
    // the discounted flag must match the discount that applies there.
    OpenConfirmation(itemData->DisplayName, itemData->GetCurrencyTypeFromCardPackShopItem(),
                     discounted ? GetChargedPrice(*itemData) : itemData->Cost, itemData, std::move(onConfirm));
}

// For purchases without a shop item behind them. A quantity of 0 costs nothing, so it is confirmed
// without asking.
void ShopManager::ShowPrePurchaseConfirmation(std::string title, std::string currencyType, int currencyQuantity,
                                              Action onConfirm) {
    if (currencyQuantity == 0 || !IsPastMainTutorial()) {
        onConfirm();
        return;
    }
    OpenConfirmation(std::move(title), std::move(currencyType), currencyQuantity, nullptr, std::move(onConfirm));
}

// Prepares a purchase with real money and hands it to the payment service. The checks that can
// refuse it come before that, while nothing has been paid yet.
Task<> ShopManager::StartStorePurchase(ShopItemPtr itemData, std::string context, std::string gameFeature,
                                       Action onSuccess, Action onDeferred, Action onError) {
    co_await ConnectivityManager::Instance().CanContactServer();
    // Tested after the wait for the server, since an event may end in the meantime and its pass
    // would then be worth nothing.
    if (itemData->IsEventPass() && !FindEventOfPass(*itemData)) {
        ShowEventOverPopup();
        co_return;
    }
    IPaymentServiceManager* payments = ManagerLocator::PaymentServiceManager();
    PaymentService::PurchaseParams purchaseParams;
    // Filled in beforehand for the case of no payment service: the condition below then stops at
    // the null pointer, RequestPurchaseParams never runs, and the log still has a reason to give.
    PaymentService::Error error{PaymentService::ErrorCode::ServiceNotReady, "Payments have not started"};
    if (!payments || !payments->RequestPurchaseParams(*itemData, context, purchaseParams, error)) {
        ShowSmallPopup(Localized("ShopError_Message"));
        Log::Error("{}", error.ToString());
        co_return;
    }
    // Stays up until the store answers. ReportFailedPurchase hides it on failure, and the finish
    // step of HandlePurchaseResponse on success.
    ProcessingPopup::Show("Purchase_Processing");
    // The store may answer after a soft restart, and what was paid for must still be granted.
    payments->Purchase(std::move(purchaseParams), [=](const PurchaseResult& result) {
        // The manager is looked up when the answer arrives instead of being captured, and the
        // item, strings and callbacks are held as copies, so nothing here depends on the object
        // that started the purchase.
        Instance().HandlePurchaseResponse(itemData, result, context, gameFeature, onSuccess, onDeferred, onError);
    });
}

// Grants a paid item once and then tells the store. A first delivery is granted, noted and saved;
// a repeated one skips all that and takes its old grant text. Both then go through the same report
// and finish step, because the store keeps delivering a purchase until it has been told.
void ShopManager::HandlePurchaseResponse(ShopItemPtr itemData, const PurchaseResult& purchaseResult,
                                         std::string context, const std::string& gameFeature, Action onPurchaseSuccess,
                                         const Action& onPurchaseDeferred, const Action& onPurchaseError) {
    if (!purchaseResult.WasSuccessful) {
        ReportFailedPurchase(*itemData, purchaseResult, onPurchaseDeferred, onPurchaseError);
        return;
    }
    Player& player = CurrentPlayer();
    const std::string& storeId = purchaseResult.Transaction->ProviderTransactionId;
    auto granted = player.GetUserFlag<OrderedMap<std::string, std::string>>(GrantedStorePurchasesFlag);
    std::string grantText;
    // An empty store id is never looked up or stored, since different purchases without an id
    // would otherwise pass for the same one.
    if (const std::string* earlier = storeId.empty() ? nullptr : granted.Find(storeId)) {
        Log::Warning("[Payments] Store purchase {} was granted before", storeId);
        // The report repeats the text of the first grant, so the store is told what the player
        // really received back then.
        grantText = *earlier;
    } else {
        player.IsPaying = true;
        // A damaged spending total must not keep back what was paid for.
        Guarded([&] {
            player.SetUserFlag(Constants::TotalRealMoneySpent,
                               player.GetUserFlag<float>(Constants::TotalRealMoneySpent) +
                                   purchaseResult.Transaction->PriceInUsd.ToFloat());
        });
        if (!itemData->UnlimitedPurchases) player.PurchasedSalePack(itemData->SaveName);
        grantText = ProvideContent(itemData, gameFeature);
        // The id must be in the player's data before the save below. Saved without it, the grant
        // would be made a second time if the game stopped before the store was told.
        if (!storeId.empty()) RememberGrant(granted, storeId, grantText);
        PlayerDataManager::Instance().SaveGame(true);
    }

    // Runs after the store has been told. It holds copies of the item, the result and the
    // callbacks, because the references passed to this method are gone by then.
    const auto finish = [=, this](const PurchaseResult&) {
        OnPurchaseFinished.Raise();
        // Guarded so that a failing callback does not keep the processing popup on the screen or
        // the purchase out of the analytics.
        if (onPurchaseSuccess) Guarded(onPurchaseSuccess);
        ProcessingPopup::ChangeMessage("Purchase_Successful");
        ProcessingPopup::Hide(2);
        Log::Info("Successfully purchased item {}", itemData->ProductID());
        ProcessingPopup::ChangeMessage("Purchase_Successful");
        TrackSuccessfulRemotePurchase(*itemData, purchaseResult);
        FeatureManager::Instance().GetFeatures();
        // Purchases handled under the unclaimed context ask for no review; the player may not be
        // in the shop at that moment.
        if (context != UnclaimedPurchaseContext) {
            NativeInAppReviewHelper::AttemptRequest(NativeInAppReviewHelper::Trigger_Shop);
        }
    };
    // Reporting the grant closes the store's purchase, which the store would otherwise deliver again at the next
    // start: so the grant must be on the device first.
    PlayerDataManager::Instance().WhenSaved(
        WhileAlive([this, finish, transaction = purchaseResult.Transaction, grantText = std::move(grantText)] {
            // The transaction and the text are captured on their own, since this runs whenever the
            // save is done and purchaseResult may no longer exist.
            ManagerLocator::PaymentServiceManager()->ReportGrant(transaction, grantText, WhileAlive(finish));
        }));
}

// Sends the payment to the game's own analytics and to the attribution provider. It runs after the
// grant, so the balances it reads already include what was bought.
void ShopManager::TrackSuccessfulRemotePurchase(const CardPackShopItem& itemData,
                                                const PurchaseResult& purchaseResult) {
    const PaymentService::Transaction& transaction = *purchaseResult.Transaction;
    Player& player = CurrentPlayer();
    JsonObject parameters{{"source", transaction.Metrics.PurchaseLocation},
                          {"productID", transaction.ProductId},
                          {"currencyType", transaction.CurrencyType},
                          {"currencyAmount", ToJson(transaction.CurrencyAmount.ToFloat())},
                          {"is_migrated", player.MigrationCompleted},
                          {"resourceAmount", itemData.Amount}};
    // The kind of item decides which extra fields are sent: currency bundles and gem packs report
    // gems, coin packs report coins, and an event pass names its event if that is still found.
    // Other items send the common fields alone.
    if (itemData.IsCurrencyBundle() || itemData.IsGemPack()) {
        parameters["resourceType"] = AnalyticsVocabulary::ResourceTypeParameterValue_Gem;
        parameters["endingBalance"] = CurrenciesManager::Instance().PremiumBalance();
    } else if (itemData.IsCoinPack()) {
        parameters["resourceType"] = AnalyticsVocabulary::ResourceTypeParameterValue_Coin;
        parameters["endingBalance"] = CurrenciesManager::Instance().CurrencyBalance();
    } else if (const auto event = itemData.IsEventPass() ? FindEventOfPass(itemData) : std::nullopt) {
        parameters["eventsID"] = *event;
    }
    Analytics().SendCustomEvent("SuccessfulPayment", parameters);

    // The milestones add up in US dollars, so that payments in different currencies can be summed.
    // The event after them carries the amount in the player's currency together with the dollar
    // price.
    const float dollars = transaction.PriceInUsd.ToFloat();
    player.TrackMilestoneProgress(AttributionAnalyticProvider::MilestoneToken_SingleDollarSpent, dollars, 1);
    player.TrackMilestoneProgress(AttributionAnalyticProvider::MilestoneToken_TenthDollarSpent, dollars, 10);
    AnalyticsManager::Instance().AttributionAnalyticProvider().SendPurchaseCompleteEvent(
        transaction.CurrencyAmount.ToFloat(), transaction.CurrencyType, transaction.ProviderTransactionId,
        transaction.PriceInUsd.ToString());
}

// Picks one popup, and the first matching branch wins, so the order matters: an armory item gets
// the generic popup even if its grant holds cards. Ordinary packs reach the last two branches,
// where an empty grant opens nothing.
void ShopManager::ShowPostPurchasePopup(const ShopItemPtr& itemData, const Winnings& winnings, bool tutorialMode) {
    const CardPackShopItem& item = *itemData;
    Log::Info("[ShopManager] ShowPostPurchasePopup - item[{}] rewards[{}] tutorial[{}]", item.ItemKey,
              Describe(winnings), tutorialMode);
    // Calling front() on an empty list is undefined, so an empty grant gives a default value here.
    // The branches below have to check what it holds before using it.
    const GrantedItem first = winnings.empty() ? GrantedItem{} : winnings.front();
    const auto fragments = std::ranges::find_if(winnings, IsFragmentGrant);

    if (item.IsGemPack() || item.IsCoinPack() || item.IsArmoryItem() || item.IsEventPass() || item.IsUpgradeBundle) {
        ShowGenericPurchasePopup(itemData);
    } else if (item.IsVaultItem()) {
        const auto* card = std::get_if<CardPtr>(&first);
        ShowGenericPurchasePopup(itemData, card ? *card : nullptr);
    } else if (item.IsStarterPack() || item.IsCustomSaleV1()) {
        if (item.UseLootBox) {
            ShowGenericMerchandisingPopup(winnings, itemData);
        } else {
            // Buying more is offered just for a starter pack that can be bought again; a custom
            // sale never shows it here.
            ShowRevealPackPopup(winnings, itemData, item.IsStarterPack() && item.UnlimitedPurchases);
        }
    } else if (item.IsCurrencyBundle()) {
        // A bundle that granted a single amount shows that amount, say 500 gems. Two amounts, or
        // an amount and a card, need the merchandising popup, which lists them. The size test also
        // keeps out the default value of an empty grant.
        if (const auto* amount = std::get_if<ShopItemCurrencyData>(&first); amount && winnings.size() == 1) {
            ShowGenericPurchasePopup(itemData, nullptr, *amount);
        } else {
            ShowGenericMerchandisingPopup(winnings, itemData);
        }
    } else if (item.IsGacha) {
        ShowRevealPackPopup(winnings, itemData, false);
    } else if (!item.FragmentRange.empty() && fragments != winnings.end()) {
        // The iterator points into winnings, not into the copy, so it is turned into an index
        // first. With the fragments at index 2 of 4 grants, the copy loses its third entry and
        // keeps the other three.
        Winnings rest = winnings;
        rest.erase(rest.begin() + (fragments - winnings.begin()));
        FragmentsRewardPopupParameters parameters;
        parameters.FragName = std::get<CardPtr>(*fragments)->CardName();
        parameters.FragNumber = std::get<CardPtr>(*fragments)->GetFragment();
        // The remaining grants are revealed after the fragments popup has closed. If the fragments
        // were the whole grant, nothing follows.
        parameters.OnCloseCallback = WhileAlive([=, this] {
            if (!rest.empty()) ShowRevealPackPopup(rest, itemData, tutorialMode);
        });
        UI().ActivateGUI("FragmentsRewardPopup", std::move(parameters));
    } else if (!winnings.empty()) {
        ShowRevealPackPopup(winnings, itemData, tutorialMode);
    }
}

// Shows the cards of a grant. Without any card there is nothing to turn over, so the generic popup
// takes its place with the first currency amount, if there is one.
void ShopManager::ShowRevealPackPopup(const Winnings& winnings, const ShopItemPtr& itemData, bool showBuyMore,
                                      Action onExit) {
    RevealPackPopupParameters parameters;
    parameters.CardList = CardsIn(winnings);
    if (parameters.CardList.empty()) {
        const auto amounts = CurrenciesIn(winnings);
        ShowGenericPurchasePopup(itemData, nullptr, amounts.empty() ? std::nullopt : std::optional(amounts.front()));
        // The generic popup is given no exit callback, so onExit runs at once and whoever waits
        // for it can go on.
        if (onExit) onExit();
        return;
    }
    parameters.ItemData = itemData;
    parameters.ShowBuyMore = showBuyMore;
    // Takes the pending flag and clears it in one step, so the reset is announced by one reveal
    // popup and not by the next. The way out above leaves the flag set.
    parameters.ShowPackResetPopup = std::exchange(gachaResetPending, false);
    parameters.Title = itemData->DisplayName;
    parameters.Completed = std::move(onExit);
    UI().ActivateGUI("RevealPackPopup", std::move(parameters));
}

void ShopManager::ShowGenericPurchasePopup(const ShopItemPtr& itemData, CardPtr card,
                                           std::optional<ShopItemCurrencyData> shopItemCurrencyData) {
    GenericPurchasePopupParameters parameters;
    parameters.ItemData = itemData;
    parameters.Card = std::move(card);
    parameters.ShopItemCurrencyData = std::move(shopItemCurrencyData);
    UI().ActivateGUI("GenericPurchasePopup", std::move(parameters));
}

void ShopManager::ShowGenericMerchandisingPopup(const Winnings& winnings, const ShopItemPtr& itemData) {
    GenericMerchandisingPopupParameters parameters;
    parameters.ItemData = itemData;
    // The one list of grants is split by kind here, as the popup takes currencies and cards apart.
    parameters.Winnings = {itemData, CurrenciesIn(winnings), CardsIn(winnings)};
    UI().ActivateGUI("GenericMerchandisingPopup", std::move(parameters));
}

}  // namespace Halvery::Vantrel
