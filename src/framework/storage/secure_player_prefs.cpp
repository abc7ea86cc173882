/*
 * Stores each preference beside an MD5 checksum and the index of the key text that went into it,
 * and gives the caller's default when these no longer agree. Unencrypted ints and floats are kept
 * as numbers; with an encryption method they become text and take the string path. That path
 * encrypts, then zips and Base64-codes long results, then takes the checksum, so reading verifies
 * first and undoes the steps in reverse order.
 */
#include "framework/storage/secure_player_prefs.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/random.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/storage/file_util.hpp"

namespace Ostrell::Tamber::SecurePlayerPrefs {
namespace {

// Compared with the size of the encrypted text, not of the value: 136 bytes are stored as they
// are, 137 are zipped.
constexpr std::size_t LongestUncompressedText = 136;

std::string GetChecksumKey(const std::string& key) {
    return key + "_encryption_check";
}

std::string GetUsedKeyKey(const std::string& key) {
    return key + "_used_key";
}

std::string GetIsCompressedKey(const std::string& key) {
    return key + "kmprs";
}

std::string EncryptionPassphrase() {
    return Settings::Get("PREFS_PASS_PHRASE");
}

// Saved entries refer to a key text by its position in this list. Reordering or removing texts
// makes earlier values fail their check, while appending at the end keeps them readable.
std::vector<std::string> KeyTexts() {
    return Split(Settings::Get("PREFS_CHECKSUM_KEYS"), ',');
}

std::string MD5(std::string_view text) {
    return HexEncode(Md5(text));
}

// The type is part of the hashed text, so the int 5 and the string "5" get different checksums and
// can't be read as one another.
std::string Checksum(std::string_view type, std::string_view keyText, std::string_view value) {
    return MD5(fmt::format("{}_{}_{}_{}", type, Settings::Get("PREFS_PRIVATE_KEY"), keyText, value));
}

void SaveChecksum(const std::string& key, std::string_view type, std::string_view value) {
    const std::vector<std::string> keys = KeyTexts();
    const std::size_t index = LooksRandom().Index(keys.size());
    // The index has to be saved too, because the choice can't be worked out again when reading.
    Prefs().SetString(GetChecksumKey(key), Checksum(type, keys[index], value));
    Prefs().SetInt(GetUsedKeyKey(key), static_cast<int>(index));
}

bool VerifyChecksum(const std::string& key, std::string_view type, std::string_view value) {
    const std::vector<std::string> keys = KeyTexts();
    const int index = Prefs().GetInt(GetUsedKeyKey(key));
    // The range test must come before `keys[index]`: the saved index may have been altered, or the
    // list may have become shorter since.
    return index >= 0 && index < std::ssize(keys) &&
           Prefs().GetString(GetChecksumKey(key)) == Checksum(type, keys[index], value);
}

void SetCompressed(const std::string& key, bool isCompressed) {
    if (isCompressed) {
        Prefs().SetInt(GetIsCompressedKey(key), 1);
    } else {
        // Clears the mark that a longer value may have left under this key; otherwise `GetString`
        // would try to unzip text that was never zipped.
        Prefs().DeleteKey(GetIsCompressedKey(key));
    }
}

bool IsCompressed(const std::string& key) {
    return Prefs().GetInt(GetIsCompressedKey(key)) == 1;
}

// Thousandths, rounded down and written with at most seven digits, so the checksum doesn't hang on
// the last bits of a float. For example, 1.2345 gives 1234.5 and then "1234".
std::string FloatChecksumText(float value) {
    return fmt::format("{:.7G}", std::floor(value * 1000));
}

}  // namespace

void SetInt(const std::string& key, int value, EncryptionMethod method) {
    // The encrypted form gets its checksum in `SetString` under the type "string", which is why
    // `GetInt` must be called with an encryption method as well.
    if (method != EncryptionMethod::None) return SetString(key, std::to_string(value), method);
    Prefs().SetInt(key, value);
    SaveChecksum(key, "int", std::to_string(value));
}

int GetInt(const std::string& key, int defaultValue, EncryptionMethod method) {
    // Text that doesn't parse as a number ends in the default, as does an entry that fails its
    // check, since that comes back empty.
    if (method != EncryptionMethod::None) return ParseInt(GetString(key, "", method)).value_or(defaultValue);
    const int value = Prefs().GetInt(key);
    return VerifyChecksum(key, "int", std::to_string(value)) ? value : defaultValue;
}

void SetFloat(const std::string& key, float value, EncryptionMethod method) {
    if (method != EncryptionMethod::None) return SetString(key, fmt::format("{}", value), method);
    Prefs().SetFloat(key, value);
    SaveChecksum(key, "float", FloatChecksumText(value));
}

float GetFloat(const std::string& key, float defaultValue, EncryptionMethod method) {
    if (method != EncryptionMethod::None) return ParseFloat(GetString(key, "", method)).value_or(defaultValue);
    const float value = Prefs().GetFloat(key);
    return VerifyChecksum(key, "float", FloatChecksumText(value)) ? value : defaultValue;
}

void SetString(const std::string& key, const std::string& value, EncryptionMethod method) {
    std::string stored = value;
    if (method != EncryptionMethod::None) {
        stored = method == EncryptionMethod::Rijndael
                     ? RijndaelEncryptUtil::EncryptString(value, EncryptionPassphrase())
                     : SimpleEncryptUtil::EncryptString(value);
        const bool compress = stored.size() > LongestUncompressedText;
        // Zipped data is binary, and Base64 turns it into text that can be kept as a string
        // preference.
        if (compress) stored = Base64Encode(ZipUnZipUtil::Zip(stored));
        SetCompressed(key, compress);
    }
    // The checksum covers the text exactly as stored, after encryption and zipping, so it can be
    // checked before either is undone.
    SaveChecksum(key, "string", stored);
    Prefs().SetString(key, stored);
}

std::string GetString(const std::string& key, const std::string& defaultValue, EncryptionMethod method) {
    std::string stored = Prefs().GetString(key);
    if (!VerifyChecksum(key, "string", stored)) return defaultValue;
    // Must precede the compression test: an unencrypted write leaves the mark alone, so one from
    // an earlier encrypted value may still be there.
    if (method == EncryptionMethod::None) return stored;
    if (IsCompressed(key)) stored = ZipUnZipUtil::Unzip(Base64Decode(stored));
    return method == EncryptionMethod::Rijndael ? RijndaelEncryptUtil::DecryptString(stored, EncryptionPassphrase())
                                                : SimpleEncryptUtil::DecryptString(stored);
}

// Looks at the value entry alone. A key that exists here can still read as the default when its
// checksum doesn't match.
bool HasKey(const std::string& key) {
    return Prefs().HasKey(key);
}

void DeleteKey(const std::string& key) {
    for (const std::string& entry : {key, GetChecksumKey(key), GetUsedKeyKey(key), GetIsCompressedKey(key)}) {
        Prefs().DeleteKey(entry);
    }
}

}  // namespace Ostrell::Tamber::SecurePlayerPrefs
