/*
 * Answers the start-up requests of a game client: server version and clock, feature flags, game
 * data files, messages and player credits. The handlers take the request context and return JSON
 * or a whole response, built from database settings, table rows and the game data records that
 * apply at the context's time. The manifest and the download share one function for file names, so
 * a name that the first hands out is one that the second accepts. Credits take two calls in order:
 * PlayerCredits marks the rows it hands out, and ClaimPlayerCredits deletes the marked ones.
 */
#include "backend/services.hpp"
#include "engine/core/text.hpp"

namespace Server::StartUp {

namespace {

/// The game checks a ".csv" against its name and parses anything else as JSON, so every plain text is a ".csv".
std::string FileName(std::string_view name, const Content::Record& record) {
    // A JSON record named "cards" with the hash "ab12" becomes "cards-ab12.json", any other record
    // "ab12.csv". Both forms carry the hash, so a new hash gives a new name.
    return record.IsJson ? fmt::format("{}-{}.json", name, record.Hash) : record.Hash + ".csv";
}

Json StoredJson(const std::optional<std::string>& text) {
    // A missing text and one that does not parse both give a default Json, so callers cannot tell
    // the two apart.
    return text ? ParseJson(*text).value_or(Json()) : Json();
}

}  // namespace

std::string RequiredVersion(Context& context) {
    return context.Db.Setting(MinimumVersionSetting).value_or("0.0.0");
}

Json ServerTime(Context& context, const Fields&) {
    return Json(ToDateTime(context.Now).Format("yyyy-MM-ddHH:mm:ss"));
}

Json MinimumVersion(Context& context, const Fields&) {
    return Json(RequiredVersion(context));
}

Json GameDataMethod(Context& context, const Fields&) {
    return JsonObject{{"UseNewGameDataManagement", context.Db.Setting(DataMethodSetting).value_or("1")}};
}

Json Manifest(Context& context, const Fields&) {
    JsonObject manifest;
    for (const auto& [name, record] : context.GameData.Records(context.Now)) manifest[name] = FileName(name, record);
    return JsonObject{{"Manifest", std::move(manifest)}};
}

Response GameDataFile(Context& context, const Request& request) {
    const std::vector<std::string> pieces = Split(request.Path().substr(GameDataPath.size()), '/');
    const Content::RecordMap& records = context.GameData.Records(context.Now);
    // The path must hold exactly a record name and a file name. Any other number of pieces counts
    // as not found.
    const auto found = pieces.size() == 2 ? records.find(pieces[0]) : records.end();
    // The first test also guards pieces[1], which exists only when there were two pieces.
    // Comparing the whole name refuses a file name with an outdated hash.
    if (found == records.end() || FileName(found->first, found->second) != pieces[1]) {
        throw Refusal("Not found", Status::NotFound);
    }
    return TextResponse(found->second.Text);
}

Json PropertyListFiles(Context& context, const Fields& fields) {
    const std::optional<Json> held = ParseJson(fields.Text("files"));
    if (!held || !held->is_array()) throw Refusal("Missing or invalid files");
    // When the client lists a name twice, the later version wins.
    std::map<std::string, std::string> heldVersions;
    for (const Json& file : held->get_array()) {
        heldVersions[Fields(file).Text("name")] = Fields(file).OptionalText("fileVersion");
    }

    const Content::RecordMap& records = context.GameData.Records(context.Now);
    // Stands in for names without a record, so that they run through the same comparison and are
    // answered with "deleted" set.
    const Content::Record missing;
    JsonArray changes;
    for (const auto& [name, version] : heldVersions) {
        const auto found = records.find(name);
        const Content::Record& record = found == records.end() ? missing : found->second;
        // An unchanged file is left out of the answer. Names the client did not list are not
        // reported at all.
        if (record.Hash == version) continue;
        changes.push_back(JsonObject{{"name", name},
                                     {"data", record.Text},
                                     {"checksum", 0},
                                     {"extension", record.IsJson ? "json" : "csv"},
                                     {"deleted", found == records.end()},
                                     {"modify_ts", UnixSeconds(context.Now)},
                                     {"client_version", record.Hash}});
    }
    return JsonObject{{"files", std::move(changes)}};
}

Json Features(Context& context, const Fields&) {
    JsonObject features = AsObject(context.GameData.File(Content::FeaturesFile));
    for (const auto& [name, feature] :
         context.Db.Rows<std::string, std::string>("SELECT name, feature FROM feature_overrides")) {
        // Applied after the file, so a database row replaces the file's feature of the same name.
        features[name] = StoredJson(feature);
    }
    return features;
}

Json CrashReportConfig(Context&, const Fields&) {
    return JsonObject{{"sampleRate", 1}, {"sampleTransactionRate", 1}};
}

Json ServerMessage(Context& context, const Fields&) {
    return StoredJson(context.Db.Setting(ServerMessageSetting));
}

Json PlayerCredits(Context& context, const Fields& fields) {
    const int player = Players::Require(context, fields);
    JsonArray credits;
    for (const auto& [credit] :
         context.Db.Rows<std::string>("SELECT credit FROM credits WHERE player = ? ORDER BY id", player)) {
        credits.push_back(StoredJson(credit));
    }
    // Even an empty list makes the game open its popup.
    if (credits.empty()) return JsonObject();

    // The query above does not look at the mark, so credits are handed out again until they are
    // claimed. The claim deletes only marked rows, and a credit without the mark survives it.
    context.Db.Execute("UPDATE credits SET handed_out = 1 WHERE player = ?", player);
    return JsonObject{{"creditData", std::move(credits)}};
}

Json ClaimPlayerCredits(Context& context, const Fields& fields) {
    context.Db.Execute("DELETE FROM credits WHERE player = ? AND handed_out", Players::Require(context, fields));
    return JsonObject{{"success", 1}};
}

Response MaintenanceStatus(Context& context, const Request&) {
    // Without a setting the answer is an empty object.
    return JsonResponse(StoredJson(context.Db.Setting(MaintenanceSetting).value_or("{}")));
}

}  // namespace Server::StartUp
