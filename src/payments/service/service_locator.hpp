#pragma once

#include <memory>

#include "engine/core/global.hpp"
#include "payments/service/payment_service.hpp"

namespace Halvery::PaymentService::Internal {

class ICorvexPurchasingBridge;
class IPaymentProvider;
class IPaymentRequester;

/// Where a provider reports the end of its start-up.
class IPaymentServiceReady {
public:
    virtual ~IPaymentServiceReady() = default;
    virtual void ReadySuccess() = 0;
    virtual void ReadyFailure(const InitError& error) = 0;
};

/// Owns the library's parts, which find one another here. The factory fills the slots that are still empty.
struct ServiceLocator {
    std::shared_ptr<IPaymentLogger> Logger;
    std::shared_ptr<IPaymentService> PaymentService;
    std::shared_ptr<IPaymentServiceReady> PaymentServiceReady;
    std::shared_ptr<IPaymentRequester> PaymentRequester;
    std::shared_ptr<IPaymentProvider> PaymentProvider;
    std::shared_ptr<ICorvexPurchasingBridge> CorvexPurchasingBridge;
};

inline ServiceLocator& Locator() {
    return Global<ServiceLocator>();
}

inline IPaymentLogger& Logger() {
    return *Locator().Logger;
}

template <class... Args>
void LogDebug(fmt::format_string<Args...> format, Args&&... arguments) {
    Logger().LogDebug(fmt::format(format, std::forward<Args>(arguments)...));
}

}  // namespace Halvery::PaymentService::Internal
