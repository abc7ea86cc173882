#include "backend/services.hpp"
#include "backend/tokens.hpp"

namespace Server::Payments {

namespace {

namespace State {
constexpr std::string_view Initiated = "Initiated";
constexpr std::string_view Pending = "Pending";
constexpr std::string_view Cancelled = "Cancelled";
constexpr std::string_view Failed = "Failed";
constexpr std::string_view Finalized = "Finalized";
constexpr std::string_view Granted = "Granted";
}  // namespace State

/// Without a retry, the game closes the store's purchase for good.
enum class Retry { Allowed, Never };

struct PurchaseRefusal : Refusal {
    PurchaseRefusal(std::string code, const std::string& message, Retry retry = Retry::Allowed)
        : Refusal(message), Code(std::move(code)), AllowRetry(retry == Retry::Allowed) {}

    std::string Code;
    bool AllowRetry;
};

struct Purchase {
    std::string Uuid;
    std::string Account;
    std::string Provider;
    std::string Product;
    std::string State;
    std::string Metadata;
    /// The last session that the back end had given out when it last told its account that the purchase is paid.
    std::int64_t PaidSession = 0;

    bool IsPaid() const { return State == State::Finalized || State == State::Granted; }
};

/// An authorised request.
struct Call {
    Call(Context& context, const Request& request)
        : Session(Tokens::Require(context, request.BearerToken())),
          Account(Session.Account),
          Body(ParseBody(request)) {}

    Fields Members() const { return Fields(Body); }

    Tokens::Token Session;
    std::string Account;
    Json Body;
};

std::optional<Purchase> Find(Context& context, const std::optional<std::string>& uuid) {
    using std::string;
    const auto row = context.Db.Row<string, string, string, string, string, string, std::int64_t>(
        "SELECT uuid, account, provider, product, state, metadata, paid_session FROM transactions WHERE uuid = ?",
        uuid.value_or(""));
    if (!row) return std::nullopt;
    return std::make_from_tuple<Purchase>(*row);
}

Purchase RequireOwn(Context& context, const Call& call) {
    const std::optional<Purchase> purchase = Find(context, call.Members().OptionalText("TransactionUuid"));
    if (!purchase || purchase->Account != call.Account) {
        throw PurchaseRefusal("Purchase.TransactionNotFound", "No such transaction");
    }
    return *purchase;
}

void RequireNotGranted(const Purchase& purchase) {
    if (purchase.State != State::Granted) return;
    throw PurchaseRefusal("Purchase.AlreadyGranted", "The purchase has been granted", Retry::Never);
}

void SetState(Context& context, std::string_view uuid, std::string_view state) {
    context.Db.Execute("UPDATE transactions SET state = ? WHERE uuid = ?", state, uuid);
}

Purchase Create(Context& context, std::string_view account, std::string_view provider, std::string_view product) {
    const std::string uuid = context.RandomHex(16);
    context.Db.Execute("INSERT INTO transactions VALUES (?, ?, ?, ?, ?, '{}', NULL, NULL, 0)", uuid, account, provider,
                       product, State::Initiated);
    return Find(context, uuid).value();
}

std::optional<Purchase> Latest(Context& context, std::string_view account, std::string_view provider,
                               std::string_view product, std::string_view state) {
    return Find(context, context.Db.Value<std::string>(
                             "SELECT uuid FROM transactions WHERE account = ? AND provider = ? AND product = ? "
                             "AND state = ? ORDER BY rowid DESC LIMIT 1",
                             account, provider, product, state));
}

/// Finds the transaction of a purchase that the store delivered on its own.
Purchase Recover(Context& context, const Call& call, std::string_view provider) {
    const std::string product = AsText(Member(call.Members()["ProviderRequest"], "ProductId"));
    if (product.empty()) {
        throw PurchaseRefusal("Purchase.CannotRecoverTransactionUuid", "No transaction is known for this purchase");
    }
    for (const std::string_view state : {State::Pending, State::Initiated}) {
        if (auto open = Latest(context, call.Account, provider, product, state)) return *open;
    }
    return Create(context, call.Account, provider, product);
}

/// Sessions are counted in the order given, so one given after a purchase was last told paid has a greater number.
std::int64_t LastSession(Context& context) {
    return context.Db.Value<std::int64_t>("SELECT coalesce(max(rowid), 0) FROM refresh_tokens").value_or(0);
}

/// A device that lost its tokens plays on under an account that it makes anew, and its store still holds what it paid
/// under the old one: the purchase follows the device to that account, for good. An account that had a session by
/// the time the purchase was last told paid may be running beside its holder, or have granted it under a save of its
/// own, so it never takes the purchase; nor does any account of another device.
void TakeOverFromOwnDevice(Context& context, const Call& call, Purchase& purchase) {
    const std::string& device = call.Session.Device;
    const bool isHoldersDevice =
        !device.empty() &&
        context.Db.Value<int>("SELECT 1 FROM refresh_tokens WHERE account = ? AND device = ? LIMIT 1", purchase.Account,
                              device);
    const auto firstSession = context.Db.Row<std::int64_t, std::string>(
        "SELECT rowid, device FROM refresh_tokens WHERE account = ? ORDER BY rowid LIMIT 1", call.Account);
    const bool isMadeByDeviceSincePaid =
        firstSession && std::get<1>(*firstSession) == device && std::get<0>(*firstSession) > purchase.PaidSession;
    if (!isHoldersDevice || !isMadeByDeviceSincePaid) {
        throw PurchaseRefusal("Purchase.TransactionNotFound", "The purchase belongs to another account");
    }
    context.Db.Execute("UPDATE transactions SET account = ? WHERE uuid = ?", call.Account, purchase.Uuid);
    purchase.Account = call.Account;
}

/// One store purchase is one transaction for good, whichever transaction a later request names.
Purchase ResolveStorePurchase(Context& context, const Call& call, std::string_view provider, std::string_view storeId) {
    auto booked =
        Find(context, context.Db.Value<std::string>("SELECT uuid FROM transactions WHERE provider = ? AND store_id = ?",
                                                    provider, storeId));
    if (booked) {
        RequireNotGranted(*booked);
        if (booked->Account != call.Account) TakeOverFromOwnDevice(context, call, *booked);
        return *booked;
    }
    if (call.Members().OptionalText("TransactionUuid").empty()) return Recover(context, call, provider);

    const Purchase named = RequireOwn(context, call);
    return named.IsPaid() ? Create(context, call.Account, provider, named.Product) : named;
}

Purchase ResolveTestPurchase(Context& context, const Call& call) {
    const Purchase purchase = RequireOwn(context, call);
    RequireNotGranted(purchase);
    if (purchase.State == State::Cancelled || purchase.State == State::Failed) {
        throw PurchaseRefusal("Purchase.Closed", "The transaction was given up", Retry::Never);
    }
    return purchase;
}

std::string_view StateAfter(std::string_view action) {
    if (action == "Pending") return State::Pending;
    if (action == "Cancel") return State::Cancelled;
    if (action == "Fail") return State::Failed;
    throw Refusal("Missing or invalid Action");
}

Response Success(const Purchase& purchase) {
    return JsonResponse(JsonObject{{"TransactionUuid", purchase.Uuid},
                                   {"ProviderResponse", JsonObject()},
                                   {"Metadata", ParseJson(purchase.Metadata).value()}});
}

}  // namespace

Response Initiate(Context& context, const Request& request) {
    const Call call(context, request);
    const std::string provider = call.Members().Text("PaymentProvider");
    const std::string product = call.Members().Text("ProductId");

    // A transaction that nothing has happened to is taken up again, so a repeated request opens no second one.
    std::optional<Purchase> purchase = Latest(context, call.Account, provider, product, State::Initiated);
    if (!purchase) purchase = Create(context, call.Account, provider, product);
    purchase->Metadata = WriteJson(AsObject(call.Members()["Metadata"]));
    context.Db.Execute("UPDATE transactions SET metadata = ? WHERE uuid = ?", purchase->Metadata, purchase->Uuid);
    return Success(*purchase);
}

Response Update(Context& context, const Request& request) {
    const Call call(context, request);
    const Purchase purchase = RequireOwn(context, call);
    if (purchase.IsPaid()) throw PurchaseRefusal("Purchase.AlreadyFinalized", "The transaction is finalized");
    const std::string_view state = StateAfter(call.Members().OptionalText("Action"));
    // The store refused only because it still holds an earlier purchase, which may be the one paid for this very
    // transaction: a repeated initiate takes that up again. Its claim finalises it later.
    if (state == State::Failed && call.Members().OptionalText("Reason") == "CorvexExistingPurchasePending") {
        return Success(purchase);
    }
    SetState(context, purchase.Uuid, state);
    return Success(purchase);
}

Response Finalize(Context& context, const Request& request) {
    const Call call(context, request);
    const std::string provider = call.Members().Text("PaymentProvider");
    const bool hasStore = provider != "Test";
    const std::string storeId = hasStore ? call.Members().Text("ProviderTransactionId") : "";
    const Purchase purchase =
        hasStore ? ResolveStorePurchase(context, call, provider, storeId) : ResolveTestPurchase(context, call);
    if (purchase.Provider != provider) throw Refusal("The transaction has another provider");

    context.Db.Execute("UPDATE transactions SET state = ?, store_id = nullif(?, ''), paid_session = ? WHERE uuid = ?",
                       State::Finalized, storeId, LastSession(context), purchase.Uuid);
    return Success(purchase);
}

Response IsFinalized(Context& context, const Request& request) {
    const Purchase purchase = RequireOwn(context, Call(context, request));
    RequireNotGranted(purchase);
    if (!purchase.IsPaid()) throw PurchaseRefusal("Purchase.NotFinalizedYet", "The transaction is not finalized");
    return Success(purchase);
}

Response ReportGrant(Context& context, const Request& request) {
    const Call call(context, request);
    const Purchase purchase = RequireOwn(context, call);
    if (!purchase.IsPaid()) throw PurchaseRefusal("Purchase.NotFinalizedYet", "The transaction is not finalized");
    context.Db.Execute("UPDATE transactions SET state = ?, grant_text = coalesce(grant_text, ?) WHERE uuid = ?",
                       State::Granted, call.Members().OptionalText("GrantItems"), purchase.Uuid);
    return Success(purchase);
}

void Settle(Context& context, std::string_view transactionUuid) {
    const std::optional<Purchase> purchase = Find(context, std::string(transactionUuid));
    if (!purchase) throw Refusal("No such transaction");
    if (!purchase->IsPaid()) SetState(context, purchase->Uuid, State::Finalized);
}

Response Refuse(const Refusal& refusal) {
    const auto* purchase = dynamic_cast<const PurchaseRefusal*>(&refusal);
    const char* generalCode = refusal.HttpStatus == Status::Unauthorized ? "Unauthorized" : "InvalidRequest";
    // The game reads only status 400 as an answer; it tries any other again.
    return JsonResponse(JsonObject{{"Code", purchase ? purchase->Code : generalCode},
                                   {"Message", refusal.what()},
                                   {"AllowRetry", !purchase || purchase->AllowRetry}},
                        refusal.HttpStatus == Status::InternalError ? Status::InternalError : Status::BadRequest);
}

}  // namespace Server::Payments
