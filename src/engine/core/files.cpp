/*
 * Wraps POSIX file calls for reading, replacing, appending, listing and locking, and reports most
 * failures as FileError with the system's message. Whole-file writes go to a marked temporary name
 * beside the target and then take the final name in one step, by `rename` to replace or `link` to
 * create. The same mark lets a later cleanup recognize what an interrupted write left behind.
 * Descriptors are closed by their owning objects, also when an exception leaves the function.
 */
#include "engine/core/files.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/no_copies.hpp"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The default argument reads `errno` at the call, before formatting can change it. Callers that
// clean up first must save the value and pass it.
[[noreturn]] void Fail(std::string_view action, const fs::path& path, int error = errno) {
    throw FileError(fmt::format("Cannot {} {}: {}", action, path.string(), std::generic_category().message(error)));
}

// Owns one descriptor; a negative number means that there is none. After `Release` the caller has
// to close it.
class Descriptor : private NoCopies {
public:
    explicit Descriptor(int number) : number(number) {}
    ~Descriptor() {
        if (IsOpen()) close(number);
    }

    bool IsOpen() const { return number >= 0; }
    int Number() const { return number; }
    int Release() { return std::exchange(number, -1); }

private:
    int number;
};

// `write` may take only part of the bytes or be interrupted by a signal, so it is repeated with
// the rest. On false, `errno` still tells why.
bool WriteAll(const Descriptor& file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(file.Number(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(written);
    }
    return true;
}

/// Makes a rename last through a power cut.
void SyncDirectoryOf(const fs::path& file) {
    // Made absolute first because a bare name such as "a.txt" has an empty parent path, which
    // cannot be opened.
    const Descriptor directory(open(fs::absolute(file).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) fsync(directory.Number());
}

/// Marks the files that this program writes and then renames or removes: a copy that a person makes is not named so,
/// whatever the name it is a copy of.
constexpr std::string_view TemporaryMark = ".vantrel-unfinished-";
constexpr std::size_t TemporaryLetters = 6;

/// A name for `mkostemp` beside the file.
std::string TemporaryBeside(const fs::path& file) {
    return file.string() + std::string(TemporaryMark) + std::string(TemporaryLetters, 'X');
}

// Needs at least one character before the mark. A copy with ".backup" added fails: its last six
// letters are "backup", but the text before them ends in a dot and not in the mark.
bool IsTemporaryName(std::string_view name) {
    if (name.size() <= TemporaryMark.size() + TemporaryLetters) return false;
    const std::string_view added = name.substr(name.size() - TemporaryLetters);
    return name.substr(0, name.size() - TemporaryLetters).ends_with(TemporaryMark) &&
           std::ranges::all_of(added, [](unsigned char each) { return std::isalnum(each) != 0; });
}

// Bytes are compared unsigned, so the bytes of non-ASCII UTF-8 characters, 0x80 and up, pass.
bool HasControlCharacter(std::string_view text) {
    return std::ranges::any_of(text, [](unsigned char c) { return c < ' ' || c == 0x7F; });
}

}  // namespace

std::string Files::Read(const fs::path& file) {
    const Descriptor source(open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.IsOpen()) Fail("read", file);
    std::string bytes;
    char block[1 << 16];
    // Zero means the end of the file and stops the loop; -1 counts as true and enters it, where an
    // interrupted read is tried again.
    while (const ssize_t count = read(source.Number(), block, sizeof block)) {
        if (count < 0 && errno != EINTR) Fail("read", file);
        if (count > 0) bytes.append(block, count);
    }
    return bytes;
}

std::optional<std::string> Files::TryRead(const fs::path& file) {
    std::error_code ignored;
    if (!fs::is_regular_file(file, ignored)) return std::nullopt;
    try {
        return Read(file);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void Files::Replace(const fs::path& file, std::string_view bytes) {
    std::string temporary = TemporaryBeside(file);
    const Descriptor target(mkostemp(temporary.data(), O_CLOEXEC));
    if (!target.IsOpen()) Fail("write", file);
    // The order matters: the contents must reach the disk before the rename, or a power cut could
    // leave the final name on incomplete data.
    if (!WriteAll(target, bytes) || fsync(target.Number()) != 0 || rename(temporary.c_str(), file.c_str()) != 0) {
        // Saved because `unlink` may overwrite `errno`.
        const int error = errno;
        unlink(temporary.c_str());
        Fail("write", file, error);
    }
    SyncDirectoryOf(file);
}

void Files::AppendPrivate(const fs::path& file, std::string_view bytes) {
    const Descriptor target(open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    struct stat status{};
    if (!target.IsOpen() || fstat(target.Number(), &status) != 0) Fail("write", file);
    // Access is narrowed before anything is written, so a failure here adds no bytes. Mode 0644,
    // for example, becomes 0600.
    if ((status.st_mode & 077) != 0 && fchmod(target.Number(), status.st_mode & 0700) != 0) Fail("protect", file);
    if (!WriteAll(target, bytes)) Fail("write", file);
}

int Files::RemoveStaleTemporaries(const fs::path& directory) {
    int removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        struct stat status{};
        // `lstat` judges a symbolic link itself and not its target. Mode 0600 is what `mkostemp`
        // gives its files.
        if (!IsTemporaryName(entry.path().filename().string()) || lstat(entry.path().c_str(), &status) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != geteuid() || (status.st_mode & 07777) != 0600) {
            continue;
        }
        if (unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool Files::CreateIfAbsent(const fs::path& file, std::string_view contents) {
    std::error_code ignored;
    // Most calls find the name taken, and need not write anything to learn it.
    if (fs::exists(file, ignored)) return false;
    // An error here can be ignored, since creating the temporary file then fails and reports it.
    fs::create_directories(file.parent_path(), ignored);
    // Written beside and linked into place, which fails when the name is taken.
    std::string temporary = TemporaryBeside(file);
    const Descriptor written(mkostemp(temporary.data(), O_CLOEXEC));
    if (!written.IsOpen()) Fail("create", file);
    const bool linked = WriteAll(written, contents) && link(temporary.c_str(), file.c_str()) == 0;
    const int error = errno;
    // Removed in either case: after a successful link the file has two names, and the contents
    // live on under the final one.
    unlink(temporary.c_str());
    if (linked) return true;
    // Another process took the name after the check above, which is an ordinary loss of the race
    // and no error.
    if (error == EEXIST) return false;
    Fail("create", file, error);
}

void Files::CreatePrivateDirectory(const fs::path& directory) {
    std::error_code error;
    // Only a newly created folder gets its permissions set; one that already exists keeps its own.
    if (fs::create_directories(directory, error)) fs::permissions(directory, fs::perms::owner_all, error);
    if (error) Fail("create", directory, error.value());
}

void Files::RequireRoom(const fs::path& directory) {
    // About what a start writes before it can tell the player anything.
    constexpr std::size_t Room = 64 * 1024;
    // The probe's name carries the temporary mark, so `RemoveStaleTemporaries` can clear it if the
    // program dies before the `unlink`.
    std::string probe = TemporaryBeside(directory / ".room");
    const Descriptor file(mkostemp(probe.data(), O_CLOEXEC));
    int error = file.IsOpen() ? 0 : errno;
    if (file.IsOpen()) {
        if (!WriteAll(file, std::string(Room, '\0'))) error = errno;
        unlink(probe.c_str());
    }
    if (error == 0) return;
    throw FileError(fmt::format(
        "The game cannot save anything in {} ({}). Make sure that its disk has free space and can be written, then "
        "start the game again.",
        directory.string(), std::generic_category().message(error)));
}

std::vector<fs::path> Files::List(const fs::path& directory, std::string_view extension) {
    std::vector<fs::path> files;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, missing)) {
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::ranges::sort(files);
    return files;
}

std::optional<fs::path> Files::SafeJoin(const fs::path& root, std::string_view relative) {
    const fs::path path(relative);
    // Whole parts are compared, so "a..b" is allowed while "a/../b" is not.
    const bool climbs = std::ranges::any_of(path, [](const fs::path& part) { return part == ".."; });
    // An absolute path must be refused because joining it with `/` would discard the root.
    if (path.empty() || path.is_absolute() || climbs || HasControlCharacter(relative)) return std::nullopt;
    return root / path;
}

bool Files::IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
           !HasControlCharacter(name);
}

const fs::path& Files::InstallDirectory() {
    // Worked out once, on first use: an executable at /opt/game/bin/run gives /opt/game.
    static const fs::path directory = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    return directory;
}

fs::path Files::AssetsDirectory() {
    return InstallDirectory() / "assets";
}

fs::path Files::ContentDirectory() {
    return InstallDirectory() / "content";
}

fs::path Files::GeneratedDirectory() {
    return InstallDirectory() / "generated";
}

fs::path Files::DefaultDataDirectory() {
    // A relative XDG_DATA_HOME is passed over in favor of HOME, so the result does not depend on
    // the working directory through it.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return fs::path(data) / "vantrel";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/vantrel";
    throw FileError("Cannot find a data directory: neither XDG_DATA_HOME nor HOME is set");
}

DirectoryLock::DirectoryLock(const fs::path& directory, bool waits) {
    Files::CreatePrivateDirectory(directory);
    // Held by a `Descriptor` until the lock succeeds, because a constructor that throws never runs
    // its own class's destructor.
    Descriptor held(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!held.IsOpen()) Fail("open", directory);
    int locked;
    do {
        // Without `waits`, a lock held elsewhere fails at once with EWOULDBLOCK, which gets its
        // own message below.
        locked = flock(held.Number(), waits ? LOCK_EX : LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno != EWOULDBLOCK) Fail("lock", directory);
        throw FileError(fmt::format("{} is in use by another running copy", directory.string()));
    }
    descriptor = held.Release();
}

DirectoryLock::~DirectoryLock() {
    // Closing the descriptor lets go of the lock. The system does the same when the process ends,
    // so a crash leaves no stale lock.
    close(descriptor);
}

TemporaryDirectory::TemporaryDirectory() {
    std::string name = fs::temp_directory_path() / "vantrel-XXXXXX";
    // `mkdtemp` replaces the X's inside `name` itself, so the path can be taken from it only
    // afterwards.
    if (!mkdtemp(name.data())) Fail("create", name);
    path = name;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path, ignored);
}

}  // namespace Engine
