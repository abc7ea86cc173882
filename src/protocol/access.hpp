#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// How a client proves that it may use a back end at all. A back end started by the game knows only the game's own
/// key, which never leaves its process; one started apart keeps its key in a file of its data folder that only its
/// owner can read.
namespace Protocol {

/// The header of every request that carries the key.
inline constexpr std::string_view AccessKeyHeader = "X-Access-Key";
/// The file in a back end's data folder that holds its key.
inline constexpr std::string_view AccessKeyFile = "access.key";

/// The data folder of a back end started apart, unless it is given another: server/ in the game's data folder.
std::filesystem::path DefaultServerDirectory();

/// 64 hexadecimal digits of secure randomness.
std::string NewAccessKey();
/// The key in `file`, created with a new key when the file is missing. Throws `Engine::FileError`.
std::string ReadOrCreateAccessKey(const std::filesystem::path& file);
/// Throws `Engine::FileError` when the file is missing or holds no key.
std::string ReadAccessKey(const std::filesystem::path& file);
/// Takes the same time whatever the texts hold. An empty key admits nobody.
bool IsAccessKey(std::string_view given, std::string_view key);

}  // namespace Protocol
