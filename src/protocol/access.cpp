/*
 * Makes, stores and checks the key that a client must present. Creating a key ends in the same
 * read as loading one, so a new key and an old one both come back as the trimmed text of the file.
 */
#include "protocol/access.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/text.hpp"

namespace Protocol {

using namespace Engine;

namespace {

constexpr std::size_t KeyBytes = 32;

}  // namespace

std::filesystem::path DefaultServerDirectory() {
    return Files::DefaultDataDirectory() / "server";
}

std::string NewAccessKey() {
    return HexEncode(SecureRandomBytes(KeyBytes));
}

std::string ReadOrCreateAccessKey(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) Files::Replace(file, NewAccessKey() + "\n");
    return ReadAccessKey(file);
}

std::string ReadAccessKey(const std::filesystem::path& file) {
    const auto text = Files::TryRead(file);
    if (!text) throw FileError("Cannot read the back end's key from " + file.string());
    std::string key = Trim(*text);
    // Trim has already taken the line break written after a new key, so white space found here
    // lies inside the text, as in "ab cd".
    if (key.empty() || key.find_first_of(" \t\r\n") != std::string::npos) {
        throw FileError(file.string() + " holds no key");
    }
    return key;
}

bool IsAccessKey(std::string_view given, std::string_view key) {
    return !key.empty() && ConstantTimeEquals(given, key);
}

}  // namespace Protocol
