/*
 * Writes and reads text files that may be encrypted, compressed or both, as the flags say. Writing
 * encrypts first and compresses second, so reading unzips before it decrypts, and both sides need
 * the same flags and password. Compressed files with simple encryption are written piece by piece,
 * in the same format that `SimpleEncryptUtil` reads back whole. The remaining helpers cut file
 * names apart and wrap the engine's codecs.
 */
#include "framework/storage/file_util.hpp"

#include <functional>
#include <istream>
#include <ostream>

#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"

namespace Ostrell::Tamber {
namespace {

constexpr auto npos = std::string_view::npos;

// True when adding the flag's bits changes nothing: 101 with 100 stays 101, while 101 with 010
// becomes 111.
bool Has(FileFlags flags, FileFlags flag) {
    return (flags | flag) == flags;
}

// Simple encryption wins when both kinds are set, and `Decrypt` tests in the same order, so the
// two must change together. With neither flag the text passes unchanged.
std::string Encrypt(std::string_view text, FileFlags flags, PassPhrase password) {
    if (Has(flags, FileFlags::SimpleEncryption)) return SimpleEncryptUtil::EncryptString(text);
    if (Has(flags, FileFlags::RijndaelEncryption)) return RijndaelEncryptUtil::EncryptString(text, password);
    return std::string(text);
}

std::string Decrypt(std::string_view text, FileFlags flags, PassPhrase password) {
    if (Has(flags, FileFlags::SimpleEncryption)) return SimpleEncryptUtil::DecryptString(text);
    if (Has(flags, FileFlags::RijndaelEncryption)) return RijndaelEncryptUtil::DecryptString(text, password);
    return std::string(text);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view Mark = "\xEF\xBB\xBF";
    return text.starts_with(Mark) ? text.substr(Mark.size()) : text;
}

// A backslash counts only when the name has no forward slash at all: `a/b\c` is split after `a`.
std::size_t LastSeparator(std::string_view filename) {
    const std::size_t slash = filename.rfind('/');
    return slash != npos ? slash : filename.rfind('\\');
}

char ScramblerKey() {
    return static_cast<char>(Settings::GetInt("SCRAMBLER_BYTE"));
}

// XOR with the same key undoes itself, so this serves both encryption and decryption.
std::string Scramble(std::string bytes) {
    XorBytes(bytes, ScramblerKey());
    return bytes;
}

// Continuation bytes have 10 as their top bits: 0xA9 masks to 0x80, while the lead byte 0xC3 masks
// to 0xC0.
bool IsUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

/// SimpleEncryptUtil::EncryptString, handed over piece by piece so that a long text is never held whole in each of
/// its forms. Pieces end between characters, and the Base64 groups between pieces. The byte loops are the engine's,
/// which is built with more optimisation than this library.
void EncryptSimplyInPieces(std::string_view text, const std::function<void(std::string_view)>& take) {
    constexpr std::size_t PieceSize = 1 << 14;
    const char key = ScramblerKey();
    std::string bytes;
    while (!text.empty()) {
        // May grow by a few bytes past the piece size, so that no character is split before its
        // conversion to UTF-16.
        std::size_t size = std::min(PieceSize, text.size());
        while (size < text.size() && IsUtf8Continuation(text[size])) ++size;
        // Bytes left over from the previous piece are scrambled already; a second XOR would turn
        // them back, so only those after this offset are treated.
        const std::size_t carried = bytes.size();
        AppendUtf16LE(bytes, text.substr(0, size));
        XorBytes(std::span(bytes).subspan(carried), key);
        text.remove_prefix(size);
        // Base64 turns 3 bytes into 4 characters and pads an incomplete group, which may happen
        // only at the very end. A first piece of 16384 ASCII characters gives 32768 bytes: 32766
        // are encoded and 2 carried over. The last piece takes all that is left.
        const std::size_t grouped = text.empty() ? bytes.size() : bytes.size() / 3 * 3;
        take(Base64Encode(std::string_view(bytes).substr(0, grouped)));
        bytes.erase(0, grouped);
    }
}

// Without a pass phrase the one from the settings is used, so a file written that way can be read
// only while that setting is unchanged.
std::string AesKey(PassPhrase passPhrase) {
    constexpr int Iterations = 100;
    constexpr std::size_t KeyBytes = 16;
    return Pbkdf1(passPhrase ? std::string(*passPhrase) : Settings::Get("AES_DEFAULT_PASS_PHRASE"), "", Iterations,
                  KeyBytes);
}

std::string AesInitVector() {
    return Settings::Get("AES_INIT_VECTOR");
}

}  // namespace

void FileUtil::WriteFile(const std::filesystem::path& path, std::string_view contents, FileFlags flags,
                         PassPhrase encryptionPassword) {
    if (Has(flags, FileFlags::Compressed) && Has(flags, FileFlags::SimpleEncryption)) {
        // The form of the save, which is rewritten after every change.
        GzipWriter zipped;
        // The password plays no part on this path, as simple encryption takes its key from the
        // settings.
        EncryptSimplyInPieces(contents, [&](std::string_view piece) { zipped.Add(piece); });
        return Files::Replace(path, zipped.Finish());
    }
    const std::string text = Encrypt(contents, flags, encryptionPassword);
    Files::Replace(path, Has(flags, FileFlags::Compressed) ? ZipUnZipUtil::Zip(text) : text);
}

std::string FileUtil::ReadFile(const std::filesystem::path& path, FileFlags flags, PassPhrase encryptionPassword) {
    if (!Has(flags, FileFlags::Compressed)) {
        std::optional<std::string> fileString;
        return ReadFile(path, fileString, flags, encryptionPassword);
    }
    // The form of the save and of the stored game data, read at every start: nobody sees the text short of
    // decryption, so it is neither kept nor made valid UTF-8 when it is to be decrypted, which fails on the same
    // bytes either way.
    std::string text = Gunzip(Files::Read(path));
    if (Has(flags, FileFlags::SimpleEncryption) || Has(flags, FileFlags::RijndaelEncryption))
        return Decrypt(text, flags, encryptionPassword);
    MakeValidUtf8(text);
    return text;
}

// Leaves in `fileString` the text as stored, unzipped but not yet decrypted, so a caller still has
// it when decryption throws. It stays empty when the file itself cannot be read.
std::string FileUtil::ReadFile(const std::filesystem::path& path, std::optional<std::string>& fileString,
                               FileFlags flags, PassPhrase encryptionPassword) {
    fileString.reset();
    const std::string bytes = Files::Read(path);
    if (!Has(flags, FileFlags::Compressed)) {
        fileString = ToValidUtf8(WithoutByteOrderMark(bytes));
    } else {
        try {
            fileString = ZipUnZipUtil::Unzip(bytes);
        } catch (...) {
            // Data that does not unzip is handed over as it was read, and the error still reaches
            // the caller.
            fileString = ToValidUtf8(WithoutByteOrderMark(bytes));
            throw;
        }
    }
    return Decrypt(*fileString, flags, encryptionPassword);
}

// The part before the last separator, without it: `a/b.txt` gives `a`, and a bare name gives an
// empty string.
std::string FileUtil::GetFilePath(std::string_view filename) {
    const std::size_t separator = LastSeparator(filename);
    return std::string(separator == npos ? "" : filename.substr(0, separator));
}

std::string FileUtil::GetFileName(std::string_view filename) {
    const std::size_t separator = LastSeparator(filename);
    return std::string(separator == npos ? filename : filename.substr(separator + 1));
}

// Returns what stands before the last dot, not the extension: `save.dat` gives `save`. Without a
// dot, `rfind` yields `npos` and the whole name is returned.
std::string FileUtil::ExtractFileExt(std::string_view filename) {
    return std::string(filename.substr(0, filename.rfind('.')));
}

// The new extension brings its own dot: `a.txt` with `.bak` becomes `a.bak`. A name without a dot
// stays as it is.
std::string FileUtil::ChangeFileExt(std::string_view filename, std::string_view extension) {
    return ExtractFileExt(filename).append(Contains(filename, '.') ? extension : "");
}

// The dot is part of the result, as in `.txt`; a name without one comes back whole.
std::string FileUtil::GetFileExt(std::string_view filename) {
    const std::size_t dot = filename.rfind('.');
    return std::string(dot == npos ? filename : filename.substr(dot));
}

std::string ZipUnZipUtil::Zip(std::string_view text) {
    return Gzip(text);
}

std::string ZipUnZipUtil::Unzip(std::string_view buffer) {
    std::string text = Gunzip(buffer);
    MakeValidUtf8(text);
    return text;
}

// Yields Base64 text, where `Zip` yields binary data; each form is undone only by its own
// counterpart.
std::string ZipUnZipUtil::Compress(std::string_view uncompressedString) {
    return Base64Encode(Deflate(uncompressedString));
}

std::string ZipUnZipUtil::Decompress(std::string_view compressedString) {
    return ToValidUtf8(Inflate(Base64Decode(compressedString)));
}

void ZipUnZipUtil::CopyTo(std::istream& source, std::ostream& destination) {
    // The last block is usually short and makes `read` fail, so the loop goes by the count: 10000
    // bytes are copied as 4096, 4096 and 1808.
    char block[4096];
    while (source.read(block, sizeof block).gcount() > 0) destination.write(block, source.gcount());
}

// The pass phrase is ignored. `EncryptSimplyInPieces` must give the same characters, so a change
// to these steps belongs in both.
std::string SimpleEncryptUtil::EncryptString(std::string_view plainText, PassPhrase) {
    return Base64Encode(Scramble(ToUtf16LE(plainText)));
}

std::string SimpleEncryptUtil::DecryptString(std::string_view cipherTextB64, PassPhrase) {
    return FromUtf16LE(Scramble(Base64Decode(cipherTextB64)));
}

std::string RijndaelEncryptUtil::EncryptString(std::string_view plainText, PassPhrase passPhrase) {
    return Base64Encode(AesCbcEncrypt(plainText, AesKey(passPhrase), AesInitVector()));
}

std::string RijndaelEncryptUtil::DecryptString(std::string_view cipherText, PassPhrase passPhrase) {
    return ToValidUtf8(AesCbcDecrypt(Base64Decode(cipherText), AesKey(passPhrase), AesInitVector()));
}

}  // namespace Ostrell::Tamber
