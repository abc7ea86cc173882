#include "engine/platform/journal.hpp"

#include <fstream>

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
    if (!error && size + line.size() > maxSize) std::filesystem::rename(file, file.string() + ".old", error);
    std::ofstream(file, std::ios::app) << line;
}

std::vector<JsonObject> Journal::Entries() const {
    std::vector<JsonObject> entries;
    for (const std::string& line : Split(Files::TryRead(file).value_or(""), '\n', EmptyParts::Drop)) {
        if (const auto entry = ParseJson(line)) entries.push_back(AsObject(*entry));
    }
    return entries;
}

}  // namespace Engine
