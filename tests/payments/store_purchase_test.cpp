/*
 * Tests cash purchases in the running game, from the shop through the store and the server to the
 * grant and its report. Each test starts from the veteran save and buys either through the screens
 * or directly through ShopManager. Faults on the link, store settings, kills and restarts then
 * interrupt the purchase at chosen points. What was paid must be granted exactly once: a purchase
 * still open in the store is offered to the player again, and it is closed only after its grant
 * has been reported.
 */
#include "accounts/account_manager.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/platform/analytics_services.hpp"
#include "engine/platform/app_store.hpp"
#include "engine/platform/journal.hpp"
#include "engine/ui/scroll_view.hpp"
#include "framework/strings/strings_manager.hpp"
#include "payments/payment_service_manager.hpp"
#include "payments/service/service_locator.hpp"
#include "player/currencies/currencies_manager.hpp"
#include "shop/shop_manager.hpp"
#include "shop/views/shop_item_views.hpp"
#include "support/game/game_test.hpp"
#include "support/game/shop_tiles.hpp"

namespace Halvery::Vantrel {
namespace {

using namespace std::chrono_literals;
using Server::Fault;
using testing::HasSubstr;

// The popup that offers a paid purchase which the game has not granted yet.
const std::string Offer = "ConfirmFulfillmentPopup";
constexpr int BagOfGems = 440;
/// A purchase that the store delivers on its own has no server id until it is finalised.
constexpr const char* AdoptedUuid = "returned an different transactionUuid";

class StorePurchase : public GameTest {
protected:
    // The save already holds gems, so gains are measured from this balance. It lives in the
    // fixture and so outlasts a kill of the game.
    void SetUp() override {
        StartVeteran();
        gemsAtStart = CurrenciesManager::Instance().PremiumBalance();
    }

    // Throws std::bad_cast if the provided store is not a LocalAppStore.
    static LocalAppStore& Store() { return dynamic_cast<LocalAppStore&>(Provided<AppStore>()); }
    static IPaymentServiceManager& Payments() { return *ManagerLocator::PaymentServiceManager(); }
    static ShopItemPtr Item(const std::string& key) { return ShopManager::Instance().GetShopItemWithKey(key); }
    int GemsGained() const { return CurrenciesManager::Instance().PremiumBalance() - gemsAtStart; }
    // There must have been such a call: with none, the index wraps round and at() throws.
    Json LastBody(std::string_view call) { return ParseJson(Link().Sent(call).at(Count(call) - 1).Body).value(); }
    std::size_t Count(std::string_view call) { return Link().Sent(call).size(); }

    // Opens only what is not open yet, so it can be called again after a failed purchase that left
    // the shop or the details on screen.
    void TapBuy(const std::string& key) {
        if (!Driver::IsShown("TileShopScreen")) {
            game.Tap("MainMenuScreen/shop");
            game.Wait("TileShopScreen");
            game.Run(1s);
        }
        if (!Driver::IsShown(details)) TapShopTile(game, key);
        game.Tap(details + "/buy");
        game.Tap("PrePurchaseConfirmationPopup/confirm");
    }

    // Skips the screens and does not wait for the purchase, which goes on as the test steps the
    // game.
    static void StartBuying(const std::string& key) {
        ShopManager::Instance().PurchaseItem(Item(key), "Shop", false, true, "paid", "shop_card_packs");
    }

    void Collect() {
        game.Wait("GenericPurchasePopup");
        game.Tap("GenericPurchasePopup/ok");
        game.WaitUntilClosed("GenericPurchasePopup");
    }

    // The text is read before Back closes the popup.
    std::string DismissMessage() {
        game.Wait("GenericSmallPopup");
        const std::string message = Driver::Text("GenericSmallPopup/message");
        game.Back();
        game.WaitUntilClosed("GenericSmallPopup");
        return message;
    }

    /// Leaves a paid purchase of the item that no running purchase waits for.
    void PayLater(const std::string& key) {
        // The store is asked directly, so the payment service has no purchase waiting and the
        // server gets no initiate call. Deferring holds the payment back until it is approved; the
        // switch is reset first, so later purchases are paid at once.
        Store().Defers = true;
        Store().InitiatePurchase(Item(key)->ProductID(), {});
        game.Run(0.1s);
        Store().Defers = false;
        Store().ApproveDeferred();
    }

    void Claim() {
        // Finalising such a purchase logs that the server's id differs, so the error must be
        // allowed before the tap.
        game.AllowError(AdoptedUuid);
        game.Tap(Offer + "/confirm");
        game.WaitUntilClosed(Offer);
    }

    // The 2 seconds after start-up give the offer time to appear. Callers check right afterwards
    // whether it is shown, and also that it is not.
    void KillAndStart() {
        game.Kill();
        game.Start();
        WaitForStartup();
        game.Run(2s);
    }

    const std::string details = "ShopItemStandardDetailsPopup";
    int gemsAtStart = 0;
};

TEST_F(StorePurchase, AGemPackIsPaidGrantedAndReported) {
    // With debug logs on, the check below that the player's token never reaches the log covers
    // them too.
    PaymentService::Internal::Logger().SetEnableDebugLogs(true);
    TapBuy("GemBag");
    Collect();

    EXPECT_EQ(GemsGained(), BagOfGems);
    EXPECT_EQ(Store().OpenPurchaseCount(), 0);
    std::vector<std::string> calls;
    // The whole list is compared, so an extra, missing or reordered payment call fails the test.
    for (const auto& request : Link().Sent("/payment/")) calls.push_back(request.Method + " " + request.Path());
    EXPECT_THAT(calls, testing::ElementsAre("POST /payment/Purchase/Client/Initiate", "PUT /payment/Purchase/Finalize",
                                            "PUT /payment/Purchase/Client/ReportGrant"));
    EXPECT_THAT(Link().Sent("Initiate").at(0).Body,
                testing::StartsWith(R"({"ProductId":"vantrel.gembag","PriceInUsd":4.99,"CurrencyType":"USD",)"
                                    R"("CurrencyAmount":4.99,"ClientPlatform":"PC_CLIENT",)"));
    EXPECT_EQ(AsText(Member(Member(LastBody("Initiate"), "Metrics"), "SaleType")), "GemPack");
    EXPECT_EQ(AsText(Member(LastBody("ReportGrant"), "GrantItems")), "Gems:440");
    EXPECT_EQ(game.Log().Count(AccountManager::Instance().JwtToken()), 0);

    std::vector<std::string> events;
    for (const JsonObject& entry : Journal(AnalyticsJournalName).Entries())
        events.push_back(AsText(Member(entry, "event")));
    EXPECT_THAT(events, testing::IsSupersetOf({"PurchaseRequested", "PurchaseDelivered", "SuccessfulPayment"}));

    // The store's ids must not start again after a restart: the second purchase needs an id of its
    // own.
    const std::string firstId = AsText(Member(LastBody("Finalize"), "ProviderTransactionId"));
    KillAndStart();
    EXPECT_FALSE(Driver::IsShown(Offer));
    TapBuy("GemBag");
    Collect();
    EXPECT_EQ(GemsGained(), 2 * BagOfGems);
    EXPECT_NE(AsText(Member(LastBody("Finalize"), "ProviderTransactionId")), firstId);
}

TEST_F(StorePurchase, AnUnpaidPurchaseGrantsNothingAndLeavesTheShopUsable) {
    const auto lastUpdate = [&] {
        return AsText(Member(LastBody("Update"), "Action")) + " " + AsText(Member(LastBody("Update"), "Reason"));
    };
    // FailWith stays in force until it is reset. A cancelled purchase is reported to the server
    // but shows the player no message, while a declined one does.
    Store().FailWith = StorePurchaseFailure::UserCancelled;
    TapBuy("GemBag");
    game.Run(2s);
    EXPECT_EQ(lastUpdate(), "Cancel CorvexUserCancelled");
    EXPECT_FALSE(Driver::IsShown("GenericSmallPopup"));

    game.AllowError("Something went wrong with the purchase");
    Store().FailWith = StorePurchaseFailure::PaymentDeclined;
    TapBuy("GemBag");
    EXPECT_THAT(DismissMessage(), HasSubstr("declined"));
    EXPECT_EQ(lastUpdate(), "Fail CorvexPaymentDeclined");

    Store().FailWith.reset();
    Store().Defers = true;
    TapBuy("GemBag");
    EXPECT_THAT(DismissMessage(), HasSubstr("waiting for approval"));
    EXPECT_EQ(lastUpdate(), "Pending CorvexPurchaseDeferred");
    EXPECT_EQ(GemsGained(), 0);
    EXPECT_EQ(Count("Finalize"), 0);

    // The deferred purchase outlives the kill, but it is offered only once it has been approved.
    KillAndStart();
    EXPECT_FALSE(Driver::IsShown(Offer));
    Store().ApproveDeferred();
    game.Wait(Offer);
    game.Run(1s);
    game.Picture(Offer + "-deferred");
    // Neither Back nor a tap at the edge of the screen may close the offer, whose text is read
    // afterwards.
    game.Back();
    game.Tap(Vec2(20, 400));
    game.Run(1s);
    EXPECT_EQ(Driver::Text(Offer + "/subText"), "440 Gems");
    Claim();
    Collect();
    EXPECT_EQ(GemsGained(), BagOfGems);
}

// Round n steps n frames into a purchase and then kills the game, so the kill moves one frame
// later each time. The loop ends with the first round in which the purchase was completed before
// the kill, and fails if 20 rounds are not enough.
TEST_F(StorePurchase, StoppingAtAnyFrameGrantsWhatWasPaidExactlyOnce) {
    int paid = 0;
    int offered = 0;
    bool wasReported = false;
    for (int frames = 0; !wasReported; ++frames) {
        SCOPED_TRACE(frames);
        ASSERT_LT(frames, 20);
        const int expected = GemsGained() + BagOfGems;
        // The log keeps the lines of earlier rounds, so completion shows as a higher count.
        const int completed = game.Log().Count("Successfully purchased");
        StartBuying("GemBag");
        bool wasPaid = false;
        for (int i = 0; i < frames; ++i) {
            game.Step();
            // Checked after every frame and remembered, because a purchase that is paid and then
            // closed leaves no open purchase at the end.
            wasPaid |= Store().OpenPurchaseCount() > 0;
        }
        const bool wasGranted = GemsGained() == expected;
        wasReported = game.Log().Count("Successfully purchased") > completed;
        paid += wasPaid;

        KillAndStart();
        // The offer must appear exactly when money was taken but no gems had arrived. A round
        // stopped before payment offers nothing, and neither does one stopped after the grant.
        ASSERT_EQ(Driver::IsShown(Offer), wasPaid && !wasGranted);
        if (Driver::IsShown(Offer)) {
            ++offered;
            Claim();
            // The second kill shows that the claimed grant was saved and is not offered again.
            KillAndStart();
            EXPECT_FALSE(Driver::IsShown(Offer));
        }
        ASSERT_EQ(GemsGained(), paid * BagOfGems);
    }
    // Guards the test itself: without rounds stopped between payment and grant, it would prove
    // little.
    EXPECT_GE(offered, 2);
}

TEST_F(StorePurchase, APurchaseThatCouldNotBeFinalisedComesBackOnce) {
    game.AllowError("Response from");
    game.AllowError("Something went wrong with the purchase");
    // Four lost replies use up all attempts of the finalise call. The server receives the calls,
    // but the game never hears the answer and grants nothing.
    Link().Inject(Fault::DropReply, "Purchase/Finalize", 4);
    StartBuying("GemBag");
    EXPECT_EQ(DismissMessage(), Localized("ShopError_Message"));
    EXPECT_EQ(GemsGained(), 0);

    // Asking again does not pay again; the store hands back the open purchase.
    StartBuying("GemBag");
    game.Run(2s);
    // This time the requests themselves are lost, so the claim fails. The offer does not return in
    // the same session, only after the restart.
    Link().Inject(Fault::DropRequest, "Purchase/Finalize", 4);
    Claim();
    game.Run(5s);
    EXPECT_FALSE(Driver::IsShown(Offer));

    KillAndStart();
    Claim();
    EXPECT_EQ(GemsGained(), BagOfGems);
    EXPECT_EQ(Store().OpenPurchaseCount(), 0);
}

TEST_F(StorePurchase, ASoftRestartInTheMiddleLosesNothing) {
    // The finalise reply is held for 1 second and the version reply for 5, so the purchase is
    // answered while the restart is still under way.
    Link().Inject(Fault::DelayReply, "Purchase/Finalize", 1, 1s);
    Link().Inject(Fault::DelayReply, "getMinimumVersion", 1, 5s);
    StartBuying("GemBag");
    game.RunUntil("finalising", [&] { return Count("Finalize") == 1; });
    StartupManager::Instance().RestartGame();
    WaitForStartup();
    Collect();
    EXPECT_EQ(GemsGained(), BagOfGems);
}

TEST_F(StorePurchase, TheOfferShowsWhatWasBought) {
    const int coins = CurrenciesManager::Instance().CurrencyBalance();
    PayLater("CoinHoard");
    game.Wait(Offer);
    game.Run(1s);
    game.Picture(Offer + "-coins");
    // Coins are offered without the line of text that gems have, and the pass below without an
    // item image.
    EXPECT_FALSE(Driver::Find(Offer + "/subText"));
    Claim();
    Collect();
    EXPECT_EQ(CurrenciesManager::Instance().CurrencyBalance(), coins + 10000);

    PayLater("StarRiftPass");
    game.Wait(Offer);
    game.Run(1s);
    game.Picture(Offer + "-pass");
    EXPECT_FALSE(Driver::Find(Offer + "/shopItemImage"));
}

TEST_F(StorePurchase, AProductWithoutAShopItemStaysInTheStore) {
    game.AllowError("There is no Shop Item with product ID");
    PayLater("GemBag");
    // The id is removed before the game runs on, so the paid product matches no shop item. It must
    // then be neither offered nor finalised, and the store keeps it open.
    Item("GemBag")->productIdData.reset();
    game.Run(3s);
    EXPECT_FALSE(Driver::IsShown(Offer));
    EXPECT_EQ(Payments().CheckForUnclaimedTransaction(), nullptr);
    EXPECT_EQ(Count("Finalize"), 0);
    EXPECT_EQ(Store().OpenPurchaseCount(), 1);
    game.Wait("MainMenuScreen");
}

TEST_F(StorePurchase, KeepsTheAccountDataUntilTheAccountInfoIsFetchedAgain) {
    AccountManager& accounts = AccountManager::Instance();
    auto& user = dynamic_cast<PaymentService::IPaymentServiceUser&>(Payments());
    const auto fetched = accounts.CachedAccountInfo;
    ASSERT_TRUE(fetched);
    EXPECT_EQ(user.PaymentAccountInfo().AccountUuid, fetched->GameAccountId);

    // A change to the account manager's own data must not show here until the event is raised;
    // raising it with nothing clears the token.
    accounts.CachedAccountInfo->GameAccountId = "another";
    EXPECT_EQ(user.PaymentAccountInfo().AccountUuid, fetched->GameAccountId);
    accounts.AccountInfoCached.Raise(accounts.CachedAccountInfo);
    EXPECT_EQ(user.PaymentAccountInfo().AccountUuid, "another");
    EXPECT_EQ(user.PaymentAccountInfo().JwtToken, accounts.JwtToken());

    accounts.CachedAccountInfo.reset();
    accounts.AccountInfoCached.Raise(std::nullopt);
    EXPECT_EQ(user.PaymentAccountInfo().JwtToken, "");

    // The account is put back without raising the event, yet the purchase must send the current
    // token.
    accounts.CachedAccountInfo = fetched;
    // A player who has opted out is marked as such in the initiate call, and the metrics are left
    // out altogether.
    CurrentPlayer().HasOptedOutTracking = true;
    StartBuying("GemBag");
    Collect();
    EXPECT_EQ(GemsGained(), BagOfGems);
    EXPECT_EQ(Link().Sent("Initiate").back().BearerToken(), accounts.JwtToken());
    EXPECT_TRUE(AsBool(Member(LastBody("Initiate"), "HasOptedOut")));
    EXPECT_FALSE(FindMember(LastBody("Initiate"), "Metrics"));
}

TEST_F(StorePurchase, AnUnexpectedFailureClosesTheProcessingPopup) {
    struct BrokenStore : LocalAppStore {
        void InitiatePurchase(const std::string&, const StorePurchaser&) override {
            throw std::runtime_error("The store broke");
        }
    };
    const auto broken = std::make_shared<BrokenStore>();
    // Copies the running store's state into the new one, which is never initialised itself. Only
    // InitiatePurchase then behaves differently.
    static_cast<LocalAppStore&>(*broken) = Store();
    Provide<AppStore>(broken);
    game.AllowError("The store broke");
    StartBuying("GemBag");
    EXPECT_EQ(DismissMessage(), Localized("ShopError_Message"));
    EXPECT_FALSE(Driver::IsShown("ProcessingPopup"));
    EXPECT_FALSE(Payments().HasPendingTransaction());
}

TEST_F(StorePurchase, EveryCashItemCanBeBought) {
    for (const auto& [key, item] : GameDataManager::Instance().CardPackShopItemData()) {
        // Event passes are left out here, as are items not sold for cash.
        if (!item->IsCash || item->IsEventPass()) continue;
        SCOPED_TRACE(key);
        const std::size_t reports = Count("ReportGrant");
        // What the purchase shows stands over the shop, where a player buys.
        UI().ActivateGUI("TileShopScreen");
        game.Wait("TileShopScreen");
        StartBuying(key);
        game.Run(1s);
        if (item->IsStarterPack()) game.Picture("GenericMerchandisingPopup-" + key);
        game.WaitUntilClosed("ProcessingPopup");
        // Each item must be reported exactly once, with something granted and at the price in its
        // own data.
        ASSERT_EQ(Count("ReportGrant"), reports + 1);
        EXPECT_NE(AsText(Member(LastBody("ReportGrant"), "GrantItems")), "");
        EXPECT_EQ(FromJson<float>(Member(LastBody("Initiate"), "PriceInUsd")), item->USDCost);
        UI().CloseAllGUIs();
        game.Run(1s);
    }
}

TEST_F(StorePurchase, PricesAndErrorsHaveTextsForThePlayer) {
    // 4.99 times 1.5 is 7.485, shown as $7.49.
    EXPECT_EQ(Payments().GetNonSalePrice(*Item("GemBag"), 1.5), "$7.49");
    for (const auto code : EnumValues<PaymentService::ErrorCode>()) {
        EXPECT_THAT(Payments().GetUserFacingErrorMessage({code, ""}), testing::EndsWith("."));
    }
}

TEST_F(StorePurchase, TheGameStartsWithNothingToSell) {
    Json items = ParseJson(Files::Read(Files::ContentDirectory() / "data" / "ShopItemData.json")).value();
    // A cost of 0 makes every item unsellable. The data is changed at the back end, so it takes
    // effect with the restart. The game must still reach its menu, and asking for a price gives an
    // error result.
    for (auto& item : items.as_object()) item.value().as_object()["USDCost"] = 0;
    game.Backend().SetGameDataRecord("ShopItemData", WriteJson(items));
    game.AllowError("cannot be sold");
    game.AllowError("Initialization Failure");
    RestartToMenu();
    EXPECT_EQ(Payments().CurrentState(), ManagerStates::InitializedWithErrors);
    EXPECT_EQ(Payments().GetPrice(*Item("GemBag")).Error.Code, PaymentService::ErrorCode::ServiceNotReady);
}

}  // namespace
}  // namespace Halvery::Vantrel
