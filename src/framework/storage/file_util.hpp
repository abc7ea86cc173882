#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "framework/namespaces.hpp"

// Nothing here catches: a missing file raises FileError, malformed data CodecError.
namespace Ostrell::Tamber {

/// With both encryption bits set, SimpleEncryption wins.
enum class FileFlags { Normal = 0, Compressed = 1, SimpleEncryption = 2, RijndaelEncryption = 4 };

constexpr FileFlags operator|(FileFlags a, FileFlags b) {
    return static_cast<FileFlags>(static_cast<int>(a) | static_cast<int>(b));
}

/// Without one, the default pass phrase is used.
using PassPhrase = std::optional<std::string_view>;

namespace FileUtil {

/// A failure leaves the old file whole.
void WriteFile(const std::filesystem::path& path, std::string_view contents, FileFlags flags,
               PassPhrase encryptionPassword = {});
std::string ReadFile(const std::filesystem::path& path, FileFlags flags, PassPhrase encryptionPassword = {});
/// `fileString` receives the text as far as it could be decoded, short of decryption, also when this throws.
std::string ReadFile(const std::filesystem::path& path, std::optional<std::string>& fileString, FileFlags flags,
                     PassPhrase encryptionPassword = {});

std::string GetFilePath(std::string_view filename);
std::string GetFileName(std::string_view filename);
/// The name without its extension.
std::string ExtractFileExt(std::string_view filename);
std::string ChangeFileExt(std::string_view filename, std::string_view extension);
/// With its dot; the whole name when it has none.
std::string GetFileExt(std::string_view filename);

}  // namespace FileUtil

inline namespace Compression {
namespace ZipUnZipUtil {

/// Text to gzip bytes and back.
std::string Zip(std::string_view text);
std::string Unzip(std::string_view buffer);
/// Text to Base64 of raw deflate data and back.
std::string Compress(std::string_view uncompressedString);
std::string Decompress(std::string_view compressedString);
void CopyTo(std::istream& source, std::ostream& destination);

}  // namespace ZipUnZipUtil
}  // namespace Compression

inline namespace Encryption {

/// Only hides a text from a casual look. The pass phrase is ignored.
namespace SimpleEncryptUtil {
std::string EncryptString(std::string_view plainText, PassPhrase passPhrase = {});
std::string DecryptString(std::string_view cipherTextB64, PassPhrase passPhrase = {});
}  // namespace SimpleEncryptUtil

namespace RijndaelEncryptUtil {
std::string EncryptString(std::string_view plainText, PassPhrase passPhrase = {});
std::string DecryptString(std::string_view cipherText, PassPhrase passPhrase = {});
}  // namespace RijndaelEncryptUtil

}  // namespace Encryption

}  // namespace Ostrell::Tamber
