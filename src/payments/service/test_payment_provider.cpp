#include "engine/core/text.hpp"
#include "payments/service/payment_providers.hpp"

namespace Halvery::PaymentService::Internal {

TestPaymentProvider::TestPaymentProvider(const ConfigurationPtr& configuration)
    : BasePaymentProvider(*configuration),
      config(Require<TestPaymentConfiguration>(configuration, ProviderNames::Test)) {}

std::optional<Error> TestPaymentProvider::CheckProduct(const std::string& productId) const {
    if (config->ConsumableProducts.contains(productId)) return std::nullopt;
    return Error{ErrorCode::ProductUnknown, productId + " not found"};
}

Price TestPaymentProvider::GetPrice(const std::string& productId) const {
    if (!IsReady()) {
        return Price({ErrorCode::ServiceNotReady, "TestPaymentProvider is not ready and does not have prices yet"});
    }
    if (const auto error = CheckProduct(productId)) return Price(*error);
    const Decimal dollars = config->ConsumableProducts.at(productId).PriceInUsd;
    return Price(dollars, "USD", dollars, "Consumable", productId, productId + "-description",
                 FormatNumber(dollars.ToDouble(), "C2"));
}

std::optional<Error> TestPaymentProvider::AuthorizePurchase(const Transaction& transaction) const {
    return CheckProduct(transaction.ProductId);
}

}  // namespace Halvery::PaymentService::Internal
