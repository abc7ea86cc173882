#include "backend/content.hpp"

#include "backend/database.hpp"
#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"

namespace Server {

using namespace Engine;

namespace {

constexpr const char* StringsRecord = "strings";
constexpr const char* PortalRecord = "PortalConfigData";
/// A returning player is still paid for an event that ended this many events ago.
constexpr int EndedPortalEvents = 13;
/// Two, so that one is still announced when the running event ends during play.
constexpr int UpcomingPortalEvents = 2;

Content::Record MakeRecord(std::string text, bool isJson) {
    std::string hash = HexEncode(Md5(text));
    return {.Text = std::move(text), .Hash = std::move(hash), .IsJson = isJson};
}

Json ParseOrThrow(std::string_view name, std::string_view text) {
    std::string error;
    std::optional<Json> json = ParseJson(text, &error);
    if (!json) throw std::runtime_error(fmt::format("{} is not JSON: {}", name, error));
    return std::move(*json);
}

/// The authored entries are a rotation: each takes its turn, under a save name of its own every time.
JsonArray LayPortalEvents(const JsonArray& rotation, int current) {
    JsonArray schedule;
    const int count = static_cast<int>(rotation.size());
    for (int period = current - EndedPortalEvents; period <= current + UpcomingPortalEvents; ++period) {
        JsonObject entry = AsObject(rotation[((period - 1) % count + count) % count]);
        const std::string saveName = AsText(Member(entry, "SaveName"));
        entry["SaveName"] = fmt::format("{}_{}", saveName, period);
        entry["StartTimestamp"] = UnixSeconds(Calendar::PortalEvents.Start(period));
        entry["EndTimestamp"] = UnixSeconds(Calendar::PortalEvents.End(period));
        schedule.push_back(std::move(entry));
    }
    return schedule;
}

bool IsRotation(const JsonArray& entries) {
    return !entries.empty() &&
           std::ranges::all_of(entries, [](const Json& entry) { return AsInt64(Member(entry, "EndTimestamp")) == 0; });
}

}  // namespace

Content::Content(std::filesystem::path directory, Database& database)
    : directory(std::move(directory)), database(database) {}

const Content::RecordMap& Content::Records(Time now) {
    const int period = Calendar::PortalEvents.At(now);
    if (portalPeriod != period) {
        if (const JsonArray& entries = AsArray(Member(Data(PortalRecord), "PortalConfigs")); IsRotation(entries)) {
            const JsonObject schedule{{"PortalConfigs", LayPortalEvents(entries, period)}};
            Loaded()[PortalRecord] = MakeRecord(WriteJson(schedule), true);
        }
        portalPeriod = period;
    }
    return Loaded();
}

const Json& Content::Data(const std::string& name) {
    if (const auto known = parsedRecords.find(name); known != parsedRecords.end()) return known->second;
    const auto record = Loaded().find(name);
    Json json = record != Loaded().end() ? ParseOrThrow(name, record->second.Text) : Json();
    return parsedRecords[name] = std::move(json);
}

const Json& Content::File(const std::string& name) {
    if (const auto known = parsedFiles.find(name); known != parsedFiles.end()) return known->second;
    const std::optional<std::string> text = Files::TryRead(directory / name);
    Json json = text ? ParseOrThrow(name, *text) : Json();
    return parsedFiles[name] = std::move(json);
}

void Content::Prepare(Time now) {
    Records(now);
    File(FeaturesFile);
}

void Content::Override(std::string_view name, const std::optional<std::string>& text) {
    database.Execute("REPLACE INTO record_overrides VALUES (?, ?, ?)", name, !text, text.value_or(""));
    records.reset();
    parsedRecords.clear();
    portalPeriod.reset();
}

Content::RecordMap& Content::Loaded() {
    if (records) return *records;

    RecordMap loaded;
    for (const std::filesystem::path& file : Files::List(directory / "data")) {
        const bool isJson = file.extension() == ".json";
        if (isJson || file.extension() == ".txt") loaded[file.stem().string()] = MakeRecord(Files::Read(file), isJson);
    }
    loaded[StringsRecord] = MakeRecord(JoinedStrings(), false);

    for (auto& [name, deleted, text] :
         database.Rows<std::string, bool, std::string>("SELECT name, deleted, text FROM record_overrides")) {
        Record& record = loaded[name];
        record = MakeRecord(std::move(text), record.IsJson);
        if (deleted) loaded.erase(name);
    }
    records = std::move(loaded);
    return *records;
}

std::string Content::JoinedStrings() const {
    std::string table;
    for (const std::filesystem::path& file : Files::List(directory / "strings", ".csv")) {
        table += Files::Read(file);
        if (!table.empty() && !table.ends_with('\n')) table += '\n';
    }
    return table;
}

}  // namespace Server
