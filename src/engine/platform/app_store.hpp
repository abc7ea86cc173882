#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/decimal.hpp"
#include "engine/core/named_enum.hpp"
#include "engine/core/task.hpp"
#include "engine/platform/provided.hpp"

namespace Engine {

NAMED_ENUM(StoreProductType, Consumable);
NAMED_ENUM(StoreStartFailure, PurchasingUnavailable, NoProductsAvailable, AppNotKnown, Unknown);
NAMED_ENUM(StorePurchaseFailure, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
           UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown);

struct StoreProductDefinition {
    std::string Id;
    StoreProductType Type = StoreProductType::Consumable;
    /// What a store without a price list of its own asks.
    Decimal ListPriceInUsd;
};

struct StoreProduct {
    StoreProductDefinition Definition;
    bool IsAvailableToPurchase = true;
    std::string IsoCurrencyCode;
    Decimal LocalizedPrice;
    std::string LocalizedTitle;
    std::string LocalizedDescription;
    std::string LocalizedPriceText;
};

struct StoreSetup {
    enum class Simulation { Off, StandardUser, DeveloperUser };

    std::vector<StoreProductDefinition> Products;
    /// A simulated store signs its receipts as "fake".
    Simulation FakeStore = Simulation::Off;
};

/// What a store records with a purchase, so that a server can tell whose it is.
struct StorePurchaser {
    std::string ApplicationUsername;
    std::string ObfuscatedAccountId;
    std::string ObfuscatedProfileId;
};

/// Called on the main loop.
class AppStoreListener : public Object {
public:
    enum class Processing { Complete, Pending };

    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(StoreStartFailure reason, const std::string& message) = 0;
    /// The receipt is JSON with "Store", "TransactionID" and "Payload". A purchase left pending is delivered again at
    /// every start until it is confirmed.
    virtual Processing ProcessPurchase(const StoreProduct& product, const std::string& receipt) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, StorePurchaseFailure reason,
                                  const std::string& message) = 0;
    /// Once approved, it is delivered like any other.
    virtual void OnPurchaseDeferred(const std::string& productId) = 0;
};

/// Sells products for real money. Reach it with `Provided<AppStore>()`.
class AppStore : public Object {
public:
    /// A `LocalAppStore`.
    static std::shared_ptr<AppStore> CreateDefault();

    virtual bool CanMakePayments() const = 0;
    virtual void Initialize(Ref<AppStoreListener> listener, StoreSetup setup) = 0;
    /// Null when unknown. Do not keep the pointer.
    virtual const StoreProduct* FindProduct(const std::string& productId) const = 0;
    /// Always answered: by a delivery, a failure or a deferral.
    virtual void InitiatePurchase(const std::string& productId, const StorePurchaser& purchaser) = 0;
    virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
};

/// Takes no money, answers on the next frame and keeps its unconfirmed purchases in the data directory. It holds one
/// open purchase of a product at a time: asking for another fails, and delivers the open one again.
class LocalAppStore : public AppStore {
public:
    /// While set, what the buyer does in place of paying.
    std::optional<StorePurchaseFailure> FailWith;
    /// While set, purchases wait for `ApproveDeferred`.
    bool Defers = false;

    void ApproveDeferred();
    std::size_t OpenPurchaseCount() const { return purchases.size(); }

    bool CanMakePayments() const override { return true; }
    void Initialize(Ref<AppStoreListener> newListener, StoreSetup setup) override;
    const StoreProduct* FindProduct(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId, const StorePurchaser& purchaser) override;
    void ConfirmPendingPurchase(const std::string& productId) override;

private:
    struct Purchase {
        StoreProductDefinition Product;
        std::string TransactionId;
        StorePurchaser Purchaser;
        bool IsDeferred = false;

        void Fields(auto& field) {
            field("productId", Product.Id);
            field("priceUnits", Product.ListPriceInUsd.Units);
            field("pricePlaces", Product.ListPriceInUsd.Places);
            field("transactionId", TransactionId);
            field("username", Purchaser.ApplicationUsername);
            field("accountId", Purchaser.ObfuscatedAccountId);
            field("profileId", Purchaser.ObfuscatedProfileId);
            field("isDeferred", IsDeferred);
        }
    };

    Task<> Start();
    Task<> Sell(std::string productId, StorePurchaser purchaser);
    /// False, with nothing changed, when it cannot be kept on disk.
    bool Book(Purchase purchase);
    void Deliver(Purchase purchase);
    bool Save() const;

    Ref<AppStoreListener> listener;
    std::vector<StoreProduct> products;
    std::vector<Purchase> purchases;
    bool isFake = false;
};

}  // namespace Engine
