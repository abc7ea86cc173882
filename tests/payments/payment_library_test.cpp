/*
 * Tests the payment library from configuration to reported grant, with its test provider, its
 * portal provider and its store providers. The fixture puts a recording network in front of a real
 * back end and supplies a store and a portal that the test controls. A test starts one service,
 * begins a purchase with Buy, lets the store, portal or scripted server answer, and then awaits
 * the result. The network and the user record what they are told, so tests check what was sent and
 * reported as well as the outcome.
 */
#include <deque>

#include "engine/platform/app_store.hpp"
#include "payments/currency_format.hpp"
#include "payments/service/payment_service.hpp"
#include "support/backend/backend_client.hpp"
#include "support/engine/engine_test.hpp"
#include "support/game/faulty_http_client.hpp"

namespace Halvery::PaymentService {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// Records what the library reports back. Jwt must hold a player's token before a service starts,
// which the fixture's constructor sees to.
struct User : IPaymentServiceUser {
    PaymentService::PaymentAccountInfo PaymentAccountInfo() override { return {Jwt, "account", "analytics"}; }
    void InitializeSuccess() override { ++Successes; }
    void InitializeFailure(const InitError& error) override { Failures.push_back(error.Code); }
    void SendAnalyticsEvent(PaymentEvent event, const JsonObject&) override { Events.push_back(event); }

    std::string Jwt;
    int Successes = 0;
    std::vector<InitErrorCode> Failures;
    std::vector<PaymentEvent> Events;
};

/// Gives the scripted replies first, then those of the real back end.
struct Network : FaultyHttpClient {
    using FaultyHttpClient::FaultyHttpClient;

    Task<HttpResponse> Send(HttpRequest request) override {
        Calls.push_back(request.Url.substr(std::string_view("http://server/payment/Purchase/").size()));
        Bodies.push_back(request.Body);
        if (Script.empty()) return FaultyHttpClient::Send(request);
        const HttpResponse reply = Script.front();
        Script.pop_front();
        return Finished(reply);
    }

    // One reply is used up by each request, retries included. Once it is empty, requests go to the
    // back end again.
    std::deque<HttpResponse> Script;
    std::vector<std::string> Calls, Bodies;
};

/// Sells like the local store, but leaves the answers to the test.
struct ManualStore : LocalAppStore {
    bool CanMakePayments() const override { return AllowsPayments; }
    // Deliver speaks to this listener, so it can be used only after a service has set up the
    // store.
    void Initialize(Ref<AppStoreListener> listener, StoreSetup setup) override {
        Listener = listener;
        LocalAppStore::Initialize(listener, setup);
    }
    // Only notes the purchaser and never calls the local store, so nothing is paid until the test
    // calls Deliver. The exchange clears the flag, so a single purchase breaks and the next one
    // works.
    void InitiatePurchase(const std::string&, const StorePurchaser& purchaser) override {
        if (std::exchange(BreaksOnPurchase, false)) throw std::runtime_error("The store is unreachable");
        Started.push_back(purchaser);
    }
    void ConfirmPendingPurchase(const std::string& productId) override { Confirmed.push_back(productId); }
    // The product must be one the store knows, because the lookup is dereferenced at once. The
    // default receipt comes out as the provider id "fake-7", while a receipt with "Store":"Real"
    // and id 3 gives plain "3".
    void Deliver(const std::string& productId, const std::string& receipt = R"({"Store":"fake","TransactionID":"7"})") {
        Listener->ProcessPurchase(*FindProduct(productId), receipt);
    }

    bool AllowsPayments = true;
    bool BreaksOnPurchase = false;
    Ref<AppStoreListener> Listener;
    std::vector<StorePurchaser> Started;
    std::vector<std::string> Confirmed;
};

// Plays all three portal interfaces in one object and answers inside the call. Order is kept so
// that a test can settle it at the back end, and 91 comes back as the purchase's provider id.
struct Portal : Plexaro::IPlexaro, Plexaro::IMtx, Plexaro::IServices {
    IMtx& Mtx() override { return *this; }
    IServices& Services() override { return *this; }
    std::string GetGameId() override { return "42"; }
    std::string GetGameAuthToken() override { return {}; }
    std::string GetUsername() override { return {}; }
    int GetUserId() override { return 0; }
    bool IsGuest() override { return false; }
    void RequestItemList(const std::vector<std::string>&, Plexaro::RequestItemListCallback callback) override {
        callback(true, Items);
    }
    void PurchaseItemsRemote(const std::string& order, Plexaro::PurchaseItemsRemoteCallback callback) override {
        Order = order;
        callback(Pays, 91);
    }

    std::vector<Plexaro::CatalogItem> Items{
        {.Identifier = "gems", .Name = "Gems", .Description = "Shiny", .Price = 50}};
    bool Pays = true;
    std::string Order;
};

// The default id has 32 hex digits, the form that is rewritten with dashes for the Apple store; an
// id such as "short" is passed on as it is.
HttpResponse Accepted(const std::string& uuid = "0123456789abcdef0123456789abcdef") {
    return HttpResponse::Answered(200, R"({"transactionuuid":")" + uuid + R"("})");
}

// A refusal in the server's own form. With allowRetry false the library also closes the store's
// purchase, as the "Fraud" case below shows.
HttpResponse Refused(const std::string& code, bool allowRetry = true) {
    return HttpResponse::Answered(400,
                                  WriteJson(JsonObject{{"Code", code}, {"Message", "No"}, {"AllowRetry", allowRetry}}));
}

// Turns the library's two kinds of exception into "Code: message". Any other exception passes
// through to the test, and "accepted" means that nothing was thrown.
std::string Refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const PaymentException& exception) {
        return fmt::format("{}: {}", exception.Error.Code, exception.what());
    } catch (const PaymentInitException& exception) {
        return fmt::format("{}: {}", exception.Error.Code, exception.what());
    }
    return "accepted";
}

class PaymentLibrary : public EngineTest {
protected:
    PaymentLibrary() {
        user->Jwt = Server::BackendClient(backend).NewPlayer().Jwt;
        Provide<HttpClient>(network);
        Provide<AppStore>(store);
    }

    // Tests read the user's callbacks straight after this, so the two steps have to cover
    // initialisation. If Construct throws, service keeps the value it had.
    template <class Configuration, class Options>
    void Start(Options options) {
        const PaymentConfigurationParameters common("http://server", "1.0", user);
        service = PaymentServiceFactory::Construct(std::make_shared<Configuration>(common, options), nullptr, true);
        Step(2);
    }

    // Passing the callback makes the library hand over deliveries that no purchase waits for.
    // Without it the library finalises them by itself.
    template <class Configuration = GooglePaymentConfiguration>
    void StartStore() {
        Start<Configuration>(CorvexPaymentParameters(products, [this](auto found) { unclaimed.push_back(found); }));
    }

    // Returns while the purchase may still be running. The two steps let it get through the
    // initiate call and to the store, so a test can deliver right afterwards. An unknown product
    // is refused before there is a task to await.
    Task<PurchaseResult> Buy(const std::string& productId = "gems") {
        const auto purchase = service->PurchaseAsync(service->BuildPurchaseParams(productId, {}, {}));
        Step(2);
        return purchase;
    }

    // Amounts are digits and a number of decimals: {450, 2} is 4.50 and {5} is 5. The difference
    // shows in the requests, which carry 4.50 and 5.0.
    const ProductTable products{{"gems", {"gems", {450, 2}}}, {"coins", {"coins", {5}}}};
    // Declared before the network, which is built on it.
    Server::Backend backend;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<Network> network = std::make_shared<Network>(backend);
    std::shared_ptr<ManualStore> store = std::make_shared<ManualStore>();
    std::shared_ptr<Portal> portal = std::make_shared<Portal>();
    Ref<IPaymentService> service;
    std::vector<TransactionPtr> unclaimed;
};

TEST_F(PaymentLibrary, TheTestProviderCompletesAndFailsAPurchase) {
    Start<TestPaymentConfiguration>(products);
    EXPECT_EQ(service->GetPrice("gems").LocalizedPrice, "$4.50");
    const PurchaseResult bought = Await(Buy());
    EXPECT_TRUE(bought.WasSuccessful);
    EXPECT_THAT(network->Calls, ElementsAre("Initiate", "Finalize"));
    EXPECT_THAT(network->Bodies[0], HasSubstr(R"("PriceInUsd":4.50,)"));
    EXPECT_THAT(user->Events, ElementsAre(PaymentEvent::PurchaseRequested, PaymentEvent::PurchaseDelivered));

    // The first two replies answer the initiate and finalise calls for the coins, the third the
    // grant report for the earlier gems.
    network->Script = {Accepted(), Refused("Purchase.Closed"), Refused("Late")};
    const PurchaseResult failed = Await(Buy("coins"));
    // Bodies 0 and 1 belong to the first purchase, so 2 is the initiate call for the coins.
    EXPECT_THAT(network->Bodies[2], HasSubstr(R"("PriceInUsd":5.0,)"));
    EXPECT_FALSE(failed.WasSuccessful || failed.WasCancelled || failed.WasDeferred);
    EXPECT_EQ(failed.Error.Message, "Code: Purchase.Closed, Message:No");
    EXPECT_EQ(Await(service->ReportClientGrantAsync(bought.Transaction)).Error.Message, "Late:No");

    EXPECT_EQ(Refusal([&] { Buy("hats"); }), "ProductUnknown: hats not found");
    EXPECT_EQ(Refusal([&] { Await(service->RetryTransactionAsync(bought.Transaction)); }),
              "RetryNotSupported: Retries not supported by Test");
    EXPECT_FALSE(service->HasPendingTransaction());
    // Only one service may exist at a time, whatever its provider.
    EXPECT_THAT(Refusal([&] { StartStore(); }), HasSubstr("PaymentServiceAlreadyExists"));
}

TEST_F(PaymentLibrary, ThePortalProviderCompletesAndFailsAPurchase) {
    Start<PlexaroPaymentConfiguration>(PlexaroPaymentParameters(portal, products, true));
    // The price comes from the portal's catalog, not from the 4.50 in the product table. The coins
    // are in the table but not in the catalog, so they have no price.
    EXPECT_EQ(service->GetPrice("gems").LocalizedPrice, "50 Plex Tokens");
    EXPECT_EQ(service->GetPrice("coins").Error.Message, "coins not found in catalog");

    // The order is settled only after 1.5 seconds, so the earlier checks find it open and the
    // third one completes the purchase.
    const auto settledLate = Buy();
    RunFor(1500ms);
    backend.SettlePortalOrder(portal->Order);
    const PurchaseResult bought = Await(settledLate);
    EXPECT_TRUE(bought.WasSuccessful);
    EXPECT_EQ(bought.Transaction->ProviderTransactionId, "91");
    EXPECT_THAT(network->Calls,
                ElementsAre("Client/Initiate", "Client/IsFinalized", "Client/IsFinalized", "Client/IsFinalized"));
    EXPECT_THAT(network->Bodies[0], HasSubstr(R"("PaymentProviderData":{"PlexaroGameId":"42"})"));

    EXPECT_EQ(Await(Buy()).Error.Code, ErrorCode::CorvexWebRequestProtocolError) << "never settled";
    // When the portal itself reports no payment, the server is told that the purchase failed and
    // why.
    portal->Pays = false;
    EXPECT_EQ(Await(Buy()).Error.Code, ErrorCode::PlexaroPurchaseNotSuccessful);
    EXPECT_THAT(network->Bodies.back(), HasSubstr(R"("Action":"Fail","Reason":"PlexaroPurchaseNotSuccessful")"));
    EXPECT_TRUE(log.TakeError("Purchase.NotFinalizedYet"));
}

TEST_F(PaymentLibrary, APortalWithoutItemsNeverBecomesReady) {
    portal->Items.clear();
    Start<PlexaroPaymentConfiguration>(PlexaroPaymentParameters(portal, products, true));
    EXPECT_THAT(user->Failures, ElementsAre(InitErrorCode::PlexaroNoItemsAvailable));
    // The refusal comes while the parameters are built, before any purchase event is sent.
    EXPECT_EQ(Refusal([&] { Buy(); }), "ServiceNotReady: Cannot BuildPurchaseParams before payment service is ready");
    EXPECT_THAT(user->Events, testing::IsEmpty());
}

TEST_F(PaymentLibrary, AFailedInitiateNeverReachesTheStore) {
    struct Case {
        HttpResponse Reply;
        std::size_t Attempts;
        ErrorCode Code;
        std::string Message;
    };
    // Lost connections, server errors and replies that cannot be read are tried four times in all.
    // The last reply is readable but does not allow a retry, so it ends after one attempt.
    const Case cases[] = {
        {HttpResponse::Unreachable("Down"), 4, ErrorCode::CorvexWebRequestConnectionError, "Down - url:http://server/"},
        {HttpResponse::Answered(500), 4, ErrorCode::CorvexWebRequestProtocolError, " - url:"},
        {HttpResponse::Answered(200), 4, ErrorCode::ServiceError, "exception:null SuccessResponse after"},
        {HttpResponse::Answered(400, "<html>"), 4, ErrorCode::ServiceError, "exception:null FailureResponse after"},
        {HttpResponse::Answered(400, "{}"), 1, ErrorCode::ServiceError, "Code: , Message:"},
    };
    StartStore();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Message);
        network->Calls.clear();
        // Four replies cover every attempt, so none reaches the back end, and assign drops what an
        // earlier case left over.
        network->Script.assign(4, test.Reply);
        const PurchaseResult result = Await(Buy());
        EXPECT_EQ(network->Calls.size(), test.Attempts);
        EXPECT_EQ(result.Error.Code, test.Code);
        EXPECT_THAT(result.Error.Message, HasSubstr(test.Message));
    }
    EXPECT_TRUE(store->Started.empty());
    EXPECT_TRUE(log.TakeError("Response from"));
    EXPECT_EQ(log.TakeErrors().size(), 3) << "the three missing members";
}

TEST_F(PaymentLibrary, OnlyTheWaitingProductsDeliveryCompletesAPurchase) {
    StartStore();
    const auto purchase = Buy();
    EXPECT_THAT(Refusal([&] { Await(Buy("coins")); }), HasSubstr("TransactionPending"));
    // Neither delivery of coins may end the waiting purchase of gems. The readable one is handed
    // over as unclaimed; the unreadable one is only logged.
    store->Deliver("coins", R"({"Store":"Real","TransactionID":"3"})");
    store->Deliver("coins", "secret");
    Step(5);
    ASSERT_FALSE(purchase.IsDone());
    ASSERT_EQ(unclaimed.size(), 1);
    EXPECT_EQ(unclaimed[0]->ProviderTransactionId, "3");

    store->Deliver("gems");
    const TransactionPtr transaction = Await(purchase).Transaction;
    EXPECT_EQ(transaction->ProviderTransactionId, "fake-7");
    EXPECT_EQ(store->Started.at(0).ObfuscatedAccountId, "account");
    // The store purchase carries the server's transaction id.
    EXPECT_EQ(store->Started.at(0).ObfuscatedProfileId, transaction->TransactionUuid);
    EXPECT_THAT(network->Bodies.back(), HasSubstr(R"("ProviderRequest":{"ProductId":"gems"})"));

    // The game grants the goods: the store keeps the purchase until the grant is saved and reported.
    EXPECT_THAT(store->Confirmed, testing::IsEmpty());
    network->Script = {Accepted()};
    EXPECT_TRUE(Await(service->ReportClientGrantAsync(transaction)).WasSuccessful);
    EXPECT_THAT(store->Confirmed, ElementsAre("gems"));

    // The store's only answer is unreadable: the purchase fails instead of blocking every later one.
    const auto unreadable = Buy();
    store->Deliver("gems", "secret");
    EXPECT_EQ(Await(unreadable).Error.Code, ErrorCode::Unknown);
    EXPECT_FALSE(service->HasPendingTransaction());
    // An unreadable receipt is not confirmed, so the only confirmation is still the one from the
    // first purchase.
    EXPECT_THAT(store->Confirmed, ElementsAre("gems"));
    // One line is for the coins and one for the gems, both delivered with the receipt "secret".
    EXPECT_EQ(log.Count("receipt failed to deserialize - message:The receipt yields no record, receipt:secret"), 2);
    EXPECT_TRUE(log.TakeError("receipt failed to deserialize"));
}

TEST_F(PaymentLibrary, AStoreThatBreaksOnPurchaseLeavesNoStepToSwallowTheNextDelivery) {
    StartStore();
    store->BreaksOnPurchase = true;
    // The store's own exception reaches the caller, and the purchase must not stay pending. A step
    // left waiting for gems would take the delivery below, and unclaimed would stay empty.
    EXPECT_THROW(Await(Buy()), std::runtime_error);
    EXPECT_FALSE(service->HasPendingTransaction());

    // A delivery of that product afterwards, with no purchase waiting, is offered as unclaimed.
    store->Deliver("gems", R"({"Store":"Real","TransactionID":"5"})");
    Step(5);
    ASSERT_EQ(unclaimed.size(), 1);
    EXPECT_EQ(unclaimed[0]->ProviderTransactionId, "5");
}

TEST_F(PaymentLibrary, TheServersAnswerDecidesWhetherTheStorePurchaseIsClosed) {
    struct Case {
        std::deque<HttpResponse> Replies;
        bool Succeeds;
        std::size_t Confirmations;
    };
    const HttpResponse lost = Refused("Purchase.CannotRecoverTransactionUuid");
    // Confirmations are counted before the grant is reported. "Busy" may be retried, so the store
    // keeps the purchase; "Fraud" may not, so it is closed without a grant. After a lost id two
    // more replies are used: an accepted one saves the purchase, a second loss fails it.
    const Case cases[] = {
        {{Accepted(), Refused("Busy")}, false, 0},
        {{Accepted(), Refused("Fraud", false)}, false, 1},
        {{Accepted(), lost, Accepted(), Accepted()}, true, 0},
        {{Accepted(), lost, Accepted(), lost}, false, 0},
        {{Accepted("short"), HttpResponse::Answered(200, "{}")}, true, 0},
    };
    // Disallowed payments are reported as a failure, yet initialisation also succeeds and the
    // purchases below run.
    store->AllowsPayments = false;
    StartStore<ApplePaymentConfiguration>();
    EXPECT_THAT(user->Failures, ElementsAre(InitErrorCode::CorvexApplePaymentsDisabled));
    EXPECT_EQ(user->Successes, 1);
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        network->Script = test.Replies;
        store->Confirmed.clear();
        const auto purchase = Buy();
        store->Deliver("gems");
        EXPECT_EQ(Await(purchase).WasSuccessful, test.Succeeds);
        // A finalise reply without an id keeps the transaction's own, which the grant report needs.
        const std::string uuid = purchase.Result().Transaction->TransactionUuid;
        EXPECT_NE(uuid, "");
        EXPECT_EQ(store->Confirmed.size(), test.Confirmations);
        EXPECT_TRUE(network->Script.empty());
        // A finalised purchase closes once the game reports its saved grant.
        if (test.Succeeds) {
            // The script is used up, so this report goes to the back end, which never saw the
            // scripted purchase. The store purchase must be confirmed all the same.
            Await(service->ReportClientGrantAsync(purchase.Result().Transaction));
            EXPECT_EQ(store->Confirmed.size(), 1);
            EXPECT_THAT(network->Bodies.back(), HasSubstr(R"({"TransactionUuid":")" + uuid + R"(",)"));
        }
    }
    ASSERT_EQ(store->Started.size(), std::size(cases));
    EXPECT_EQ(store->Started.front().ApplicationUsername, "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(store->Started.back().ApplicationUsername, "short");
}

TEST_F(PaymentLibrary, WithoutClientGrantsStrayPurchasesAreFinalisedOneAPass) {
    Start<GooglePaymentConfiguration>(CorvexPaymentParameters(products));
    store->Deliver("gems");
    store->Deliver("coins", R"({"Store":"Real","TransactionID":"3"})");
    // Nothing is sent in the first 4 seconds, the gems are closed by second 6 and the coins by
    // second 11: one purchase a pass, in the order of delivery.
    RunFor(4s);
    EXPECT_TRUE(network->Calls.empty());
    RunFor(2s);
    EXPECT_THAT(store->Confirmed, ElementsAre("gems"));
    RunFor(5s);
    EXPECT_THAT(store->Confirmed, ElementsAre("gems", "coins"));
    EXPECT_TRUE(log.TakeError("different transactionUuid"));
}

TEST_F(PaymentLibrary, BadInputIsRefusedWithItsReason) {
    EXPECT_EQ(Refusal([] { Price({1}, "USD", {}, "a", "b", "c", "d"); }),
              "InvalidPrice: Cannot construct Price with currencyAmount as 0 or less");
    // A purchase type of blanks counts as missing.
    EXPECT_EQ(Refusal([] { PaymentMetrics("Shop", " ", "GemPack"); }),
              "InvalidPaymentMetrics: Cannot construct PaymentMetrics with a null purchaseType");
    EXPECT_EQ(Refusal([] { PurchaseParams("gems", Price({ErrorCode::ProductUnknown, "Gone"}), "a", "b", "c"); }),
              "InvalidPurchaseParams: Cannot construct PurchaseParams with an invalid price. "
              "Price:Error: {Code: ProductUnknown, Message: Gone}");
    // The table's key and the product's own id must agree; here they are "a" and "b".
    EXPECT_EQ(Refusal([] { CorvexPaymentParameters(ProductTable{{"a", {"b", {1}}}}); }),
              "InvalidCorvexParams: Cannot construct CorvexPaymentParameters when key 'a' does not match "
              "value.ProductId 'b'");
    EXPECT_EQ(Refusal([&] { Start<PaymentConfiguration>("Apple"); }),
              "ProviderConfigurationTypeMismatch: Cannot construct CorvexPaymentProvider without a valid "
              "CorvexPaymentConfiguration");
}

TEST(Amounts, AreExactAndWrittenTheLocalWay) {
    // The decimal takes the short form of the float, not its binary value just below 19.99.
    EXPECT_EQ(Decimal::From(19.99f).ToString(), "19.99");
    // 2.01 times 0.5 is 1.005, and the half is rounded up to 1.01. The second argument is the
    // number of decimals kept.
    EXPECT_EQ(Decimal::From(2.01f).Times(Decimal::From(0.5), 2).ToString(), "1.01");
    EXPECT_EQ(Decimal{5}.Times({3}, 2).ToString(), "15.00");
    EXPECT_EQ(FormatCurrency({123450, 2}, "eur"), "1.234,50 €");
    // Yen have no decimals, so 1234.50 is rounded to 1,235.
    EXPECT_EQ(FormatCurrency({123450, 2}, "JPY"), "¥1,235");
    // A currency without a known format gives no text, while an unknown culture falls back to the
    // dollar form.
    EXPECT_EQ(FormatCurrency({1}, "Plex Tokens"), std::nullopt);
    EXPECT_EQ(FormatCurrencyInCulture({123450, 2}, "en-GB"), "£1,234.50");
    EXPECT_EQ(FormatCurrencyInCulture({123450, 2}, "xx-YY"), "$1,234.50");
}

}  // namespace
}  // namespace Halvery::PaymentService
