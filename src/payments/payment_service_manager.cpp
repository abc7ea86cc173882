#include "payments/payment_service_manager.hpp"

#include <algorithm>

#include "accounts/account_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/config/app_info.hpp"
#include "app/config/build_spec.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/platform/device.hpp"
#include "framework/strings/strings_manager.hpp"
#include "framework/utility/utility.hpp"
#include "payments/currency_format.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

using PaymentService::Error;
using PaymentService::ErrorCode;
using PaymentService::PaymentException;
using PaymentService::Price;
using PaymentService::PurchaseResult;
using PaymentService::Transaction;

namespace {

bool IsProduction() {
    return AppInfo::BuildType() == BuildType::Production;
}

bool IsStartingUp() {
    return StartupManager::IsReady() && !StartupManager::Instance().GameInitialized();
}

PaymentService::ProductTable BuildProductTable() {
    PaymentService::ProductTable products;
    for (const auto& [key, item] : GameDataManager::Instance().CardPackShopItemData()) {
        const std::string id = item->ProductID();
        if (id.empty()) continue;
        if (products.contains(id)) {
            Log::Error(
                "[Payments] Duplicate ProductId '{}' found in CardPackShopItem while building the list of available "
                "products",
                id);
            continue;
        }
        try {
            products.try_emplace(id, id, Decimal::From(item->USDCost));
        } catch (const PaymentException& exception) {
            Log::Error("[Payments] Shop item {} cannot be sold. {}", key, exception.Error.ToString());
        }
    }
    return products;
}

PaymentService::PaymentMetrics MetricsFor(const CardPackShopItem& item, const Price& price,
                                          const std::string& purchaseLocation) {
    if (CurrentPlayer().HasOptedOutTracking) return {};
    return {
        purchaseLocation, price.PurchaseType, ToString(item.ShopItemType),
        JsonObject{
            {"isSale", item.IsLimitedTimeItem}, {"resourceName", item.DisplayName}, {"resourceAmount", item.Amount}}};
}

const char* MessageIdFor(ErrorCode code) {
    switch (code) {
        case ErrorCode::ProductUnavailable:
        case ErrorCode::CorvexProductUnavailable: return "PurchaseFailureReason_ProductUnavailable_Message";
        case ErrorCode::TransactionPending:
        case ErrorCode::CorvexExistingPurchasePending: return "PurchaseFailureReason_ExistingPurchasePending_Message";
        case ErrorCode::CorvexPurchasingUnavailable: return "PurchaseFailureReason_PurchasingUnavailable_Message";
        case ErrorCode::CorvexSignatureInvalid: return "PurchaseFailureReason_SignatureInvalid_Message";
        case ErrorCode::CorvexUserCancelled: return "PurchaseFailureReason_UserCancelled_Message";
        case ErrorCode::CorvexPaymentDeclined: return "PurchaseFailureReason_PaymentDeclined_Message";
        case ErrorCode::CorvexDuplicateTransaction: return "PurchaseFailureReason_DuplicateTransaction_Message";
        case ErrorCode::CorvexPurchaseDeferred: return "PurchaseFailureReason_CorvexPurchaseDeferred_Message";
        default: return "ShopError_Message";
    }
}

}  // namespace

void PaymentServiceManager::Initialize(LoadingTextFn) {
    AccountManager::Instance().AccountInfoCached.Subscribe(this, &PaymentServiceManager::OnAccountInfoCached);
    try {
        const auto configuration = BuildConfiguration();
        configuration->AllowDevelopmentTools = !IsProduction();
        paymentService = PaymentService::PaymentServiceFactory::Construct(configuration, nullptr, !IsProduction());
    } catch (const PaymentException& exception) {
        // The game is playable with nothing to sell.
        InitializeFailure({PaymentService::InitErrorCode::Unknown, exception.what()});
    } catch (const PaymentService::PaymentInitException& exception) {
        InitializeFailure(exception.Error);
    }
}

std::shared_ptr<PaymentService::PaymentConfiguration> PaymentServiceManager::BuildConfiguration() {
    const PaymentService::ProductTable products = BuildProductTable();
    const PaymentService::PaymentConfigurationParameters common(
        AppInfo::PaymentServiceUrl(), IsProduction() ? Device().AppVersion : BuildSpec::Version(), this);
    const RuntimePlatform platform = Utility::GetRuntimeBuildTarget();
    if (platform == RuntimePlatform::WebGLPlayer) {
        return std::make_shared<PaymentService::PlexaroPaymentConfiguration>(
            common, PaymentService::PlexaroPaymentParameters(portal, products, true));
    }
    const PaymentService::CorvexPaymentParameters store(
        products, WhileAlive([this](const TransactionPtr& transaction) { RetryReadyCallback(transaction); }));
    if (platform == RuntimePlatform::IPhonePlayer) {
        return std::make_shared<PaymentService::ApplePaymentConfiguration>(common, store);
    }
    return std::make_shared<PaymentService::GooglePaymentConfiguration>(common, store);
}

void PaymentServiceManager::InitializeSuccess() {
    state = ManagerStates::Initialized;
    Log::Info("[Payments] Initialization Success");
}

void PaymentServiceManager::InitializeFailure(const PaymentService::InitError& error) {
    state = ManagerStates::InitializedWithErrors;
    Log::Error("[Payments] Initialization Failure. error: {}", error.ToString());
}

PaymentService::IPaymentService& PaymentServiceManager::Library() const {
    if (!paymentService)
        throw PaymentException(ErrorCode::ServiceNotReady, "The payment service has not been constructed");
    return *paymentService;
}

PaymentService::IPaymentDevelopmentTools* PaymentServiceManager::DevelopmentTools() const {
    return paymentService ? paymentService->DevelopmentTools() : nullptr;
}

PaymentService::PaymentAccountInfo PaymentServiceManager::PaymentAccountInfo() {
    const AccountManager& accounts = AccountManager::Instance();
    const std::string jwt = accounts.JwtToken();
    const auto& account = accounts.CachedAccountInfo;
    if (account && !jwt.empty() && !paymentAccountInfo.JwtToken.empty() && paymentAccountInfo.JwtToken == jwt) {
        return paymentAccountInfo;
    }
    paymentAccountInfo = account && !jwt.empty()
                             ? PaymentService::PaymentAccountInfo{jwt, account->GameAccountId, account->AnalyticsId}
                             : PaymentService::PaymentAccountInfo::Invalid();
    return paymentAccountInfo;
}

void PaymentServiceManager::OnAccountInfoCached() {
    paymentAccountInfo = PaymentService::PaymentAccountInfo::Invalid();
}

void PaymentServiceManager::SendAnalyticsEvent(PaymentService::PaymentEvent paymentEvent, const JsonObject& data) {
    Analytics().SendCustomEvent(ToString(paymentEvent), data);
}

Price PaymentServiceManager::GetPrice(const CardPackShopItem& shopItem) {
    try {
        return Library().GetPrice(shopItem.ProductID());
    } catch (const PaymentException& exception) {
        return Price(exception.Error);
    }
}

std::string PaymentServiceManager::GetNonSalePrice(const CardPackShopItem& shopItem, double nonSaleMultiplier) {
    const Price price = GetPrice(shopItem);
    if (!price.IsValid) {
        Log::Error("[Payments] Could not get Price to compute Non-Sale Price. Error: {}", price.Error.ToString());
        return {};
    }
    const Decimal amount = price.CurrencyAmount.Times(Decimal::From(nonSaleMultiplier), 2);
    if (const auto text = FormatCurrency(amount, price.CurrencyType)) return *text;
    Log::Error("[Payments] Unable to get CultureInfo for {} using isoCode {}, unable to get non sale price",
               shopItem.ProductID(), price.CurrencyType);
    return FormatCurrencyInCulture(amount, Device().Locale);
}

std::string PaymentServiceManager::GetUserFacingErrorMessage(const Error& error) const {
    return Localized(MessageIdFor(error.Code));
}

bool PaymentServiceManager::RequestPurchaseParams(const CardPackShopItem& shopItem, const std::string& purchaseLocation,
                                                  PurchaseParams& purchaseParams, Error& error) {
    purchaseParams = {};
    const Price price = GetPrice(shopItem);
    error = price.Error;
    if (!price.IsValid) return false;
    try {
        purchaseParams =
            Library().BuildPurchaseParams(shopItem.ProductID(), MetricsFor(shopItem, price, purchaseLocation), {});
        return true;
    } catch (const PaymentException& exception) {
        error = exception.Error;
        return false;
    }
}

void PaymentServiceManager::Purchase(PurchaseParams purchaseParams, ResultCallback resultCallback) {
    CallBack(PurchaseAsync(purchaseParams), std::make_shared<Transaction>(purchaseParams), std::move(resultCallback));
}

Task<PurchaseResult> PaymentServiceManager::PurchaseAsync(PurchaseParams purchaseParams) {
    try {
        co_return co_await Library().PurchaseAsync(purchaseParams);
    } catch (const PaymentException& exception) {
        const Error& error = exception.Error;
        Log::Error("[Payments] Purchase Failed for {}. Error: {}", purchaseParams.ProductId, error.ToString());
        const auto transaction = std::make_shared<Transaction>(purchaseParams);
        if (error.Code == ErrorCode::CorvexUserCancelled) co_return PurchaseResult::ConstructCancel(transaction);
        if (error.Code == ErrorCode::CorvexPurchaseDeferred) co_return PurchaseResult::ConstructDefer(transaction);
        co_return PurchaseResult::ConstructFailure(transaction, error);
    }
}

void PaymentServiceManager::RetryReadyCallback(const TransactionPtr& transaction) {
    const auto isSame = [&](const TransactionPtr& listed) {
        return listed->ProviderTransactionId == transaction->ProviderTransactionId;
    };
    if (std::ranges::none_of(unclaimedTransactions, isSame)) unclaimedTransactions.push_back(transaction);
}

PaymentService::TransactionPtr PaymentServiceManager::CheckForUnclaimedTransaction() const {
    return unclaimedTransactions.empty() ? nullptr : unclaimedTransactions.front();
}

void PaymentServiceManager::DismissUnclaimedTransaction(const TransactionPtr& transaction) {
    std::erase(unclaimedTransactions, transaction);
}

void PaymentServiceManager::ProcessUnclaimedTransaction(TransactionPtr transaction, ResultCallback resultCallback) {
    CallBack(ProcessUnclaimedTransactionAsync(transaction), transaction, std::move(resultCallback));
}

Task<PurchaseResult> PaymentServiceManager::ProcessUnclaimedTransactionAsync(TransactionPtr transaction) {
    Log::Info("[Payments] {} unclaimed transactions remaining", unclaimedTransactions.size());
    // It stays off the list even when this fails: offline, its popup would come back for ever.
    if (std::erase(unclaimedTransactions, transaction) == 0) {
        Log::Warning("[Payments] unclaimedTransaction: {}", transaction ? transaction->ToString() : "");
        Log::Error("[Payments] ProcessUnclaimedTransaction: Unknown transaction");
        co_return PurchaseResult::ConstructFailure(transaction, {ErrorCode::RetryNotFound, "unknown transaction"});
    }
    try {
        co_return co_await Library().RetryTransactionAsync(transaction);
    } catch (const PaymentException& exception) {
        Log::Warning("[Payments] unclaimedTransaction: {}, error: {}", transaction->ToString(),
                     exception.Error.ToString());
        Log::Error("[Payments] ProcessUnclaimedTransaction: Unexpected exception");
        co_return PurchaseResult::ConstructFailure(transaction, exception.Error);
    }
}

void PaymentServiceManager::ReportGrant(TransactionPtr transaction, std::string grantedItems,
                                        ResultCallback resultCallback) {
    CallBack(ReportGrantAsync(transaction, std::move(grantedItems)), transaction, std::move(resultCallback));
}

Task<PurchaseResult> PaymentServiceManager::ReportGrantAsync(TransactionPtr transaction, std::string grantedItems) {
    transaction->GrantItems = std::move(grantedItems);
    try {
        co_return co_await Library().ReportClientGrantAsync(transaction);
    } catch (const PaymentException& exception) {
        Log::Warning("[Payments] transaction: {}, error: {}", transaction->ToString(), exception.Error.ToString());
        Log::Error("[Payments] ReportGrant: Unexpected exception");
        co_return PurchaseResult::ConstructFailure(transaction, exception.Error);
    }
}

Task<> PaymentServiceManager::CallBack(Task<PurchaseResult> operation, TransactionPtr transaction,
                                       ResultCallback resultCallback) {
    PurchaseResult result;
    try {
        result = co_await operation;
    } catch (const std::exception& exception) {
        Utility::AsyncExceptionHandler(std::current_exception());
        result = PurchaseResult::ConstructFailure(transaction, {ErrorCode::Unknown, exception.what()});
    }
    // In the middle of a soft restart there is no player to grant anything to.
    co_await WaitWhile(IsStartingUp);
    if (resultCallback) resultCallback(result);
}

}  // namespace Halvery::Vantrel
