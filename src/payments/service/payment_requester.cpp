#include "payments/service/payment_requester.hpp"

#include "engine/core/log.hpp"
#include "engine/net/http.hpp"
#include "payments/service/service_locator.hpp"

namespace Halvery::PaymentService::Internal {
namespace {

constexpr int MaxRetries = 3;
constexpr std::chrono::seconds RetryDelay{1};
constexpr int RefusalStatus = 400;

std::string AmountText(Decimal amount) {
    return amount.ToString() + (amount.Places == 0 ? ".0" : "");
}

std::string Describe(const std::string& url, const HttpResponse& reply) {
    return fmt::format("Response from '{0}', result:{1}, payload:{2}, error:{3}", url, reply.Result, reply.Body,
                       reply.Error);
}

ErrorCode TransportErrorCode(HttpResult result) {
    switch (result) {
        case HttpResult::ConnectionError: return ErrorCode::CorvexWebRequestConnectionError;
        case HttpResult::ProtocolError: return ErrorCode::CorvexWebRequestProtocolError;
        case HttpResult::DataProcessingError: return ErrorCode::CorvexWebRequestDataProcessingError;
        default: return ErrorCode::Unknown;
    }
}

void LogMissingMembers(const Json& failure) {
    for (const char* name : {"Code", "Message", "AllowRetry"}) {
        if (Member(failure, name).is_null()) Log::Error("Required property '{}' not found in FailureResponse", name);
    }
}

PaymentResponse ReadBody(const std::string& url, const HttpResponse& reply) {
    const bool isRefusal = reply.Result == HttpResult::ProtocolError && reply.Status == RefusalStatus;
    if (!reply.Succeeded() && !isRefusal) return {};

    const Json body = ParseJson(reply.Body).value_or(Json());
    if (!body.is_object()) {
        const std::string reason =
            isRefusal ? "null FailureResponse after deserialization" : "null SuccessResponse after deserialization";
        Logger().LogError(fmt::format("Response from '{0}', result:{1}, payload:{2}, error:{3}, exception:{4}", url,
                                      reply.Result, reply.Body, reply.Error, reason));
        return {.Error = Error{ErrorCode::ServiceError, "json deserialization exception:" + reason + ", url:" + url}};
    }
    if (!isRefusal) return {.SuccessResponse = FromJson<SuccessResponse>(body)};
    LogMissingMembers(body);
    return {.FailureResponse = FromJson<FailureResponse>(body)};
}

}  // namespace

std::string InitiateRequest::ToJsonText() const {
    JsonObject rest{{"ClientPlatform", transaction->ClientPlatform},
                    {"ClientVersion", transaction->ClientVersion},
                    {"PaymentProvider", transaction->PaymentProvider},
                    {"PaymentProviderData", ToJson(transaction->PaymentProviderData)},
                    {"IsRetry", transaction->IsRetry},
                    {"Metadata", transaction->Metadata},
                    {"HasOptedOut", transaction->Metrics.HasOptedOut}};
    if (!transaction->Metrics.HasOptedOut) rest["Metrics"] = ToJson(transaction->Metrics);
    // A `Json` number is binary, so the exact amounts are written as text in front of the other members.
    return fmt::format(R"({{"ProductId":{},"PriceInUsd":{},"CurrencyType":{},"CurrencyAmount":{},{})",
                       WriteJson(ToJson(transaction->ProductId)), AmountText(transaction->PriceInUsd),
                       WriteJson(ToJson(transaction->CurrencyType)), AmountText(transaction->CurrencyAmount),
                       WriteJson(rest).substr(1));
}

UpdateRequest::UpdateRequest(const Transaction& transaction, TransactionAction action, const Error& error)
    : TransactionUuid(transaction.TransactionUuid),
      Action(Engine::ToString(action)),
      Reason(Engine::ToString(error.Code)),
      Message(error.Message) {}

PaymentRequester::PaymentRequester(const PaymentConfiguration& config)
    : paymentServiceUser(config.PaymentServiceUser),
      paymentServiceUrl(config.PaymentServiceUrl + (config.PaymentServiceUrl.ends_with('/') ? "" : "/") + "payment/") {}

std::string PaymentRequester::Url(std::string_view call, bool isClientGrant) const {
    return fmt::format("{}Purchase/{}{}", paymentServiceUrl, isClientGrant ? "Client/" : "", call);
}

Task<PaymentResponse> PaymentRequester::InitiatePurchaseAsync(const InitiateRequest& request, bool isClientGrant) {
    return SendPaymentRequestAsync(Url("Initiate", isClientGrant), request.ToJsonText(), {}, true);
}

Task<PaymentResponse> PaymentRequester::UpdatePurchaseAsync(const UpdateRequest& request, bool isClientGrant) {
    return SendPaymentRequestAsync(Url("Update", isClientGrant), WriteJson(ToJson(request)));
}

Task<PaymentResponse> PaymentRequester::FinalizePurchaseAsync(const FinalizeRequest& request) {
    return SendPaymentRequestAsync(Url("Finalize", false), WriteJson(ToJson(request)));
}

Task<PaymentResponse> PaymentRequester::IsPurchaseFinalizedAsync(const IsFinalizedRequest& request,
                                                                 bool isClientGrant) {
    return SendPaymentRequestAsync(Url("IsFinalized", isClientGrant), WriteJson(ToJson(request)),
                                   {FailureCodes::NotFinalizedYet});
}

Task<PaymentResponse> PaymentRequester::ReportClientGrant(const ReportGrantRequest& request) {
    return SendPaymentRequestAsync(Url("ReportGrant", true), WriteJson(ToJson(request)));
}

Task<PaymentResponse> PaymentRequester::SendPaymentRequestAsync(std::string url, std::string requestData,
                                                                std::set<std::string> errorCodesToRetry, bool isPost) {
    const HttpRequest request{
        .Method = isPost ? "POST" : "PUT",
        .Url = url,
        .Headers = {{"Content-Type", "application/json"},
                    {"Authorization", "Bearer " + paymentServiceUser->PaymentAccountInfo().JwtToken}},
        .Body = requestData};
    PaymentResponse response;
    for (int attempt = 0; attempt <= MaxRetries; ++attempt) {
        if (attempt > 0) {
            co_await Delay(RetryDelay);
            LogDebug("PaymentRequester.SendPaymentRequestAsync - Retry {} of {}", attempt, MaxRetries);
        }
        LogDebug("PaymentRequester.SendPaymentRequestAsync - Requesting from '{}', payload:{}", url, requestData);
        const HttpResponse reply = co_await Http().Send(request);
        LogDebug("PaymentRequester.SendPaymentRequestAsync - Response from '{0}', result:{1}, payload:{2}, error:{3}",
                 url, reply.Result, reply.Body, reply.Error);

        response = ReadBody(url, reply);
        if (response.IsSuccess()) break;
        if (response.IsFailure() && !errorCodesToRetry.contains(response.FailureResponse->Code)) break;
        if (!response.IsError()) {
            Logger().LogError(Describe(url, reply));
            response.Error = Error{TransportErrorCode(reply.Result), reply.Error + " - url:" + url};
        }
    }
    co_return response;
}

}  // namespace Halvery::PaymentService::Internal
