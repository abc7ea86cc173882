/*
 * Turns JSON values and login fields into the exact texts that both sides hash or encrypt. A
 * signature walks its value recursively: AppendCanonicalText hands containers to AppendMembers or
 * AppendElements, and these come back to it through AppendEntry for every child. The text grows in
 * one string behind the salt and is hashed once at the end. The player and opponent hashes join
 * their fields without separators, so the order of the fields is part of the format. EncryptText
 * and DecryptText share one framing and must change together.
 */
#include "protocol/signing.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/settings.hpp"

namespace Protocol {

using namespace Engine;
namespace json = boost::json;

namespace {

constexpr std::size_t VectorLength = 16;
// The explicit length of 4 keeps the three zero bytes, at which a plain C string would end. The
// first byte, 0x10, is 16 and must agree with VectorLength.
constexpr std::string_view VectorLengthPrefix("\x10\0\0\0", 4);

std::string Digest(std::string_view text) {
    return HexEncode(Sha256(text));
}

void AppendEntry(std::string& text, std::string_view key, const json::value& value) {
    text.append(key).push_back(':');
    // Nested containers keep their brackets: {"a":[5]} gives "a:[0:5;];".
    AppendCanonicalText(text, value, false);
    text.push_back(';');
}

void AppendMembers(std::string& text, const json::object& object) {
    // Borrows keys and values from the object, which must outlive the map. Sorting makes the text
    // independent of the member order: {"b":1,"a":2,"_sig":"x"} gives "a:2;b:1;".
    std::map<std::string_view, const json::value*> sorted;
    for (const auto& member : object) {
        if (!member.key().starts_with('_')) sorted.emplace(member.key(), &member.value());
    }
    for (const auto& [key, value] : sorted) AppendEntry(text, key, *value);
}

void AppendElements(std::string& text, const json::array& array) {
    for (std::size_t i = 0; i < array.size(); ++i) AppendEntry(text, std::to_string(i), array[i]);
}

}  // namespace

SharedSecrets SharedSecrets::FromSettings() {
    return {.SigningSalt = Settings::Get("SIGNING_SALT"),
            .PlayerIdText = Settings::Get("PLAYER_ID_TEXT"),
            .OpponentText = Settings::Get("OPPONENT_TEXT"),
            .LegacyCryptoKey = Settings::Get("LEGACY_CRYPTO_KEY"),
            .PexoCryptoKey = Settings::Get("PEXO_CRYPTO_KEY")};
}

void AppendCanonicalText(std::string& text, const json::value& value, bool skipBrackets) {
    const bool bracketed = value.is_structured() && !skipBrackets;
    if (bracketed) text += '[';
    switch (value.kind()) {
        // A null adds no text, but its entry remains: {"a":null} gives "a:;".
        case json::kind::null: break;
        case json::kind::bool_: text += value.get_bool() ? '1' : '0'; break;
        case json::kind::int64: text += std::to_string(value.get_int64()); break;
        case json::kind::uint64: text += std::to_string(value.get_uint64()); break;
        // Fifteen digits survive the trip through JSON text; the last two of a double may not.
        case json::kind::double_: text += fmt::format("{:.15G}", value.get_double()); break;
        case json::kind::string: text += std::string_view(value.get_string()); break;
        case json::kind::array: AppendElements(text, value.get_array()); break;
        case json::kind::object: AppendMembers(text, value.get_object()); break;
    }
    if (bracketed) text += ']';
}

std::string Signature(std::string_view salt, const json::value& value) {
    std::string text(salt);
    AppendCanonicalText(text, value, true);
    return Digest(text);
}

std::string ReplySignature(std::string_view salt, const json::value& data) {
    if (data.is_structured()) return Signature(salt, data);
    // The parentheses choose the constructor that takes a count, which makes a list of one
    // element, so "hi" signs as the salt followed by "0:hi;".
    if (data.is_string()) return Signature(salt, json::array(1, data));
    return Digest(salt);
}

std::string PlayerIdHash(std::string_view playerIdText, int playerId, std::int64_t timestamp) {
    // The cast keeps the low 32 bits, so 4294967297 is hashed as 1.
    return Digest(fmt::format("{}{}{}", playerId, playerIdText, static_cast<std::int32_t>(timestamp)));
}

std::string OpponentHash(std::string_view opponentText, const OpponentHashFields& fields) {
    return Digest(fmt::format("{}{}{}{}{}{}{}", fields.Level, fields.ClassName, opponentText, fields.Timestamp,
                              fields.Deck, fields.Combos, fields.Stars));
}

std::string LegacySalt(std::string_view replyId, int playerId) {
    return Base64Encode(fmt::format("{}{}", replyId, playerId));
}

std::string LegacyProofText(std::string_view salt, std::int64_t timestamp, std::string_view subjectId) {
    return fmt::format("{}|{}|{}", salt, timestamp, subjectId);
}

std::string EncryptText(std::string_view plainText, std::string_view key) {
    if (plainText.empty()) return {};
    const std::string vector = SecureRandomBytes(VectorLength);
    return Base64Encode(std::string(VectorLengthPrefix) + vector + AesCbcEncrypt(plainText, key, vector));
}

std::string DecryptText(std::string_view cipherText, std::string_view key) {
    if (cipherText.empty()) return {};
    const std::string decoded = Base64Decode(cipherText);
    // A view into decoded, so the framing is cut off without copying; decoded has to outlive it.
    std::string_view bytes = decoded;
    if (bytes.size() < VectorLengthPrefix.size()) {
        throw CodecError("Stream did not contain properly formatted byte array");
    }
    // The prefix and the vector take 4 + 16 = 20 bytes. Checking that here keeps both substr calls
    // below within range.
    if (!bytes.starts_with(VectorLengthPrefix) || bytes.size() < VectorLengthPrefix.size() + VectorLength) {
        throw CodecError("Did not read byte array properly");
    }
    bytes.remove_prefix(VectorLengthPrefix.size());

    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    std::string text = AesCbcDecrypt(bytes.substr(VectorLength), key, bytes.substr(0, VectorLength));
    // A mark left in place would reach the caller as three extra bytes before the first character.
    if (text.starts_with(ByteOrderMark)) text.erase(0, ByteOrderMark.size());
    return text;
}

}  // namespace Protocol
