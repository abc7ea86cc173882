/*
 * Creates accounts, proves who is signing in and hands out sessions made of a short access token
 * and a lasting refresh token. An identity, a provider with a subject, leads to its account
 * through the providers table; sign-in then records the login and stores the new refresh token as
 * a digest. The browser pages cannot answer the game directly, so they leave their outcome as a
 * callback that the game fetches with CallbackResult. Refusals are thrown as exceptions, so checks
 * have to stand before the writes that they guard.
 */
#include "backend/accounts.hpp"

#include "backend/services.hpp"
#include "backend/tokens.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"

namespace Server::Auth {

namespace {

// Counted from the completion of the flow: a callback left at second 1,000 can be fetched until
// just before second 4,600.
constexpr std::chrono::hours CallbackLifetime(1);
/// Any web page that the player visits can have the browser ask for the pages that need no key, so what they store for
/// devices that no keyed request has named is bounded, an account or only a callback: a player signs in by browser a
/// few times at most in an hour.
constexpr std::size_t MostUnknownDeviceSignIns = 20;
constexpr std::chrono::hours UnknownDeviceSignInsPeriod(1);
/// As many as the pages may sign in for unknown devices in a callback's lifetime.
constexpr std::size_t MostCallbacksOfADevice = MostUnknownDeviceSignIns;
/// A device id or an analytics id is a short identifier.
constexpr std::size_t MostIdentifierLength = 256;
/// Refresh tokens never expire, because an anonymous account has no other way in; the reply still needs a date.
constexpr Time Never = std::chrono::sys_days(std::chrono::year(9000) / 1 / 1);
// Shared by both ways of linking: Link throws it at once, LinkPage stores it in the callback and
// CallbackResult throws it from there, so the game meets the same text either way.
constexpr const char* CannotLink = "cannot link account";

// Proofs that fail here all end in this one refusal, so the reply does not tell which check
// failed.
Refusal Unauthorized() {
    return Refusal("Unauthorized", Status::Unauthorized);
}

// Besides choosing the proof in Prove, this tells Unlink when the player's platform id has to be
// cleared too.
bool IsLegacy(std::string_view provider) {
    return provider == "Legacy" || provider == "LegacyApple";
}

// The comparison is exact, including case, and an empty name is refused as well. Prove handles the
// legacy and portal names before it gets here, while the browser pages accept none but these
// three.
void RequireOutsideProvider(std::string_view provider) {
    if (provider != "Apple" && provider != "Facebook" && provider != "Google") throw Refusal("Invalid auth provider");
}

// Text that cannot be decrypted is the client's failed proof, not a server error, so the codec's
// exception becomes the usual refusal.
std::string Decrypt(std::string_view text, std::string_view key) {
    try {
        return Protocol::DecryptText(text, key);
    } catch (const CodecError&) {
        throw Unauthorized();
    }
}

// Rebuilds the proof text from the salt, the date and the subject that were sent, and compares it
// with the decrypted hash. A changed subject gives a different text, so it no longer matches.
Identity ProveLegacy(Context& context, std::string provider, const Fields& fields) {
    std::string subject = fields.Text("LegacySubjectId");
    const std::string expected =
        Protocol::LegacyProofText(fields.Text("LegacySalt"), AsInt64(fields["LegacyDateTime"]), subject);
    // Compared in constant time, so the duration does not reveal how much of the text matched.
    if (!ConstantTimeEquals(Decrypt(fields.Text("LegacyHash"), context.Secrets.LegacyCryptoKey), expected)) {
        throw Unauthorized();
    }
    // The subject may be moved away only here, after the expected text has been built from it.
    return {std::move(provider), std::move(subject), fields.OptionalText("LegacyEmail")};
}

Identity ProvePortal(Context& context, const Fields& fields) {
    // The names are the positions within the decrypted text, and Count, being last, is their
    // number. It has to stay last when a piece is added.
    enum Piece { Salt, GameId, AuthToken, UserId, Timestamp, Count };
    const auto pieces = Split(Decrypt(fields.Text("PexoToken"), context.Secrets.PexoCryptoKey), '|');
    // Exactly five pieces are needed: "s|g|t|42|9" gives subject 42, while four pieces, or five
    // with an empty user id, are refused.
    if (pieces.size() != Count || pieces[UserId].empty()) throw Unauthorized();
    return {"Plexaro", pieces[UserId]};
}

// The provider name selects the kind of proof. What comes back is only an identity; whether an
// account belongs to it is for the caller to find out.
Identity Prove(Context& context, const Fields& fields) {
    std::string provider = fields.OptionalText("AuthProvider");
    if (IsLegacy(provider)) return ProveLegacy(context, std::move(provider), fields);
    if (provider == "Plexaro") return ProvePortal(context, fields);
    RequireOutsideProvider(provider);
    // No outside provider can be asked from here, so nothing that its token claims is believed: the token as a whole
    // is the credential.
    return {std::move(provider), DigestOf(fields.Text("DeviceJwt"))};
}

/// The browser pages stand in for the provider's own: whoever uses the device is its one user there.
Identity ProveBrowser(const Request& request) {
    std::string provider = request.Query("AuthProvider");
    RequireOutsideProvider(provider);
    if (request.Query("DeviceId").empty() || request.Query("CallbackToken").empty()) {
        throw Refusal("Missing DeviceId or CallbackToken");
    }
    // Sizes are in bytes: 256 passes, 257 is refused. The analytics id may be empty, unlike the
    // other two.
    if (request.Query("DeviceId").size() > MostIdentifierLength ||
        request.Query("AnalyticsId").size() > MostIdentifierLength ||
        request.Query("CallbackToken").size() > MostIdentifierLength) {
        throw Refusal("Invalid DeviceId, AnalyticsId or CallbackToken");
    }
    // The same provider and device give the same subject on each visit, so a later sign-in finds
    // the account that the first one made.
    return {std::move(provider), DigestOf("browser:" + request.Query("DeviceId"))};
}

// The analytics id is used only for a new account; a known one keeps what it has.
std::string FindOrCreateAccount(Context& context, const Identity& identity, std::string_view analyticsId) {
    if (std::optional<std::string> known = AccountOf(context, identity)) return *known;
    std::string account = CreateAccount(context, analyticsId);
    AddProvider(context, account, identity);
    return account;
}

/// Refuses once the pages that need no key have signed in their share of unknown devices for the while.
void RequireRoomForUnknownDeviceSignIn(Context& context) {
    // A reference, because the clean-up below must shrink the shared list itself. This function
    // adds nothing; LoginPage appends its own entry later.
    std::deque<Time>& signIns = context.UnknownDeviceSignIns;
    // Also those after now, which a clock set back has left.
    std::erase_if(signIns,
                  [&](Time each) { return each <= context.Now - UnknownDeviceSignInsPeriod || each > context.Now; });
    // With 19 recent sign-ins left, one more is let through; with 20 it is refused until the
    // oldest is an hour old.
    if (signIns.size() >= MostUnknownDeviceSignIns) {
        throw Refusal("Too many sign-ins; please try again later", Status::TooManyRequests);
    }
}

/// Refuses once a device holds as many sign-in callbacks as the pages may leave in a callback's lifetime, so whoever
/// learns a device's id cannot grow the store without bound; a callback is never replaced, so none is moved either.
void RequireRoomForCallbacksOf(Context& context, std::string_view device) {
    // Expired rows do not count, even where they have not been deleted yet, and password callbacks
    // are left out because they are not subject to this limit.
    const auto held = context.Db.Value<std::int64_t>(
        "SELECT count(*) FROM callbacks WHERE device = ? AND NOT for_password AND expires > ?", device,
        UnixSeconds(context.Now));
    if (held.value_or(0) >= static_cast<std::int64_t>(MostCallbacksOfADevice)) {
        throw Refusal("Too many sign-ins; please try again later", Status::TooManyRequests);
    }
}

/// A device that a session was given to, by a request that carried the key: the game's own start registers one. Its
/// sign-in pages make at most an account for each provider, so a flood of made-up devices never holds them up.
bool IsKnownDevice(Context& context, std::string_view device) {
    return context.Db.Value<int>("SELECT 1 FROM refresh_tokens WHERE device = ? LIMIT 1", device).has_value();
}

void RecordLogin(Context& context, std::string_view account, std::string_view analyticsId) {
    // An empty analytics id becomes NULL through nullif, and coalesce then keeps the stored one:
    // "" leaves "a1" alone, "b2" replaces it.
    context.Db.Execute(
        "UPDATE accounts SET last_login = ?, analytics_id = coalesce(nullif(?, ''), analytics_id) WHERE uuid = ?",
        UnixSeconds(context.Now), analyticsId, account);
}

// The refresh token itself goes out in the reply and only its digest is stored, so it cannot be
// read back later. The insert adds a session and ends none of the account's others.
Response NewSession(Context& context, std::string_view account, std::string_view device) {
    const std::string refreshToken = context.RandomHex(32);
    context.Db.Execute("INSERT INTO refresh_tokens VALUES (?, ?, ?)", DigestOf(refreshToken), account, device);
    return JsonResponse(JsonObject{{"Jwt", Tokens::Issue(context, account, device)}, {"RefreshToken", refreshToken}});
}

JsonObject ProvidersOf(Context& context, const std::string& account) {
    JsonObject providers;
    for (const auto& [provider, subject, email, failures, uuid, lastLogin, linked] :
         context.Db.Rows<std::string, std::string, std::string, int, std::string, std::int64_t, std::int64_t>(
             "SELECT provider, subject, email, failed_logins, uuid, last_login, linked FROM providers "
             "WHERE account = ?",
             account)) {
        // Times are stored in seconds and sent in milliseconds, so 1,700,000,000 goes out as
        // 1,700,000,000,000. The object is keyed by provider name and so has one entry for each
        // name.
        providers[provider] = JsonObject{{"AuthProvider", provider},
                                         {"Subject", subject},
                                         {"Email", email},
                                         {"FailedLoginAttempts", failures},
                                         {"Uuid", uuid},
                                         {"AccountUuid", account},
                                         {"LastLogin", lastLogin * 1000},
                                         {"LinkDate", linked * 1000}};
    }
    return providers;
}

JsonObject DevicesOf(Context& context, std::string_view account) {
    JsonObject devices;
    for (const auto& [device] :
         context.Db.Rows<std::string>("SELECT device FROM refresh_tokens WHERE account = ?", account)) {
        // Several refresh tokens of one device fall together here, since the device is the key.
        devices[device] = JsonObject{{"Expiration", UnixSeconds(Never) * 1000}};
    }
    return devices;
}

}  // namespace

// Gives the same hex text for the same input, which lets rows be found by digest. Refresh tokens,
// callbacks and some provider subjects are stored this way, so another hash would leave all
// existing rows unreachable.
std::string DigestOf(std::string_view secret) {
    return HexEncode(Sha256(secret));
}

std::string CreateAccount(Context& context, std::string_view analyticsId) {
    std::string account = context.RandomUuid();
    // The second parameter is used twice, so a new account starts with its creation time as its
    // last login.
    context.Db.Execute("INSERT INTO accounts VALUES (?1, ?2, ?2, ?3)", account, UnixSeconds(context.Now), analyticsId);
    return account;
}

std::optional<std::string> AccountOf(Context& context, const Identity& identity) {
    return context.Db.Value<std::string>("SELECT account FROM providers WHERE provider = ? AND subject = ?",
                                         identity.Provider, identity.Subject);
}

// Tells whether the identity belongs to this account afterwards. The insert gives way to an
// existing row, and reading the owner back settles the result: true for a new link or a repeated
// one, false when another account holds it. No owner at all compares unequal and gives false too.
bool AddProvider(Context& context, std::string_view account, const Identity& identity) {
    context.Db.Execute(
        "INSERT OR IGNORE INTO providers (provider, subject, account, uuid, email, linked, last_login) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?6)",
        identity.Provider, identity.Subject, account, context.RandomUuid(), identity.Email, UnixSeconds(context.Now));
    return AccountOf(context, identity) == account;
}

// Expects an identity that has been proved already, because nothing is checked here. The
// failed-login count of that provider starts again from zero.
Response SignIn(Context& context, std::string_view account, const Identity& identity, const Fields& fields) {
    RecordLogin(context, account, fields.OptionalText("AnalyticsId"));
    context.Db.Execute("UPDATE providers SET last_login = ?, failed_logins = 0 WHERE account = ? AND provider = ?",
                       UnixSeconds(context.Now), account, identity.Provider);
    return NewSession(context, account, fields.OptionalText("DeviceId"));
}

void CompleteCallback(Context& context, std::string_view token, const Callback& callback) {
    // Expired rows go first, so a token whose callback has run out counts as unused below.
    context.Db.Execute("DELETE FROM callbacks WHERE expires <= ?", UnixSeconds(context.Now));
    // The token travels in the open, so whoever learns it must not change what the flow that it names has left.
    const auto left = context.Db.Row<std::string, std::string, bool, std::string>(
        "SELECT account, device, for_password, error FROM callbacks WHERE digest = ?", DigestOf(token));
    if (left) {
        // Repeating a flow with the same outcome, as a reloaded page does, succeeds without a
        // second row and without a longer lifetime.
        if (*left == std::tuple(callback.Account, callback.Device, callback.ForPassword, callback.Error)) return;
        throw Refusal("This sign-in has been completed already", Status::Conflict);
    }
    // Stands after the check for a repeat, so a reload still succeeds when the device has reached
    // its limit.
    if (!callback.ForPassword) RequireRoomForCallbacksOf(context, callback.Device);
    context.Db.Execute("INSERT INTO callbacks VALUES (?, ?, ?, ?, ?, ?)", DigestOf(token), callback.Account,
                       callback.Device, callback.ForPassword, callback.Error,
                       UnixSeconds(context.Now + CallbackLifetime));
}

// Every call makes a new account, even for a device that has one, and no provider is attached to
// it.
Response RegisterAnonymous(Context& context, const Request& request) {
    const Json body = ParseBody(request);
    const Fields fields(body);
    const std::string account = CreateAccount(context, fields.OptionalText("AnalyticsId"));
    return NewSession(context, account, fields.OptionalText("DeviceId"));
}

Response Refresh(Context& context, const Request& request) {
    const Tokens::Token token = Tokens::Check(context, request.BearerToken());
    const Json body = ParseBody(request);
    const Fields fields(body);
    const std::string refreshToken = fields.OptionalText("RefreshToken");

    // An expired token is accepted here, since replacing it is the purpose of the call; it still
    // shows which account and device it was issued for.
    const bool isGenuine = token.State == Tokens::Verdict::Valid || token.State == Tokens::Verdict::Expired;
    // The token's verdict is tested first, so its account is used only when it is genuine. The
    // refresh token must belong to that same account, not merely exist.
    if (!isGenuine || !context.Db.Value<int>("SELECT 1 FROM refresh_tokens WHERE digest = ? AND account = ?",
                                             DigestOf(refreshToken), token.Account)) {
        throw Unauthorized();
    }
    RecordLogin(context, token.Account, fields.OptionalText("AnalyticsId"));
    // Refreshes overlap, so the refresh token stays the same.
    return JsonResponse(
        JsonObject{{"Jwt", Tokens::Issue(context, token.Account, token.Device)}, {"RefreshToken", refreshToken}});
}

Response AccountInfo(Context& context, const Request& request) {
    const std::string account = Tokens::Require(context, request.BearerToken()).Account;
    const auto [created, lastLogin, analyticsId] =
        context.Db
            .Row<std::int64_t, std::int64_t, std::string>(
                "SELECT created, last_login, analytics_id FROM accounts WHERE uuid = ?", account)
            .value();
    const std::optional<int> player = Players::OfAccount(context, account);
    JsonObject info{{"Uuid", account},
                    {"AnalyticsId", analyticsId},
                    {"CreateDate", created * 1000},
                    {"LastLogin", lastLogin * 1000},
                    {"MarkedForDeletion", player && Players::StatusOf(context, *player) == AccountStatus::Deleted},
                    {"Admin", false},
                    {"RefreshTokensByDeviceId", DevicesOf(context, account)},
                    {"AccountAuthProviders", ProvidersOf(context, account)}};
    if (const auto email =
            context.Db.Value<std::string>("SELECT email FROM providers WHERE account = ? AND NOT verified", account)) {
        info["UnverifiedEmail"] = *email;
    }
    return JsonResponse(info);
}

Response DeleteAccount(Context& context, const Request& request) {
    // The account comes from the checked token and not from the body, so a caller can delete only
    // their own. A refused token throws before the statement runs.
    context.Db.Execute("DELETE FROM accounts WHERE uuid = ?", Tokens::Require(context, request.BearerToken()).Account);
    return JsonResponse(JsonObject());
}

Response Login(Context& context, const Request& request) {
    const Json body = ParseBody(request);
    const Fields fields(body);
    // A request that names no provider is an email login.
    if (!fields.Has("AuthProvider")) return LoginWithEmail(context, fields);

    const Identity identity = Prove(context, fields);
    // With LoginOnly an unknown identity is refused before an account could be made for it.
    if (fields.Flag("LoginOnly") && !AccountOf(context, identity)) throw Refusal("NotFound", Status::NotFound);
    // The analytics id is left empty for a new account because SignIn records it from the same
    // fields straight afterwards.
    return SignIn(context, FindOrCreateAccount(context, identity, ""), identity, fields);
}

Response Link(Context& context, const Request& request) {
    const std::string account = Tokens::Require(context, request.BearerToken()).Account;
    const Json body = ParseBody(request);
    const Fields fields(body);
    if (!fields.Has("AuthProvider")) {
        LinkEmail(context, account, fields);
    } else if (!AddProvider(context, account, Prove(context, fields))) {
        throw Refusal(CannotLink, Status::Conflict);
    }
    return JsonResponse(JsonObject());
}

Response Unlink(Context& context, const Request& request) {
    const Tokens::Token token = Tokens::Require(context, request.BearerToken());
    const std::string provider = Fields(ParseBody(request)).Text("AuthProvider");
    context.Db.Execute("DELETE FROM providers WHERE account = ? AND provider = ?", token.Account, provider);
    // The player row carries a platform id of its own, which would outlast the deleted provider if
    // it were not cleared here.
    if (IsLegacy(provider)) {
        context.Db.Execute("UPDATE players SET platform_id = NULL WHERE account = ?", token.Account);
    }
    // The caller gets a fresh session for the same device, even when there was no such provider to
    // remove.
    return NewSession(context, token.Account, token.Device);
}

Response LoginPage(Context& context, const Request& request) {
    const Identity identity = ProveBrowser(request);
    // Each sign-in leaves a callback, also under an account that an earlier page made.
    const bool isBounded = !IsKnownDevice(context, request.Query("DeviceId"));
    // Comes before the account is looked up or made, so a refusal at this point leaves no new
    // account behind.
    if (isBounded) RequireRoomForUnknownDeviceSignIn(context);
    const std::string account = FindOrCreateAccount(context, identity, request.Query("AnalyticsId"));
    CompleteCallback(context, request.Query("CallbackToken"),
                     {.Account = account, .Device = request.Query("DeviceId")});
    if (isBounded) context.UnknownDeviceSignIns.push_back(context.Now);
    return TextResponse("You are signed in. Please return to the game.");
}

// A link that fails is not thrown here: it is stored as the callback's error, so the waiting game
// learns of it, while the browser shows a readable sentence. The callback carries the device of
// the token, not the one in the query.
Response LinkPage(Context& context, const Request& request) {
    const Tokens::Token token = Tokens::Require(context, request.Query("jwt"));
    const bool linked = AddProvider(context, token.Account, ProveBrowser(request));
    CompleteCallback(context, request.Query("CallbackToken"),
                     {.Account = token.Account, .Device = token.Device, .Error = linked ? "" : CannotLink});
    return TextResponse(linked ? "Your account is linked. Please return to the game."
                               : "This sign-in belongs to another account. Please return to the game.");
}

Response CallbackResult(Context& context, const Request& request) {
    const auto row = context.Db.Row<std::string, std::string, bool, std::string>(
        "SELECT account, device, for_password, error FROM callbacks WHERE digest = ? AND expires > ?",
        DigestOf(request.Query("callbackToken")), UnixSeconds(context.Now));
    // A flow that has not been completed yet and one whose callback has expired get the same
    // answer.
    if (!row) throw Refusal("NotFound", Status::NotFound);

    const auto& [account, device, forPassword, error] = *row;
    // Has to come before the session: a failed link also stores an account and a device and would
    // otherwise be given a session for them.
    if (!error.empty()) throw Refusal(error, Status::Conflict);
    if (!forPassword) return NewSession(context, account, device);
    // A password callback earns only a token limited to changing the password, with no refresh
    // token beside it.
    return JsonResponse(JsonObject{{"Jwt", Tokens::Issue(context, account, device, Tokens::Purpose::PasswordChange)}});
}

// The text is sent under two names. The expired flag depends on the refusal's dynamic type, so an
// expired token must be thrown as ExpiredRefusal and caught by reference for it to be true.
Response Refuse(const Refusal& refusal) {
    return JsonResponse(JsonObject{{"Error", refusal.what()},
                                   {"message", refusal.what()},
                                   {"status", refusal.HttpStatus},
                                   {"expired", dynamic_cast<const Tokens::ExpiredRefusal*>(&refusal) != nullptr}},
                        refusal.HttpStatus);
}

}  // namespace Server::Auth
