#pragma once

#include <memory>
#include <string>

#include "engine/core/task.hpp"
#include "payments/service/payment_configuration.hpp"

namespace Halvery::PaymentService {

class IPaymentLogger {
public:
    virtual ~IPaymentLogger() = default;
    virtual void SetEnableDebugLogs(bool enable) = 0;
    virtual void LogDebug(std::string_view message) = 0;
    virtual void LogInfo(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
};

/// Its presence says that development tools are allowed.
class IPaymentDevelopmentTools {
public:
    virtual ~IPaymentDevelopmentTools() = default;
};

/// The payment library, as the game sees it. Using it before it is ready, or twice at once, raises `PaymentException`.
class IPaymentService : public Object {
public:
    /// Null unless the configuration allows them.
    virtual IPaymentDevelopmentTools* DevelopmentTools() = 0;
    virtual bool HasPendingTransaction() const = 0;
    virtual Price GetPrice(const std::string& productId) const = 0;
    virtual PurchaseParams BuildPurchaseParams(const std::string& productId, PaymentMetrics metrics,
                                               JsonObject metadata) = 0;
    virtual Task<PurchaseResult> PurchaseAsync(PurchaseParams purchaseParams) = 0;
    /// Finalises a purchase that was paid for earlier.
    virtual Task<PurchaseResult> RetryTransactionAsync(TransactionPtr transaction) = 0;
    /// Once the game has saved the goods: a store purchase that waited for them closes first.
    virtual Task<PurchaseResult> ReportClientGrantAsync(TransactionPtr transaction) = 0;
};

struct PaymentServiceFactory {
    /// Builds the application's one library and starts its provider, which may report to the configuration's user
    /// before this returns. Raises `PaymentInitException`.
    static Ref<IPaymentService> Construct(ConfigurationPtr paymentConfiguration, std::shared_ptr<IPaymentLogger> logger,
                                          bool enableDebugLogs);
};

}  // namespace Halvery::PaymentService
