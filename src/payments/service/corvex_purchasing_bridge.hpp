#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "payments/service/payment_configuration.hpp"

namespace Halvery::PaymentService::Internal {

/// The app store in the library's terms.
class ICorvexPurchasingBridge {
public:
    /// A `CorvexPurchasingBridge` to the platform's store.
    static std::shared_ptr<ICorvexPurchasingBridge> CreateDefault();

    virtual ~ICorvexPurchasingBridge() = default;
    virtual void Initialize(std::function<void()> onInitialized,
                            std::function<void(const InitError&)> onInitializeFailed,
                            std::function<void(const CorvexPurchase&)> processPurchase,
                            std::function<void(const Error&)> onPurchaseFailed,
                            std::shared_ptr<const CorvexPaymentConfiguration> configuration) = 0;
    /// Fills `error` when it answers false.
    virtual bool IsAvailableToPurchase(const std::string& productId, Error& error) const = 0;
    virtual Price GetPrice(const std::string& productId) const = 0;
    virtual void InitiatePurchase(const std::string& productId, const std::string& transactionUuid) = 0;
    /// Until then the store delivers the purchase again at every start.
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
};

}  // namespace Halvery::PaymentService::Internal
