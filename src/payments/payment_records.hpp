/*
 * Plain records that carry a purchase through the payment service: the price offered, the
 * parameters of the request, the transaction that tracks it and the result. Money is held as a
 * whole number of units with a decimal scale, so sums stay exact until ToFloat is called. The
 * defaults describe nothing achieved yet: a price is invalid and a result is a failure until
 * someone sets the flags.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/json.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/core/ordered_map.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::PaymentService {

/// An exact amount of money: `Units` / 10^`Places`.
struct Decimal {
    // With 2 places, 1999 units are 19.99. Equal amounts can differ in both fields: 5 units at 1
    // place equal 50 at 2.
    std::int64_t Units = 0;
    int Places = 0;

    // Rounds to the nearest float, so use ToString where the exact amount matters.
    float ToFloat() const;
    std::string ToString() const;
};

// Error::ToString writes the code through the enum's own text conversion, so a renamed entry
// changes that message.
NAMED_ENUM(ErrorCode, Unknown, InvalidConfigParams, InvalidConfiguration, InvalidPlexaroConfiguration,
           InvalidPlexaroParams, InvalidPaymentMetrics, InvalidPrice, InvalidProductInfo, InvalidPurchaseParams,
           InvalidTestConfiguration, InvalidTestParams, InvalidTransaction, InvalidCorvexConfiguration,
           InvalidCorvexParams, ServiceNotReady, ServiceError, ProductUnknown, ProductUnavailable, TransactionPending,
           RetryNotSupported, RetryNotFound, CorvexWebRequestConnectionError, CorvexWebRequestDataProcessingError,
           CorvexWebRequestProtocolError, PlexaroPurchaseNotSuccessful, CorvexPurchasingUnavailable,
           CorvexExistingPurchasePending, CorvexProductUnavailable, CorvexSignatureInvalid, CorvexUserCancelled,
           CorvexPaymentDeclined, CorvexDuplicateTransaction, CorvexPurchaseDeferred, NoError);

struct Error {
    ErrorCode Code = ErrorCode::NoError;
    std::string Message = "There is no error";

    std::string ToString() const;
};

struct PaymentMetrics {
    // Counts as opted out until it is explicitly cleared.
    bool HasOptedOut = true;
    std::string PurchaseLocation;
    std::string PurchaseType;
    std::string SaleType;
    JsonObject Metadata;
};

struct Price {
    // Check this rather than Error: a price nobody has filled in is invalid and yet carries
    // NoError.
    bool IsValid = false;
    // The type is qualified because the member of the same name hides it within the struct.
    PaymentService::Error Error;
    Decimal PriceInUsd;
    std::string CurrencyType;
    Decimal CurrencyAmount;
    std::string PurchaseType;
    std::string LocalizedName;
    std::string LocalizedDescription;
    std::string LocalizedPrice;
};

struct PurchaseParams {
    std::string ProductId;
    Decimal PriceInUsd;
    std::string CurrencyType;
    Decimal CurrencyAmount;
    std::string ClientPlatform;
    std::string ClientVersion;
    std::string PaymentProvider;
    JsonObject Metadata;
    PaymentMetrics Metrics;
};

/// One purchase as the payment service tracks it.
struct Transaction {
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
};

using TransactionPtr = std::shared_ptr<Transaction>;

/// A failure has none of the three flags.
struct PurchaseResult {
    bool WasSuccessful = false;
    bool WasDeferred = false;
    bool WasCancelled = false;
    // Also starts as NoError, so a default result is a failure without a reason.
    PaymentService::Error Error;
    JsonObject Metadata;
    // Shared with whoever else holds the transaction, so changes show on both sides; null until it
    // is set.
    TransactionPtr Transaction;
};

}  // namespace Halvery::PaymentService
