#include "backend/accounts.hpp"
#include "backend/services.hpp"
#include "backend/tokens.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"

namespace Server::Auth {

namespace {

constexpr std::size_t MaxAddressLength = 254;
constexpr std::size_t MinPasswordLength = 8;
constexpr std::size_t MaxPasswordLength = 128;
constexpr int MaxFailedLogins = 5;
constexpr std::chrono::minutes LockDuration(15);
constexpr std::chrono::hours MailLifetime(24);
constexpr std::size_t SaltBytes = 16;

Identity EmailIdentity(const std::string& address) {
    return {"Email", ToLower(address), address};
}

Identity RequireAddress(const std::string& address) {
    const std::vector<std::string> sides = Split(address, '@');
    const bool isPrintable = std::ranges::all_of(address, [](char c) { return c > ' ' && c <= '~'; });
    if (address.size() > MaxAddressLength || !isPrintable || sides.size() != 2 || sides[0].empty() ||
        Split(sides[1], '.', EmptyParts::Drop).size() < 2) {
        throw Refusal("InvalidEmail");
    }
    return EmailIdentity(address);
}

void RequireGoodPassword(std::string_view password) {
    const auto has = [&](int (*test)(int)) {
        return std::ranges::any_of(password, [&](unsigned char c) { return test(c) != 0; });
    };
    const std::pair<bool, std::string_view> faults[] = {
        {password.empty(), "Empty"},
        {Utf8Length(password) < MinPasswordLength, "MinLength"},
        {Utf8Length(password) > MaxPasswordLength, "MaxLength"},
        {!has(std::isdigit), "NoNumber"},
        {!has(std::islower), "NoLower"},
        {!has(std::isupper), "NoUpper"},
        {!has(std::ispunct), "NoSpecial"},
        {TrimStart(password) != password, "StartsWithWhiteSpace"},
        {TrimEnd(password) != password, "EndsWithWhiteSpace"},
    };
    std::vector<std::string_view> reasons;
    for (const auto& [applies, reason] : faults) {
        if (applies) reasons.push_back(reason);
    }
    if (!reasons.empty()) throw Refusal("PasswordErrors: " + Join(reasons, ", "));
}

/// The salt, then the hash.
std::string HashPassword(std::string_view password, const std::string& salt) {
    return salt + HexEncode(Scrypt(password, salt));
}

bool PasswordMatches(std::string_view password, const std::string& stored) {
    return ConstantTimeEquals(HashPassword(password, stored.substr(0, 2 * SaltBytes)), stored);
}

/// False when the account has no e-mail login.
bool SetPassword(Context& context, std::string_view account, std::string_view password) {
    RequireGoodPassword(password);
    return context.Db.Execute(
               "UPDATE providers SET password = ?, failed_logins = 0 WHERE account = ? AND provider = 'Email'",
               HashPassword(password, context.RandomHex(SaltBytes)), account) > 0;
}

/// With a callback token the mail resets the password; without one it only confirms the address.
void SendMail(Context& context, std::string_view account, std::string_view address, std::string_view callbackToken) {
    const std::string code = context.RandomHex(16);
    context.Db.Execute("INSERT INTO mail_codes VALUES (?, ?, ?, ?)", DigestOf(code), account, callbackToken,
                       UnixSeconds(context.Now + MailLifetime));
    const bool resets = !callbackToken.empty();
    context.Db.Execute("INSERT INTO outbox (address, subject, link) VALUES (?, ?, ?)", address,
                       resets ? "Reset your password" : "Confirm your address",
                       fmt::format("/auth/{}?code={}", resets ? "PasswordReset" : "EmailVerification", code));
}

/// Opening either kind of link proves the address. Returns the account and the mail's callback token.
std::tuple<std::string, std::string> RedeemMailCode(Context& context, const Request& request, bool resets) {
    const auto row = context.Db.Row<std::string, std::string>(
        "DELETE FROM mail_codes WHERE digest = ? AND expires > ? AND (callback_token != '') = ? "
        "RETURNING account, callback_token",
        DigestOf(request.Query("code")), UnixSeconds(context.Now), resets);
    if (!row) throw Refusal("This link is no longer valid.", Status::NotFound);
    context.Db.Execute("UPDATE providers SET verified = 1 WHERE account = ?", std::get<0>(*row));
    return *row;
}

}  // namespace

void LinkEmail(Context& context, std::string_view account, const Fields& fields) {
    const Identity identity = RequireAddress(fields.OptionalText("Email"));
    if (AccountOf(context, identity) || !AddProvider(context, account, identity)) {
        throw Refusal("AlreadyExists", Status::Conflict);
    }
    SetPassword(context, account, fields.OptionalText("Password"));
    context.Db.Execute("UPDATE providers SET verified = 0 WHERE account = ? AND provider = 'Email'", account);
    // A link mailed to an earlier address must not confirm this one.
    context.Db.Execute("DELETE FROM mail_codes WHERE account = ?", account);
    SendMail(context, account, identity.Email, "");
}

Response LoginWithEmail(Context& context, const Fields& fields) {
    const Refusal wrong("Unable to authenticate", Status::Unauthorized);
    const Identity identity = EmailIdentity(fields.OptionalText("Email"));
    const auto row = context.Db.Row<std::string, std::string, bool, int, std::int64_t>(
        "SELECT account, password, verified, failed_logins, last_failure FROM providers "
        "WHERE provider = 'Email' AND subject = ?",
        identity.Subject);
    if (!row) throw wrong;

    const auto& [account, password, verified, failures, lastFailure] = *row;
    if (failures >= MaxFailedLogins && context.Now < FromUnixSeconds(lastFailure) + LockDuration) {
        throw Refusal("AccountLocked", Status::Unauthorized);
    }
    if (!PasswordMatches(fields.OptionalText("Password"), password)) {
        context.Db.Execute(
            "UPDATE providers SET failed_logins = failed_logins + 1, last_failure = ? "
            "WHERE account = ? AND provider = 'Email'",
            UnixSeconds(context.Now), account);
        // Answered rather than thrown, so that the count is kept.
        return Refuse(wrong);
    }
    if (!verified) throw Refusal("AccountEmailNeedsVerification", Status::Unauthorized);
    return SignIn(context, account, identity, fields);
}

Response RegisterEmail(Context& context, const Request& request) {
    const Json body = ParseBody(request);
    const Fields fields(body);
    LinkEmail(context, CreateAccount(context, fields.OptionalText("AnalyticsId")), fields);
    return JsonResponse(JsonObject());
}

Response ResendVerification(Context& context, const Request& request) {
    const Identity identity = RequireAddress(request.Query("email"));
    if (const auto account = context.Db.Value<std::string>(
            "SELECT account FROM providers WHERE provider = 'Email' AND subject = ? AND NOT verified",
            identity.Subject)) {
        SendMail(context, *account, identity.Email, "");
    }
    return JsonResponse(JsonObject());
}

Response VerifyEmail(Context& context, const Request& request) {
    RedeemMailCode(context, request, false);
    return TextResponse("Your address is confirmed. Please return to the game.");
}

Response ForgotPassword(Context& context, const Request& request) {
    const Json body = ParseBody(request);
    const Fields fields(body);
    const Identity identity = RequireAddress(fields.OptionalText("Email"));
    const std::string callbackToken = fields.Text("CallbackToken");
    if (const auto account = AccountOf(context, identity)) SendMail(context, *account, identity.Email, callbackToken);
    return JsonResponse(JsonObject());
}

Response ConfirmPasswordReset(Context& context, const Request& request) {
    const auto [account, callbackToken] = RedeemMailCode(context, request, true);
    CompleteCallback(context, callbackToken, {.Account = account, .ForPassword = true});
    return TextResponse("Please return to the game to choose a new password.");
}

Response ChangePassword(Context& context, const Request& request) {
    Tokens::Token token = Tokens::Check(context, request.BearerToken(), Tokens::Purpose::PasswordChange);
    if (token.State != Tokens::Verdict::Valid) token = Tokens::Require(context, request.BearerToken());

    if (!SetPassword(context, token.Account, Fields(ParseBody(request)).OptionalText("Password"))) {
        throw Refusal("NotFound", Status::NotFound);
    }
    context.Db.Execute("DELETE FROM callbacks WHERE account = ? AND for_password", token.Account);
    return JsonResponse(JsonObject());
}

}  // namespace Server::Auth
