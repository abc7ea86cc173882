#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/web_portal.hpp"
#include "payments/service/payment_records.hpp"

// Every constructor here raises `PaymentException` on bad input.
namespace Halvery::PaymentService {

namespace ProviderNames {
inline constexpr char Apple[] = "Apple";
inline constexpr char Google[] = "Google";
inline constexpr char Plexaro[] = "Plexaro";
inline constexpr char Test[] = "Test";
}  // namespace ProviderNames

struct ProductInfo {
    ProductInfo(std::string productId, Decimal priceInUsd);

    std::string ProductId;
    Decimal PriceInUsd;

    std::string ToString() const;
};

/// By product id.
using ProductTable = OrderedMap<std::string, ProductInfo>;
using TransactionCallback = std::function<void(const TransactionPtr&)>;

struct PaymentConfigurationParameters {
    /// The two callbacks are accepted and not kept: readiness is reported through the user.
    PaymentConfigurationParameters(std::string paymentServiceUrl, std::string clientVersion,
                                   Ref<IPaymentServiceUser> paymentServiceUser,
                                   const std::function<void()>& initializeSuccessCallback = {},
                                   const std::function<void(const InitError&)>& initializeFailureCallback = {});

    std::string PaymentServiceUrl;
    std::string ClientVersion;
    Ref<IPaymentServiceUser> PaymentServiceUser;
};

struct PaymentConfiguration : PaymentConfigurationParameters {
    PaymentConfiguration(PaymentConfigurationParameters parameters, std::string paymentProvider);
    virtual ~PaymentConfiguration() = default;

    std::string PaymentProvider;
    bool AllowDevelopmentTools = false;

    virtual std::string ToString() const;
};

using ConfigurationPtr = std::shared_ptr<const PaymentConfiguration>;

struct CorvexPaymentParameters {
    /// With a callback, the game grants purchases itself and is handed those that arrive unasked.
    explicit CorvexPaymentParameters(ProductTable consumableProducts, TransactionCallback retryReadyCallback = {});

    ProductTable ConsumableProducts;
    TransactionCallback RetryReadyCallback;
};

struct CorvexPaymentConfiguration : PaymentConfiguration, CorvexPaymentParameters {
    CorvexPaymentConfiguration(PaymentConfigurationParameters parameters, std::string paymentProvider,
                               CorvexPaymentParameters corvexPaymentParameters)
        : PaymentConfiguration(std::move(parameters), std::move(paymentProvider)),
          CorvexPaymentParameters(std::move(corvexPaymentParameters)) {}

    bool UseFakeStoreUi = false;
    bool EnableFakeStoreDeveloperMode = false;

    bool DoClientGrants() const { return RetryReadyCallback != nullptr; }
    std::string ToString() const override;
};

struct ApplePaymentConfiguration : CorvexPaymentConfiguration {
    ApplePaymentConfiguration(PaymentConfigurationParameters parameters, CorvexPaymentParameters store)
        : CorvexPaymentConfiguration(std::move(parameters), ProviderNames::Apple, std::move(store)) {}
};

struct GooglePaymentConfiguration : CorvexPaymentConfiguration {
    GooglePaymentConfiguration(PaymentConfigurationParameters parameters, CorvexPaymentParameters store)
        : CorvexPaymentConfiguration(std::move(parameters), ProviderNames::Google, std::move(store)) {}
};

struct PlexaroPaymentParameters {
    PlexaroPaymentParameters(std::shared_ptr<::Plexaro::IPlexaro> plexaro, ProductTable consumableProducts,
                             bool doClientGrants);

    std::shared_ptr<::Plexaro::IPlexaro> Plexaro;
    ProductTable ConsumableProducts;
    bool DoClientGrants;
};

struct PlexaroPaymentConfiguration : PaymentConfiguration, PlexaroPaymentParameters {
    PlexaroPaymentConfiguration(PaymentConfigurationParameters parameters, PlexaroPaymentParameters portal)
        : PaymentConfiguration(std::move(parameters), ProviderNames::Plexaro),
          PlexaroPaymentParameters(std::move(portal)) {}

    std::string ToString() const override;
};

struct TestPaymentConfiguration : PaymentConfiguration {
    TestPaymentConfiguration(PaymentConfigurationParameters parameters, ProductTable consumableProducts);

    ProductTable ConsumableProducts;
};

}  // namespace Halvery::PaymentService
