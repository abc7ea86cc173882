#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

/// What the game and its back end must compute alike. Every digest is SHA-256 as 64 lower-case hexadecimal digits.
namespace Protocol {

/// The texts that both sides know beforehand.
struct SharedSecrets {
    std::string SigningSalt;
    std::string PlayerIdText;
    std::string OpponentText;
    /// AES keys of the legacy login hash and of the portal's login token.
    std::string LegacyCryptoKey;
    std::string PexoCryptoKey;

    /// Reads the settings SIGNING_SALT, PLAYER_ID_TEXT, OPPONENT_TEXT, LEGACY_CRYPTO_KEY and PEXO_CRYPTO_KEY.
    static SharedSecrets FromSettings();
};

/// Appends "key:value;" per member, in ordinal key order and without the keys that begin with "_".
void AppendCanonicalText(std::string& text, const boost::json::value& value, bool skipBrackets);

/// The "_sig" of a request's parameters: the digest of the salt and the canonical text without its outer brackets.
std::string Signature(std::string_view salt, const boost::json::value& value);

/// The "_sig" of a reply, from its "data". A text signs as a list of that text; a number, a truth value and null sign
/// as nothing.
std::string ReplySignature(std::string_view salt, const boost::json::value& data);

/// The "hash" of a "retrievePlayerIdFromToken" reply. The timestamp counts as a 32-bit integer.
std::string PlayerIdHash(std::string_view playerIdText, int playerId, std::int64_t timestamp);

/// The members of an arena opponent record that its "hash" covers.
struct OpponentHashFields {
    int Level = 0;
    /// "Healing", "Attack" or "Item".
    std::string_view ClassName;
    std::string_view Timestamp;
    std::string_view Deck;
    std::string_view Combos;
    int Stars = 0;
};

std::string OpponentHash(std::string_view opponentText, const OpponentHashFields& fields);

/// The salt of a legacy login, from the "id" of a "getLegacyPlatformPlayerIdHash" reply and the player asked for.
std::string LegacySalt(std::string_view replyId, int playerId);

/// The text that a legacy login hash encrypts.
std::string LegacyProofText(std::string_view salt, std::int64_t timestamp, std::string_view subjectId);

/// Base64 of the vector's length (4 bytes, little-endian), a random vector and the AES-CBC cipher text. The key is used
/// as it is and has 16, 24 or 32 bytes. An empty text stays empty. Throws `std::exception` on a bad key or text.
std::string EncryptText(std::string_view plainText, std::string_view key);
std::string DecryptText(std::string_view cipherText, std::string_view key);

}  // namespace Protocol
