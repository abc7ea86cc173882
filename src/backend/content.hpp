#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "backend/calendar.hpp"
#include "engine/core/json.hpp"

namespace Server {

class Database;

/// The content folder as it is served. Nothing is read or parsed before it is asked for or prepared.
class Content {
public:
    struct Record {
        std::string Text;
        /// The MD5 of the text.
        std::string Hash;
        bool IsJson = true;
    };
    using RecordMap = std::map<std::string, Record, std::less<>>;

    static constexpr const char* FeaturesFile = "features.json";

    Content(std::filesystem::path directory, Database& database);

    /// Every game data record, with the portal events laid around `now`.
    const RecordMap& Records(Time now);
    /// A record as it was authored; null when there is none.
    const Engine::Json& Data(const std::string& name);
    /// A JSON file beside the records; null when there is none.
    const Engine::Json& File(const std::string& name);
    /// Reads and hashes every record, and the feature flags, now rather than when first asked for.
    void Prepare(Time now);

    void Override(std::string_view name, const std::optional<std::string>& text);

private:
    RecordMap& Loaded();
    std::string JoinedStrings() const;

    std::filesystem::path directory;
    Database& database;
    std::optional<RecordMap> records;
    std::map<std::string, Engine::Json> parsedRecords;
    std::map<std::string, Engine::Json> parsedFiles;
    std::optional<int> portalPeriod;
};

}  // namespace Server
