#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"

namespace Engine {

/// A file in the data directory with one JSON object a line. When it is full it becomes "<name>.old" and starts afresh.
/// Writing is best effort and never fails its caller.
class Journal {
public:
    static constexpr std::uintmax_t DefaultMaxSize = 512 << 10;

    explicit Journal(std::string_view fileName, std::uintmax_t maxSize = DefaultMaxSize);

    /// Adds the member "time".
    void Append(JsonObject entry);
    /// What the current file holds, oldest first.
    std::vector<JsonObject> Entries() const;

private:
    std::filesystem::path file;
    std::uintmax_t maxSize;
};

}  // namespace Engine
