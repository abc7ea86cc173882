/*
 * Pins down how saves and preferences are stored: the exact bytes written, the text read back, and
 * what is left after a failure. File tests go through FileUtil and often compare with the raw file
 * or with the single codecs that make up a save. The preference tests do the same with
 * SecurePlayerPrefs and the plain entries beneath it. File tests share one path in the fixture's
 * temporary directory, so each write replaces the last.
 */
#include <csignal>

#include <sys/resource.h>

#include "engine/core/codecs.hpp"
#include "engine/core/files.hpp"
#include "engine/core/settings.hpp"
#include "engine/platform/preferences.hpp"
#include "framework/storage/file_util.hpp"
#include "framework/storage/secure_player_prefs.hpp"
#include "support/engine/engine_test.hpp"

namespace Ostrell::Tamber {
namespace {

using enum SecurePlayerPrefs::EncryptionMethod;

constexpr FileFlags SaveFlags = FileFlags::Compressed | FileFlags::SimpleEncryption;

class StorageTest : public EngineTest {
protected:
    TemporaryDirectory directory;
    // Built from directory, so it must stay declared after it: members are initialised in order of
    // declaration. The file itself does not exist until a test writes it.
    std::filesystem::path file = directory.Path() / "file";
};

TEST_F(StorageTest, FilesOfEveryFlagValueRoundTrip) {
    // The values 0 to 7 are all the combinations of three flag bits. Empty text is tried with
    // each, as it must survive every layer too.
    for (int value = 0; value < 8; ++value) {
        for (const std::string text : {"", "{\"name\":\"Zoë 🐉\"}"}) {
            const auto flags = static_cast<FileFlags>(value);
            FileUtil::WriteFile(file, text, flags, "password");
            EXPECT_EQ(FileUtil::ReadFile(file, flags, "password"), text) << "flags " << value;
        }
    }
    // The scrambler wins over the cipher and takes no password.
    const auto bytesOf = [&](FileFlags flags, std::string_view password) {
        FileUtil::WriteFile(file, "text", flags, password);
        return Files::Read(file);
    };
    EXPECT_EQ(bytesOf(FileFlags::SimpleEncryption, "one"),
              bytesOf(FileFlags::SimpleEncryption | FileFlags::RijndaelEncryption, "two"));
}

TEST_F(StorageTest, ASaveIsGzipOfBase64OfScrambledUtf16) {
    FileUtil::WriteFile(file, "Hé", SaveFlags | FileFlags::RijndaelEncryption, "ignored");
    // Takes the layers off in the reverse order of writing. H is U+0048 and é is U+00E9, so the
    // low byte comes first in each pair: 48 00 e9 00, with no byte order mark.
    std::string bytes = Base64Decode(Gunzip(Files::Read(file)));
    for (char& byte : bytes) byte = static_cast<char>(byte ^ Settings::GetInt("SCRAMBLER_BYTE"));
    EXPECT_EQ(HexEncode(bytes), "4800e900");
    EXPECT_EQ(Inflate(Base64Decode(ZipUnZipUtil::Compress("state"))), "state");
    EXPECT_EQ(ZipUnZipUtil::Decompress(ZipUnZipUtil::Compress("")), "");
}

TEST_F(StorageTest, TheServerCopyAndTheSaveFileKeepTheirCompressedBytes) {
    // The back end and the copies it has stored read these very bytes. Long enough for several blocks of output.
    std::string save = R"({"Version":9,"Library":[)";
    // The text depends only on card, so the hashes below stay fixed. card * card stays within int
    // here, but would overflow if card went beyond 46'340.
    for (int card = 0; card < 12'000; ++card) {
        save += fmt::format(R"({{"n":"Card{}","l":{},"x":{}}},)", card * 7919 % 1301, card % 9, card * card % 99991);
    }
    save += "]}";
    EXPECT_EQ(ZipUnZipUtil::Compress("state"), "Ky5JLEkFAA==");
    // Compares compressed bytes, not content: a compressor or setting that yields other bytes
    // fails here even if its output unpacks to the same text.
    EXPECT_EQ(HexEncode(Sha256(ZipUnZipUtil::Compress(save))),
              "931266f965f706cb23df9f7f74275d749d6c225b1f850666f12603201617f359");
    EXPECT_EQ(HexEncode(Sha256(ZipUnZipUtil::Zip(save))),
              "3c33e61bdac735f817885d2cb0eadc187437f94c19619ffa1b528d9e6724c82f");
}

TEST_F(StorageTest, ALongSaveHasTheBytesOfItsWholeTextEncodedAtOnce) {
    // Long enough to be encoded piece by piece, with characters of every length and broken ones at every offset.
    constexpr std::array<std::string_view, 8> parts{"{\"n\":",  "Zoë", "🐉",  "\xE2\x82",
                                                    "\x80\x80", "abc", "€\\", "\xFF"};
    std::string text;
    // 7919 leaves 2 when divided by 13, so the index runs through all 13 remainders before
    // repeating. Every part is used, and the first five come up twice in a cycle of 42 bytes.
    for (std::size_t i = 0; text.size() < 150'000; ++i) text += parts[i * 7919 % 13 % parts.size()];
    // Plain ASCII pieces take a quicker path: let some come first.
    const std::string asciiFirst = std::string(40'000, 'a') + text;
    // 40'000 ends exactly where the plain ASCII does. 60'000 ends 20'000 bytes into the mixed
    // text: 476 cycles of 42 bytes and 8 more, which cuts the dragon after three of its four
    // bytes.
    for (const std::size_t size : {std::size_t{0}, std::size_t{40'000}, std::size_t{60'000}, asciiFirst.size()}) {
        const std::string_view written = std::string_view(asciiFirst).substr(0, size);
        FileUtil::WriteFile(file, written, SaveFlags);
        EXPECT_EQ(Files::Read(file), ZipUnZipUtil::Zip(SimpleEncryptUtil::EncryptString(written))) << size;
    }
}

TEST_F(StorageTest, AFailedReadHandsBackTheTextItReached) {
    // Starts with a value so that the null below proves the failed read cleared it.
    std::optional<std::string> reached = "stale";
    EXPECT_THROW(FileUtil::ReadFile(file, reached, SaveFlags), FileError);
    EXPECT_EQ(reached, std::nullopt);
    // Neither file was scrambled, so reading fails at that layer. The text reached is the same for
    // both: a file that is not gzip passes the unpacking step unchanged.
    for (const FileFlags written : {FileFlags::Normal, FileFlags::Compressed}) {
        FileUtil::WriteFile(file, "not scrambled!", written);
        EXPECT_THROW(FileUtil::ReadFile(file, reached, SaveFlags), CodecError);
        EXPECT_EQ(reached, "not scrambled!");
    }
    EXPECT_THROW(FileUtil::WriteFile(directory.Path() / "missing/file", "", SaveFlags), FileError);
}

TEST_F(StorageTest, StoredFilesKeepTheirDecodingForEveryInput) {
    // Game data is stored in the form of the save. Each case: the UTF-16LE bytes stored, and the text read back.
    const auto stored = [](std::string utf16, std::size_t lineLength = 0) {
        XorBytes(utf16, static_cast<char>(Settings::GetInt("SCRAMBLER_BYTE")));
        std::string text = Base64Encode(utf16);
        // Each step adds 2 for the line break just inserted: with a length of 8, breaks go in at
        // 8, 18 and 28. A length of 0 must skip the loop, since the text would grow as fast as the
        // index.
        for (std::size_t at = lineLength; lineLength > 0 && at < text.size(); at += lineLength + 2)
            text.insert(at, "\r\n");
        return Gzip(text);
    };
    std::string longUtf16;
    std::string longText;
    for (int i = 0; i < 3000; ++i) {
        // Runs of ASCII of every length, between the halves of pairs, alone and together.
        longUtf16 += HexDecode("e900fffe3dd800de") + ToUtf16LE(std::string(i % 40, 'x'));
        longText += "é\uFEFF😀" + std::string(i % 40, 'x');
        if (i % 3 != 2) {
            longUtf16 += HexDecode(i % 3 == 0 ? "00dc" : "3dd8");
            longText += "\uFFFD";
        }
    }
    // The short cases cover a byte order mark, which is kept here, an odd last byte, and surrogate
    // halves in the wrong order or at the end. The rest have line breaks inside the Base64 or are
    // long.
    for (const auto& [bytes, text] : std::vector<std::pair<std::string, std::string>>{
             {stored(""), ""},
             {stored(HexDecode("fffe68006900")), "\uFEFFhi"},
             {stored(HexDecode("680069")), "h\uFFFD"},
             {stored(HexDecode("00de3dd861003dd8")), "\uFFFD\uFFFDa\uFFFD"},
             {stored(ToUtf16LE("{\"name\":\"Zoë 🐉\"}"), 8), "{\"name\":\"Zoë 🐉\"}"},
             {stored(longUtf16), longText},
             {stored(longUtf16, 76), longText},
         }) {
        Files::Replace(file, bytes);
        EXPECT_EQ(FileUtil::ReadFile(file, SaveFlags), text);
        std::optional<std::string> reached;
        EXPECT_EQ(FileUtil::ReadFile(file, reached, SaveFlags), text);
        // On success too, this holds the text before unscrambling, so it is the Base64 with its
        // line breaks and not the result.
        EXPECT_EQ(reached, Gunzip(bytes));
    }
    // What does not decode throws, and hands back the text as far as it got, made valid UTF-8.
    for (const auto& [bytes, reachedText] : std::vector<std::pair<std::string, std::string>>{
             {Gzip("not Base64"), "not Base64"},
             {Gzip("Zm9v\xFF"), "Zm9v\uFFFD"},
             {"\xEF\xBB\xBFZm9v \xFF", "Zm9v \uFFFD"},
             {"", ""},
         }) {
        Files::Replace(file, bytes);
        EXPECT_THROW(FileUtil::ReadFile(file, SaveFlags), CodecError);
        std::optional<std::string> reached;
        EXPECT_THROW(FileUtil::ReadFile(file, reached, SaveFlags), CodecError);
        // The leading byte order mark is dropped, while a stray FF becomes U+FFFD. A file of no
        // bytes throws, although the stored form of empty text reads back as empty.
        EXPECT_EQ(reached, reachedText);
    }
    Files::Replace(file, Gzip("a\xFF"));
    // Without a scrambling flag, a bad byte is replaced and nothing is thrown.
    EXPECT_EQ(FileUtil::ReadFile(file, FileFlags::Compressed), "a\uFFFD");
}

TEST_F(StorageTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    FileUtil::WriteFile(file, "the old save", SaveFlags);
    // The disk fills up after a few kilobytes: the write itself fails, after the encoding has succeeded.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // By default this signal ends the process when a write passes the size limit. Ignored, it lets
    // the write return an error instead.
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Lowers only the soft limit, so it can be raised again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // Written uncompressed so that 100'000 bytes really pass the limit. The check must not return
    // early, or the limit and the signal handler would stay changed for later tests.
    EXPECT_THROW(FileUtil::WriteFile(file, std::string(100'000, 'x'), FileFlags::Normal), FileError);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, ignored);

    EXPECT_EQ(FileUtil::ReadFile(file, SaveFlags), "the old save");
    // One entry means that the failed write left no partial file beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.Path()), {}), 1);
}

TEST_F(StorageTest, AByteOrderMarkIsSkipped) {
    Files::Replace(file, "\xEF\xBB\xBFtext");
    EXPECT_EQ(FileUtil::ReadFile(file, FileFlags::Normal), "text");
}

TEST_F(StorageTest, PathHelpersCutAtTheLastSlashOrDot) {
    // A backslash separates only when there is no slash: the first name keeps its backslash, the
    // second is cut at it.
    EXPECT_EQ(FileUtil::GetFileName("a/b\\c"), "b\\c");
    EXPECT_EQ(FileUtil::GetFileName("a\\b"), "b");
    EXPECT_EQ(FileUtil::GetFilePath("a/b/c"), "a/b");
    EXPECT_EQ(FileUtil::GetFilePath("name"), "");
    EXPECT_EQ(FileUtil::ChangeFileExt("a.b.txt", ".json"), "a.b.json");
    EXPECT_EQ(FileUtil::ChangeFileExt("name", ".json"), "name");
    EXPECT_EQ(FileUtil::GetFileExt("a.txt"), ".txt");
    // With no dot the whole name comes back, not an empty string.
    EXPECT_EQ(FileUtil::GetFileExt("name"), "name");
}

TEST_F(StorageTest, SecurePreferencesRoundTripByEveryMethod) {
    for (const auto method : {None, Simple, Rijndael}) {
        // The key must be absent for the default to appear, which is why each round ends by
        // deleting it.
        EXPECT_EQ(SecurePlayerPrefs::GetInt("key", 5, method), 5);
        SecurePlayerPrefs::SetInt("key", -7, method);
        EXPECT_EQ(SecurePlayerPrefs::GetInt("key", 0, method), -7);
        SecurePlayerPrefs::SetFloat("key", 1.2345F, method);
        EXPECT_EQ(SecurePlayerPrefs::GetFloat("key", 0, method), 1.2345F);
        // The long text comes first, so the short one overwrites an entry that the encrypting
        // methods have compressed and must not be read as compressed itself.
        for (const std::string& text : {std::string(300, 'x'), std::string("short")}) {
            SecurePlayerPrefs::SetString("key", text, method);
            EXPECT_EQ(SecurePlayerPrefs::GetString("key", "", method), text);
        }
        SecurePlayerPrefs::DeleteKey("key");
    }
}

TEST_F(StorageTest, ATamperedPreferenceReadsAsTheDefault) {
    // The cases change the value, remove its check, move the key index to another one from 0 to 5,
    // and set it just outside that range on either side.
    const std::vector<Action> tamperings{
        [] { Prefs().SetInt("key", 8); }, [] { Prefs().DeleteKey("key_encryption_check"); },
        [] { Prefs().SetInt("key_used_key", (Prefs().GetInt("key_used_key") + 1) % 6); },
        [] { Prefs().SetInt("key_used_key", 6); }, [] { Prefs().SetInt("key_used_key", -1); }};
    for (const Action& tamper : tamperings) {
        // Stored afresh each round, because the previous case left the entry damaged.
        SecurePlayerPrefs::SetInt("key", 7, None);
        tamper();
        EXPECT_EQ(SecurePlayerPrefs::GetInt("key", -1, None), -1);
    }
}

TEST_F(StorageTest, OnlyLongEncryptedPreferencesAreCompressed) {
    SecurePlayerPrefs::SetString("key", std::string(51, 'x'), Simple);
    // 51 characters make 102 bytes of UTF-16, and 102 / 3 * 4 = 136 of Base64. One character more
    // would make 140, and from there the entry is compressed and marked.
    EXPECT_EQ(Prefs().GetString("key").size(), 136);
    EXPECT_FALSE(Prefs().HasKey("keykmprs"));
    SecurePlayerPrefs::SetString("key", std::string(52, 'x'), Simple);
    EXPECT_EQ(Prefs().GetInt("keykmprs"), 1);
    SecurePlayerPrefs::DeleteKey("key");
    // Deleting a preference must also remove its companion entries.
    for (const char* entry : {"key", "keykmprs", "key_used_key", "key_encryption_check"})
        EXPECT_FALSE(Prefs().HasKey(entry));
}

}  // namespace
}  // namespace Ostrell::Tamber
