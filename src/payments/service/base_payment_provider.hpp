#pragma once

#include <deque>
#include <optional>
#include <string>

#include "payments/service/payment_requester.hpp"

namespace Halvery::PaymentService::Internal {

/// What one step of a purchase asks the flow to do next.
struct RequestedAction {
    NESTED_NAMED_ENUM(ActionType, Cancel, Defer, Fail, Retry, Succeed);
    using TransactionAction = UpdateRequest::TransactionAction;
    using Reason = Halvery::PaymentService::Error;

    ActionType Type = ActionType::Fail;
    Reason Error;
    /// The server must be told `UpdateAction` before the purchase ends.
    bool ShouldUpdateTransaction = false;
    TransactionAction UpdateAction = TransactionAction::Pending;
    /// Somebody else finalises the transaction; the flow only asks whether that has happened.
    bool IsFinalizeQuery = false;

    static RequestedAction CancelInitiateTransaction(Reason error) {
        return {ActionType::Cancel, std::move(error), true, TransactionAction::Cancel};
    }
    static RequestedAction DeferInitiateTransaction(Reason error) {
        return {ActionType::Defer, std::move(error), true, TransactionAction::Pending};
    }
    static RequestedAction FailInitiateTransaction(Reason error, bool shouldUpdateTransaction) {
        return {ActionType::Fail, std::move(error), shouldUpdateTransaction, TransactionAction::Fail};
    }
    static RequestedAction FailFinalizeTransaction(Reason error) { return {ActionType::Fail, std::move(error)}; }
    static RequestedAction RetryTransaction() { return {ActionType::Retry}; }
    static RequestedAction SucceedInitiateTransaction(bool isFinalizeQuery) {
        return {.Type = ActionType::Succeed, .IsFinalizeQuery = isFinalizeQuery};
    }
    static RequestedAction SucceedFinalizeTransaction() { return {ActionType::Succeed}; }
};

class IPaymentProvider : public Object {
public:
    /// As the payment server knows it.
    virtual std::string Name() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool HasPendingTransaction() const = 0;
    virtual void Initialize() = 0;
    virtual Price GetPrice(const std::string& productId) const = 0;
    virtual Task<PurchaseResult> PurchaseAsync(TransactionPtr transaction) = 0;
    virtual Task<PurchaseResult> RetryTransactionAsync(TransactionPtr transaction) = 0;
    /// The game has granted and saved the goods of a finalised purchase: a store purchase left open for it closes.
    virtual void OnGrantSaved(const Transaction&) {}
};

/// Runs one transaction at a time: authorise, initiate, the provider's own payment step, finalise.
class BasePaymentProvider : public IPaymentProvider {
public:
    bool IsReady() const final { return isReady; }
    bool HasPendingTransaction() const final { return pendingTransaction != nullptr; }
    Task<PurchaseResult> PurchaseAsync(TransactionPtr transaction) final;
    Task<PurchaseResult> RetryTransactionAsync(TransactionPtr transaction) final;

protected:
    explicit BasePaymentProvider(const PaymentConfiguration& config) : user(config.PaymentServiceUser) {}

    virtual bool AreClientGrantsEnabled() const { return false; }
    /// Both answer why the transaction may not start, if so.
    virtual std::optional<Error> AuthorizePurchase(const Transaction& transaction) const = 0;
    virtual std::optional<Error> AuthorizeRetry(const Transaction& transaction) const;
    virtual void ConfigureInitiateRequest(InitiateRequest&, const Transaction&) {}
    /// The payment step.
    virtual Task<RequestedAction> ProcessInitiateSuccessAsync(SuccessResponse response, TransactionPtr transaction);
    virtual void ConfigureFinalizeRequest(FinalizeRequest&, const Transaction&) {}
    virtual Task<RequestedAction> ProcessFinalizeSuccessAsync(SuccessResponse response, TransactionPtr transaction);
    virtual Task<RequestedAction> ProcessFinalizeFailureAsync(FailureResponse failure, TransactionPtr transaction);

    /// Every `Initialize` must end in this.
    void SetReadyFlag(bool ready, const InitError& error = {});
    /// Queues the transaction to be finalised when no other is running.
    void HandleRetry(TransactionPtr transaction);

    /// Raises `PaymentInitException` with the message when the configuration is of another kind.
    template <class Configuration>
    static std::shared_ptr<const Configuration> Require(const ConfigurationPtr& config, const std::string& message) {
        if (auto typed = std::dynamic_pointer_cast<const Configuration>(config)) return typed;
        throw PaymentInitException(InitErrorCode::ProviderConfigurationTypeMismatch, message);
    }

private:
    /// A second transaction waits until the pending one has closed.
    void RefuseWhilePending(std::string_view operation) const;
    class PendingRelease;

    Task<RequestedAction> InitiateTransactionAsync(TransactionPtr transaction);
    Task<RequestedAction> FinalizeTransactionAsync(TransactionPtr transaction, bool isFinalizeQuery);
    Task<PaymentResponse> SendFinalize(const Transaction& transaction, bool isFinalizeQuery);
    /// Awaited and not examined: the purchase ends the same whatever the server answers.
    Task<PaymentResponse> SendUpdate(const RequestedAction& action, const Transaction& transaction);
    Task<> RetryDispatcherAsync(CancellationToken cancellationToken);
    PurchaseResult CloseFinalized(const RequestedAction& action, const TransactionPtr& transaction,
                                  std::string_view method);

    bool IsTransactionPending(const Transaction& transaction) const;
    PurchaseResult SucceedTransaction(const TransactionPtr& transaction);
    PurchaseResult DeferTransaction(const TransactionPtr& transaction);
    PurchaseResult CancelTransaction(const TransactionPtr& transaction);
    PurchaseResult FailTransaction(const Error& error, const TransactionPtr& transaction);

    Ref<IPaymentServiceUser> user;
    TransactionPtr pendingTransaction;
    std::deque<TransactionPtr> retryQueue;
    /// Made by the first `HandleRetry`; nothing cancels it.
    std::optional<CancellationSource> retryDispatcherCancellationTokenSource;
    bool isReady = false;
};

}  // namespace Halvery::PaymentService::Internal
