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

std::logic_error Unhandled(std::string_view operation, std::string_view step, ActionType type) {
    return std::logic_error(
        fmt::format("[BasePaymentProvider.{}] doesn't know how to handle {} action of type:{}", operation, step, type));
}

PurchaseResult CloseUnpaid(const RequestedAction& action, const TransactionPtr& transaction) {
    switch (action.Type) {
        case ActionType::Cancel: return PurchaseResult::ConstructCancel(transaction);
        case ActionType::Defer: return PurchaseResult::ConstructDefer(transaction);
        case ActionType::Fail: return PurchaseResult::ConstructFailure(transaction, action.Error);
        default: throw Unhandled("PurchaseAsync", "an initiate", action.Type);
    }
}

void AdoptServerUuid(Transaction& transaction, const std::string& uuid) {
    if (uuid.empty() || uuid == transaction.TransactionUuid) return;
    Logger().LogError(
        fmt::format("[BasePaymentProvider.RetryDispatcherAsync] - Payment service returned an different "
                    "transactionUuid, using that one instead. old:{}, new:{}",
                    transaction.TransactionUuid, uuid));
    transaction.TransactionUuid = uuid;
}

}  // namespace

/// Keeps a transaction pending until its flow ends, however it ends.
class BasePaymentProvider::PendingScope : private Engine::NoCopies {
public:
    PendingScope(TransactionPtr& pending, TransactionPtr transaction, std::string_view operation) : slot(pending) {
        if (slot) {
            throw PaymentException(ErrorCode::TransactionPending,
                                   fmt::format("Cannot {} a new Transaction while there is one pending", operation));
        }
        slot = std::move(transaction);
    }
    ~PendingScope() { slot.reset(); }

private:
    TransactionPtr& slot;
};

Task<PurchaseResult> BasePaymentProvider::PurchaseAsync(TransactionPtr transaction) {
    const PendingScope pending(pendingTransaction, transaction, "PurchaseAsync");
    if (const auto refusal = AuthorizePurchase(*transaction)) throw PaymentException(*refusal);

    const RequestedAction action = co_await InitiateTransactionAsync(transaction);
    if (action.Type == ActionType::Succeed) {
        const RequestedAction outcome = co_await FinalizeTransactionAsync(transaction, action.IsFinalizeQuery);
        co_return CloseFinalized(outcome, transaction, "PurchaseAsync");
    }
    if (action.ShouldUpdateTransaction) {
        const UpdateRequest update(*transaction, action.UpdateAction, action.Error);
        co_await Requester().UpdatePurchaseAsync(update, AreClientGrantsEnabled());
    }
    co_return CloseUnpaid(action, transaction);
}

Task<PurchaseResult> BasePaymentProvider::RetryTransactionAsync(TransactionPtr transaction) {
    const PendingScope pending(pendingTransaction, transaction, "RetryTransactionAsync");
    if (const auto refusal = AuthorizeRetry(*transaction)) throw PaymentException(*refusal);
    if (!std::exchange(transaction->IsRetry, true)) {
        Logger().LogWarning("Attempted to retry a transaction that was not marked IsRetry");
    }
    const RequestedAction outcome = co_await FinalizeTransactionAsync(transaction, false);
    co_return CloseFinalized(outcome, transaction, "RetryTransactionAsync");
}

Task<RequestedAction> BasePaymentProvider::InitiateTransactionAsync(TransactionPtr transaction) {
    InitiateRequest request(transaction);
    ConfigureInitiateRequest(request, *transaction);
    const PaymentResponse response = co_await Requester().InitiatePurchaseAsync(request, AreClientGrantsEnabled());
    if (response.IsError()) co_return RequestedAction::FailInitiateTransaction(*response.Error, false);
    if (response.IsFailure() || response.SuccessResponse->TransactionUuid.empty()) {
        const std::string reason =
            response.IsFailure() ? response.FailureResponse->ToString() : "The reply has no TransactionUuid";
        co_return RequestedAction::FailInitiateTransaction({ErrorCode::ServiceError, reason}, false);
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
                                                   std::string_view operation) {
    if (action.Type == ActionType::Succeed) return SucceedTransaction(transaction);
    if (action.Type == ActionType::Fail) return PurchaseResult::ConstructFailure(transaction, action.Error);
    throw Unhandled(operation, "a finalize", action.Type);
}

PurchaseResult BasePaymentProvider::SucceedTransaction(const TransactionPtr& transaction) {
    // The store has closed the purchase by now: failing analytics must not cost the player the goods.
    Guarded([&] {
        user->SendAnalyticsEvent(PaymentEvent::PurchaseDelivered, Utils::ConvertTransactionToMetricsData(*transaction));
    });
    return PurchaseResult::ConstructSuccess(transaction);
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
    if (!std::exchange(isDispatching, true)) RetryDispatcherAsync();
    if (transaction) retryQueue.push_back(std::move(transaction));
}

Task<> BasePaymentProvider::RetryDispatcherAsync() {
    while (true) {
        if (!retryQueue.empty() && !HasPendingTransaction()) {
            const TransactionPtr next = std::move(retryQueue.front());
            retryQueue.pop_front();
            try {
                co_await RetryTransactionAsync(next);
            } catch (const std::exception& exception) {
                Log::Error("[BasePaymentProvider.RetryDispatcherAsync] - exception:{}", exception.what());
            }
        }
        co_await Delay(RetryPeriod);
    }
}

}  // namespace Halvery::PaymentService::Internal
