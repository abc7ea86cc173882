#include "payments/service/corvex_purchasing_bridge.hpp"
#include "payments/service/payment_providers.hpp"
#include "payments/service/service_locator.hpp"
#include "payments/service/utils.hpp"

namespace Halvery::PaymentService::Internal {
namespace {

ICorvexPurchasingBridge& Bridge() {
    return *Locator().CorvexPurchasingBridge;
}

RequestedAction ActionAfter(const Error& storeError) {
    switch (storeError.Code) {
        case ErrorCode::CorvexUserCancelled: return RequestedAction::CancelInitiateTransaction(storeError);
        case ErrorCode::CorvexPurchaseDeferred: return RequestedAction::DeferInitiateTransaction(storeError);
        default: return RequestedAction::FailInitiateTransaction(storeError, true);
    }
}

}  // namespace

CorvexPaymentProvider::CorvexPaymentProvider(const ConfigurationPtr& configuration)
    : BasePaymentProvider(*configuration), config(Require<CorvexPaymentConfiguration>(configuration, "Corvex")) {
    auto& bridge = Locator().CorvexPurchasingBridge;
    if (!bridge) bridge = ICorvexPurchasingBridge::CreateDefault();
}

void CorvexPaymentProvider::Initialize() {
    Bridge().Initialize(
        {.OnInitialized = WhileAlive([this] { OnInitialized(); }),
         .OnInitializeFailed = WhileAlive([this](const InitError& error) { OnInitializeFailed(error); }),
         .ProcessPurchase = WhileAlive([this](const CorvexPurchase& purchase) { ProcessPurchase(purchase); }),
         .OnPurchaseFailed = WhileAlive([this](const Error& error) { OnPurchaseFailed(error); })},
        config);
}

void CorvexPaymentProvider::OnInitialized() {
    LogDebug("CorvexPaymentProvider.OnInitialized");
    SetReadyFlag(true);
}

void CorvexPaymentProvider::OnInitializeFailed(const InitError& error) {
    LogDebug("CorvexPaymentProvider.OnInitializeFailed - error:{}", error.ToString());
    SetReadyFlag(false, error);
}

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
    // A retry has been paid for already.
    if (!transaction->IsRetry) {
        const StoreAnswer answer = co_await AskStore(*transaction);
        if (const auto* error = std::get_if<Error>(&answer)) co_return ActionAfter(*error);
        transaction->ProviderTransactionId = std::get<CorvexPurchase>(answer).Receipt.TransactionID;
    }
    co_return RequestedAction::SucceedInitiateTransaction(false);
}

auto CorvexPaymentProvider::AskStore(const Transaction& transaction) -> Task<StoreAnswer> {
    const TaskSource<StoreAnswer> answer;
    waitingStep = StoreStep{transaction.ProductId, answer};
    try {
        Bridge().InitiatePurchase(transaction.ProductId, transaction.TransactionUuid);
    } catch (...) {
        // A step left waiting would swallow the product's next delivery.
        waitingStep.reset();
        throw;
    }
    return answer.GetTask();
}

void CorvexPaymentProvider::AnswerWaitingStep(StoreAnswer answer) {
    std::exchange(waitingStep, std::nullopt)->Answer.SetResult(std::move(answer));
}

void CorvexPaymentProvider::ProcessPurchase(const CorvexPurchase& purchase) {
    LogDebug("CorvexPaymentProvider.ProcessPurchase - purchase:{}", purchase.ToString());
    if (waitingStep && waitingStep->ProductId == purchase.ProductId) return AnswerWaitingStep(purchase);
    LogDebug("CorvexPaymentProvider.ProcessPurchase - No pending transaction in progress, begin retry flow");
    InitiateRetry(Transaction::ConstructRetryTransaction(purchase.ProductId, purchase.Price, Utils::ClientPlatform(),
                                                         config->ClientVersion, Name(),
                                                         purchase.Receipt.TransactionID));
}

void CorvexPaymentProvider::OnPurchaseFailed(const Error& error) {
    LogDebug("CorvexPaymentProvider.OnPurchaseFailed - error:{}", error.ToString());
    if (waitingStep) AnswerWaitingStep(error);
}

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

void CorvexPaymentProvider::OnGrantSaved(const Transaction& transaction) {
    if (config->DoClientGrants()) Bridge().ConfirmPendingPurchase(transaction.ProductId);
}

Task<RequestedAction> CorvexPaymentProvider::ProcessFinalizeFailureAsync(FailureResponse failure,
                                                                         TransactionPtr transaction) {
    if (failure.Code == FailureCodes::CannotRecoverTransactionUuid && !transaction->IsRetry) {
        transaction->IsRetry = true;
        return Finished(RequestedAction::RetryTransaction());
    }
    if (!failure.AllowRetry) Bridge().ConfirmPendingPurchase(transaction->ProductId);
    return Finished(RequestedAction::FailFinalizeTransaction({ErrorCode::ServiceError, failure.Message}));
}

ApplePaymentProvider::ApplePaymentProvider(const ConfigurationPtr& configuration)
    : CorvexPaymentProvider(configuration) {
    Require<ApplePaymentConfiguration>(configuration, ProviderNames::Apple);
}

GooglePaymentProvider::GooglePaymentProvider(const ConfigurationPtr& configuration)
    : CorvexPaymentProvider(configuration) {
    Require<GooglePaymentConfiguration>(configuration, ProviderNames::Google);
}

void GooglePaymentProvider::ConfigureFinalizeRequest(FinalizeRequest& request, const Transaction& transaction) {
    request.ProviderRequest["ProductId"] = transaction.ProductId;
}

}  // namespace Halvery::PaymentService::Internal
