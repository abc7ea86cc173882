#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/work_slice.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Where the files that the game data manifest names are kept once downloaded.
std::filesystem::path GameDataCacheDirectory();
/// The text of a file of game data as it is stored; none when it is missing or cannot be decoded.
std::optional<std::string> ReadStoredGameData(const std::filesystem::path& file);

/// The files in the game data cache, read and decoded while the logos stand still, so that the start-up chain finds
/// them ready. Each is kept with the size and modification time its file had then: one changed since is read again.
/// The application's one is `Global<GameDataReadAhead>()`.
class GameDataReadAhead {
public:
    /// Lists the files that the cache holds now, to be read by `Read`.
    void Start();
    /// Reads the next files for about `slice`, and at least one. What would likely take longer than `left` is passed
    /// over, to be read when the chain asks for it.
    void Read(Seconds slice, Seconds left);
    bool IsDone() const { return next == files.size(); }
    bool HoldsAny() const { return !read.empty(); }

    /// As ReadStoredGameData: what was read ahead, if the file is as it was then, else read now. Handed out once.
    std::optional<std::string> Take(const std::filesystem::path& file);
    /// Forgets all that was read and not taken.
    void Drop();

private:
    struct Stamp {
        std::uintmax_t Size = 0;
        std::filesystem::file_time_type Modified;

        bool operator==(const Stamp&) const = default;
    };

    struct ReadFile {
        Stamp Found;
        std::optional<std::string> Text;
    };

    static std::optional<Stamp> StampOf(const std::filesystem::path& file);
    void ReadNext(Seconds left);

    std::vector<std::filesystem::path> files;
    std::size_t next = 0;
    /// By file name.
    std::map<std::string, ReadFile> read;
    /// By the stored byte.
    WorkPace reading;
};

}  // namespace Halvery::Vantrel
