#pragma once

#include <optional>
#include <string>
#include <variant>

#include "payments/service/base_payment_provider.hpp"

namespace Halvery::PaymentService::Internal {

/// Sells through the platform's app store.
class CorvexPaymentProvider : public BasePaymentProvider {
public:
    void Initialize() override;
    Price GetPrice(const std::string& productId) const override;
    void OnGrantSaved(const Transaction& transaction) override;

protected:
    explicit CorvexPaymentProvider(const ConfigurationPtr& configuration);

private:
    using StoreAnswer = std::variant<CorvexPurchase, Error>;

    struct StoreStep {
        std::string ProductId;
        TaskSource<StoreAnswer> Answer;
    };

    bool AreClientGrantsEnabled() const override { return config->DoClientGrants(); }
    std::optional<Error> AuthorizePurchase(const Transaction& transaction) const override;
    std::optional<Error> AuthorizeRetry(const Transaction&) const override { return std::nullopt; }
    Task<RequestedAction> ProcessInitiateSuccessAsync(SuccessResponse response, TransactionPtr transaction) override;
    Task<RequestedAction> ProcessFinalizeSuccessAsync(SuccessResponse response, TransactionPtr transaction) override;
    Task<RequestedAction> ProcessFinalizeFailureAsync(FailureResponse failure, TransactionPtr transaction) override;

    Task<StoreAnswer> AskStore(const Transaction& transaction);
    void AnswerWaitingStep(StoreAnswer answer);
    void OnInitialized();
    void OnInitializeFailed(const InitError& error);
    void ProcessPurchase(const CorvexPurchase& purchase);
    void OnPurchaseFailed(const Error& error);
    void InitiateRetry(TransactionPtr transaction);

    std::shared_ptr<const CorvexPaymentConfiguration> config;
    std::optional<StoreStep> waitingStep;
};

class ApplePaymentProvider final : public CorvexPaymentProvider {
public:
    explicit ApplePaymentProvider(const ConfigurationPtr& configuration);
    std::string Name() const override { return ProviderNames::Apple; }
};

class GooglePaymentProvider final : public CorvexPaymentProvider {
public:
    explicit GooglePaymentProvider(const ConfigurationPtr& configuration);
    std::string Name() const override { return ProviderNames::Google; }

private:
    void ConfigureFinalizeRequest(FinalizeRequest& request, const Transaction& transaction) override;
};

/// Sells through the game portal, which settles each order with the payment server itself.
class PlexaroPaymentProvider final : public BasePaymentProvider {
public:
    explicit PlexaroPaymentProvider(const ConfigurationPtr& configuration);

    std::string Name() const override { return ProviderNames::Plexaro; }
    void Initialize() override;
    Price GetPrice(const std::string& productId) const override;

private:
    bool AreClientGrantsEnabled() const override { return config->DoClientGrants; }
    std::optional<Error> AuthorizePurchase(const Transaction& transaction) const override;
    void ConfigureInitiateRequest(InitiateRequest& request, const Transaction& transaction) override;
    Task<RequestedAction> ProcessInitiateSuccessAsync(SuccessResponse response, TransactionPtr transaction) override;

    void OnItemList(bool success, const std::vector<::Plexaro::CatalogItem>& items);
    /// A product must be both configured and in the portal's catalogue.
    std::optional<Error> CheckProduct(const std::string& productId) const;

    std::shared_ptr<const PlexaroPaymentConfiguration> config;
    OrderedMap<std::string, ::Plexaro::CatalogItem> catalog;
};

/// Has no store: a purchase is initiated and finalised with no payment in between.
class TestPaymentProvider final : public BasePaymentProvider {
public:
    explicit TestPaymentProvider(const ConfigurationPtr& configuration);

    std::string Name() const override { return ProviderNames::Test; }
    void Initialize() override { SetReadyFlag(true); }
    Price GetPrice(const std::string& productId) const override;

private:
    std::optional<Error> AuthorizePurchase(const Transaction& transaction) const override;
    std::optional<Error> CheckProduct(const std::string& productId) const;

    std::shared_ptr<const TestPaymentConfiguration> config;
};

}  // namespace Halvery::PaymentService::Internal
