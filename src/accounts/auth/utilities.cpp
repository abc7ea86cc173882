#include "accounts/auth/utilities.hpp"

#include <algorithm>
#include <ranges>

#include "engine/core/codecs.hpp"
#include "engine/core/json.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "protocol/signing.hpp"

namespace Halvery::Authentication::Util {
namespace {

void RequireSecret(std::string_view text, std::string_view sharedSecret) {
    if (!text.empty() && sharedSecret.empty()) throw std::invalid_argument("Missing argument: sharedSecret");
}

std::string Indented(const Json& json, const std::string& margin = {}) {
    const std::string inner = margin + "  ";
    std::vector<std::string> lines;
    for (const auto& member : AsObject(json)) {
        lines.push_back(inner + WriteJson(Json(member.key())) + ": " + Indented(member.value(), inner));
    }
    for (const Json& element : AsArray(json)) lines.push_back(inner + Indented(element, inner));
    if (lines.empty()) return WriteJson(json);

    const std::string_view brackets = json.is_object() ? "{}" : "[]";
    return fmt::format("{}\n{}\n{}{}", brackets.front(), Join(lines, ",\n"), margin, brackets.back());
}

/// Not empty, and made of ASCII letters, digits and the given symbols.
bool IsWord(std::string_view text, std::string_view symbols) {
    return !text.empty() && std::ranges::all_of(text, [&](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || Contains(symbols, c);
    });
}

bool IsAtom(std::string_view text) {
    return IsWord(text, "!#$%&'*+/=?^_{|}~-`");
}

bool IsDomainLabel(std::string_view text) {
    return IsWord(text, "-") && text.front() != '-' && text.back() != '-';
}

}  // namespace

std::string CryptoUtil::EncryptStringAes(std::string_view plainText, std::string_view sharedSecret) {
    RequireSecret(plainText, sharedSecret);
    return Protocol::EncryptText(plainText, sharedSecret);
}

std::string CryptoUtil::DecryptStringAes(std::string_view cipherText, std::string_view sharedSecret) {
    RequireSecret(cipherText, sharedSecret);
    if (cipherText.empty()) return {};
    const std::string decoded = Base64Decode(cipherText);
    std::string_view stream = decoded;
    const std::string vector = ReadByteArray(stream);
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string text = AesCbcDecrypt(stream, sharedSecret, vector);
    if (text.starts_with(ByteOrderMark)) text.erase(0, ByteOrderMark.size());
    return text;
}

std::string CryptoUtil::ReadByteArray(std::string_view& stream) {
    constexpr std::size_t LengthSize = 4;
    if (stream.size() < LengthSize) throw CodecError("Stream did not contain properly formatted byte array");
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < LengthSize; ++i)
        bits |= std::uint32_t(static_cast<unsigned char>(stream[i])) << (8 * i);
    const auto length = static_cast<std::int32_t>(bits);
    stream.remove_prefix(LengthSize);
    if (length < 0 || static_cast<std::size_t>(length) > stream.size()) {
        throw CodecError("Did not read byte array properly");
    }
    std::string bytes(stream.substr(0, length));
    stream.remove_prefix(length);
    return bytes;
}

std::string CryptoUtil::GenerateSalt(std::size_t length) {
    return Base64Encode(SecureRandomBytes(length));
}

std::string Base64Util::SafeBase64Decode(std::string_view piece) {
    try {
        return ToValidUtf8(Base64UrlDecode(piece));
    } catch (const CodecError& error) {
        Log::Warning("Failed to decode a piece of a token: {}", error.what());
        return {};
    }
}

std::vector<std::string> Base64Util::DecodeJwtToken(std::string_view token, bool indentJson) {
    std::vector<std::string> pieces = Split(token, '.');
    for (std::string& piece : pieces) piece = SafeBase64Decode(piece);
    if (!indentJson) return pieces;

    for (std::size_t i = 0; i < 2 && i < pieces.size(); ++i) {
        if (const auto json = ParseJson(pieces[i]); json && !json->is_null()) pieces[i] = Indented(*json);
    }
    return pieces;
}

bool PublicExtensions::IsValidEmail(std::string_view email) {
    if (email.ends_with('\n')) email.remove_suffix(1);
    const std::vector<std::string> halves = Split(email, '@');
    if (halves.size() != 2) return false;
    const std::vector<std::string> labels = Split(halves[1], '.');
    return std::ranges::all_of(Split(halves[0], '.'), IsAtom) && labels.size() >= 2 &&
           std::ranges::all_of(labels, IsDomainLabel);
}

void LoggingUtil::DebugLargeLog(std::string_view message) {
    constexpr std::size_t MaxLineLength = 400;
    const std::vector<std::string> lines = Split(message, '\n');
    if (std::ranges::all_of(lines, [](const std::string& line) { return Utf8Length(line) <= MaxLineLength; })) {
        return Log::Info("{}", message);
    }

    Log::Info("===Large Log Start===");
    for (const std::string& line : lines) {
        const std::size_t length = std::max<std::size_t>(Utf8Length(line), 1);
        for (std::size_t start = 0; start < length; start += MaxLineLength) {
            Log::Info("{}", Utf8Substring(line, start, MaxLineLength));
        }
    }
    Log::Info("===Large Log End===");
}

}  // namespace Halvery::Authentication::Util
