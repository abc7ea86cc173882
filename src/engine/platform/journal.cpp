/*
 * Appends timestamped JSON lines to a file whose path is fixed at construction, and reads them
 * back.
 */
#include "engine/platform/journal.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"

namespace Engine {

Journal::Journal(std::string_view fileName, std::uintmax_t maxSize)
    : file(Device().DataDirectory() / fileName), maxSize(maxSize) {}

void Journal::Append(JsonObject entry) {
    entry["time"] = Time().UtcNow().ToIso8601();
    const std::string line = WriteJson(entry) + '\n';
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // With a limit of 100, a file of 90 bytes takes a line of 10 but is moved aside for one of 11.
    // A missing file sets the error and skips this.
    if (!error && size + line.size() > maxSize) std::filesystem::rename(file, file.string() + ".old", error);
    try {
        Files::AppendPrivate(file, line);
    } catch (const FileError&) {
        // A full or read-only disk loses the line; logging it here would only ask for another.
    }
}

std::vector<JsonObject> Journal::Entries() const {
    std::vector<JsonObject> entries;
    for (const std::string& line : Split(Files::TryRead(file).value_or(""), '\n', EmptyParts::Drop)) {
        // A line that does not parse, such as one cut short, is skipped.
        if (const auto entry = ParseJson(line)) entries.push_back(AsObject(*entry));
    }
    return entries;
}

}  // namespace Engine
