#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/global.hpp"
#include "framework/singleton.hpp"
#include "payments/payment_records.hpp"

namespace Halvery::Vantrel {

struct CardPackShopItem;

/// The game's side of real-money payments. Callers see results, never the library's exceptions.
class IPaymentServiceManager : public IManager {
public:
    using ResultCallback = std::function<void(const PaymentService::PurchaseResult&)>;

    virtual bool IsInitialized() const = 0;
    virtual bool HasPendingTransaction() const = 0;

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

    virtual void ReportGrant(PaymentService::TransactionPtr transaction, std::string grantedItems,
                             ResultCallback resultCallback) = 0;
    virtual Task<PaymentService::PurchaseResult> ReportGrantAsync(PaymentService::TransactionPtr transaction,
                                                                  std::string grantedItems) = 0;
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
