#include "payments/service/payment_providers.hpp"
#include "payments/service/service_locator.hpp"

namespace Halvery::PaymentService::Internal {
namespace {

using ::Plexaro::CatalogItem;

constexpr const char* CurrencySingular = "Plex Token";
constexpr const char* CurrencyPlural = "Plex Tokens";

bool Logged(std::string_view operation, bool success) {
    LogDebug("PlexaroPaymentProvider.{} {}", operation, success ? "Success" : "Failed");
    return success;
}

}  // namespace

PlexaroPaymentProvider::PlexaroPaymentProvider(const ConfigurationPtr& configuration)
    : BasePaymentProvider(*configuration),
      config(Require<PlexaroPaymentConfiguration>(configuration, ProviderNames::Plexaro)) {}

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

std::optional<Error> PlexaroPaymentProvider::CheckProduct(const std::string& productId) const {
    if (!Logged("GetProductInfo", config->ConsumableProducts.contains(productId))) {
        return Error{ErrorCode::ProductUnknown, productId + " not found in product info lookup"};
    }
    if (!Logged("GetCatalogItem", catalog.contains(productId))) {
        return Error{ErrorCode::ProductUnknown, productId + " not found in catalog"};
    }
    return std::nullopt;
}

Price PlexaroPaymentProvider::GetPrice(const std::string& productId) const {
    const auto error = CheckProduct(productId);
    if (!Logged("GetPrice", !error)) return Price(*error);
    const CatalogItem& item = catalog.at(productId);
    return Price(config->ConsumableProducts.at(productId).PriceInUsd, CurrencyPlural, Decimal{item.Price}, "web",
                 item.Name, item.Description,
                 fmt::format("{} {}", item.Price, item.Price < 2 ? CurrencySingular : CurrencyPlural));
}

std::optional<Error> PlexaroPaymentProvider::AuthorizePurchase(const Transaction& transaction) const {
    auto error = CheckProduct(transaction.ProductId);
    Logged("AuthorizePurchase", !error);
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
