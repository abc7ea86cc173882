/*
 * Plays the part of a store on the local machine, keeping the open purchases in a JSON file. A
 * purchase is booked to the file first, then delivered to the listener, and removed once it is
 * confirmed. One left open is delivered again at the next start, so the listener can meet the same
 * transaction more than once. Deferred purchases stay in the list undelivered until
 * `ApproveDeferred`.
 */
#include "engine/platform/app_store.hpp"

#include <algorithm>

#include "engine/core/codecs.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"

namespace Engine {
namespace {

std::filesystem::path PurchasesFile() {
    return Device().DataDirectory() / "store_purchases.json";
}

// `Deliver` calls this with the definition saved in the purchase, so a product that is no longer
// on offer can still be delivered.
StoreProduct Offer(const StoreProductDefinition& definition) {
    return {.Definition = definition,
            .IsoCurrencyCode = "USD",
            .LocalizedPrice = definition.ListPriceInUsd,
            .LocalizedTitle = definition.Id,
            .LocalizedDescription = definition.Id,
            .LocalizedPriceText = FormatNumber(definition.ListPriceInUsd.ToDouble(), "C2")};
}

}  // namespace

std::shared_ptr<AppStore> AppStore::CreateDefault() {
    return std::make_shared<LocalAppStore>();
}

void LocalAppStore::Initialize(Ref<AppStoreListener> newListener, StoreSetup setup) {
    listener = std::move(newListener);
    isFake = setup.FakeStore != StoreSetup::Simulation::Off;
    products.clear();
    for (const StoreProductDefinition& definition : setup.Products) products.push_back(Offer(definition));
    // When no file can be read, the list counts as empty. Text that does not parse is logged, and
    // the start goes on.
    const auto stored = ParseJson(Files::TryRead(PurchasesFile()).value_or("[]"));
    if (!stored) Log::Warning("[LocalAppStore] The list of open purchases is unreadable");
    purchases = FromJson<std::vector<Purchase>>(stored.value_or(Json()));
    Start();
}

Task<> LocalAppStore::Start() {
    // Lets `Initialize` return before the listener hears anything.
    co_await NextFrame();
    if (products.empty()) {
        listener->OnInitializeFailed(StoreStartFailure::NoProductsAvailable, "No products were defined");
        co_return;
    }
    listener->OnInitialized();
    // Goes through a copy, because `Deliver` may erase the purchase from the list.
    for (const Purchase& purchase : std::vector(purchases)) {
        if (!purchase.IsDeferred) Deliver(purchase);
    }
}

// The pointer leads into `products`, so the next `Initialize` invalidates it.
const StoreProduct* LocalAppStore::FindProduct(const std::string& productId) const {
    const auto found =
        std::ranges::find_if(products, [&](const StoreProduct& product) { return product.Definition.Id == productId; });
    return found == products.end() ? nullptr : &*found;
}

void LocalAppStore::InitiatePurchase(const std::string& productId, const StorePurchaser& purchaser) {
    Sell(productId, purchaser);
}

// Takes its arguments by value, as the caller's references may be gone when the coroutine resumes.
Task<> LocalAppStore::Sell(std::string productId, StorePurchaser purchaser) {
    co_await NextFrame();
    const StoreProduct* product = FindProduct(productId);
    const auto open = std::ranges::find_if(purchases, [&](const Purchase& p) { return p.Product.Id == productId; });
    if (!product) {
        listener->OnPurchaseFailed(productId, StorePurchaseFailure::ProductUnavailable, "No such product");
    } else if (open != purchases.end()) {
        // Copied before the listener is called, since confirming the purchase there would
        // invalidate `open`.
        const Purchase earlier = *open;
        listener->OnPurchaseFailed(productId, StorePurchaseFailure::ExistingPurchasePending,
                                   "An earlier purchase of the product is still open");
        // Gives the game another chance to finish a paid purchase that blocks this one.
        if (!earlier.IsDeferred) Deliver(earlier);
    } else if (FailWith) {
        listener->OnPurchaseFailed(productId, *FailWith, "The purchase was not made");
    } else if (!Book({product->Definition, NewGuid(), purchaser, Defers})) {
        listener->OnPurchaseFailed(productId, StorePurchaseFailure::PurchasingUnavailable,
                                   "The purchase could not be recorded");
    } else if (Defers) {
        listener->OnPurchaseDeferred(productId);
    } else {
        // Paying and hearing of it are two moments, as with any store.
        const Purchase paid = purchases.back();
        // The purchase is already in the file, so if the game ends during this frame, the next
        // start delivers it.
        co_await NextFrame();
        Deliver(paid);
    }
}

bool LocalAppStore::Book(Purchase purchase) {
    purchases.push_back(std::move(purchase));
    if (Save()) return true;
    // Keeps the list equal to the file: a purchase that could not be saved is neither delivered
    // nor in the way of another try.
    purchases.pop_back();
    return false;
}

void LocalAppStore::ApproveDeferred() {
    std::vector<Purchase> approved;
    for (Purchase& purchase : purchases) {
        // The flag is cleared before the copy is made, so the copy counts as paid and
        // `ConfirmPendingPurchase` can remove the original. Delivery waits until the loop is over,
        // as it may erase from this list.
        if (std::exchange(purchase.IsDeferred, false)) approved.push_back(purchase);
    }
    Save();
    for (const Purchase& purchase : approved) Deliver(purchase);
}

void LocalAppStore::Deliver(Purchase purchase) {
    // The payload is JSON text inside JSON, so a reader has to parse twice.
    const JsonObject receipt{{"Store", isFake ? "fake" : "LocalStore"},
                             {"TransactionID", purchase.TransactionId},
                             {"Payload", WriteJson(ToJson(purchase))}};
    // With any other answer the purchase stays open until `ConfirmPendingPurchase` is called.
    if (listener->ProcessPurchase(Offer(purchase.Product), WriteJson(receipt)) ==
        AppStoreListener::Processing::Complete) {
        ConfirmPendingPurchase(purchase.Product.Id);
    }
}

void LocalAppStore::ConfirmPendingPurchase(const std::string& productId) {
    // Deferred purchases are kept even when the id matches. The file is rewritten only if
    // something was removed.
    if (std::erase_if(purchases, [&](const Purchase& p) { return p.Product.Id == productId && !p.IsDeferred; })) Save();
}

bool LocalAppStore::Save() const {
    try {
        Files::Replace(PurchasesFile(), WriteJson(ToJson(purchases)));
        return true;
    } catch (const FileError& error) {
        // Only file errors become false; other exceptions pass on to the caller.
        Log::Error("[LocalAppStore] {}", error.what());
        return false;
    }
}

}  // namespace Engine
