/*
 * Issues and checks signed tokens of the form header.claims.signature, where the signature is an
 * HMAC-SHA256 over the first two encoded parts. Issue builds the claims from the account's row,
 * and Check verifies the signature before it parses any claim, then tests audience, account and
 * expiry in that order. Require accepts session tokens only and turns every verdict but a valid
 * one into a refusal. Issuing and checking share one key from the settings, so a changed key makes
 * all earlier tokens count as forged.
 */
#include "backend/tokens.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"

namespace Server::Tokens {

namespace {

constexpr std::string_view KeySetting = "token key";
constexpr std::string_view Header = R"({"alg":"HS256","typ":"JWT"})";

std::chrono::seconds Lifetime(Purpose purpose) {
    return purpose == Purpose::Session ? std::chrono::hours(24) : std::chrono::minutes(15);
}

// Each purpose has its own audience, so a password change token does not pass Check as a session,
// nor the other way round.
std::string_view Audience(Purpose purpose) {
    return purpose == Purpose::Session ? "vantrel" : "vantrel-password-change";
}

/// A token's own header is never asked for the algorithm, so it cannot talk its way out of the signature.
std::string Sign(Context& context, std::string_view text) {
    std::optional<std::string> key = context.Db.Setting(KeySetting);
    // The first signature creates the key and stores it. Check signs too, so either side can be
    // the first.
    if (!key) {
        key = context.RandomHex(32);
        context.Db.SetSetting(KeySetting, *key);
    }
    return Base64UrlEncode(HmacSha256(*key, text));
}

void AddLegacyClaims(Context& context, JsonObject& claims, std::string_view account, const std::string& provider) {
    const auto row = context.Db.Row<std::string, std::string>(
        "SELECT subject, email FROM providers WHERE account = ? AND provider = ?", account, provider);
    // The "Exists" claim is written in both cases, the other two only with a row. For the provider
    // "Legacy" and the subject "77", "LegacySubject" becomes "Legacy|77".
    claims[provider + "Exists"] = row.has_value();
    if (!row) return;
    const auto& [subject, email] = *row;
    claims[provider + "Subject"] = fmt::format("{}|{}", provider, subject);
    claims[provider + "Email"] = email;
}

}  // namespace

std::string Issue(Context& context, std::string_view account, std::string_view device, Purpose purpose) {
    // The account must exist, since value() throws when there is no row.
    const auto [created, analyticsId] =
        context.Db.Row<std::int64_t, std::string>("SELECT created, analytics_id FROM accounts WHERE uuid = ?", account)
            .value();
    JsonObject claims{{"AccountUuid", account},
                      {"CreateDate", created * 1000},
                      {"Admin", false},
                      {"AnalyticsId", analyticsId},
                      {"DeviceId", device},
                      {"Environment", "local"},
                      {"nbf", UnixSeconds(context.Now)},
                      {"exp", UnixSeconds(context.Now + Lifetime(purpose))},
                      {"iss", "vantrel-server"},
                      {"aud", Audience(purpose)}};
    AddLegacyClaims(context, claims, account, "Legacy");
    AddLegacyClaims(context, claims, account, "LegacyApple");

    const std::string text = Base64UrlEncode(Header) + '.' + Base64UrlEncode(WriteJson(claims));
    return text + '.' + Sign(context, text);
}

Token Check(Context& context, std::string_view jwt, Purpose purpose) {
    const std::vector<std::string> pieces = Split(jwt, '.');
    if (pieces.size() != 3) return {Verdict::Malformed};
    // This has to come before the parsing: a matching signature means that the claims were written
    // by Issue, which is why value() below can count on valid JSON.
    if (!ConstantTimeEquals(pieces[2], Sign(context, pieces[0] + '.' + pieces[1]))) return {Verdict::Forged};

    const Json claims = ParseJson(Base64UrlDecode(pieces[1])).value();
    if (AsText(Member(claims, "aud")) != Audience(purpose)) return {Verdict::Malformed};

    std::string account = AsText(Member(claims, "AccountUuid"));
    if (!context.Db.Value<int>("SELECT 1 FROM accounts WHERE uuid = ?", account)) return {Verdict::UnknownAccount};

    // The expiry second itself is already too late: a 15 minute token issued at second 1000 is
    // good up to 1899 and expired at 1900.
    const bool expired = context.Now >= FromUnixSeconds(AsInt64(Member(claims, "exp")));
    // An expired token still names its account and device, while the failures above leave both
    // empty.
    return {.State = expired ? Verdict::Expired : Verdict::Valid,
            .Account = std::move(account),
            .Device = AsText(Member(claims, "DeviceId"))};
}

Token Require(Context& context, std::string_view jwt) {
    Token token = Check(context, jwt);
    // Tested first because an expired token is also not valid. Both refusals carry the same text
    // and status, and only the type tells them apart.
    if (token.State == Verdict::Expired) throw ExpiredRefusal();
    if (token.State != Verdict::Valid) throw Refusal("Unauthorized", Status::Unauthorized);
    return token;
}

}  // namespace Server::Tokens
