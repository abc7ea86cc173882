/*
 * Offers the configured products without a store: prices come from the configuration, names and
 * descriptions from the product id. One lookup serves both pricing and authorisation, but only
 * pricing asks first whether the provider is ready.
 */
#include "engine/core/text.hpp"
#include "payments/service/payment_providers.hpp"

namespace Halvery::PaymentService::Internal {

TestPaymentProvider::TestPaymentProvider(const ConfigurationPtr& configuration)
    : BasePaymentProvider(*configuration),
      config(Require<TestPaymentConfiguration>(
          configuration, "Cannot construct TestPaymentProvider without a valid TestPaymentConfiguration")) {}

const ProductInfo* TestPaymentProvider::GetProductInfo(const std::string& productId, Error& error) const {
    const ProductInfo* productInfo = config->ConsumableProducts.Find(productId);
    // Left untouched when the product is found, so callers read the error only after a null
    // result.
    if (!productInfo) error = {ErrorCode::ProductUnknown, productId + " not found"};
    return productInfo;
}

Price TestPaymentProvider::GetPrice(const std::string& productId) const {
    if (!IsReady()) {
        return Price({ErrorCode::ServiceNotReady, "TestPaymentProvider is not ready and does not have prices yet"});
    }
    Error error;
    const ProductInfo* productInfo = GetProductInfo(productId, error);
    if (!productInfo) return Price(error);
    const Decimal dollars = productInfo->PriceInUsd;
    // The dollar price fills both amounts. A product "gems" is named "gems" and described as
    // "gems-description".
    return Price(dollars, "USD", dollars, "Consumable", productId, productId + "-description",
                 FormatNumber(dollars.ToDouble(), "C2"));
}

std::optional<Error> TestPaymentProvider::AuthorizePurchase(const Transaction& transaction) const {
    Error error;
    if (GetProductInfo(transaction.ProductId, error)) return std::nullopt;
    return error;
}

}  // namespace Halvery::PaymentService::Internal
