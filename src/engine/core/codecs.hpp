#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/no_copies.hpp"

// Binary data travels in std::string. Digests and keys are raw bytes: pass them through HexEncode to print them.
namespace Engine {

/// Malformed input, a wrong key, or output beyond its bound.
class CodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Base64Encode(std::string_view bytes);
/// Needs the padding; skips white space.
std::string Base64Decode(std::string_view text);
/// The URL alphabet, without padding.
std::string Base64UrlEncode(std::string_view bytes);
/// Takes either alphabet, padded or not.
std::string Base64UrlDecode(std::string_view text);
/// Flips in each byte the bits set in `key`; done twice, it gives the bytes back.
void XorBytes(std::span<char> bytes, char key);
/// Lower case.
std::string HexEncode(std::string_view bytes);
std::string HexDecode(std::string_view text);

inline constexpr std::size_t DefaultInflateLimit = std::size_t{64} << 20;

std::string Gzip(std::string_view bytes);

/// Gzip of data given in pieces, so that the whole never has to be held: the result has the very bytes of Gzip of
/// the pieces joined.
class GzipWriter : private NoCopies {
public:
    GzipWriter();
    ~GzipWriter();

    void Add(std::string_view bytes);
    /// Nothing can be added after.
    std::string Finish();

private:
    struct Stream;

    std::unique_ptr<Stream> stream;
    std::string compressed;
};

std::string Gunzip(std::string_view bytes, std::size_t maxSize = DefaultInflateLimit);
/// Raw deflate data, without any header.
std::string Deflate(std::string_view bytes);
std::string Inflate(std::string_view bytes, std::size_t maxSize = DefaultInflateLimit);

std::string Md5(std::string_view bytes);
std::string Sha1(std::string_view bytes);
std::string Sha256(std::string_view bytes);
std::string HmacSha256(std::string_view key, std::string_view bytes);

/// PBKDF1 with SHA-1; at most 20 bytes.
std::string Pbkdf1(std::string_view password, std::string_view salt, int iterations, std::size_t length);
/// `cost` is scrypt's N, a power of two; r is 8 and p is 1.
std::string Scrypt(std::string_view password, std::string_view salt, std::size_t length = 32,
                   std::uint64_t cost = 1 << 15);

/// PKCS#7 padding. The key has 16, 24 or 32 bytes, the initialisation vector 16.
std::string AesCbcEncrypt(std::string_view plain, std::string_view key, std::string_view iv);
std::string AesCbcDecrypt(std::string_view cipher, std::string_view key, std::string_view iv);
/// Gives a random 12-byte nonce, the cipher text and the 16-byte tag. The key has 16, 24 or 32 bytes.
std::string AesGcmEncrypt(std::string_view plain, std::string_view key);
/// Throws CodecError when the data was changed or the key is wrong.
std::string AesGcmDecrypt(std::string_view sealed, std::string_view key);

std::string SecureRandomBytes(std::size_t count);
/// A random (version 4) GUID in lower case with hyphens.
std::string NewGuid();
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace Engine
