#pragma once

#include <optional>
#include <string>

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
    bool AreClientGrantsEnabled() const override { return config->DoClientGrants(); }
    std::optional<Error> AuthorizePurchase(const Transaction& transaction) const override;
    std::optional<Error> AuthorizeRetry(const Transaction&) const override { return std::nullopt; }
    Task<RequestedAction> ProcessInitiateSuccessAsync(SuccessResponse response, TransactionPtr transaction) override;
    Task<RequestedAction> ProcessFinalizeSuccessAsync(SuccessResponse response, TransactionPtr transaction) override;
    Task<RequestedAction> ProcessFinalizeFailureAsync(FailureResponse failure, TransactionPtr transaction) override;

    /// Both completion sources, taken from the fields.
    std::pair<TaskSource<CorvexPurchase>, TaskSource<Error>> EndStoreStep();
    void OnInitialized();
    void OnInitializeFailed(const InitError& error);
    void ProcessPurchase(const CorvexPurchase& purchase);
    void OnPurchaseFailed(const Error& error);
    void InitiateRetry(TransactionPtr transaction);

    std::shared_ptr<const CorvexPaymentConfiguration> config;
    /// Both set while the store step waits for the store's answer.
    std::optional<TaskSource<CorvexPurchase>> corvexPurchaseSuccessTask;
    std::optional<TaskSource<Error>> corvexPurchaseFailureTask;
    /// What the waiting step bought: a delivery of another product is not its answer.
    std::string waitingProductId;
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
    const ProductInfo* GetProductInfo(const std::string& productId, Error& error) const;
    const ::Plexaro::CatalogItem* GetCatalogItem(const std::string& productId, Error& error) const;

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
    const ProductInfo* GetProductInfo(const std::string& productId, Error& error) const;

    std::shared_ptr<const TestPaymentConfiguration> config;
};

}  // namespace Halvery::PaymentService::Internal
