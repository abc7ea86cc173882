/*
 * Reads and decodes the cached game data files in time slices, before they are asked for. Start
 * lists the cache directory, Read works down that list a file at a time, and Take gives out each
 * text once. Whatever was skipped, not reached or changed in between, Take reads from disk itself,
 * so reading ahead saves time but no result depends on it.
 */
#include "app/data/game_data_read_ahead.hpp"

#include "engine/core/settings.hpp"
#include "engine/platform/device.hpp"
#include "framework/storage/file_util.hpp"

namespace Halvery::Vantrel {
namespace {

namespace fs = std::filesystem;

constexpr FileFlags StoredFileFlags = FileFlags::Compressed | FileFlags::SimpleEncryption;
// Before any file is read: what a stored byte costs on a busy machine.
constexpr Seconds FirstGuessPerByte{100e-9};

}  // namespace

fs::path GameDataCacheDirectory() {
    return Device().DataDirectory() / "GameData";
}

std::optional<std::string> ReadStoredGameData(const fs::path& file) {
    try {
        return FileUtil::ReadFile(file, StoredFileFlags, Settings::Get("GAME_DATA_FILE_PASSWORD"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void GameDataReadAhead::Start() {
    Drop();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(GameDataCacheDirectory(), ignored)) {
        if (entry.is_regular_file(ignored)) files.push_back(entry.path());
    }
}

void GameDataReadAhead::Read(Seconds slice, Seconds left) {
    WorkInSlice(slice, left, [this] { return !IsDone(); }, [this](Seconds rest) { ReadNext(rest); });
}

void GameDataReadAhead::ReadNext(Seconds left) {
    const auto start = WorkTime();
    // The index moves on first, so a file given up below is not tried again and the loop in Read
    // comes to an end.
    const fs::path& file = files[next++];
    // Taken before the read, so a file rewritten meanwhile no longer matches in Take.
    const std::optional<Stamp> stamp = StampOf(file);
    if (!stamp) return;
    const auto bytes = double(stamp->Size);
    // At the first guess a file of 2,000,000 bytes costs 0.2 s and is left to Take when less
    // remains.
    if (reading.Likely(bytes, FirstGuessPerByte * bytes) > left) return;
    read[file.filename().string()] = {*stamp, ReadStoredGameData(file)};
    reading.Add(WorkTime() - start, bytes);
}

std::optional<std::string> GameDataReadAhead::Take(const fs::path& file) {
    const auto found = read.find(file.filename().string());
    if (found == read.end()) return ReadStoredGameData(file);
    ReadFile taken = std::move(found->second);
    read.erase(found);
    // A deleted file has no stamp, which also counts as different.
    if (StampOf(file) != taken.Found) return ReadStoredGameData(file);
    return std::move(taken.Text);
}

void GameDataReadAhead::Drop() {
    files.clear();
    next = 0;
    read.clear();
}

std::optional<GameDataReadAhead::Stamp> GameDataReadAhead::StampOf(const fs::path& file) {
    std::error_code failure;
    const auto size = fs::file_size(file, failure);
    if (failure) return std::nullopt;
    const auto modified = fs::last_write_time(file, failure);
    if (failure) return std::nullopt;
    return Stamp{size, modified};
}

}  // namespace Halvery::Vantrel
