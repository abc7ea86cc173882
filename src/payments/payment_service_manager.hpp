#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/global.hpp"
#include "framework/singleton.hpp"
#include "payments/service/payment_service.hpp"

namespace Halvery::Vantrel {

struct CardPackShopItem;

/// The game's side of real-money payments. Callers see results, never the library's exceptions, and every result
/// callback is called: a caller waiting behind a processing popup must not wait for ever.
class IPaymentServiceManager : public IManager {
public:
    using ResultCallback = std::function<void(const PaymentService::PurchaseResult&)>;

    virtual std::string Name() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool HasPendingTransaction() const = 0;
    /// Null in a production build.
    virtual PaymentService::IPaymentDevelopmentTools* DevelopmentTools() const = 0;

    virtual PaymentService::Price GetPrice(const CardPackShopItem& shopItem) = 0;
    /// Empty while the price is not known.
    virtual std::string GetNonSalePrice(const CardPackShopItem& shopItem, double nonSaleMultiplier) = 0;
    virtual std::string GetUserFacingErrorMessage(const PaymentService::Error& error) const = 0;

    /// Fills `purchaseParams`, or `error` when it answers false.
    virtual bool RequestPurchaseParams(const CardPackShopItem& shopItem, const std::string& purchaseLocation,
                                       PaymentService::PurchaseParams& purchaseParams,
                                       PaymentService::Error& error) = 0;
    virtual void Purchase(PaymentService::PurchaseParams purchaseParams, ResultCallback resultCallback) = 0;
    virtual Task<PaymentService::PurchaseResult> PurchaseAsync(PaymentService::PurchaseParams purchaseParams) = 0;

    /// The first purchase that was paid for and not yet granted, or null.
    virtual PaymentService::TransactionPtr CheckForUnclaimedTransaction() const = 0;
    virtual void ProcessUnclaimedTransaction(PaymentService::TransactionPtr transaction,
                                             ResultCallback resultCallback) = 0;
    virtual Task<PaymentService::PurchaseResult> ProcessUnclaimedTransactionAsync(
        PaymentService::TransactionPtr transaction) = 0;
    /// Stops offering it without finalising it, for a product that the game data no longer sells; the store delivers
    /// it again at the next start.
    virtual void DismissUnclaimedTransaction(const PaymentService::TransactionPtr& transaction) = 0;

    /// Call once the goods are granted and saved: the store closes the purchase only then.
    virtual void ReportGrant(PaymentService::TransactionPtr transaction, std::string grantedItems,
                             ResultCallback resultCallback) = 0;
    virtual Task<PaymentService::PurchaseResult> ReportGrantAsync(PaymentService::TransactionPtr transaction,
                                                                  std::string grantedItems) = 0;
};

class PaymentServiceManager final : public IPaymentServiceManager, public PaymentService::IPaymentServiceUser {
public:
    using PurchaseParams = PaymentService::PurchaseParams;
    using PurchaseResult = PaymentService::PurchaseResult;
    using TransactionPtr = PaymentService::TransactionPtr;

    /// Only a web build has a portal, and sells nothing without it.
    explicit PaymentServiceManager(std::shared_ptr<::Plexaro::IPlexaro> portal = {}) : portal(std::move(portal)) {}

    ManagerStates CurrentState() const override { return state; }
    void Initialize(LoadingTextFn updateLoadingScreenTextFn) override;

    std::string Name() const override { return "PaymentServiceManager"; }
    bool IsInitialized() const override { return state == ManagerStates::Initialized; }
    bool HasPendingTransaction() const override { return paymentService && paymentService->HasPendingTransaction(); }
    PaymentService::IPaymentDevelopmentTools* DevelopmentTools() const override;

    PaymentService::Price GetPrice(const CardPackShopItem& shopItem) override;
    std::string GetNonSalePrice(const CardPackShopItem& shopItem, double nonSaleMultiplier) override;
    std::string GetUserFacingErrorMessage(const PaymentService::Error& error) const override;

    bool RequestPurchaseParams(const CardPackShopItem& shopItem, const std::string& purchaseLocation,
                               PurchaseParams& purchaseParams, PaymentService::Error& error) override;
    void Purchase(PurchaseParams purchaseParams, ResultCallback resultCallback) override;
    Task<PurchaseResult> PurchaseAsync(PurchaseParams purchaseParams) override;

    TransactionPtr CheckForUnclaimedTransaction() const override;
    void ProcessUnclaimedTransaction(TransactionPtr transaction, ResultCallback resultCallback) override;
    Task<PurchaseResult> ProcessUnclaimedTransactionAsync(TransactionPtr transaction) override;
    void DismissUnclaimedTransaction(const TransactionPtr& transaction) override;

    void ReportGrant(TransactionPtr transaction, std::string grantedItems, ResultCallback resultCallback) override;
    Task<PurchaseResult> ReportGrantAsync(TransactionPtr transaction, std::string grantedItems) override;

    PaymentService::PaymentAccountInfo PaymentAccountInfo() override;
    void InitializeSuccess() override;
    void InitializeFailure(const PaymentService::InitError& error) override;
    void SendAnalyticsEvent(PaymentService::PaymentEvent paymentEvent, const JsonObject& data) override;

private:
    std::shared_ptr<PaymentService::PaymentConfiguration> BuildConfiguration();
    void OnAccountInfoCached();
    /// Raises `PaymentException` while there is none.
    PaymentService::IPaymentService& Library() const;
    void RetryReadyCallback(const TransactionPtr& transaction);
    Task<> CallBack(Task<PurchaseResult> operation, TransactionPtr transaction, ResultCallback resultCallback);

    ManagerStates state = ManagerStates::Uninitialized;
    std::shared_ptr<::Plexaro::IPlexaro> portal;
    Ref<PaymentService::IPaymentService> paymentService;
    std::vector<TransactionPtr> unclaimedTransactions;
    PaymentService::PaymentAccountInfo paymentAccountInfo = PaymentService::PaymentAccountInfo::Invalid();
};

/// Holds the payment manager, which outlives a soft restart.
class ManagerLocator {
public:
    /// Null until start-up has set one.
    static IPaymentServiceManager* PaymentServiceManager() { return Global<ManagerLocator>().payments.get(); }
    static void SetPaymentServiceManager(std::shared_ptr<IPaymentServiceManager> manager) {
        Global<ManagerLocator>().payments = std::move(manager);
    }

private:
    std::shared_ptr<IPaymentServiceManager> payments;
};

}  // namespace Halvery::Vantrel
