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

const ProductInfo* PlexaroPaymentProvider::GetProductInfo(const std::string& productId, Error& error) const {
    const ProductInfo* productInfo = config->ConsumableProducts.Find(productId);
    if (productInfo) {
        LogDebug("PlexaroPaymentProvider.GetProductInfo Success");
    } else {
        LogDebug("PlexaroPaymentProvider.GetProductInfo Failed");
        error = {ErrorCode::ProductUnknown, productId + " not found in product info lookup"};
    }
    return productInfo;
}

const CatalogItem* PlexaroPaymentProvider::GetCatalogItem(const std::string& productId, Error& error) const {
    const CatalogItem* catalogItem = catalog.Find(productId);
    if (catalogItem) {
        LogDebug("PlexaroPaymentProvider.GetCatalogItem Success");
    } else {
        LogDebug("PlexaroPaymentProvider.GetCatalogItem Failed");
        error = {ErrorCode::ProductUnknown, productId + " not found in catalog"};
    }
    return catalogItem;
}

Price PlexaroPaymentProvider::GetPrice(const std::string& productId) const {
    Error error;
    const ProductInfo* productInfo = GetProductInfo(productId, error);
    const CatalogItem* item = productInfo ? GetCatalogItem(productId, error) : nullptr;
    if (!item) {
        LogDebug("PlexaroPaymentProvider.GetPrice Failed");
        return Price(error);
    }
    LogDebug("PlexaroPaymentProvider.GetPrice Success");
    return Price(productInfo->PriceInUsd, CurrencyPlural, Decimal{item->Price}, "web", item->Name, item->Description,
                 fmt::format("{} {}", item->Price, item->Price < 2 ? CurrencySingular : CurrencyPlural));
}

std::optional<Error> PlexaroPaymentProvider::AuthorizePurchase(const Transaction& transaction) const {
    Error error;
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
    const TaskSource<bool> dialog;
    config->Plexaro->Mtx().PurchaseItemsRemote(transaction->TransactionUuid, [=](bool success, int itemOrderId) {
        LogDebug("PlexaroPaymentProvider.PurchaseDialogClosedCallback - success:{}, itemOrderId:{}", BoolText(success),
                 itemOrderId);
        if (success) transaction->ProviderTransactionId = std::to_string(itemOrderId);
        dialog.SetResult(success);
    });
    if (co_await dialog.GetTask()) co_return RequestedAction::SucceedInitiateTransaction(true);
    co_return RequestedAction::FailInitiateTransaction(
        {ErrorCode::PlexaroPurchaseNotSuccessful, "Plexaro purchase dialog was closed without a successful purchase"},
        true);
}

}  // namespace Halvery::PaymentService::Internal
