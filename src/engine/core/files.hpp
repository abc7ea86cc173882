#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/no_copies.hpp"

namespace Engine {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Files {

/// Throws FileError.
std::string Read(const std::filesystem::path& file);
std::optional<std::string> TryRead(const std::filesystem::path& file);

/// Creates or replaces a file that only its owner can read. The old contents stay whole until the new ones are safely
/// on disk. Throws FileError, also when the folder is missing.
void Replace(const std::filesystem::path& file, std::string_view bytes);

/// Adds to the end of a file that only its owner can read, creating it when it is missing; a file that others could
/// read keeps its contents and loses their access. Throws FileError.
void AppendPrivate(const std::filesystem::path& file, std::string_view bytes);

/// Removes what `Replace` and `CreateIfAbsent` leave in the folder when the program dies while writing: a file of its
/// own whose name carries the program's mark and six letters or digits ("pdatafile.vantrel-unfinished-Xa3k9Q"). Call
/// it only while no other program can be writing there. Nothing else, and nothing in folders below, is touched: a copy
/// of a file ("pdatafile.backup"), whatever its mode, stays. Answers how many it removed.
int RemoveStaleTemporaries(const std::filesystem::path& directory);

/// Creates a file that only its owner can read, with its folder, unless the file exists: true when this call created
/// it, so of several processes that race for one name exactly one wins. A reader finds the winner's contents whole,
/// never an empty or half-written file. Throws FileError when the file cannot be created.
bool CreateIfAbsent(const std::filesystem::path& file, std::string_view contents = {});

/// Creates a folder, with its parents, that only its owner can enter. Throws FileError.
void CreatePrivateDirectory(const std::filesystem::path& directory);

/// Throws FileError, in words for the player, when the folder has no room for a small file or cannot be written.
void RequireRoom(const std::filesystem::path& directory);

/// Every file below a folder that has the extension (".xml"; empty for all), sorted. Empty when the folder is missing.
std::vector<std::filesystem::path> List(const std::filesystem::path& directory, std::string_view extension = {});

/// For names that come from a server, a save or game data: nothing when `relative` is empty, absolute or has a ".."
/// part.
std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& root, std::string_view relative);
/// A single file name: not empty, "." or "..", and without separators or control characters.
bool IsPlainName(std::string_view name);

/// The folder above the executable's bin/, which holds the three below.
const std::filesystem::path& InstallDirectory();
std::filesystem::path AssetsDirectory();
std::filesystem::path ContentDirectory();
std::filesystem::path GeneratedDirectory();

/// $XDG_DATA_HOME/vantrel, or its equivalent in the home folder. Not created.
std::filesystem::path DefaultDataDirectory();

}  // namespace Files

/// Keeps a second copy of the program out of a folder for as long as it lives.
class DirectoryLock : private NoCopies {
public:
    /// Creates the folder when it is missing. Throws FileError when it is already locked, unless `waits`: then it
    /// waits for the other to let go.
    explicit DirectoryLock(const std::filesystem::path& directory, bool waits = false);
    ~DirectoryLock();

private:
    int descriptor = -1;
};

/// A new, empty folder that is removed with everything in it.
class TemporaryDirectory : private NoCopies {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

}  // namespace Engine
