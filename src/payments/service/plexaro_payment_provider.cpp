/*
 * Sells products through the Plexaro platform's item catalogue and purchase dialog. Start-up asks
 * for the item list, and the answer settles whether the provider is ready. A product can be priced
 * or authorised only when both the configuration and the fetched catalogue know it: the first
 * gives the dollar price, the second the price in tokens. A purchase adds the game id to the
 * initiate request and, once the server has accepted that, waits for the dialog to close.
 */
#include "payments/service/payment_providers.hpp"
#include "payments/service/service_locator.hpp"

namespace Halvery::PaymentService::Internal {
namespace {

using ::Plexaro::CatalogItem;

constexpr const char* CurrencySingular = "Plex Token";
constexpr const char* CurrencyPlural = "Plex Tokens";

}  // namespace

PlexaroPaymentProvider::PlexaroPaymentProvider(const ConfigurationPtr& configuration)
    : BasePaymentProvider(*configuration),
      config(Require<PlexaroPaymentConfiguration>(
          configuration, "Cannot construct PlexaroPaymentProvider without a valid PlexaroPaymentConfiguration")) {}

void PlexaroPaymentProvider::Initialize() {
    config->Plexaro->Mtx().RequestItemList(
        {}, WhileAlive([this](bool success, const std::vector<CatalogItem>& items) { OnItemList(success, items); }));
}

void PlexaroPaymentProvider::OnItemList(bool success, const std::vector<CatalogItem>& items) {
    // An empty list counts as a failure even when the request succeeded, since pricing and
    // authorising both need a catalogue entry.
    if (!success || items.empty()) {
        const InitError error{InitErrorCode::PlexaroNoItemsAvailable,
                              "Cannot make purchases when there are no items available"};
        LogDebug("PlexaroPaymentProvider.OnInitializeFailed - error:{}", error.ToString());
        return SetReadyFlag(false, error);
    }
    for (const CatalogItem& item : items) catalog.emplace(item.Identifier, item);
    LogDebug("PlexaroPaymentProvider.OnInitialized");
    SetReadyFlag(true);
}

namespace {

/// A product's entry in one of the provider's tables; when it has none, `error` says which table lacked it.
template <class Table>
auto FindProduct(const Table& table, const std::string& productId, std::string_view lookup, std::string_view tableName,
                 Error& error) {
    const auto* entry = table.Find(productId);
    LogDebug("PlexaroPaymentProvider.{} {}", lookup, entry ? "Success" : "Failed");
    // The error is written only on a miss, so callers can pass the same one through several
    // lookups.
    if (!entry) error = {ErrorCode::ProductUnknown, fmt::format("{} not found in {}", productId, tableName)};
    return entry;
}

}  // namespace

const ProductInfo* PlexaroPaymentProvider::GetProductInfo(const std::string& productId, Error& error) const {
    return FindProduct(config->ConsumableProducts, productId, "GetProductInfo", "product info lookup", error);
}

const CatalogItem* PlexaroPaymentProvider::GetCatalogItem(const std::string& productId, Error& error) const {
    return FindProduct(catalog, productId, "GetCatalogItem", "catalog", error);
}

Price PlexaroPaymentProvider::GetPrice(const std::string& productId) const {
    Error error;
    const ProductInfo* productInfo = GetProductInfo(productId, error);
    // The catalogue is searched only if the configuration knows the product. So the error names
    // the lookup that failed, and a non-null item means that productInfo is non-null too.
    const CatalogItem* item = productInfo ? GetCatalogItem(productId, error) : nullptr;
    if (!item) {
        LogDebug("PlexaroPaymentProvider.GetPrice Failed");
        return Price(error);
    }
    LogDebug("PlexaroPaymentProvider.GetPrice Success");
    // The text uses the catalogue price: 1 gives "1 Plex Token" and 250 gives "250 Plex Tokens".
    return Price(productInfo->PriceInUsd, CurrencyPlural, Decimal{item->Price}, "web", item->Name, item->Description,
                 fmt::format("{} {}", item->Price, item->Price < 2 ? CurrencySingular : CurrencyPlural));
}

std::optional<Error> PlexaroPaymentProvider::AuthorizePurchase(const Transaction& transaction) const {
    Error error;
    // No error means the purchase may go on. The second lookup is skipped after a miss in the
    // first, whose error is then returned.
    if (GetProductInfo(transaction.ProductId, error) && GetCatalogItem(transaction.ProductId, error)) {
        LogDebug("PlexaroPaymentProvider.AuthorizePurchase Success");
        return std::nullopt;
    }
    LogDebug("PlexaroPaymentProvider.AuthorizePurchase Failed");
    return error;
}

void PlexaroPaymentProvider::ConfigureInitiateRequest(InitiateRequest& request, const Transaction&) {
    request.PaymentProviderData()["PlexaroGameId"] = config->Plexaro->Services().GetGameId();
}

Task<RequestedAction> PlexaroPaymentProvider::ProcessInitiateSuccessAsync(SuccessResponse, TransactionPtr transaction) {
    LogDebug("PlexaroPaymentProvider.ProcessInitiateSuccess");
    // Turns the dialog's callback into something to await: the callback sets the result, and the
    // coroutine resumes with it. The lambda copies both the source and the transaction pointer, so
    // they last as long as the callback does.
    const TaskSource<bool> dialog;
    config->Plexaro->Mtx().PurchaseItemsRemote(transaction->TransactionUuid, [=](bool success, int itemOrderId) {
        LogDebug("PlexaroPaymentProvider.PurchaseDialogClosedCallback - success:{}, itemOrderId:{}", BoolText(success),
                 itemOrderId);
        // The order id is stored before the result is set, because setting it may resume the
        // coroutine, and what runs next would find the transaction without its id.
        if (success) transaction->ProviderTransactionId = std::to_string(itemOrderId);
        dialog.SetResult(success);
    });
    if (co_await dialog.GetTask()) co_return RequestedAction::SucceedInitiateTransaction(true);
    co_return RequestedAction::FailInitiateTransaction(
        {ErrorCode::PlexaroPurchaseNotSuccessful, "Plexaro purchase dialog was closed without a successful purchase"},
        true);
}

}  // namespace Halvery::PaymentService::Internal
