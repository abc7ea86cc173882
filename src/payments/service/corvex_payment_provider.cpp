/*
 * Carries out the payment step of a purchase through the app store and turns the store's answer
 * into the action the purchase flow takes next. The step asks the bridge to start a purchase, then
 * waits on two task sources, which the bridge's callbacks complete from outside the coroutine. A
 * delivery that no step is waiting for becomes a retry transaction instead. A store purchase is
 * confirmed once the server has finalised it or refused it without allowing a retry; with client
 * grants, success is confirmed only after the game has saved the goods.
 */
#include "payments/service/corvex_purchasing_bridge.hpp"
#include "payments/service/payment_providers.hpp"
#include "payments/service/service_locator.hpp"
#include "payments/service/utils.hpp"

namespace Halvery::PaymentService::Internal {
namespace {

ICorvexPurchasingBridge& Bridge() {
    return *Locator().CorvexPurchasingBridge;
}

}  // namespace

// The base constructor dereferences the configuration before `Require` checks its kind, so it must
// not be null. A bridge already in the locator is kept; the default one is made only when that
// slot is empty.
CorvexPaymentProvider::CorvexPaymentProvider(const ConfigurationPtr& configuration)
    : BasePaymentProvider(*configuration),
      config(Require<CorvexPaymentConfiguration>(
          configuration, "Cannot construct CorvexPaymentProvider without a valid CorvexPaymentConfiguration")) {
    auto& bridge = Locator().CorvexPurchasingBridge;
    if (!bridge) bridge = ICorvexPurchasingBridge::CreateDefault();
}

// The bridge is held by the locator and can outlast this provider, so every callback that captures
// `this` goes through `WhileAlive`. Readiness is not set here but in whichever of the first two
// callbacks arrives.
void CorvexPaymentProvider::Initialize() {
    Bridge().Initialize(WhileAlive([this] { OnInitialized(); }),
                        WhileAlive([this](const InitError& error) { OnInitializeFailed(error); }),
                        WhileAlive([this](const CorvexPurchase& purchase) { ProcessPurchase(purchase); }),
                        WhileAlive([this](const Error& error) { OnPurchaseFailed(error); }), config);
}

void CorvexPaymentProvider::OnInitialized() {
    LogDebug("CorvexPaymentProvider.OnInitialized");
    SetReadyFlag(true);
}

void CorvexPaymentProvider::OnInitializeFailed(const InitError& error) {
    LogDebug("CorvexPaymentProvider.OnInitializeFailed - error:{}", error.ToString());
    SetReadyFlag(false, error);
}

// The bridge has no configuration to look a price up in before `Initialize`, so readiness is
// tested first and the answer until then is a `Price` that carries an error.
Price CorvexPaymentProvider::GetPrice(const std::string& productId) const {
    if (IsReady()) return Bridge().GetPrice(productId);
    return Price({ErrorCode::ServiceNotReady, "CorvexPaymentProvider is not ready and does not have prices yet"});
}

std::optional<Error> CorvexPaymentProvider::AuthorizePurchase(const Transaction& transaction) const {
    Error error;
    if (Bridge().IsAvailableToPurchase(transaction.ProductId, error)) return std::nullopt;
    return error;
}

Task<RequestedAction> CorvexPaymentProvider::ProcessInitiateSuccessAsync(SuccessResponse, TransactionPtr transaction) {
    // Initiated again after a lost uuid, or a retry: the store has been paid already.
    if (transaction->IsRetry) co_return RequestedAction::SucceedInitiateTransaction(false);

    // The step keeps its own copies because `EndStoreStep` clears the members before a result is
    // set, while the wait below still has to see that result. Sources and product id are in place
    // before the store is called, so an answer given during that call finds the step waiting.
    const TaskSource<CorvexPurchase> success = corvexPurchaseSuccessTask.emplace();
    const TaskSource<Error> failure = corvexPurchaseFailureTask.emplace();
    waitingProductId = transaction->ProductId;
    try {
        Bridge().InitiatePurchase(transaction->ProductId, transaction->TransactionUuid);
    } catch (...) {
        // A step left waiting would swallow the product's next delivery.
        EndStoreStep();
        throw;
    }
    co_await WaitUntil([&] { return success.IsDone() || failure.IsDone(); });

    if (success.IsDone()) {
        // A retry gets this id from `ConstructRetryTransaction`; a new purchase has none from the
        // store until its receipt arrives.
        transaction->ProviderTransactionId = (co_await success.GetTask()).Receipt.TransactionID;
        co_return RequestedAction::SucceedInitiateTransaction(false);
    }
    const Error error = co_await failure.GetTask();
    // A cancelled or deferred purchase is not a failure: the server is told Cancel or Pending for
    // these. Every other code, `Unknown` included, is reported to it as Fail.
    switch (error.Code) {
        case ErrorCode::CorvexUserCancelled: co_return RequestedAction::CancelInitiateTransaction(error);
        case ErrorCode::CorvexPurchaseDeferred: co_return RequestedAction::DeferInitiateTransaction(error);
        default: co_return RequestedAction::FailInitiateTransaction(error, true);
    }
}

void CorvexPaymentProvider::ProcessPurchase(const CorvexPurchase& purchase) {
    LogDebug("CorvexPaymentProvider.ProcessPurchase - purchase:{}", purchase.ToString());
    // Another product's receipt would finalise the waiting purchase with a payment made for something else.
    if (corvexPurchaseSuccessTask && purchase.ProductId == waitingProductId) {
        return EndStoreStep().first.SetResult(purchase);
    }
    LogDebug("CorvexPaymentProvider.ProcessPurchase - No pending transaction in progress, begin retry flow");
    // The receipt's transaction id goes into the new transaction because the store has already
    // delivered this purchase, and the payment step returns early for a retry without reading a
    // receipt.
    InitiateRetry(Transaction::ConstructRetryTransaction(purchase.ProductId, purchase.Price, Utils::ClientPlatform(),
                                                         config->ClientVersion, Name(),
                                                         purchase.Receipt.TransactionID));
}

void CorvexPaymentProvider::OnPurchaseFailed(const Error& error) {
    LogDebug("CorvexPaymentProvider.OnPurchaseFailed - error:{}", error.ToString());
    if (corvexPurchaseFailureTask) EndStoreStep().second.SetResult(error);
}

// Ends the waiting step and hands its two sources to the caller, which completes at most one. They
// are set and cleared as a pair, which is why the store callbacks test just one of them.
auto CorvexPaymentProvider::EndStoreStep() -> std::pair<TaskSource<CorvexPurchase>, TaskSource<Error>> {
    // Cleared at the first answer, so that an answer in the same frame finds no step waiting.
    std::pair sources{*std::exchange(corvexPurchaseSuccessTask, std::nullopt),
                      *std::exchange(corvexPurchaseFailureTask, std::nullopt)};
    return sources;
}

// With client grants the game is handed the transaction and decides when to run it; otherwise it
// joins the base class's queue and runs once no other transaction is pending.
void CorvexPaymentProvider::InitiateRetry(TransactionPtr transaction) {
    if (config->DoClientGrants()) {
        LogDebug(
            "CorvexPaymentProvider.InitiateRetry - Client grants enabled and this is a retry, notify client available "
            "retry");
        config->RetryReadyCallback(transaction);
    } else {
        LogDebug("CorvexPaymentProvider.InitiateRetry - Retry when able");
        HandleRetry(std::move(transaction));
    }
}

Task<RequestedAction> CorvexPaymentProvider::ProcessFinalizeSuccessAsync(SuccessResponse, TransactionPtr transaction) {
    // Where the game grants the goods, the store keeps the purchase until they are saved: a game that dies before
    // then is handed the purchase again at its next start.
    if (!config->DoClientGrants()) Bridge().ConfirmPendingPurchase(transaction->ProductId);
    return Finished(RequestedAction::SucceedFinalizeTransaction());
}

// Completes what `ProcessFinalizeSuccessAsync` left open. Without client grants the purchase was
// confirmed there, so nothing remains to be done.
void CorvexPaymentProvider::OnGrantSaved(const Transaction& transaction) {
    if (config->DoClientGrants()) Bridge().ConfirmPendingPurchase(transaction.ProductId);
}

Task<RequestedAction> CorvexPaymentProvider::ProcessFinalizeFailureAsync(FailureResponse failure,
                                                                         TransactionPtr transaction) {
    // Setting `IsRetry` makes the next initiate skip the store, so the player does not pay twice.
    // It also limits this to one round: the same failure on a retry falls through to the code
    // below.
    if (failure.Code == FailureCodes::CannotRecoverTransactionUuid && !transaction->IsRetry) {
        transaction->IsRetry = true;
        return Finished(RequestedAction::RetryTransaction());
    }
    // When the server allows another attempt the purchase stays open, and the store's next
    // delivery of it starts the retry flow. Otherwise it is confirmed so that it stops coming
    // back.
    if (!failure.AllowRetry) Bridge().ConfirmPendingPurchase(transaction->ProductId);
    return Finished(RequestedAction::FailFinalizeTransaction({ErrorCode::ServiceError, failure.Message}));
}

ApplePaymentProvider::ApplePaymentProvider(const ConfigurationPtr& configuration)
    : CorvexPaymentProvider(configuration) {
    // Called only for its exception: the typed result is dropped, since the base class already
    // holds the configuration it uses.
    Require<ApplePaymentConfiguration>(
        configuration, "Cannot construct ApplePaymentProvider without a valid ApplePaymentConfiguration");
}

GooglePaymentProvider::GooglePaymentProvider(const ConfigurationPtr& configuration)
    : CorvexPaymentProvider(configuration) {
    Require<GooglePaymentConfiguration>(
        configuration, "Cannot construct GooglePaymentProvider without a valid GooglePaymentConfiguration");
}

void GooglePaymentProvider::ConfigureFinalizeRequest(FinalizeRequest& request, const Transaction& transaction) {
    request.ProviderRequest["ProductId"] = transaction.ProductId;
}

}  // namespace Halvery::PaymentService::Internal
