#include "protocol/signing.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/json.hpp"

namespace Protocol {
namespace {

using namespace Engine;

Json Parsed(std::string_view text) {
    return ParseJson(text).value();
}

std::string Digest(std::string_view text) {
    return HexEncode(Sha256(text));
}

TEST(Signing, CanonicalTextSortsKeysAndLeavesOutEnvelopeFields) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"cmd":"x","n":42,"_os":"android","flags":["a",true],"opts":{"b":2,"_x":1}})",
         "cmd:x;flags:[0:a;1:1;];n:42;opts:[b:2;];"},
        {R"({"b":null,"a":false,"Z":-7})", "Z:-7;a:0;b:;"},
        {R"([0.25,1.0,1e20,0.1,[],{}])", "0:0.25;1:1;2:1E+20;3:0.1;4:[];5:[];"},
        {R"({"t":"a\"b;\n"})", "t:a\"b;\n;"},
    };
    for (const auto& [json, expected] : cases) {
        std::string text;
        AppendCanonicalText(text, Parsed(json), true);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(Signature("salt", Parsed(json)), Digest(std::string("salt") + expected));
    }
}

TEST(Signing, AReplyIsSignedByTheKindOfItsData) {
    EXPECT_EQ(ReplySignature("s", Parsed(R"("noon")")), Digest("s0:noon;"));
    EXPECT_EQ(ReplySignature("s", Parsed(R"({"a":1})")), Digest("sa:1;"));
    for (const char* scalar : {"5", "true", "null"}) EXPECT_EQ(ReplySignature("s", Parsed(scalar)), Digest("s"));
}

TEST(Signing, HashesJoinTheirFieldsInTheAgreedOrder) {
    EXPECT_EQ(PlayerIdHash("text", 42, (std::int64_t{1} << 32) + 7), Digest("42text7"));
    EXPECT_EQ(OpponentHash("text", {9, "Attack", "100", "703", "1_2", 55}), Digest("9Attacktext1007031_255"));
    EXPECT_EQ(LegacySalt("7f", 42), "N2Y0Mg==");
}

TEST(Signing, EncryptedTextCarriesItsVectorAndRefusesDamage) {
    const std::string key(24, 'k');
    const std::string sealed = EncryptText("salt|1|subject", key);
    EXPECT_NE(sealed, EncryptText("salt|1|subject", key));
    EXPECT_EQ(DecryptText(sealed, key), "salt|1|subject");

    const std::string bytes = Base64Decode(sealed);
    EXPECT_EQ(HexEncode(bytes.substr(0, 4)), "10000000");
    EXPECT_EQ(AesCbcDecrypt(bytes.substr(20), key, bytes.substr(4, 16)), "salt|1|subject");

    EXPECT_EQ(EncryptText("", ""), "");
    EXPECT_ANY_THROW(EncryptText("text", "short"));
    for (const std::size_t length : {2, 10, 25}) {
        EXPECT_THROW(DecryptText(Base64Encode(bytes.substr(0, length)), key), CodecError) << length;
    }
}

}  // namespace
}  // namespace Protocol
