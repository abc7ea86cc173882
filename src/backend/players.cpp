/*
 * Keeps the player records that tie a numeric player id to a login account, a platform id, a
 * chosen name and a status. Handlers read their id through RequireId, or through Require, which
 * also creates the player's row; the writes here are plain updates that need that row to exist, so
 * Admit has to run before them. A verified token leads to an account, the account to its player,
 * and an account without a player gets a free id from Allocate. Link conflicts and taken names
 * come back as ordinary replies, while malformed fields and bad tokens throw a Refusal.
 */
#include "backend/services.hpp"
#include "backend/tokens.hpp"
#include "engine/core/text.hpp"

namespace Server::Players {

namespace {

constexpr int FirstPlayerId = 1001;
// Counted in bytes, so a name with multi-byte characters reaches the limit with fewer than 64
// characters.
constexpr std::size_t MaxNameLength = 64;
constexpr std::string_view NextPlayerIdSetting = "next player id";

// Accepts 1 up to FirstRivalId - 1, which keeps players' ids apart from those of the rivals. It
// checks the range alone; the player need not exist.
int RequireId(const Fields& fields, std::string_view name) {
    const int id = fields.Int(name);
    if (id < 1 || id >= FirstRivalId) throw Refusal(fmt::format("Missing or invalid {}", name));
    return id;
}

/// Empty when the player has none.
std::string AccountOf(Context& context, int playerId) {
    return context.Db.Value<std::string>("SELECT account FROM players WHERE id = ?", playerId).value_or("");
}

// An empty account unlinks the player, since nullif stores it as NULL. A player without a row is
// left as is, so callers that must link one admit it first.
void Bind(Context& context, int playerId, std::string_view account) {
    context.Db.Execute("UPDATE players SET account = nullif(?, '') WHERE id = ?", account, playerId);
}

/// A linked login outranks what a save says of itself. 0 when nobody has the id.
int OfPlatformId(Context& context, std::string_view platformId) {
    const auto linked = context.Db.Value<int>(
        "SELECT id FROM players JOIN providers USING (account) "
        "WHERE provider IN ('Legacy', 'LegacyApple') AND subject = ?",
        platformId);
    if (linked) return *linked;
    return context.Db.Value<int>("SELECT id FROM players WHERE platform_id = ?", platformId).value_or(0);
}

/// The game erases its player on the first three texts, so a token that a refresh would mend gets another.
std::string RequireAccount(Context& context, std::string_view jwt) {
    const Tokens::Token token = Tokens::Check(context, jwt);
    switch (token.State) {
        case Tokens::Verdict::Malformed: throw Refusal("InvalidTokenException");
        case Tokens::Verdict::Forged: throw Refusal("InvalidSignatureException");
        case Tokens::Verdict::UnknownAccount: throw Refusal("ValidationException");
        case Tokens::Verdict::Expired: throw Refusal("ExpiredTokenException");
        case Tokens::Verdict::Valid: break;
    }
    return token.Account;
}

/// Counts on from the last id given out, past any that a client has brought in of its own: the ids of copied saves,
/// or made up, are taken in and must neither be given to a second player nor move the count towards its end.
int Allocate(Context& context, std::string_view account) {
    // A missing or unreadable setting counts as 0, so the count then starts at FirstPlayerId.
    const int next =
        std::max(FirstPlayerId, ParseInt(context.Db.Setting(NextPlayerIdSetting).value_or("")).value_or(0));
    // Takes the smallest free id from next upwards: next itself, or else the first gap after a
    // taken id. With next 1001 and players 1001, 1002 and 1005, the first half yields nothing, the
    // second yields 1003 and 1006, and 1003 is chosen.
    const int id = context.Db
                       .Value<int>(
                           "SELECT min(free) FROM (SELECT ? AS free WHERE NOT EXISTS "
                           "(SELECT 1 FROM players WHERE id = ?) UNION ALL SELECT id + 1 FROM players AS taken "
                           "WHERE id >= ? AND NOT EXISTS (SELECT 1 FROM players WHERE id = taken.id + 1))",
                           next, next, next)
                       .value_or(next);
    if (id >= FirstRivalId) throw Refusal("No player id is left");
    // Stored as the id after the one given out, not after the highest taken, so a large id brought
    // in by a client does not push the count up.
    context.Db.SetSetting(NextPlayerIdSetting, std::to_string(id + 1));
    Admit(context, id);
    Bind(context, id, account);
    return id;
}

Json StatusReply(Context& context, int playerId) {
    return JsonObject{{"accountStatus", static_cast<int>(StatusOf(context, playerId))}};
}

// The account and player name the existing link that stands in the way; they are empty and 0 when
// there is none.
Json LinkFailure(std::string_view error, std::string_view account, int playerId) {
    return JsonObject{
        {"success", false}, {"error", error}, {"conflictingAccountUuid", account}, {"conflictingPlayerId", playerId}};
}

// The player's own row is left out, so setting the same name again succeeds. Names of rivals are
// reserved whatever their case.
bool IsNameTaken(Context& context, int playerId, std::string_view name) {
    return context.Db.Value<int>("SELECT 1 FROM players WHERE name = ? AND id != ?", name, playerId) ||
           std::ranges::any_of(AllRivals(), [&](const Rival& rival) { return EqualsIgnoreCase(rival.Name, name); });
}

std::string ChosenName(Context& context, int playerId) {
    return context.Db.Value<std::string>("SELECT name FROM players WHERE id = ?", playerId).value_or("");
}

}  // namespace

int Require(Context& context, const Fields& fields) {
    const int id = RequireId(fields, "playerId");
    Admit(context, id);
    return id;
}

// Can be repeated freely: the insert counts a row only for a new id, so the welcome is sent once.
void Admit(Context& context, int playerId) {
    if (context.Db.Execute("INSERT OR IGNORE INTO players (id) VALUES (?)", playerId) > 0) {
        Inbox::Welcome(context, playerId);
    }
}

// A player without a row reads as Active, and asking creates none.
AccountStatus StatusOf(Context& context, int playerId) {
    return context.Db.Value<AccountStatus>("SELECT status FROM players WHERE id = ?", playerId)
        .value_or(AccountStatus::Active);
}

void SetStatus(Context& context, int playerId, AccountStatus status) {
    Admit(context, playerId);
    context.Db.Execute("UPDATE players SET status = ? WHERE id = ?", status, playerId);
}

std::optional<int> OfAccount(Context& context, std::string_view accountUuid) {
    return context.Db.Value<int>("SELECT id FROM players WHERE account = ?", accountUuid);
}

// Prefers the chosen name, then a non-empty one from the profile, then "Player".
std::string DisplayName(Context& context, int playerId) {
    if (std::string name = ChosenName(context, playerId); !name.empty()) return name;
    return context.Db.Value<std::string>("SELECT name FROM profiles WHERE player = ? AND name != ''", playerId)
        .value_or("Player");
}

// The hash covers the same id and timestamp that the reply carries, so the two must not be
// computed separately.
Json IdFromToken(Context& context, const Fields& fields) {
    const std::string account = RequireAccount(context, fields.OptionalText("token"));
    const std::optional<int> known = OfAccount(context, account);
    const int id = known ? *known : Allocate(context, account);
    const auto timestamp = static_cast<std::int32_t>(UnixSeconds(context.Now));
    return JsonObject{{"id", std::to_string(id)},
                      {"timestamp", timestamp},
                      {"hash", Protocol::PlayerIdHash(context.Secrets.PlayerIdText, id, timestamp)}};
}

// A platform id outranks the player id. One that nobody has resolves to 0, below the range of
// valid ids.
Json HasAccountUuid(Context& context, const Fields& fields) {
    const std::string platformId = fields.OptionalText("platformPlayerId");
    const int player = platformId.empty() ? fields.Int("playerId") : OfPlatformId(context, platformId);
    return !AccountOf(context, player).empty();
}

// Links only when neither side is tied to something else; repeating an existing link succeeds.
Json SaveAccountUuid(Context& context, const Fields& fields) {
    const std::string account = fields.Text("accountUuid");
    const int player = RequireId(fields, "playerId");
    if (!context.Db.Value<int>("SELECT 1 FROM accounts WHERE uuid = ?", account)) {
        return LinkFailure("Unknown account", "", 0);
    }
    if (const std::string other = AccountOf(context, player); !other.empty() && other != account) {
        return LinkFailure("The player belongs to another account", other, player);
    }
    // An unlinked account falls back to this player, so it passes the comparison.
    if (const int other = OfAccount(context, account).value_or(player); other != player) {
        return LinkFailure("The account belongs to another player", account, other);
    }
    // Comes after the checks, so a refused link leaves no new player behind.
    Admit(context, player);
    Bind(context, player, account);
    return JsonObject{{"success", true}, {"linkedAccountUuid", account}, {"linkedPlayerId", player}};
}

// The reply is the id as text, "0" when nobody matches.
Json FindByPlatformId(Context& context, const Fields& fields) {
    return Json(std::to_string(OfPlatformId(context, fields.Text("platformPlayerId"))));
}

// The random id and the timestamp both go into the proof, so they are returned beside the
// encrypted text.
Json LegacyHash(Context& context, const Fields& fields) {
    const std::string id = context.RandomHex(8);
    const std::int64_t timestamp = ToDateTime(context.Now).UnixMilliseconds();
    const std::string proof = Protocol::LegacyProofText(Protocol::LegacySalt(id, fields.Int("targetPlayerId")),
                                                        timestamp, fields.Text("platformPlayerId"));
    return JsonObject{
        {"hash", Protocol::EncryptText(proof, context.Secrets.LegacyCryptoKey)}, {"id", id}, {"timestamp", timestamp}};
}

Json ClearConflictingAccount(Context& context, const Fields& fields) {
    Bind(context, RequireId(fields, "targetPlayerId"), "");
    return JsonObject{{"success", 1}};
}

Json ClearConflictingPlatformId(Context& context, const Fields& fields) {
    const int target = RequireId(fields, "targetPlayerId");
    context.Db.Execute("UPDATE players SET platform_id = NULL WHERE id = ?", target);

    // Read before the unlinking below, which would erase it.
    if (const std::string account = AccountOf(context, target);
        fields.Flag("moveAccountUuidToActor") && !account.empty()) {
        const int actor = RequireId(fields, "actingPlayerId");
        Admit(context, actor);
        // Unlinking first keeps the account from belonging to two players at once. If both ids are
        // the same, the account ends up linked again; in the reverse order it would be lost.
        Bind(context, target, "");
        Bind(context, actor, account);
    }
    return JsonObject{{"success", 1}};
}

Json ValidateAccount(Context& context, const Fields& fields) {
    return StatusReply(context, Require(context, fields));
}

// The row keeps its account, so a token for that account still leads to this id and its Deleted
// status instead of a new player.
Json DeleteAccount(Context& context, const Fields& fields) {
    const int player = Require(context, fields);
    SetStatus(context, player, AccountStatus::Deleted);
    // The name and the logins are freed for a new game. The save stays: only with it does another device of the
    // player learn of the deletion.
    context.Db.Execute("UPDATE players SET name = NULL, platform_id = NULL WHERE id = ?", player);
    context.Db.Execute("DELETE FROM providers WHERE account = ?", AccountOf(context, player));
    context.Db.Execute("DELETE FROM profiles WHERE player = ?", player);
    return StatusReply(context, player);
}

// Empty when no name was chosen; unlike DisplayName, it has no fallback.
Json Name(Context& context, const Fields& fields) {
    return JsonObject{{"playerName", ChosenName(context, RequireId(fields, "playerId"))}};
}

// A taken name is reported in the reply and leaves the old one in place.
Json SetName(Context& context, const Fields& fields) {
    const int player = Require(context, fields);
    const std::string name = fields.Text("playerName");
    if (name.size() > MaxNameLength) throw Refusal("Missing or invalid playerName");

    const bool taken = IsNameTaken(context, player, name);
    if (!taken) context.Db.Execute("UPDATE players SET name = ? WHERE id = ?", name, player);
    return JsonObject{{"nameTaken", taken}};
}

}  // namespace Server::Players
