/*
 * Stores, returns and migrates the players' saved games, one row for each player, along with
 * separate backups. Update takes an upload only if Objection finds nothing against it, and Get
 * returns the row in the form the client can read. Migrate merges the save behind a one-time code
 * into the player's own and writes it through Replace, which skips those objections. A save is
 * kept either as plain text or as compressed Base64, with a flag beside it, so whoever needs the
 * contents goes through Unpack first.
 */
#include "backend/services.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"

namespace Server::Saves {

namespace {

// The most that a compressed save may inflate to, 16,777,216 bytes, so that a small upload cannot
// fill the memory.
constexpr std::size_t MaxSaveSize = 16 * 1024 * 1024;

// The parameters stand in the order of the selected columns, since PlainText applies this function
// straight to a row. A decoding error becomes a Refusal, which the client sees as a bad request of
// its own and not as a server failure.
std::string Unpack(const std::string& text, bool compressed) {
    try {
        return compressed ? Inflate(Base64Decode(text), MaxSaveSize) : text;
    } catch (const CodecError&) {
        throw Refusal("Unreadable playerData");
    }
}

/// Why an upload may not replace the stored save; empty when it may.
std::string_view Objection(Context& context, int player, const Fields& upload) {
    if (Players::StatusOf(context, player) != AccountStatus::Active) return "the account is not active";
    // A player without a row counts as one with no play time and no pending restore.
    const auto [playTime, forceRestore] =
        context.Db.Row<int, bool>("SELECT play_time, force_restore FROM saves WHERE player = ?", player)
            .value_or(std::tuple(0, false));
    // Stands before the next check so that forceUpdate cannot override a pending restore.
    if (forceRestore) return "the server's copy must be restored first";
    // Equal play time passes, so the same save can be sent twice. Against a stored 500, an upload
    // of 499 is turned down unless it sets forceUpdate.
    if (!upload.Flag("forceUpdate") && upload.Int("totalPlayTime") < playTime) return "the server's copy is newer";
    return {};
}

// Accepts hex digits in groups of 8-4-4-4-12, or 32 in one group, and no braces. An empty group
// passes the digit test but spoils the list of lengths.
bool IsGuid(std::string_view text) {
    const auto isDigit = [](unsigned char c) { return std::isxdigit(c) != 0; };
    std::vector<std::size_t> lengths;
    for (const std::string& group : Split(text, '-')) {
        if (!std::ranges::all_of(group, isDigit)) return false;
        lengths.push_back(group.size());
    }
    return lengths == std::vector<std::size_t>{8, 4, 4, 4, 12} || lengths == std::vector<std::size_t>{32};
}

std::optional<std::string> FormField(const Request& request, std::string_view name) {
    const std::vector<std::string> type = Split(request.Header("Content-Type"), "boundary=");
    // Anything but exactly one boundary gives no field at all.
    if (type.size() != 2) return std::nullopt;
    // The boundary may be quoted and followed by further parameters: boundary="abc"; x=y gives a
    // line break and --abc. As that line break belongs to the delimiter, it does not end up in the
    // field's text.
    const std::string delimiter = "\r\n--" + Trim(Split(type[1], ';').front(), "\" ");

    constexpr std::string_view HeadersEnd = "\r\n\r\n";
    // The first delimiter opens the body with no line break before it, so one is added to let it
    // match like the others.
    const std::vector<std::string> parts = Split("\r\n" + request.Body, delimiter);
    // What follows the last delimiter is no part, or one that was cut short.
    for (const std::string& part : parts | std::views::take(parts.size() - 1)) {
        const auto end = part.find(HeadersEnd);
        // The space before name keeps a header with filename="playerData" from matching.
        if (end != std::string::npos && Contains(part.substr(0, end), fmt::format(" name=\"{}\"", name))) {
            return part.substr(end + HeadersEnd.size());
        }
    }
    return std::nullopt;
}

/// The progress comes from the migrated save; who the player is comes from the current one.
std::optional<std::string> Merge(int player, std::string_view currentText, std::string_view migratedText) {
    // A player without a save arrives here with an empty text, which becomes a null value.
    const Json current = ParseJson(currentText).value_or(Json());
    std::optional<Json> migrated = ParseJson(migratedText);
    if (!migrated || !migrated->is_object()) return std::nullopt;

    JsonObject& merged = migrated->get_object();
    for (const char* key : {"playerName", "playerGUID", "gkPlayerId"}) {
        // Erased even when the current save has no such member, so that the other save's identity
        // never carries over.
        merged.erase(key);
        if (const Json* value = FindMember(current, key)) merged[key] = *value;
    }
    // Added in 64 bits, as the sum of two ints may not fit in one. 300 and 500 make 800, so the
    // merged save does not count as older than either source.
    const std::int64_t playTime =
        std::int64_t{AsInt(Member(current, "totalPlayTime"))} + AsInt(Member(merged, "totalPlayTime"));
    merged["totalPlayTime"] = playTime;
    merged["pvpPlayerId"] = player;
    return WriteJson(merged);
}

// Returned and not thrown, so the game gets an ordinary reply whose errorFlags name the cause.
Json MigrationFailure(std::string_view flag) {
    return JsonObject{{"error", 1}, {"success", 0}, {"errorFlags", JsonObject{{flag, true}}}};
}

Json MigrationSuccess(std::string_view save) {
    return JsonObject{{"error", 0}, {"success", 1}, {"mergedPlayerData", save}};
}

}  // namespace

std::optional<std::string> PlainText(Context& context, int playerId) {
    const auto row = context.Db.Row<std::string, bool>("SELECT text, compressed FROM saves WHERE player = ?", playerId);
    if (!row) return std::nullopt;
    return std::apply(Unpack, *row);
}

// Overwrites the save without asking Objection. Text that does not parse is stored with a play
// time of 0.
void Replace(Context& context, int playerId, std::string_view text, bool forceRestore) {
    Players::Admit(context, playerId);
    const int playTime = AsInt(Member(ParseJson(text).value_or(Json()), "totalPlayTime"));
    // On conflict the third column, which Update fills from optedOut, keeps its value; only a new
    // row starts it at 0. The values go by position and so depend on the order of the table's
    // columns.
    context.Db.Execute(
        "INSERT INTO saves VALUES (?1, ?2, 0, ?3, 0, ?4) "
        "ON CONFLICT DO UPDATE SET play_time = ?2, force_restore = ?3, compressed = 0, text = ?4",
        playerId, playTime, forceRestore, text);
}

Json Update(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    // A message with no save and forceRestore set to false ends a pending restore. Until the flag
    // is cleared, Objection turns down every upload.
    if (!fields.Has("playerData") && fields.Has("forceRestore") && !fields.Flag("forceRestore")) {
        context.Db.Execute("UPDATE saves SET force_restore = 0 WHERE player = ?", player);
        return JsonObject{{"success", 1}};
    }

    const std::string text = fields.Text("playerData");
    const bool compressed = fields.Flag("compressData");
    // Unpacked only to check it and to read the platform id; the row below keeps the text as it
    // was sent.
    const std::optional<Json> save = ParseJson(Unpack(text, compressed));
    if (!save || !save->is_object()) throw Refusal("Unreadable playerData");
    if (const std::string_view objection = Objection(context, player, fields); !objection.empty()) {
        return JsonObject{{"error", objection}};
    }

    context.Db.Execute("REPLACE INTO saves VALUES (?, ?, ?, 0, ?, ?)", player, fields.Int("totalPlayTime"),
                       fields.Flag("optedOut"), compressed, text);
    // A platform id that another player holds stays there until the conflict is cleared.
    context.Db.Execute("UPDATE OR IGNORE players SET platform_id = nullif(?, '') WHERE id = ?",
                       AsText(Member(*save, "gkPlayerId")), player);
    return JsonObject{{"success", 1}};
}

// Takes the id as it stands, without Players::Require, and answers null when there is no save.
Json Get(Context& context, const Fields& fields) {
    const int player = fields.Int("playerId");
    const auto row = context.Db.Row<std::string, bool, int>(
        "SELECT text, compressed, force_restore FROM saves WHERE player = ?", player);
    if (!row) return nullptr;

    const auto& [text, compressed, forceRestore] = *row;
    // The text stays compressed only if it is stored that way and the client asks for it. A plain
    // save is never compressed for the reply, and compressData appears only when the text really
    // is.
    const bool stayCompressed = compressed && fields.Flag("compressData");
    JsonObject state{{"forceRestore", forceRestore},
                     {"accountStatus", static_cast<int>(Players::StatusOf(context, player))},
                     {"playerData", Unpack(text, compressed && !stayCompressed)}};
    if (stayCompressed) state["compressData"] = 1;
    return state;
}

Json Migrate(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    const std::string code = fields.OptionalText("migrationCode");
    const auto row = context.Db.Row<int, std::string>("SELECT used_by, save FROM migration_codes WHERE code = ?", code);
    if (!row) return MigrationFailure("invalidCode");

    const auto& [usedBy, save] = *row;
    const std::string current = PlainText(context, player).value_or("");
    if (usedBy != 0) {
        // Until the player has saved again, the same code is a retry whose first answer was lost.
        return usedBy == player && current == save ? MigrationSuccess(save) : MigrationFailure("codeAlreadyUsed");
    }

    // Merged before anything is written, so an unreadable save leaves the code unused.
    const std::optional<std::string> merged = Merge(player, current, save);
    if (!merged) return MigrationFailure("unreadableSave");
    Replace(context, player, *merged, false);
    // The code's row now holds the merged text in place of the original. That is what the retry
    // check above compares with the player's save.
    context.Db.Execute("UPDATE migration_codes SET used_by = ?, save = ? WHERE code = ?", player, *merged, code);
    return MigrationSuccess(*merged);
}

Response StoreBackup(Context& context, const Request& request) {
    const std::string guid = request.Query("playerId");
    if (!IsGuid(guid)) throw Refusal("Missing or invalid playerId");
    const std::optional<std::string> text = FormField(request, "playerData");
    if (!text) throw Refusal("Missing playerData");

    const std::string name = ToLower(guid) + ".txt";
    // Lower case gives one GUID one name, however it was typed. A row that breaks a uniqueness
    // rule is dropped without an error, and the reply is the name either way.
    context.Db.Execute("INSERT OR IGNORE INTO backups VALUES (?, ?)", name, *text);
    return TextResponse(name);
}

}  // namespace Server::Saves
