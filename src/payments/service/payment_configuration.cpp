/*
 * Builds the configuration objects for the payment providers, checking their arguments on
 * construction, and renders them as text for logs. Each constructor first moves its arguments into
 * members and then checks the members, using an `ArgumentCheck` that carries the error code and
 * class name to report. The product table rules are shared by the Corvex, Plexaro and test
 * configurations, and the derived `ToString` methods put the general settings in front of their
 * own.
 */
#include "payments/service/payment_configuration.hpp"

#include "engine/core/text.hpp"

namespace Halvery::PaymentService {

using Internal::ArgumentCheck;
using Internal::BoolText;

namespace {

// The table must have at least one entry, and each key must equal the id inside its value. Other
// code relies on that match: the store is set up with the key, while lookups use a product id. A
// key "gold" holding a product "Gold" is refused, since the comparison is exact.
void CheckProducts(const ArgumentCheck& check, const ProductTable& products) {
    if (products.empty()) check.Refuse("with 0 consumableProducts");
    for (const auto& [key, product] : products) {
        // Checked before the comparison, so that a blank key is reported as blank and not as a
        // mismatch.
        check.NotBlank(key, "consumableProducts key");
        if (key != product.ProductId) {
            check.Refuse(fmt::format("when key '{}' does not match value.ProductId '{}'", key, product.ProductId));
        }
    }
}

std::string ProductsText(const ProductTable& products) {
    std::vector<std::string> entries;
    for (const auto& [key, product] : products) {
        // The outer pair of doubled braces prints literal ones, so an entry for "gold" reads gold:
        // ProductInfo:{ProductId: gold, ...}.
        entries.push_back(fmt::format("{}: ProductInfo:{{{}}}", key, product.ToString()));
    }
    return "ConsumableProducts: {" + Join(entries, ", ") + "}";
}

template <class T>
std::string ClassNameOf(const T* object) {
    // For a polymorphic type `typeid` names the class of the actual object, so the log shows the
    // implementation and not the interface. Null is handled first because `typeid` on a
    // dereferenced null pointer of such a type throws.
    return object ? TypeName(typeid(*object)) : "";
}

}  // namespace

ProductInfo::ProductInfo(std::string productId, Decimal priceInUsd)
    : ProductId(std::move(productId)), PriceInUsd(priceInUsd) {
    const ArgumentCheck check{ErrorCode::InvalidProductInfo, "ProductInfo"};
    // Reads the member, because the parameter of nearly the same name has already been moved from.
    // The price check below refuses zero as well as negative amounts, going by its name
    // `Positive`.
    check.NotBlank(ProductId, "productId");
    check.Positive(PriceInUsd, "priceInUsd");
}

std::string ProductInfo::ToString() const {
    return fmt::format("ProductId: {}, PriceInUsd: {}", ProductId, PriceInUsd.ToString());
}

PaymentConfigurationParameters::PaymentConfigurationParameters(std::string paymentServiceUrl, std::string clientVersion,
                                                               Ref<IPaymentServiceUser> paymentServiceUser,
                                                               const std::function<void()>&,
                                                               const std::function<void(const InitError&)>&)
    : PaymentServiceUrl(std::move(paymentServiceUrl)),
      ClientVersion(std::move(clientVersion)),
      PaymentServiceUser(std::move(paymentServiceUser)) {
    const ArgumentCheck check{ErrorCode::InvalidConfigParams, "PaymentConfigurationParameters"};
    check.NotBlank(PaymentServiceUrl, "paymentServiceUrl");
    check.NotBlank(ClientVersion, "clientVersion");
    // A reference wrapper can still be empty, so the pointer inside it is tested; `ToString` later
    // looks at the same pointer for the class name.
    check.Present(PaymentServiceUser.Get() != nullptr, "paymentServiceUser");
}

// The general parameters were checked when they were constructed, so only the provider name is
// left to check here. It matters later, as the bridge compares it with `ProviderNames::Apple` to
// choose how a purchase is labelled.
PaymentConfiguration::PaymentConfiguration(PaymentConfigurationParameters parameters, std::string paymentProvider)
    : PaymentConfigurationParameters(std::move(parameters)), PaymentProvider(std::move(paymentProvider)) {
    ArgumentCheck{ErrorCode::InvalidConfiguration, "PaymentConfiguration"}.NotBlank(PaymentProvider, "paymentProvider");
}

// The user appears by class name only, which keeps account details out of the text.
std::string PaymentConfiguration::ToString() const {
    return fmt::format(
        "PaymentProvider: {}, PaymentServiceUrl: {}, ClientVersion: {}, PaymentServiceUser: {}, "
        "AllowDevelopmentTools: {}",
        PaymentProvider, PaymentServiceUrl, ClientVersion, ClassNameOf(PaymentServiceUser.Get()),
        BoolText(AllowDevelopmentTools));
}

// The products are checked but the callback is not, so it may be empty;
// `CorvexPaymentConfiguration::ToString` shows whether one was given.
CorvexPaymentParameters::CorvexPaymentParameters(ProductTable consumableProducts,
                                                 TransactionCallback retryReadyCallback)
    : ConsumableProducts(std::move(consumableProducts)), RetryReadyCallback(std::move(retryReadyCallback)) {
    CheckProducts({ErrorCode::InvalidCorvexParams, "CorvexPaymentParameters"}, ConsumableProducts);
}

std::string CorvexPaymentConfiguration::ToString() const {
    return fmt::format(
        "{}, CorvexConfiguration: {{{}, RetryReadyCallback: {}, DoClientGrants: {}, UseFakeStoreUi: {}, "
        "EnableFakeStoreDeveloperMode: {}}}",
        PaymentConfiguration::ToString(), ProductsText(ConsumableProducts), BoolText(RetryReadyCallback != nullptr),
        BoolText(DoClientGrants()), BoolText(UseFakeStoreUi), BoolText(EnableFakeStoreDeveloperMode));
}

PlexaroPaymentParameters::PlexaroPaymentParameters(std::shared_ptr<::Plexaro::IPlexaro> plexaro,
                                                   ProductTable consumableProducts, bool doClientGrants)
    : Plexaro(std::move(plexaro)), ConsumableProducts(std::move(consumableProducts)), DoClientGrants(doClientGrants) {
    // One check object serves both the `IPlexaro` test and the product table, so every refusal
    // carries the same error code and class name.
    const ArgumentCheck check{ErrorCode::InvalidPlexaroParams, "PlexaroPaymentParameters"};
    check.Present(Plexaro != nullptr, "IPlexaro");
    CheckProducts(check, ConsumableProducts);
}

std::string PlexaroPaymentConfiguration::ToString() const {
    return fmt::format("{}, PlexaroPaymentConfiguration: {{IPlexaro: {}, {}, DoClientGrants: {}}}",
                       PaymentConfiguration::ToString(), ClassNameOf(Plexaro.get()), ProductsText(ConsumableProducts),
                       BoolText(DoClientGrants));
}

// The provider name is fixed here, so callers cannot pair this configuration with another
// provider's name. The products are checked last, after the base class has accepted its part.
TestPaymentConfiguration::TestPaymentConfiguration(PaymentConfigurationParameters parameters,
                                                   ProductTable consumableProducts)
    : PaymentConfiguration(std::move(parameters), ProviderNames::Test),
      ConsumableProducts(std::move(consumableProducts)) {
    CheckProducts({ErrorCode::InvalidTestParams, "TestPaymentConfiguration"}, ConsumableProducts);
}

}  // namespace Halvery::PaymentService
