#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/decimal.hpp"
#include "engine/core/json.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/core/object.hpp"
#include "engine/core/ordered_map.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::PaymentService {

NAMED_ENUM(ErrorCode, Unknown, InvalidConfigParams, InvalidConfiguration, InvalidPlexaroConfiguration,
           InvalidPlexaroParams, InvalidPaymentMetrics, InvalidPrice, InvalidProductInfo, InvalidPurchaseParams,
           InvalidTestConfiguration, InvalidTestParams, InvalidTransaction, InvalidCorvexConfiguration,
           InvalidCorvexParams, ServiceNotReady, ServiceError, ProductUnknown, ProductUnavailable, TransactionPending,
           RetryNotSupported, RetryNotFound, CorvexWebRequestConnectionError, CorvexWebRequestDataProcessingError,
           CorvexWebRequestProtocolError, PlexaroPurchaseNotSuccessful, CorvexPurchasingUnavailable,
           CorvexExistingPurchasePending, CorvexProductUnavailable, CorvexSignatureInvalid, CorvexUserCancelled,
           CorvexPaymentDeclined, CorvexDuplicateTransaction, CorvexPurchaseDeferred, NoError);

NAMED_ENUM(InitErrorCode, Unknown, PaymentServiceAlreadyExists, ProviderConfigurationTypeMismatch,
           ProviderConfigurationTypeUnknown, PlexaroNoItemsAvailable, CorvexApplePaymentsDisabled,
           CorvexPurchasingUnavailable, CorvexNoProductsAvailable, CorvexAppNotKnown);

NAMED_ENUM(PaymentEvent, PurchaseRequested, PurchaseDelivered);

struct Error {
    ErrorCode Code = ErrorCode::NoError;
    std::string Message = "There is no error";

    static Error NoError() { return {}; }
    std::string ToString() const;
};

struct InitError {
    InitErrorCode Code = InitErrorCode::Unknown;
    std::string Message;

    std::string ToString() const;
};

/// Raised when the library is used wrongly; what can go wrong at run time comes back as a result.
struct PaymentException : std::runtime_error {
    explicit PaymentException(PaymentService::Error error) : runtime_error(error.Message), Error(std::move(error)) {}
    PaymentException(ErrorCode code, std::string message)
        : PaymentException(PaymentService::Error{code, std::move(message)}) {}

    PaymentService::Error Error;
};

struct PaymentInitException : std::runtime_error {
    PaymentInitException(InitErrorCode code, const std::string& message)
        : runtime_error(message), Error{code, message} {}

    InitError Error;
};

struct PaymentAccountInfo {
    std::string JwtToken;
    std::string AccountUuid;
    std::string AnalyticsId;

    static PaymentAccountInfo Invalid() { return {}; }
};

/// The game, as the library sees it.
class IPaymentServiceUser : public Object {
public:
    virtual PaymentService::PaymentAccountInfo PaymentAccountInfo() = 0;
    /// Once, the first time the library becomes ready.
    virtual void InitializeSuccess() = 0;
    virtual void InitializeFailure(const InitError& error) = 0;
    virtual void SendAnalyticsEvent(PaymentEvent paymentEvent, const JsonObject& data) = 0;
};

struct PaymentMetrics {
    /// Opted out.
    PaymentMetrics() = default;
    PaymentMetrics(std::string purchaseLocation, std::string purchaseType, std::string saleType,
                   JsonObject metadata = {});
    /// Keeps what it is given, unchecked.
    PaymentMetrics(bool hasOptedOut, std::string purchaseLocation, std::string purchaseType, std::string saleType,
                   JsonObject metadata);

    bool HasOptedOut = true;
    std::string PurchaseLocation;
    std::string PurchaseType;
    std::string SaleType;
    JsonObject Metadata;

    std::string ToString() const;

    void Fields(auto& field) {
        field("Metadata", Metadata);
        field("HasOptedOut", HasOptedOut);
        field("PurchaseLocation", PurchaseLocation);
        field("PurchaseType", PurchaseType);
        field("SaleType", SaleType);
    }
};

struct Price {
    /// An invalid price.
    explicit Price(PaymentService::Error error = {}) : Error(std::move(error)) {}
    Price(Decimal priceInUsd, std::string currencyType, Decimal currencyAmount, std::string purchaseType,
          std::string localizedName, std::string localizedDescription, std::string localizedPrice);

    bool IsValid = false;
    PaymentService::Error Error;
    Decimal PriceInUsd;
    std::string CurrencyType;
    Decimal CurrencyAmount;
    std::string PurchaseType;
    std::string LocalizedName;
    std::string LocalizedDescription;
    std::string LocalizedPrice;

    std::string ToString() const;
};

struct PurchaseParams {
    /// No parameters: a purchase refuses them.
    PurchaseParams() = default;
    PurchaseParams(std::string productId, const Price& price, std::string clientPlatform, std::string clientVersion,
                   std::string paymentProvider, PaymentMetrics metrics = {}, JsonObject metadata = {});

    std::string ProductId;
    Decimal PriceInUsd;
    std::string CurrencyType;
    Decimal CurrencyAmount;
    std::string ClientPlatform;
    std::string ClientVersion;
    std::string PaymentProvider;
    JsonObject Metadata;
    PaymentMetrics Metrics;

    std::string ToString() const;
};

struct Transaction;
/// The caller of a purchase or retry finds its transaction changed in place.
using TransactionPtr = std::shared_ptr<Transaction>;

/// One purchase as the payment service tracks it.
struct Transaction {
    Transaction() = default;
    explicit Transaction(const PurchaseParams& purchaseParams);
    Transaction(std::string transactionUuid, std::string productId, Decimal priceInUsd, std::string currencyType,
                Decimal currencyAmount, std::string clientPlatform, std::string clientVersion,
                std::string paymentProvider, std::string providerTransactionId, bool isRetry, std::string grantItems,
                OrderedMap<std::string, std::string> paymentProviderData, JsonObject metadata, PaymentMetrics metrics);
    /// For a store purchase that arrived with no purchase running.
    static TransactionPtr ConstructRetryTransaction(std::string productId, const Price& price,
                                                    std::string clientPlatform, std::string clientVersion,
                                                    std::string paymentProvider, std::string providerTransactionId);

    std::string TransactionUuid;
    std::string ProductId;
    Decimal PriceInUsd;
    std::string CurrencyType;
    Decimal CurrencyAmount;
    std::string ClientPlatform;
    std::string ClientVersion;
    std::string PaymentProvider;
    std::string ProviderTransactionId;
    bool IsRetry = false;
    std::string GrantItems;
    OrderedMap<std::string, std::string> PaymentProviderData;
    JsonObject Metadata;
    PaymentMetrics Metrics;

    void AddMetadata(const JsonObject& metadata);
    std::string ToString() const;
};

/// A failure has none of the three flags.
struct PurchaseResult {
    static PurchaseResult ConstructSuccess(TransactionPtr transaction, JsonObject metadata = {});
    static PurchaseResult ConstructDefer(TransactionPtr transaction);
    static PurchaseResult ConstructCancel(TransactionPtr transaction);
    static PurchaseResult ConstructFailure(TransactionPtr transaction, PaymentService::Error error);

    bool WasSuccessful = false;
    bool WasDeferred = false;
    bool WasCancelled = false;
    PaymentService::Error Error;
    JsonObject Metadata;
    TransactionPtr Transaction;

    std::string ToString() const;
};

namespace Internal {

struct CorvexReceipt {
    std::string Store;
    std::string TransactionID;
    std::string Payload;

    std::string ToString() const;

    void Fields(auto& field) {
        field("Store", Store);
        field("TransactionID", TransactionID);
        field("Payload", Payload);
    }
};

/// A purchase that the store delivered.
struct CorvexPurchase {
    /// Throws when the receipt text yields no record.
    CorvexPurchase(std::string productId, std::string_view receiptString);

    std::string ProductId;
    PaymentService::Price Price;
    CorvexReceipt Receipt;

    std::string ToString() const;
};

/// The checks of one class's constructor, each raising `PaymentException` with the same code.
struct ArgumentCheck {
    ErrorCode Code;
    std::string_view ClassName;

    void Present(bool isPresent, std::string_view argument) const;
    void NotBlank(std::string_view text, std::string_view argument) const;
    void Positive(Decimal amount, std::string_view argument) const;
    [[noreturn]] void Refuse(std::string_view reason) const;
};

/// As the text forms write it.
std::string_view BoolText(bool value);

}  // namespace Internal
}  // namespace Halvery::PaymentService
