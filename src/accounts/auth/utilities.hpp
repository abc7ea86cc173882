#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "accounts/auth/namespaces.hpp"

namespace Halvery::Authentication::Util {

namespace CryptoUtil {

/// In the format of `Protocol::EncryptText`. An empty text stays empty; otherwise both throw on a bad secret or text.
std::string EncryptStringAes(std::string_view plainText, std::string_view sharedSecret);
std::string DecryptStringAes(std::string_view cipherText, std::string_view sharedSecret);
/// Takes a byte array behind its length, a signed 32-bit little-endian number, off the front of the stream.
std::string ReadByteArray(std::string_view& stream);
/// That many random bytes, in Base64.
std::string GenerateSalt(std::size_t length);

}  // namespace CryptoUtil

namespace Base64Util {

/// The empty text, after a warning, when it is not Base64.
std::string SafeBase64Decode(std::string_view piece);
/// The token's decoded pieces.
std::vector<std::string> DecodeJwtToken(std::string_view token, bool indentJson = false);

}  // namespace Base64Util

namespace PublicExtensions {

/// Tolerates one line feed at the end.
bool IsValidEmail(std::string_view email);

}  // namespace PublicExtensions

using PublicExtensions::IsValidEmail;

namespace LoggingUtil {

/// Cuts overlong lines into pieces that a device's log does not truncate.
void DebugLargeLog(std::string_view message);

}  // namespace LoggingUtil

}  // namespace Halvery::Authentication::Util
