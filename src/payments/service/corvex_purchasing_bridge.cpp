/*
 * Translates between the payment library and the platform's app store: it passes purchases and
 * confirmations to the store and turns the store's events into the four callbacks given to
 * `Initialize`. Those callbacks and the configuration are kept for later calls, so `Initialize`
 * must come before any other use. Deliveries are always answered as pending, which leaves each
 * store purchase open until `ConfirmPendingPurchase` is called for its product. Deferrals travel
 * through the failure callback under a code of their own.
 */
#include "payments/service/corvex_purchasing_bridge.hpp"

#include "engine/platform/app_store.hpp"
#include "payments/service/service_locator.hpp"

namespace Halvery::PaymentService::Internal {
namespace {

// Stands in for the dollar price of a delivered product that the configuration does not list, so
// that such a delivery can still be processed.
constexpr Decimal UnconfiguredPrice{1, 2};

AppStore& Store() {
    return Provided<AppStore>();
}

InitErrorCode CodeOf(StoreStartFailure reason) {
    switch (reason) {
        case StoreStartFailure::PurchasingUnavailable: return InitErrorCode::CorvexPurchasingUnavailable;
        case StoreStartFailure::NoProductsAvailable: return InitErrorCode::CorvexNoProductsAvailable;
        case StoreStartFailure::AppNotKnown: return InitErrorCode::CorvexAppNotKnown;
        default: return InitErrorCode::Unknown;
    }
}

// The provider chooses between cancel, defer and fail by these codes. A reason without a case here
// becomes `Unknown`, and the purchase then ends as failed.
ErrorCode CodeOf(StorePurchaseFailure reason) {
    switch (reason) {
        case StorePurchaseFailure::PurchasingUnavailable: return ErrorCode::CorvexPurchasingUnavailable;
        case StorePurchaseFailure::ExistingPurchasePending: return ErrorCode::CorvexExistingPurchasePending;
        case StorePurchaseFailure::ProductUnavailable: return ErrorCode::CorvexProductUnavailable;
        case StorePurchaseFailure::SignatureInvalid: return ErrorCode::CorvexSignatureInvalid;
        case StorePurchaseFailure::UserCancelled: return ErrorCode::CorvexUserCancelled;
        case StorePurchaseFailure::PaymentDeclined: return ErrorCode::CorvexPaymentDeclined;
        case StorePurchaseFailure::DuplicateTransaction: return ErrorCode::CorvexDuplicateTransaction;
        default: return ErrorCode::Unknown;
    }
}

/// Turns 32 digits into the 8-4-4-4-12 form; an id too short for that stays as it is.
std::string WithDashes(std::string uuid) {
    constexpr std::size_t DigitsBeforeLastDash = 20;
    if (uuid.size() < DigitsBeforeLastDash) return uuid;
    // Each position counts the dashes already inserted: the groups end at digits 8, 12, 16 and 20,
    // so the dashes go in at 8, 12+1, 16+2 and 20+3. For example, 0123456789abcdef0123456789abcdef
    // becomes 01234567-89ab-cdef-0123-456789abcdef, 36 characters long.
    for (const std::size_t position : {8, 13, 18, 23}) uuid.insert(position, "-");
    return uuid;
}

// The dollar price comes from the caller, because the store product supplies only the localised
// price and its currency.
Price PriceOf(const StoreProduct& product, Decimal priceInUsd) {
    return Price(priceInUsd, product.IsoCurrencyCode, product.LocalizedPrice, Engine::ToString(product.Definition.Type),
                 product.LocalizedTitle, product.LocalizedDescription, product.LocalizedPriceText);
}

// Every configured product is registered as a consumable under its table key, which is therefore
// the id the store knows it by. `EnableFakeStoreDeveloperMode` has an effect only together with
// `UseFakeStoreUi`; otherwise `FakeStore` keeps its default.
StoreSetup SetupFor(const CorvexPaymentConfiguration& config) {
    StoreSetup setup;
    for (const auto& [id, product] : config.ConsumableProducts) {
        setup.Products.push_back({id, StoreProductType::Consumable, product.PriceInUsd});
    }
    if (config.UseFakeStoreUi) {
        setup.FakeStore = config.EnableFakeStoreDeveloperMode ? StoreSetup::Simulation::DeveloperUser
                                                              : StoreSetup::Simulation::StandardUser;
    }
    return setup;
}

// Acts as the store's listener, so the store calls back into this object after `Initialize` has
// passed it `this`. The listener overrides are private because they are reached only through
// `AppStoreListener`.
class CorvexPurchasingBridge final : public ICorvexPurchasingBridge, public AppStoreListener {
public:
    void Initialize(std::function<void()> initialized, std::function<void(const InitError&)> initializeFailed,
                    std::function<void(const CorvexPurchase&)> purchaseToProcess,
                    std::function<void(const Error&)> purchaseFailed,
                    std::shared_ptr<const CorvexPaymentConfiguration> configuration) override {
        onInitialized = std::move(initialized);
        onInitializeFailed = std::move(initializeFailed);
        processPurchase = std::move(purchaseToProcess);
        onPurchaseFailed = std::move(purchaseFailed);
        // Must be set before `IsApple` is called, since that reads the provider name from it.
        config = std::move(configuration);
        if (IsApple() && !Store().CanMakePayments()) {
            Logger().LogWarning("CorvexPurchasingBridge.Initialize - Apple payments disabled in settings");
            onInitializeFailed({InitErrorCode::CorvexApplePaymentsDisabled, "Apple payments disabled in settings"});
        }
        Store().Initialize(this, SetupFor(*config));
    }

    bool IsAvailableToPurchase(const std::string& productId, Error& error) const override {
        const StoreProduct* product = Store().FindProduct(productId);
        if (product && product->IsAvailableToPurchase) return true;
        // A product the store does not know and one it knows but will not sell get different
        // codes, so a caller can tell a wrong id from a temporary refusal.
        error = product ? Error{ErrorCode::ProductUnavailable, productId + " is not available to purchase"}
                        : Error{ErrorCode::ProductUnknown, productId + " not found"};
        return false;
    }

    Price GetPrice(const std::string& productId) const override {
        const ProductInfo* info = config->ConsumableProducts.Find(productId);
        // Filled in beforehand because the `||` below stops at a missing table entry and never
        // reaches `IsAvailableToPurchase`, which would otherwise write the error. When that call
        // does run and answers false, it replaces this value.
        Error error{ErrorCode::ProductUnknown, productId + " not found"};
        if (!info || !IsAvailableToPurchase(productId, error)) return Price(error);
        // The lookup finds a product here, because `IsAvailableToPurchase` has just answered true
        // for the same id.
        return PriceOf(*Store().FindProduct(productId), info->PriceInUsd);
    }

    void InitiatePurchase(const std::string& productId, const std::string& transactionUuid) override {
        LogDebug("CorvexPurchasingBridge.InitiatePurchase - Calling StoreController.InitiatePurchase");
        const std::string accountUuid = config->PaymentServiceUser->PaymentAccountInfo().AccountUuid;
        StorePurchaser purchaser;
        // Apple's store is given a single field, which carries the transaction uuid in dashed
        // form. Elsewhere the account and the transaction each have their own field, and the uuid
        // is passed unchanged.
        if (IsApple()) {
            purchaser.ApplicationUsername = WithDashes(transactionUuid);
        } else {
            purchaser.ObfuscatedAccountId = accountUuid;
            purchaser.ObfuscatedProfileId = transactionUuid;
        }
        LogDebug("CorvexPurchasingBridge.InitiatePurchase - InitiatePurchase({}) for transaction '{}'", productId,
                 transactionUuid);
        // Recorded before the store is called, so that `ProcessPurchase` can recognise a delivery
        // that arrives during the call.
        lastRequestedProductId = productId;
        Store().InitiatePurchase(productId, purchaser);
    }

    void ConfirmPendingPurchase(const std::string& productId) override {
        LogDebug("CorvexPurchasingBridge.ConfirmPendingPurchase - productId:{}", productId);
        // A product unknown to the store is passed over without an error, so callers need not
        // check the id first.
        if (!Store().FindProduct(productId)) return;
        LogDebug("CorvexPurchasingBridge.ConfirmPendingPurchase - Calling StoreController.ConfirmPendingPurchase");
        Store().ConfirmPendingPurchase(productId);
    }

private:
    bool IsApple() const { return config->PaymentProvider == ProviderNames::Apple; }

    void OnInitialized() override { onInitialized(); }

    void OnInitializeFailed(StoreStartFailure reason, const std::string& message) override {
        LogDebug("CorvexPurchasingBridge.OnInitializeFailed - error:{}, message:{}", reason, message);
        onInitializeFailed({CodeOf(reason), message});
    }

    Processing ProcessPurchase(const StoreProduct& product, const std::string& receipt) override {
        const std::string& productId = product.Definition.Id;
        LogDebug("CorvexPurchasingBridge.ProcessPurchase - productId:{}, receipt:{}", productId, receipt);
        // The guard covers the provider's callback as well as reading the receipt, so an exception
        // from either is logged here and does not reach the store.
        try {
            CorvexPurchase purchase(productId, receipt);
            const ProductInfo* info = config->ConsumableProducts.Find(productId);
            purchase.Price = PriceOf(product, info ? info->PriceInUsd : UnconfiguredPrice);
            processPurchase(purchase);
        } catch (const std::exception& exception) {
            Logger().LogError(fmt::format(
                "CorvexPurchasingBridge.ProcessPurchase receipt failed to deserialize - message:{}, receipt:{}",
                exception.what(), receipt));
            // This was the store's only answer to the purchase that may be waiting, which would wait for ever.
            if (productId == lastRequestedProductId) onPurchaseFailed({ErrorCode::Unknown, exception.what()});
        }
        // Returned after a failure too, so a purchase whose receipt could not be read is not
        // closed and can be delivered again.
        return Processing::Pending;
    }

    void OnPurchaseFailed(const std::string& productId, StorePurchaseFailure reason,
                          const std::string& message) override {
        LogDebug("CorvexPurchasingBridge.OnPurchaseFailed - productId:{}, reason:{}, message:{}", productId, reason,
                 message);
        onPurchaseFailed({CodeOf(reason), message});
    }

    void OnPurchaseDeferred(const std::string& productId) override {
        LogDebug("CorvexPurchasingBridge.DeferredPurchaseListener - productId:{}", productId);
        // The provider ends the waiting step as deferred. If the store delivers the product later,
        // no step is waiting any more and the delivery enters the retry flow.
        onPurchaseFailed({ErrorCode::CorvexPurchaseDeferred, ""});
    }

    std::function<void()> onInitialized;
    std::function<void(const InitError&)> onInitializeFailed;
    std::function<void(const CorvexPurchase&)> processPurchase;
    std::function<void(const Error&)> onPurchaseFailed;
    std::shared_ptr<const CorvexPaymentConfiguration> config;
    // Holds the latest product asked for and is not cleared when that purchase ends.
    std::string lastRequestedProductId;
};

}  // namespace

std::shared_ptr<ICorvexPurchasingBridge> ICorvexPurchasingBridge::CreateDefault() {
    return std::make_shared<CorvexPurchasingBridge>();
}

}  // namespace Halvery::PaymentService::Internal
