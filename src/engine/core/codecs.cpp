/*
 * Turns strings of bytes into other strings of bytes: text encodings, compression, digests, key
 * derivation and AES, on top of zlib and OpenSSL. The public functions are mostly thin wrappers
 * that choose an algorithm or a window for the shared helpers above them. A library call that
 * fails goes through Require and becomes a CodecError, so callers get either a whole result or an
 * exception. Library state is owned by smart pointers or by GzipWriter, which releases it when an
 * exception passes through.
 */
#include "engine/core/codecs.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#define ZLIB_CONST
#include <zlib.h>

#include "engine/core/text.hpp"

namespace Engine {
namespace {

// zlib reads the format from the window bits: 16 more asks for a gzip header and trailer, a
// negative value for bare deflate data.
constexpr int GzipWindow = MAX_WBITS + 16;
constexpr int RawDeflateWindow = -MAX_WBITS;
constexpr int GzipLevel = Z_BEST_SPEED;
constexpr std::size_t AesBlockSize = 16;
constexpr std::size_t GcmNonceSize = 12;
constexpr std::size_t GcmTagSize = 16;

void Require(bool condition, const char* failure) {
    if (!condition) throw CodecError(failure);
}

// An empty view may hold a null pointer, so the address of an empty literal stands in for it and
// the libraries get a real pointer with length 0.
const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

unsigned char* Out(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// Many of the library calls take an int length. Stopping at half of its range also leaves room for
// results that outgrow their input, such as Base64 at four thirds of the size.
int SizeOf(std::string_view bytes) {
    Require(bytes.size() < INT_MAX / 2, "Too much data");
    return static_cast<int>(bytes.size());
}

bool IsBase64Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// The value of each Base64 digit; any other byte has the high bit set.
constexpr std::array<std::uint8_t, 256> Base64Values = [] {
    constexpr std::string_view Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::array<std::uint8_t, 256> values{};
    // Digits have the values 0 to 63, so the high bit is free to mark all other bytes, '=' among
    // them.
    values.fill(0xFF);
    for (std::size_t i = 0; i < Digits.size(); ++i) values[static_cast<unsigned char>(Digits[i])] = i;
    return values;
}();

/// Decodes groups of four digits into three bytes each, without an early exit; false when a byte is not a digit.
bool DecodeBase64Groups(std::string_view digits, char* out) {
    std::uint8_t faults = 0;
    for (std::size_t i = 0; i + 4 <= digits.size(); i += 4, out += 3) {
        const std::uint8_t a = Base64Values[static_cast<unsigned char>(digits[i])];
        const std::uint8_t b = Base64Values[static_cast<unsigned char>(digits[i + 1])];
        const std::uint8_t c = Base64Values[static_cast<unsigned char>(digits[i + 2])];
        const std::uint8_t d = Base64Values[static_cast<unsigned char>(digits[i + 3])];
        faults |= a | b | c | d;
        // Four 6-bit values make 24 bits. "TWFu" has the values 19, 22, 5 and 46, which join to
        // 0x4D616E, the bytes of "Man".
        const std::uint32_t bits = std::uint32_t{a} << 18 | std::uint32_t{b} << 12 | std::uint32_t{c} << 6 | d;
        out[0] = static_cast<char>(bits >> 16);
        out[1] = static_cast<char>(bits >> 8);
        out[2] = static_cast<char>(bits);
    }
    return (faults & 0x80) == 0;
}

/// Base64 without white space, padded. The padding decodes as zero bits, which are then cut off.
std::optional<std::string> DecodeCompactBase64(std::string_view text) {
    // Text with line breaks may fail here or at a digit; Base64Decode then tries again without the
    // white space.
    if (text.size() % 4 != 0) return std::nullopt;
    const std::size_t padding = text.ends_with("==") ? 2 : text.ends_with('=') ? 1 : 0;
    std::string bytes(text.size() / 4 * 3, '\0');
    if (text.empty()) return bytes;
    std::array<char, 4> last{};
    std::ranges::copy(text.substr(text.size() - 4), last.begin());
    // Only the last group may hold padding, so it is patched in a copy. "TQ==" becomes "TQAA",
    // decodes to three bytes and loses two, leaving "M". A '=' further forward stays in place and
    // fails as a non-digit.
    std::fill(last.end() - padding, last.end(), 'A');
    const std::string_view body = text.substr(0, text.size() - 4);
    if (!DecodeBase64Groups(body, bytes.data()) ||
        !DecodeBase64Groups(std::string_view(last.data(), last.size()), bytes.data() + body.size() / 4 * 3))
        return std::nullopt;
    bytes.resize(bytes.size() - padding);
    return bytes;
}

void StartCompressing(z_stream& stream, int window, int level) {
    Require(deflateInit2(&stream, level, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY) == Z_OK,
            "Cannot start compressing");
}

/// Adds to `compressed` what the bytes give, by way of a block on the stack rather than a zero-filled buffer of the
/// largest size the output could have. However the input is split, the output has the same bytes.
void Compress(z_stream& stream, std::string_view bytes, int flush, std::string& compressed) {
    stream.next_in = In(bytes);
    stream.avail_in = SizeOf(bytes);
    unsigned char block[1 << 15];
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = block;
        stream.avail_out = sizeof block;
        status = deflate(&stream, flush);
        // Z_BUF_ERROR is no failure here: deflate answers it when it has nothing to do, as for an
        // empty piece or after a call whose output just filled the block. With Z_FINISH the loop
        // goes on until Z_STREAM_END.
        Require(status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR, "Cannot compress the data");
        compressed.append(reinterpret_cast<const char*>(block), sizeof block - stream.avail_out);
        // Without a finish, all the input is taken once the output has room to spare.
        if (flush == Z_NO_FLUSH && stream.avail_out != 0) break;
    }
}

std::string Compress(std::string_view bytes, int window, int level) {
    z_stream stream{};
    StartCompressing(stream, window, level);
    // Set up after the stream has started, so that zlib's memory is released even when a step
    // below throws.
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> cleanUp(&stream, deflateEnd);
    std::string compressed;
    Compress(stream, bytes, Z_FINISH, compressed);
    return compressed;
}

/// What the gzip trailer says the data will come to, within what the input can give; none for raw deflate data.
std::size_t ExpectedSize(std::string_view bytes, int window, std::size_t maxSize) {
    constexpr std::size_t LargestRatio = 1032;
    if (window != GzipWindow || bytes.size() < 4) return 0;
    const auto* trailer = In(bytes.substr(bytes.size() - 4));
    // A gzip file ends with its uncompressed size, low byte first: 00 00 01 00 means 65,536.
    const std::size_t stated = trailer[0] | trailer[1] << 8 | trailer[2] << 16 | std::size_t{trailer[3]} << 24;
    // The trailer is only a claim, so it is bounded before memory is reserved for it. A 100-byte
    // input that states 4 GB gets at most 103,200 bytes here.
    return std::min({stated, maxSize, bytes.size() * LargestRatio});
}

/// Inflates straight into the result, a block at a time, with room made once for the size the data says it has.
std::string Decompress(std::string_view bytes, int window, std::size_t maxSize) {
    constexpr std::size_t Block = 1 << 16;
    z_stream stream{};
    Require(inflateInit2(&stream, window) == Z_OK, "Cannot start decompressing");
    const std::unique_ptr<z_stream, decltype(&inflateEnd)> cleanUp(&stream, inflateEnd);
    stream.next_in = In(bytes);
    stream.avail_in = SizeOf(bytes);
    std::string result;
    // The loop grows the result by a full block before it knows how much will come; the extra
    // block keeps the last round from reallocating.
    result.reserve(ExpectedSize(bytes, window, maxSize) + Block);
    for (int status = Z_OK; status != Z_STREAM_END;) {
        const std::size_t used = result.size();
        result.resize(used + Block);
        stream.next_out = Out(result) + used;
        stream.avail_out = Block;
        status = inflate(&stream, Z_NO_FLUSH);
        // Cuts the block back to what inflate wrote, so the next round continues without a gap.
        result.resize(used + Block - stream.avail_out);
        // Input that ends too early gives Z_BUF_ERROR, which is refused here; otherwise the loop
        // would not end.
        Require(status == Z_OK || status == Z_STREAM_END, "The compressed data is damaged or incomplete");
        // Checked after each block, so a small input that expands enormously is stopped at most
        // one block beyond the limit.
        Require(stream.total_out <= maxSize, "The decompressed data is too large");
    }
    return result;
}

std::string Digest(const EVP_MD* algorithm, std::string_view bytes) {
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    Require(EVP_Digest(In(bytes), bytes.size(), Out(digest), nullptr, algorithm, nullptr) == 1, "Cannot hash the data");
    return digest;
}

// One cipher run over one message. The key's length chooses the variant: 16 bytes with mode "cbc"
// give "aes-128-cbc", and a length that yields no known name is refused.
class Aes {
public:
    enum class Direction { Decrypt, Encrypt };

    Aes(std::string_view mode, Direction direction, std::string_view key, std::string_view iv) {
        const EVP_CIPHER* cipher = EVP_get_cipherbyname(fmt::format("aes-{}-{}", key.size() * 8, mode).c_str());
        Require(cipher != nullptr, "An AES key has 16, 24 or 32 bytes");
        // OpenSSL receives the vector as a bare pointer and reads as many bytes as the cipher
        // wants, so the length has to be checked first.
        Require(SizeOf(iv) == EVP_CIPHER_get_iv_length(cipher), "The initialisation vector has the wrong length");
        Require(context && EVP_CipherInit_ex(context.get(), cipher, nullptr, In(key), In(iv),
                                             direction == Direction::Encrypt) == 1,
                "Cannot start the cipher");
    }

    std::string Run(std::string_view input) {
        // Padding can add up to a whole block: 20 bytes encrypted with CBC give a body of 16 and a
        // tail of 16. The spare room covers that, and the string is then cut to the real size.
        std::string output(input.size() + 2 * AesBlockSize, '\0');
        int body = 0;
        int tail = 0;
        // The final step checks the padding in CBC decryption and the tag in GCM decryption.
        // Nothing is returned before it succeeds.
        Require(EVP_CipherUpdate(context.get(), Out(output), &body, In(input), SizeOf(input)) == 1 &&
                    EVP_CipherFinal_ex(context.get(), Out(output) + body, &tail) == 1,
                "The key is wrong or the data is damaged");
        output.resize(body + tail);
        return output;
    }

    // Reads or sets the GCM tag, depending on the request. The string must already have the tag's
    // size. When encrypting, call it after Run; when decrypting, before Run.
    void ExchangeTag(int request, std::string& tag) {
        Require(EVP_CIPHER_CTX_ctrl(context.get(), request, SizeOf(tag), tag.data()) == 1, "Cannot reach the tag");
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock also writes a terminating zero, hence the extra byte. Its return value
    // leaves that out: 4 bytes need room for 9 characters and give 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Out(text), In(bytes), SizeOf(bytes)));
    return text;
}

std::string Base64Decode(std::string_view text) {
    std::optional<std::string> bytes = DecodeCompactBase64(text);
    std::size_t digits = text.size();
    if (!bytes) {
        // White space is rare: only then is the text copied without it.
        std::string compact(text);
        std::erase_if(compact, IsBase64Space);
        digits = compact.size();
        // A retry makes sense only if white space was removed; otherwise the same text would fail
        // again.
        if (digits != text.size()) bytes = DecodeCompactBase64(compact);
    }
    Require(bytes.has_value(), "The text is not Base64");
    Require(digits < INT_MAX / 2, "Too much data");
    return std::move(*bytes);
}

std::string Base64UrlEncode(std::string_view bytes) {
    // Encodes in the standard alphabet, then drops the padding and swaps the two characters that
    // have a meaning in URLs.
    std::string text = TrimEnd(Base64Encode(bytes), "=");
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    return text;
}

std::string Base64UrlDecode(std::string_view text) {
    std::string standard(text);
    std::ranges::replace(standard, '-', '+');
    std::ranges::replace(standard, '_', '/');
    // Fills up to the next multiple of four: 22 characters gain "==", while text that is already
    // padded keeps its length.
    standard.resize((standard.size() + 3) / 4 * 4, '=');
    return Base64Decode(standard);
}

void XorBytes(std::span<char> bytes, char key) {
    for (char& byte : bytes) byte = static_cast<char>(byte ^ key);
}

std::string HexEncode(std::string_view bytes) {
    return fmt::format("{:02x}", fmt::join(In(bytes), In(bytes) + bytes.size(), ""));
}

std::string HexDecode(std::string_view text) {
    Require(text.size() % 2 == 0, "The text is not hexadecimal");
    std::string bytes(text.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char* digits = text.data() + 2 * i;
        // Both characters must be consumed. "4g" stops after one digit and is refused, as is a
        // sign or a space.
        Require(std::from_chars(digits, digits + 2, Out(bytes)[i], 16).ptr == digits + 2,
                "The text is not hexadecimal");
    }
    return bytes;
}

std::string Gzip(std::string_view bytes) {
    // Files are rewritten after every change of the game state: the fastest level takes a quarter of the time of the
    // default one, for a file about half as large again.
    return Compress(bytes, GzipWindow, GzipLevel);
}

// Deriving from z_stream lets the header declare the type without including zlib.
struct GzipWriter::Stream : z_stream {};

GzipWriter::GzipWriter() : stream(std::make_unique<Stream>()) {
    // zlib's state keeps a pointer back to its stream, so the stream must stay at one address for
    // its whole life; here that is on the heap.
    StartCompressing(*stream, GzipWindow, GzipLevel);
}

GzipWriter::~GzipWriter() {
    deflateEnd(stream.get());
}

void GzipWriter::Add(std::string_view bytes) {
    // zlib may hold bytes back, so `compressed` need not grow with each call.
    Compress(*stream, bytes, Z_NO_FLUSH, compressed);
}

std::string GzipWriter::Finish() {
    // The empty last piece makes zlib write what it still holds, and the gzip trailer.
    Compress(*stream, {}, Z_FINISH, compressed);
    return std::move(compressed);
}

std::string Gunzip(std::string_view bytes, std::size_t maxSize) {
    return Decompress(bytes, GzipWindow, maxSize);
}

std::string Deflate(std::string_view bytes) {
    // Unlike Gzip, this uses zlib's default level, which favours size more than speed.
    return Compress(bytes, RawDeflateWindow, Z_DEFAULT_COMPRESSION);
}

std::string Inflate(std::string_view bytes, std::size_t maxSize) {
    return Decompress(bytes, RawDeflateWindow, maxSize);
}

std::string Md5(std::string_view bytes) {
    return Digest(EVP_md5(), bytes);
}

std::string Sha1(std::string_view bytes) {
    return Digest(EVP_sha1(), bytes);
}

std::string Sha256(std::string_view bytes) {
    return Digest(EVP_sha256(), bytes);
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
    std::string code(EVP_MD_get_size(EVP_sha256()), '\0');
    Require(HMAC(EVP_sha256(), In(key), SizeOf(key), In(bytes), bytes.size(), Out(code), nullptr) != nullptr,
            "Cannot sign the data");
    return code;
}

std::string Pbkdf1(std::string_view password, std::string_view salt, int iterations, std::size_t length) {
    // OpenSSL offers PBKDF1 only through its legacy provider, which a system need not have.
    std::string key = Sha1(std::string(password).append(salt));
    // The first hash counts as an iteration: 3 iterations hash twice more here, and a count of 1
    // or less leaves the single hash.
    for (int i = 1; i < iterations; ++i) key = Sha1(key);
    Require(length <= key.size(), "PBKDF1 gives at most 20 bytes");
    return key.substr(0, length);
}

std::string Scrypt(std::string_view password, std::string_view salt, std::size_t length, std::uint64_t cost) {
    // Scrypt needs about 128 * r * N bytes: with r = 8 and the default cost of 32,768 that is 32
    // MiB. A cost that needs more than this bound makes the derivation fail.
    constexpr std::uint64_t MaxMemory = std::uint64_t{1} << 30;
    std::string key(length, '\0');
    Require(EVP_PBE_scrypt(password.data(), password.size(), In(salt), salt.size(), cost, 8, 1, MaxMemory, Out(key),
                           length) == 1,
            "Cannot derive the key");
    return key;
}

std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return Aes("cbc", Aes::Direction::Encrypt, key, iv).Run(plain);
}

std::string AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv) {
    return Aes("cbc", Aes::Direction::Decrypt, key, iv).Run(cipher);
}

std::string AesGcmEncrypt(std::string_view plain, std::string_view key) {
    // GCM must not use a nonce twice with the same key, so each message draws a new one. It is not
    // secret and travels in front of the cipher text.
    const std::string nonce = SecureRandomBytes(GcmNonceSize);
    Aes aes("gcm", Aes::Direction::Encrypt, key, nonce);
    const std::string cipher = aes.Run(plain);
    std::string tag(GcmTagSize, '\0');
    // The tag covers the whole message and exists only once Run has finished.
    aes.ExchangeTag(EVP_CTRL_AEAD_GET_TAG, tag);
    return nonce + cipher + tag;
}

std::string AesGcmDecrypt(std::string_view sealed, std::string_view key) {
    // Guards the subtractions below, which would wrap around on shorter input. Exactly 28 bytes is
    // a sealed empty message.
    Require(sealed.size() >= GcmNonceSize + GcmTagSize, "The encrypted data is incomplete");
    Aes aes("gcm", Aes::Direction::Decrypt, key, sealed.substr(0, GcmNonceSize));
    std::string tag(sealed.substr(sealed.size() - GcmTagSize));
    // The tag has to be in place before Run, whose final step compares it with the data.
    aes.ExchangeTag(EVP_CTRL_AEAD_SET_TAG, tag);
    return aes.Run(sealed.substr(GcmNonceSize, sealed.size() - GcmNonceSize - GcmTagSize));
}

std::string SecureRandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    Require(RAND_bytes(Out(bytes), SizeOf(bytes)) == 1, "The system has no random bytes to give");
    return bytes;
}

std::string NewGuid() {
    std::string bytes = SecureRandomBytes(16);
    // The high half of byte 6 is the version, 4, and the top two bits of byte 8 are the variant,
    // 10. So 0xAB becomes 0x4B in the first and 0xFF becomes 0xBF in the second.
    bytes[6] = static_cast<char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    std::string text = HexEncode(bytes);
    // Inserting from the back keeps the earlier positions valid; 32 digits become groups of 8, 4,
    // 4, 4 and 12.
    for (const std::size_t position : {20, 16, 12, 8}) text.insert(position, "-");
    return text;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Different lengths are told apart at once; for equal lengths the time does not show where the
    // first difference lies.
    return a.size() == b.size() && CRYPTO_memcmp(In(a), In(b), a.size()) == 0;
}

}  // namespace Engine
