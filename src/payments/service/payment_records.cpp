#include "payments/service/payment_records.hpp"

#include "engine/core/text.hpp"

namespace Halvery::PaymentService {

using Internal::ArgumentCheck;
using Internal::BoolText;

namespace {

std::string_view OrNone(std::string_view text) {
    return IsBlank(text) ? "none" : text;
}

std::string ValueText(const Json& value) {
    if (value.is_bool()) return std::string(BoolText(value.get_bool()));
    return value.is_string() ? AsText(value) : WriteJson(value);
}

std::string EntriesText(const JsonObject& dictionary) {
    std::vector<std::string> entries;
    for (const auto& entry : dictionary) entries.push_back(std::string(entry.key()) + ": " + ValueText(entry.value()));
    return "{" + Join(entries, ", ") + "}";
}

}  // namespace

std::string Error::ToString() const {
    return fmt::format("Error: {{Code: {}, Message: {}}}", Code, Message);
}

std::string InitError::ToString() const {
    return fmt::format("Code: {}, Message: {}", Code, Message);
}

PaymentMetrics::PaymentMetrics(std::string purchaseLocation, std::string purchaseType, std::string saleType,
                               JsonObject metadata)
    : HasOptedOut(false),
      PurchaseLocation(std::move(purchaseLocation)),
      PurchaseType(std::move(purchaseType)),
      SaleType(std::move(saleType)),
      Metadata(std::move(metadata)) {
    const ArgumentCheck check{ErrorCode::InvalidPaymentMetrics, "PaymentMetrics"};
    check.NotBlank(PurchaseLocation, "purchaseLocation");
    check.NotBlank(PurchaseType, "purchaseType");
    check.NotBlank(SaleType, "saleType");
}

PaymentMetrics::PaymentMetrics(bool hasOptedOut, std::string purchaseLocation, std::string purchaseType,
                               std::string saleType, JsonObject metadata)
    : HasOptedOut(hasOptedOut),
      PurchaseLocation(std::move(purchaseLocation)),
      PurchaseType(std::move(purchaseType)),
      SaleType(std::move(saleType)),
      Metadata(std::move(metadata)) {}

std::string PaymentMetrics::ToString() const {
    return fmt::format("HasOptedOut: {}, PurchaseLocation: {}, PurchaseType: {}, SaleType: {}, Metadata: {}",
                       BoolText(HasOptedOut), OrNone(PurchaseLocation), OrNone(PurchaseType), OrNone(SaleType),
                       EntriesText(Metadata));
}

Price::Price(Decimal priceInUsd, std::string currencyType, Decimal currencyAmount, std::string purchaseType,
             std::string localizedName, std::string localizedDescription, std::string localizedPrice)
    : IsValid(true),
      PriceInUsd(priceInUsd),
      CurrencyType(std::move(currencyType)),
      CurrencyAmount(currencyAmount),
      PurchaseType(std::move(purchaseType)),
      LocalizedName(std::move(localizedName)),
      LocalizedDescription(std::move(localizedDescription)),
      LocalizedPrice(std::move(localizedPrice)) {
    const ArgumentCheck check{ErrorCode::InvalidPrice, "Price"};
    check.Positive(PriceInUsd, "priceInUsd");
    check.NotBlank(CurrencyType, "currencyType");
    check.Positive(CurrencyAmount, "currencyAmount");
    check.NotBlank(PurchaseType, "purchaseType");
    check.NotBlank(LocalizedName, "localizedName");
    check.NotBlank(LocalizedDescription, "localizedDescription");
    check.NotBlank(LocalizedPrice, "localizedPrice");
}

std::string Price::ToString() const {
    if (!IsValid) return fmt::format("Price: {{IsValid: False, {}}}", Error.ToString());
    return fmt::format(
        "Price: {{IsValid: True, PriceInUsd: {}, CurrencyType: {}, CurrencyAmount: {}, PurchaseType: {}, "
        "LocalizedName: {}, LocalizedDescription: {}, LocalizedPrice: {}}}",
        PriceInUsd.ToString(), OrNone(CurrencyType), CurrencyAmount.ToString(), OrNone(PurchaseType),
        OrNone(LocalizedName), OrNone(LocalizedDescription), OrNone(LocalizedPrice));
}

PurchaseParams::PurchaseParams(std::string productId, const Price& price, std::string clientPlatform,
                               std::string clientVersion, std::string paymentProvider, PaymentMetrics metrics,
                               JsonObject metadata)
    : ProductId(std::move(productId)),
      PriceInUsd(price.PriceInUsd),
      CurrencyType(price.CurrencyType),
      CurrencyAmount(price.CurrencyAmount),
      ClientPlatform(std::move(clientPlatform)),
      ClientVersion(std::move(clientVersion)),
      PaymentProvider(std::move(paymentProvider)),
      Metadata(std::move(metadata)),
      Metrics(std::move(metrics)) {
    const ArgumentCheck check{ErrorCode::InvalidPurchaseParams, "PurchaseParams"};
    check.NotBlank(ProductId, "productId");
    if (!price.IsValid) check.Refuse("with an invalid price. Price:" + price.Error.ToString());
    check.NotBlank(ClientPlatform, "clientPlatform");
    check.NotBlank(ClientVersion, "clientVersion");
    check.NotBlank(PaymentProvider, "paymentProvider");
}

std::string PurchaseParams::ToString() const {
    return fmt::format(
        "ProductId: {}, PriceInUsd: {}, CurrencyType: {}, CurrencyAmount: {}, ClientPlatform: {}, ClientVersion: {}, "
        "PaymentProvider: {}, Metadata: {}, Metrics: {{{}}}",
        ProductId, PriceInUsd.ToString(), CurrencyType, CurrencyAmount.ToString(), ClientPlatform, ClientVersion,
        PaymentProvider, EntriesText(Metadata), Metrics.ToString());
}

Transaction::Transaction(const PurchaseParams& purchaseParams)
    : ProductId(purchaseParams.ProductId),
      PriceInUsd(purchaseParams.PriceInUsd),
      CurrencyType(purchaseParams.CurrencyType),
      CurrencyAmount(purchaseParams.CurrencyAmount),
      ClientPlatform(purchaseParams.ClientPlatform),
      ClientVersion(purchaseParams.ClientVersion),
      PaymentProvider(purchaseParams.PaymentProvider),
      Metadata(purchaseParams.Metadata),
      Metrics(purchaseParams.Metrics) {}

Transaction::Transaction(std::string transactionUuid, std::string productId, Decimal priceInUsd,
                         std::string currencyType, Decimal currencyAmount, std::string clientPlatform,
                         std::string clientVersion, std::string paymentProvider, std::string providerTransactionId,
                         bool isRetry, std::string grantItems, OrderedMap<std::string, std::string> paymentProviderData,
                         JsonObject metadata, PaymentMetrics metrics)
    : TransactionUuid(std::move(transactionUuid)),
      ProductId(std::move(productId)),
      PriceInUsd(priceInUsd),
      CurrencyType(std::move(currencyType)),
      CurrencyAmount(currencyAmount),
      ClientPlatform(std::move(clientPlatform)),
      ClientVersion(std::move(clientVersion)),
      PaymentProvider(std::move(paymentProvider)),
      ProviderTransactionId(std::move(providerTransactionId)),
      IsRetry(isRetry),
      GrantItems(std::move(grantItems)),
      PaymentProviderData(std::move(paymentProviderData)),
      Metadata(std::move(metadata)),
      Metrics(std::move(metrics)) {}

TransactionPtr Transaction::ConstructRetryTransaction(std::string productId, const Price& price,
                                                      std::string clientPlatform, std::string clientVersion,
                                                      std::string paymentProvider, std::string providerTransactionId) {
    auto transaction = std::make_shared<Transaction>();
    transaction->ProductId = std::move(productId);
    transaction->PriceInUsd = price.PriceInUsd;
    transaction->CurrencyType = price.CurrencyType;
    transaction->CurrencyAmount = price.CurrencyAmount;
    transaction->ClientPlatform = std::move(clientPlatform);
    transaction->ClientVersion = std::move(clientVersion);
    transaction->PaymentProvider = std::move(paymentProvider);
    transaction->ProviderTransactionId = std::move(providerTransactionId);
    transaction->IsRetry = true;
    return transaction;
}

void Transaction::AddMetadata(const JsonObject& metadata) {
    for (const auto& entry : metadata) Metadata[entry.key()] = entry.value();
}

std::string Transaction::ToString() const {
    return fmt::format(
        "TransactionUuid: {}, ProductId: {}, PriceInUsd: {}, CurrencyType: {}, CurrencyAmount: {}, ClientPlatform: {}, "
        "ClientVersion: {}, PaymentProvider: {}, ProviderTransactionId: {}, IsRetry: {}, GrantItems: {}, "
        "PaymentProviderData: {}, Metadata: {}, Metrics: {{{}}}",
        OrNone(TransactionUuid), OrNone(ProductId), PriceInUsd.ToString(), OrNone(CurrencyType),
        CurrencyAmount.ToString(), OrNone(ClientPlatform), OrNone(ClientVersion), OrNone(PaymentProvider),
        OrNone(ProviderTransactionId), BoolText(IsRetry), OrNone(GrantItems),
        EntriesText(AsObject(ToJson(PaymentProviderData))), EntriesText(Metadata), Metrics.ToString());
}

PurchaseResult PurchaseResult::ConstructSuccess(TransactionPtr transaction, JsonObject metadata) {
    return {.WasSuccessful = true, .Metadata = std::move(metadata), .Transaction = std::move(transaction)};
}

PurchaseResult PurchaseResult::ConstructDefer(TransactionPtr transaction) {
    return {.WasDeferred = true,
            .Error = {ErrorCode::CorvexPurchaseDeferred,
                      "Purchase has been deferred pending external approval or completion"},
            .Transaction = std::move(transaction)};
}

PurchaseResult PurchaseResult::ConstructCancel(TransactionPtr transaction) {
    return {.WasCancelled = true, .Transaction = std::move(transaction)};
}

PurchaseResult PurchaseResult::ConstructFailure(TransactionPtr transaction, PaymentService::Error error) {
    return {.Error = std::move(error), .Transaction = std::move(transaction)};
}

std::string PurchaseResult::ToString() const {
    const std::string outcome = WasSuccessful ? "PurchaseResult: Success, Metadata: " + EntriesText(Metadata)
                                : WasDeferred ? "PurchaseResult: Defer"
                                : WasCancelled
                                    ? "PurchaseResult: Cancel"
                                    : fmt::format("PurchaseResult: Failure, Error: {{{}}}", Error.ToString());
    return outcome + fmt::format(", Transaction: {{{}}}", Transaction ? Transaction->ToString() : "");
}

namespace Internal {

std::string CorvexReceipt::ToString() const {
    return fmt::format("CorvexReceipt: {{Store: {}, TransactionID: {}, Payload: {}}}", Store, TransactionID, Payload);
}

CorvexPurchase::CorvexPurchase(std::string productId, std::string_view receiptString)
    : ProductId(std::move(productId)) {
    const Json receipt = ParseJson(receiptString).value_or(Json());
    // A member that cannot be read is logged and skipped, as in every reading.
    if (receipt.is_null() || !ReadInto(receipt, Receipt)) throw std::runtime_error("The receipt yields no record");
    if (Receipt.Store == "fake") Receipt.TransactionID.insert(0, "fake-");
}

std::string CorvexPurchase::ToString() const {
    return fmt::format("CorvexPurchase: {{ProductId: {}, {}, {}}}", ProductId, Price.ToString(), Receipt.ToString());
}

void ArgumentCheck::Present(bool isPresent, std::string_view argument) const {
    if (!isPresent) Refuse(fmt::format("with a null {}", argument));
}

void ArgumentCheck::NotBlank(std::string_view text, std::string_view argument) const {
    Present(!IsBlank(text), argument);
}

void ArgumentCheck::Positive(Decimal amount, std::string_view argument) const {
    if (!amount.IsPositive()) Refuse(fmt::format("with {} as 0 or less", argument));
}

void ArgumentCheck::Refuse(std::string_view reason) const {
    throw PaymentException(Code, fmt::format("Cannot construct {} {}", ClassName, reason));
}

std::string_view BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace Internal
}  // namespace Halvery::PaymentService
