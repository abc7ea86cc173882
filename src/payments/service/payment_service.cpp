/*
 * Runs the payment library behind the interface the game uses, and builds its parts. The service
 * keeps little state of its own: it checks readiness and arguments, then hands purchases to the
 * provider found in the service locator, while grant reports also go to the requester.
 * Construction fills the locator in a fixed order and starts the provider last, since the provider
 * may report back at once. That report reaches the service as ReadySuccess or ReadyFailure and is
 * passed on to the configuration's PaymentServiceUser.
 */
#include "payments/service/payment_service.hpp"

#include "engine/core/log.hpp"
#include "payments/service/payment_providers.hpp"
#include "payments/service/service_locator.hpp"
#include "payments/service/utils.hpp"

namespace Halvery::PaymentService {
namespace Internal {
namespace {

class PaymentLogger final : public IPaymentLogger {
public:
    static constexpr std::string_view LogPrefix = "[PaymentService] ";

    void SetEnableDebugLogs(bool enable) override { enableDebugLogs = enable; }
    bool EnableDebugLogs() const { return enableDebugLogs; }
    // Debug messages go out at info level, and are dropped while the flag is off, which is how it
    // starts.
    void LogDebug(std::string_view message) override {
        if (enableDebugLogs) LogInfo(message);
    }
    void LogInfo(std::string_view message) override { Log::Info("{}{}", LogPrefix, message); }
    void LogWarning(std::string_view message) override { Log::Warning("{}{}", LogPrefix, message); }
    void LogError(std::string_view message) override { Log::Error("{}{}", LogPrefix, message); }

private:
    bool enableDebugLogs = false;
};

// One object plays three roles: the game's interface, the receiver of the provider's readiness
// report, and the development tools, which it hands out as itself when they are allowed.
class PaymentService final : public IPaymentService, public IPaymentServiceReady, public IPaymentDevelopmentTools {
public:
    explicit PaymentService(ConfigurationPtr configuration) : config(std::move(configuration)) {}

    IPaymentDevelopmentTools* DevelopmentTools() override { return config->AllowDevelopmentTools ? this : nullptr; }
    bool HasPendingTransaction() const override { return Provider() && Provider()->HasPendingTransaction(); }
    Price GetPrice(const std::string& productId) const override { return Provider()->GetPrice(productId); }

    PurchaseParams BuildPurchaseParams(const std::string& productId, PaymentMetrics metrics,
                                       JsonObject metadata) override {
        RequireReady("Cannot BuildPurchaseParams before payment service is ready");
        // Readiness was checked first, so GetPrice can rely on a provider being there. A product
        // without a valid price stops here with the price's own error.
        const Price price = GetPrice(productId);
        if (!price.IsValid) throw PaymentException(price.Error);
        PurchaseParams purchaseParams(productId, price, Utils::ClientPlatform(), config->ClientVersion,
                                      Provider()->Name(), std::move(metrics), std::move(metadata));
        // Metrics metadata that repeats a standard key makes the conversion throw
        // std::invalid_argument; then no event is sent and no parameters are returned.
        config->PaymentServiceUser->SendAnalyticsEvent(PaymentEvent::PurchaseRequested,
                                                       Utils::ConvertPurchaseParamsToMetricsData(purchaseParams));
        return purchaseParams;
    }

    Task<PurchaseResult> PurchaseAsync(PurchaseParams purchaseParams) override {
        RequireReady("Cannot PurchaseAsync before payment service is ready");
        if (purchaseParams.ProductId.empty()) {
            throw PaymentException(ErrorCode::InvalidPurchaseParams,
                                   "Cannot PurchaseAsync with invalid purchaseParams");
        }
        co_return co_await Provider()->PurchaseAsync(std::make_shared<Transaction>(purchaseParams));
    }

    Task<PurchaseResult> RetryTransactionAsync(TransactionPtr transaction) override {
        RequireReady("Cannot RetryTransactionAsync before payment service is ready");
        if (!transaction) {
            throw PaymentException(ErrorCode::InvalidTransaction,
                                   "Cannot RetryTransactionAsync with invalid transaction");
        }
        co_return co_await Provider()->RetryTransactionAsync(transaction);
    }

    Task<PurchaseResult> ReportClientGrantAsync(TransactionPtr transaction) override {
        // The game reports a grant once it has saved it.
        if (Provider()) Provider()->OnGrantSaved(*transaction);
        // The request is a temporary taken by reference. It survives the wait because it is built
        // inside the awaited expression and lives until that expression ends.
        const PaymentResponse response =
            co_await Locator().PaymentRequester->ReportClientGrant(ReportGrantRequest(*transaction));
        if (response.IsSuccess()) co_return PurchaseResult::ConstructSuccess(transaction);
        // A refusal wins over an error, as a response may hold both; code "A" with message "B"
        // becomes "A:B". The error is dereferenced when there is no refusal, so a response must
        // hold at least one of the three.
        const auto& failure = response.FailureResponse;
        co_return PurchaseResult::ConstructFailure(
            transaction,
            failure ? Error{ErrorCode::ServiceError, failure->Code + ":" + failure->Message} : *response.Error);
    }

    void ReadySuccess() override {
        // The flag is touched only once IsReady holds, so a call that comes too early does not use
        // up the single report. The first ready call swaps false for true and reports; later ones
        // find true and stay quiet.
        if (IsReady() && !std::exchange(hasReportedReadySuccess, true)) config->PaymentServiceUser->InitializeSuccess();
    }

    void ReadyFailure(const InitError& error) override { config->PaymentServiceUser->InitializeFailure(error); }

private:
    static IPaymentProvider* Provider() { return Locator().PaymentProvider.get(); }
    static bool IsReady() { return Provider() && Provider()->IsReady(); }

    static void RequireReady(const std::string& refusal) {
        if (!IsReady()) throw PaymentException(ErrorCode::ServiceNotReady, refusal);
    }

    ConfigurationPtr config;
    bool hasReportedReadySuccess = false;
};

namespace PaymentFactory {

// A new provider needs a line here, since a name that matches none of these throws.
std::shared_ptr<IPaymentProvider> ConstructProvider(const ConfigurationPtr& config) {
    const std::string& name = config->PaymentProvider;
    if (name == ProviderNames::Apple) return std::make_shared<ApplePaymentProvider>(config);
    if (name == ProviderNames::Google) return std::make_shared<GooglePaymentProvider>(config);
    if (name == ProviderNames::Plexaro) return std::make_shared<PlexaroPaymentProvider>(config);
    if (name == ProviderNames::Test) return std::make_shared<TestPaymentProvider>(config);
    throw PaymentInitException(InitErrorCode::ProviderConfigurationTypeUnknown,
                               "Cannot construct unknown payment provider: " + name);
}

Ref<IPaymentService> ConstructPaymentService(const ConfigurationPtr& config, std::shared_ptr<IPaymentLogger> logger,
                                             bool enableDebugLogs) {
    ServiceLocator& parts = Locator();
    if (parts.PaymentService) {
        throw PaymentInitException(InitErrorCode::PaymentServiceAlreadyExists,
                                   "Cannot construct a second IPaymentService");
    }
    // The logger comes first because parts built later log through the locator, whose Logger()
    // dereferences this slot. A logger passed in is used only while the slot is empty.
    if (!parts.Logger) parts.Logger = logger ? std::move(logger) : std::make_shared<PaymentLogger>();
    parts.Logger->SetEnableDebugLogs(enableDebugLogs);
    parts.Logger->LogInfo(fmt::format("Constructing {0}. Configuration: {1}", "IPaymentService", config->ToString()));

    if (!parts.PaymentService) {
        // Both slots share this one object, and they are filled before the provider starts so that
        // its report has somewhere to go.
        const auto service = std::make_shared<PaymentService>(config);
        parts.PaymentService = service;
        parts.PaymentServiceReady = service;
    }
    if (!parts.PaymentRequester) parts.PaymentRequester = std::make_shared<PaymentRequester>(*config);
    if (!parts.PaymentProvider) {
        // The provider is stored before Initialize runs. If it reports success from inside
        // Initialize, ReadySuccess looks it up in the locator; with the slot still empty, IsReady
        // would be false and the report would be lost.
        parts.PaymentProvider = ConstructProvider(config);
        parts.PaymentProvider->Initialize();
    }
    return parts.PaymentService;
}

}  // namespace PaymentFactory
}  // namespace
}  // namespace Internal

Ref<IPaymentService> PaymentServiceFactory::Construct(ConfigurationPtr paymentConfiguration,
                                                      std::shared_ptr<IPaymentLogger> logger, bool enableDebugLogs) {
    return Internal::PaymentFactory::ConstructPaymentService(paymentConfiguration, std::move(logger), enableDebugLogs);
}

}  // namespace Halvery::PaymentService
