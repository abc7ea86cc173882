/*
 * Names the client's platform and flattens a transaction into the keyed data used for analytics.
 * Purchase parameters take the same route through a temporary transaction, so both share one set
 * of keys.
 */
#include "payments/service/utils.hpp"

#include "engine/platform/device.hpp"

namespace Halvery::PaymentService::Internal::Utils {

std::string ClientPlatform() {
    // Asked before the macros, because __APPLE__ is defined for iPhone builds too and would report
    // them as MAC_CLIENT.
    if (Device().Platform == RuntimePlatform::IPhonePlayer) return "IOS";
    if (Device().Platform == RuntimePlatform::WebGLPlayer) return "WEB";
#if defined(__ANDROID__)
    // Tested ahead of __linux__, which Android compilers also define; the other order would give
    // PC_CLIENT.
    return "ANDROID";
#elif defined(__APPLE__)
    return "MAC_CLIENT";
#elif defined(__linux__) || defined(_WIN32)
    // The desktop borrows the phone's store, but is reported as what it is.
    return "PC_CLIENT";
#else
    return "UNKNOWN";
#endif
}

JsonObject ConvertTransactionToMetricsData(const Transaction& transaction) {
    const PaymentMetrics& metrics = transaction.Metrics;
    JsonObject data{{"productID", transaction.ProductId},
                    {"paymentProvider", transaction.PaymentProvider},
                    {"currencyAmount", ToJson(transaction.CurrencyAmount.ToFloat())},
                    {"currencyType", transaction.CurrencyType},
                    {"priceInUSD", ToJson(transaction.PriceInUsd.ToFloat())},
                    {"purchaseType", metrics.PurchaseType},
                    {"purchaseLocation", metrics.PurchaseLocation},
                    {"saleType", metrics.SaleType}};
    // Values that are still empty leave their key out instead of sending an empty text.
    if (!transaction.TransactionUuid.empty()) data["transactionID"] = transaction.TransactionUuid;
    if (!transaction.ProviderTransactionId.empty()) data["providerTransactionID"] = transaction.ProviderTransactionId;
    if (!transaction.GrantItems.empty()) data["grantItems"] = transaction.GrantItems;
    for (const auto& entry : metrics.Metadata) {
        // A key already present is not overwritten but refused: "saleType" in the metadata throws,
        // while "transactionID" clashes only if it was added above.
        if (!data.emplace(entry.key(), entry.value()).second) {
            throw std::invalid_argument("The purchase metrics repeat the key " + std::string(entry.key()));
        }
    }
    return data;
}

JsonObject ConvertPurchaseParamsToMetricsData(const PurchaseParams& purchaseParams) {
    return ConvertTransactionToMetricsData(Transaction(purchaseParams));
}

}  // namespace Halvery::PaymentService::Internal::Utils
