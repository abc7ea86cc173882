#include "payments/service/base_payment_provider.hpp"

#include "engine/core/log.hpp"
#include "engine/core/no_copies.hpp"
#include "payments/service/service_locator.hpp"
#include "payments/service/utils.hpp"

namespace Halvery::PaymentService::Internal {
namespace {

using ActionType = RequestedAction::ActionType;

constexpr std::chrono::seconds RetryPeriod{5};

IPaymentRequester& Requester() {
    return *Locator().PaymentRequester;
}

std::logic_error UnhandledInitiateAction(std::string_view method, ActionType type) {
    return std::logic_error(fmt::format("[{0}.{1}] doesn't know how to handle an initiate action of type:{2}",
                                        "BasePaymentProvider", method, type));
}

std::logic_error UnhandledFinalizeAction(std::string_view method, ActionType type) {
    return std::logic_error(fmt::format("[{0}.{1}] doesn't know how to handle a finalize action of type:{2}",
                                        "BasePaymentProvider", method, type));
}

void AdoptServerUuid(Transaction& transaction, const std::string& uuid) {
    // A reply without the member names no other transaction, and the grant report still needs the id.
    if (uuid.empty() || uuid == transaction.TransactionUuid) return;
    Logger().LogError(
        "[BasePaymentProvider.RetryDispatcherAsync] - Payment service returned an different transactionUuid, using "
        "that one instead. old:" +
        transaction.TransactionUuid + ", new:" + uuid);
    transaction.TransactionUuid = uuid;
}

}  // namespace

/// Makes a transaction the pending one, and frees the slot should its flow end in an unexpected exception.
class BasePaymentProvider::PendingRelease : private Engine::NoCopies {
public:
    PendingRelease(TransactionPtr& pending, TransactionPtr transaction) : slot(pending), owned(std::move(transaction)) {
        slot = owned;
    }
    ~PendingRelease() {
        if (slot == owned) slot.reset();
    }

private:
    TransactionPtr& slot;
    TransactionPtr owned;
};

void BasePaymentProvider::RefuseWhilePending(std::string_view operation) const {
    if (HasPendingTransaction())
        throw PaymentException(ErrorCode::TransactionPending,
                               fmt::format("Cannot {} a new Transaction while there is one pending", operation));
}

Task<PurchaseResult> BasePaymentProvider::PurchaseAsync(TransactionPtr transaction) {
    RefuseWhilePending("PurchaseAsync");
    const PendingRelease release(pendingTransaction, transaction);
    if (const auto refusal = AuthorizePurchase(*transaction)) {
        pendingTransaction.reset();
        throw PaymentException(*refusal);
    }

    const RequestedAction action = co_await InitiateTransactionAsync(transaction);
    switch (action.Type) {
        case ActionType::Cancel:
            if (action.ShouldUpdateTransaction) co_await SendUpdate(action, *transaction);
            co_return CancelTransaction(transaction);
        case ActionType::Defer:
            if (action.ShouldUpdateTransaction) co_await SendUpdate(action, *transaction);
            co_return DeferTransaction(transaction);
        case ActionType::Fail:
            if (action.ShouldUpdateTransaction) co_await SendUpdate(action, *transaction);
            co_return FailTransaction(action.Error, transaction);
        case ActionType::Succeed: {
            const RequestedAction outcome = co_await FinalizeTransactionAsync(transaction, action.IsFinalizeQuery);
            co_return CloseFinalized(outcome, transaction, "PurchaseAsync");
        }
        default: throw UnhandledInitiateAction("PurchaseAsync", action.Type);
    }
}

Task<PurchaseResult> BasePaymentProvider::RetryTransactionAsync(TransactionPtr transaction) {
    RefuseWhilePending("RetryTransactionAsync");
    const PendingRelease release(pendingTransaction, transaction);
    if (const auto refusal = AuthorizeRetry(*transaction)) {
        pendingTransaction.reset();
        throw PaymentException(*refusal);
    }
    if (!std::exchange(transaction->IsRetry, true)) {
        Logger().LogWarning("Attempted to retry a transaction that was not marked IsRetry");
    }
    const RequestedAction outcome = co_await FinalizeTransactionAsync(transaction, false);
    co_return CloseFinalized(outcome, transaction, "RetryTransactionAsync");
}

Task<PaymentResponse> BasePaymentProvider::SendUpdate(const RequestedAction& action, const Transaction& transaction) {
    return Requester().UpdatePurchaseAsync(UpdateRequest(transaction, action.UpdateAction, action.Error),
                                           AreClientGrantsEnabled());
}

Task<RequestedAction> BasePaymentProvider::InitiateTransactionAsync(TransactionPtr transaction) {
    InitiateRequest request(transaction);
    ConfigureInitiateRequest(request, *transaction);
    const PaymentResponse response = co_await Requester().InitiatePurchaseAsync(request, AreClientGrantsEnabled());
    if (response.IsError()) co_return RequestedAction::FailInitiateTransaction(*response.Error, false);
    if (response.IsFailure()) {
        co_return RequestedAction::FailInitiateTransaction(
            {ErrorCode::ServiceError, response.FailureResponse->ToString()}, false);
    }
    transaction->TransactionUuid = response.SuccessResponse->TransactionUuid;
    co_return co_await ProcessInitiateSuccessAsync(*response.SuccessResponse, transaction);
}

Task<RequestedAction> BasePaymentProvider::FinalizeTransactionAsync(TransactionPtr transaction, bool isFinalizeQuery) {
    const PaymentResponse response = co_await SendFinalize(*transaction, isFinalizeQuery);
    if (response.IsError()) co_return RequestedAction::FailFinalizeTransaction(*response.Error);
    if (response.IsFailure()) {
        RequestedAction action = co_await ProcessFinalizeFailureAsync(*response.FailureResponse, transaction);
        if (action.Type != ActionType::Retry) co_return action;
        action = co_await InitiateTransactionAsync(transaction);
        if (action.Type != ActionType::Succeed) co_return action;
        co_return co_await FinalizeTransactionAsync(transaction, isFinalizeQuery);
    }
    AdoptServerUuid(*transaction, response.SuccessResponse->TransactionUuid);
    transaction->AddMetadata(response.SuccessResponse->Metadata);
    co_return co_await ProcessFinalizeSuccessAsync(*response.SuccessResponse, transaction);
}

Task<PaymentResponse> BasePaymentProvider::SendFinalize(const Transaction& transaction, bool isFinalizeQuery) {
    if (isFinalizeQuery) {
        return Requester().IsPurchaseFinalizedAsync(IsFinalizedRequest(transaction), AreClientGrantsEnabled());
    }
    FinalizeRequest request(transaction);
    ConfigureFinalizeRequest(request, transaction);
    return Requester().FinalizePurchaseAsync(request);
}

PurchaseResult BasePaymentProvider::CloseFinalized(const RequestedAction& action, const TransactionPtr& transaction,
                                                   std::string_view method) {
    if (action.Type == ActionType::Fail) return FailTransaction(action.Error, transaction);
    if (action.Type == ActionType::Succeed) return SucceedTransaction(transaction);
    throw UnhandledFinalizeAction(method, action.Type);
}

bool BasePaymentProvider::IsTransactionPending(const Transaction& transaction) const {
    return pendingTransaction && pendingTransaction->TransactionUuid == transaction.TransactionUuid &&
           pendingTransaction->ProductId == transaction.ProductId;
}

PurchaseResult BasePaymentProvider::SucceedTransaction(const TransactionPtr& transaction) {
    if (IsTransactionPending(*transaction)) {
        pendingTransaction.reset();
        user->SendAnalyticsEvent(PaymentEvent::PurchaseDelivered, Utils::ConvertTransactionToMetricsData(*transaction));
    }
    return PurchaseResult::ConstructSuccess(transaction);
}

PurchaseResult BasePaymentProvider::DeferTransaction(const TransactionPtr& transaction) {
    if (IsTransactionPending(*transaction)) pendingTransaction.reset();
    return PurchaseResult::ConstructDefer(transaction);
}

PurchaseResult BasePaymentProvider::CancelTransaction(const TransactionPtr& transaction) {
    if (IsTransactionPending(*transaction)) pendingTransaction.reset();
    return PurchaseResult::ConstructCancel(transaction);
}

PurchaseResult BasePaymentProvider::FailTransaction(const Error& error, const TransactionPtr& transaction) {
    if (IsTransactionPending(*transaction)) pendingTransaction.reset();
    return PurchaseResult::ConstructFailure(transaction, error);
}

std::optional<Error> BasePaymentProvider::AuthorizeRetry(const Transaction&) const {
    return Error{ErrorCode::RetryNotSupported, "Retries not supported by " + Name()};
}

Task<RequestedAction> BasePaymentProvider::ProcessInitiateSuccessAsync(SuccessResponse, TransactionPtr) {
    return Finished(RequestedAction::SucceedInitiateTransaction(false));
}

Task<RequestedAction> BasePaymentProvider::ProcessFinalizeSuccessAsync(SuccessResponse, TransactionPtr) {
    return Finished(RequestedAction::SucceedFinalizeTransaction());
}

Task<RequestedAction> BasePaymentProvider::ProcessFinalizeFailureAsync(FailureResponse failure, TransactionPtr) {
    return Finished(RequestedAction::FailFinalizeTransaction({ErrorCode::ServiceError, failure.ToString()}));
}

void BasePaymentProvider::SetReadyFlag(bool ready, const InitError& error) {
    isReady = ready;
    if (ready) {
        Locator().PaymentServiceReady->ReadySuccess();
    } else {
        Locator().PaymentServiceReady->ReadyFailure(error);
    }
}

void BasePaymentProvider::HandleRetry(TransactionPtr transaction) {
    if (!retryDispatcherCancellationTokenSource) {
        RetryDispatcherAsync(retryDispatcherCancellationTokenSource.emplace().Token());
    }
    if (transaction) retryQueue.push_back(std::move(transaction));
}

Task<> BasePaymentProvider::RetryDispatcherAsync(CancellationToken cancellationToken) {
    while (!cancellationToken.IsCancelled()) {
        if (!retryQueue.empty() && !HasPendingTransaction()) {
            try {
                const TransactionPtr next = std::move(retryQueue.front());
                retryQueue.pop_front();
                co_await RetryTransactionAsync(next);
            } catch (const std::exception& exception) {
                Log::Error("[{0}.{1}] - exception:{2}", "BasePaymentProvider", "RetryDispatcherAsync",
                           exception.what());
            }
        }
        co_await Delay(RetryPeriod, cancellationToken);
    }
}

}  // namespace Halvery::PaymentService::Internal
