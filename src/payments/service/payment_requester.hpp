/*
 * Defines what the payment library sends to the payment server and what it gets back, together
 * with the interface for making the calls. A caller builds a request from a transaction, hands it
 * to the requester and awaits a PaymentResponse holding the server's success, its refusal or an
 * error. The Fields methods pass the members with their names to a visitor, so one list per type
 * describes its layout. Callers see only the interface; PaymentRequester is the implementation
 * that the service factory installs.
 */
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/core/task.hpp"
#include "payments/service/payment_configuration.hpp"

namespace Halvery::PaymentService::Internal {

namespace FailureCodes {
inline constexpr char NotFinalizedYet[] = "Purchase.NotFinalizedYet";
inline constexpr char CannotRecoverTransactionUuid[] = "Purchase.CannotRecoverTransactionUuid";
}  // namespace FailureCodes

struct InitiateRequest {
    /// The request reads the transaction when it is sent, so what a provider adds to one is in both.
    explicit InitiateRequest(TransactionPtr transaction) : transaction(std::move(transaction)) {}

    // Dereferences the transaction without a check, so the request must be built from a non-null
    // pointer.
    OrderedMap<std::string, std::string>& PaymentProviderData() { return transaction->PaymentProviderData; }
    std::string ToJsonText() const;

private:
    TransactionPtr transaction;
};

struct UpdateRequest {
    NESTED_NAMED_ENUM(TransactionAction, Pending, Cancel, Fail);

    UpdateRequest(const Transaction& transaction, TransactionAction action, const Error& error);

    std::string TransactionUuid;
    std::string Action;
    std::string Reason;
    std::string Message;

    void Fields(auto& field) {
        field("TransactionUuid", TransactionUuid);
        field("Action", Action);
        field("Reason", Reason);
        field("Message", Message);
    }
};

// Copies its strings from the transaction, so unlike InitiateRequest it keeps the values of the
// moment it was built. Built before ProviderTransactionId is set, it carries the empty one.
struct IsFinalizedRequest {
    explicit IsFinalizedRequest(const Transaction& transaction)
        : TransactionUuid(transaction.TransactionUuid),
          PaymentProvider(transaction.PaymentProvider),
          ProviderTransactionId(transaction.ProviderTransactionId) {}

    std::string TransactionUuid;
    std::string PaymentProvider;
    std::string ProviderTransactionId;

    void Fields(auto& field) {
        field("TransactionUuid", TransactionUuid);
        field("PaymentProvider", PaymentProvider);
        field("ProviderTransactionId", ProviderTransactionId);
    }
};

struct FinalizeRequest : IsFinalizedRequest {
    using IsFinalizedRequest::IsFinalizedRequest;

    // Not set by the inherited constructor, which fills in the three copied strings; whoever
    // builds the request adds it afterwards.
    JsonObject ProviderRequest;

    // Hides the base version, which is not virtual, so the static type decides what is visited:
    // four fields through a FinalizeRequest, but three through a reference to IsFinalizedRequest.
    void Fields(auto& field) {
        IsFinalizedRequest::Fields(field);
        field("ProviderRequest", ProviderRequest);
    }
};

struct ReportGrantRequest {
    explicit ReportGrantRequest(const Transaction& transaction)
        : TransactionUuid(transaction.TransactionUuid), GrantItems(transaction.GrantItems) {}

    std::string TransactionUuid;
    std::string GrantItems;

    void Fields(auto& field) {
        field("TransactionUuid", TransactionUuid);
        field("GrantItems", GrantItems);
    }
};

struct SuccessResponse {
    std::string TransactionUuid;
    JsonObject ProviderResponse;
    JsonObject Metadata;

    void Fields(auto& field) {
        field("TransactionUuid", TransactionUuid);
        field("ProviderResponse", ProviderResponse);
        field("Metadata", Metadata);
    }
};

/// The server's refusal.
struct FailureResponse {
    std::string Code;
    std::string Message;
    // Stays true until something sets it, so a refusal counts as worth repeating by default.
    bool AllowRetry = true;

    std::string ToString() const { return "Code: " + Code + ", Message:" + Message; }

    void Fields(auto& field) {
        field("Code", Code);
        field("Message", Message);
        field("AllowRetry", AllowRetry);
    }
};

/// A refusal that was asked again until the attempts ran out comes with an error as well.
struct PaymentResponse {
    std::optional<Internal::SuccessResponse> SuccessResponse;
    std::optional<Internal::FailureResponse> FailureResponse;
    std::optional<Halvery::PaymentService::Error> Error;

    // Where the server's code matters, test IsFailure before IsError, because both can be true at
    // once.
    bool IsSuccess() const { return SuccessResponse.has_value(); }
    bool IsFailure() const { return FailureResponse.has_value(); }
    bool IsError() const { return Error.has_value(); }
};

/// The calls of the payment server. `isClientGrant` picks the paths on which the game grants the goods itself.
class IPaymentRequester : public Object {
public:
    // The request comes by reference and the work may outlast the call, so the caller keeps it
    // alive until the task has finished. A temporary built inside the awaited expression lives
    // long enough.
    virtual Task<PaymentResponse> InitiatePurchaseAsync(const InitiateRequest& request, bool isClientGrant) = 0;
    virtual Task<PaymentResponse> UpdatePurchaseAsync(const UpdateRequest& request, bool isClientGrant) = 0;
    virtual Task<PaymentResponse> FinalizePurchaseAsync(const FinalizeRequest& request) = 0;
    virtual Task<PaymentResponse> IsPurchaseFinalizedAsync(const IsFinalizedRequest& request, bool isClientGrant) = 0;
    virtual Task<PaymentResponse> ReportClientGrant(const ReportGrantRequest& request) = 0;
};

/// Tries each call up to four times, a second apart. Trouble with the server or the network is an answer too.
class PaymentRequester final : public IPaymentRequester {
public:
    explicit PaymentRequester(const PaymentConfiguration& config);

    Task<PaymentResponse> InitiatePurchaseAsync(const InitiateRequest& request, bool isClientGrant) override;
    Task<PaymentResponse> UpdatePurchaseAsync(const UpdateRequest& request, bool isClientGrant) override;
    Task<PaymentResponse> FinalizePurchaseAsync(const FinalizeRequest& request) override;
    Task<PaymentResponse> IsPurchaseFinalizedAsync(const IsFinalizedRequest& request, bool isClientGrant) override;
    Task<PaymentResponse> ReportClientGrant(const ReportGrantRequest& request) override;

private:
    std::string Url(std::string_view call, bool isClientGrant) const;
    // The texts come by value, so the task can own them across attempts without depending on the
    // caller's strings. By default no refusal codes are named for a retry.
    Task<PaymentResponse> SendPaymentRequestAsync(std::string url, std::string requestData,
                                                  std::set<std::string> errorCodesToRetry = {}, bool isPost = false);

    Ref<IPaymentServiceUser> paymentServiceUser;
    std::string paymentServiceUrl;
};

}  // namespace Halvery::PaymentService::Internal
