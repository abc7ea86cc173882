/*
 * Checks dates, text conversion, codecs, file operations, random numbers and settings by their
 * results on fixed inputs. Several tests walk a table and print the failing row's input.
 * MixedUtf16 builds repeatable bytes whose decoded digests are compared by both the UTF-16 and the
 * Base64 test, so its exact output is part of their expectations. The file tests that touch the
 * disk work in a TemporaryDirectory. Tests that change state of the whole process, such as a
 * resource limit, a signal handler or an environment variable, put it back before they end.
 */
#include <array>
#include <csignal>
#include <set>

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/codecs.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/files.hpp"
#include "engine/core/global.hpp"
#include "engine/core/random.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/text.hpp"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using namespace std::string_view_literals;
using testing::ElementsAre;
namespace fs = std::filesystem;

TEST(DateTime, KnowsTheCalendar) {
    const DateTime leapDay(2024, 2, 29, 13, 5, 9, 250);
    EXPECT_EQ(leapDay.UnixSeconds(), 1'709'211'909);
    EXPECT_EQ(leapDay.DayOfWeek(), DayOfWeek::Thursday);
    // 31 days of January and 29 of February make day 60, so counting starts at 1.
    EXPECT_EQ(leapDay.DayOfYear(), 60);
    EXPECT_EQ(leapDay.Date() + 24h, DateTime(2024, 3, 1));
    // A day missing from the target year is clamped to the end of its month: 29 February plus one
    // year is 28 February, not 1 March.
    EXPECT_EQ(leapDay.AddYears(1).Date(), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(1970, 1, 1), DateTime::UnixEpoch());
    EXPECT_EQ(DateTime(1, 1, 1), DateTime());
    // 1.5h is a duration held in floating point, so adding it must not cut it to whole hours.
    EXPECT_DOUBLE_EQ(TotalHours(leapDay + 1.5h - leapDay), 1.5);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

// Results beyond the range stop at MinValue or MaxValue instead of wrapping round or throwing. The
// inputs are large enough to overflow a plain 64-bit multiplication or a conversion from double.
TEST(DateTime, ArithmeticStopsAtTheEnds) {
    EXPECT_EQ(DateTime() - 1s, DateTime::MinValue());
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromUnixSeconds(INT64_MIN), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddDays(1e300).ToIso8601(), "9999-12-31T23:59:59.9999999Z");
}

TEST(DateTime, FormatsAndParsesPatterns) {
    const DateTime date(2031, 5, 7, 20, 3, 0);
    // One pattern serves both directions. In "ddMMyyyHH:mm" nothing separates the digits, so
    // 0705203120:03 has to be cut by field width into 07, 05, 2031 and 20:03. Seconds that a
    // pattern leaves out are read as zero, and quoted text such as 'GMT' stands for itself.
    for (const auto& [pattern, text] : std::vector<std::pair<std::string, std::string>>{
             {"yyyy-MM-ddHH:mm:ss", "2031-05-0720:03:00"},
             {"ddMMyyyHH:mm", "0705203120:03"},
             {"dddd, MMMM d, yyyy h:mm tt", "Wednesday, May 7, 2031 8:03 PM"},
             {"ddd, dd MMM yyyy HH:mm:ss 'GMT'", "Wed, 07 May 2031 20:03:00 GMT"}}) {
        EXPECT_EQ(date.Format(pattern), text);
        EXPECT_EQ(DateTime::Parse(text, pattern), date) << pattern;
        // Parsing must use up the whole text; one character left over is a failure.
        EXPECT_FALSE(DateTime::Parse(text + "x", pattern)) << pattern;
    }
    // Without a zone the time is taken as UTC. An offset is subtracted: 22:33 at +02:30 is 20:03.
    for (const char* text : {"2031-05-07T20:03:00Z", "2031-05-07 20:03", "2031-05-07T22:33:00.000000000+02:30"}) {
        EXPECT_EQ(DateTime::Parse(text), date) << text;
    }
    // A "T" with no time after it, hour 24 and a sign with no offset are refused, as are days the
    // calendar lacks.
    for (const char* text :
         {"", "2031-13-01", "2031-02-30", "2031-05-07T", "2031-05-07T24:00", "2031-05-07T20:03:00+"}) {
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    }
    EXPECT_EQ(date.ToIso8601(), "2031-05-07T20:03:00Z");
}

TEST(Text, SplitsTrimsAndReplaces) {
    // Four separators give five parts, the empty ones at both ends included.
    EXPECT_THAT(Split(",a,,b,", ','), ElementsAre("", "a", "", "b", ""));
    EXPECT_THAT(Split("a, , b", ", ", EmptyParts::Drop), ElementsAre("a", "b"));
    EXPECT_EQ(Trim(" \t a b\r\n"), "a b");
    EXPECT_EQ(Trim("  "), "");
    // Inserted text is not searched again; otherwise replacing "a" with "aa" would not end. An
    // empty search text, as in the next check, changes nothing.
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(UrlEscape("a b&é~"), "a%20b%26%C3%A9~");
    // "+" becomes a space, and the unfinished escape "%4" at the end stays as it is.
    EXPECT_EQ(UrlUnescape("a+b%26%C3%A9%4"), "a b&é%4");
}

TEST(Text, ParsesOnlyWholeNumbers) {
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseFloat("-2.5e1"), -25.F);
    // 2147483648 is one more than a 32-bit int holds; it is refused, not clamped or wrapped.
    for (const char* text : {"", "1x", "1.5", "+-1", "2147483648"}) EXPECT_FALSE(ParseInt(text)) << text;
    for (const char* text : {"nan", "inf", "1e99"}) EXPECT_FALSE(ParseFloat(text)) << text;
}

TEST(Text, CountsCharactersAndSurvivesBadBytes) {
    // Lengths and positions count code points, not bytes: these three take 1, 2 and 4 bytes.
    EXPECT_EQ(Utf8Length("añ😀"), 3);
    EXPECT_EQ(Utf8Substring("añ😀z", 1, 2), "ñ😀");
    EXPECT_EQ(Utf8Substring("a", 5), "");
    // × has no upper case and passes through, though it sits among the accented Latin letters. The
    // distance between cases differs by block: ж moves by 32 code points, ž by 1.
    EXPECT_EQ(ToUpper("émile×жž"), "ÉMILE×ЖŽ");
    EXPECT_TRUE(EqualsIgnoreCase("ÉMile", "émILE"));
    // U+1F600 lies above 16 bits and takes a surrogate pair, D83D DE00, each half written low byte
    // first.
    EXPECT_EQ(HexEncode(ToUtf16LE("a😀")), "61003dd800de");
    std::string utf16 = ToUtf16LE("ab");
    AppendUtf16LE(utf16, "c\xFF");
    AppendUtf16LE(utf16, "d");
    EXPECT_EQ(HexEncode(utf16), "610062006300fdff6400");
    // The lone high surrogate and the odd last byte give one replacement character apiece.
    EXPECT_EQ(FromUtf16LE(HexDecode("61003dd800de3dd861")), "a😀\uFFFD\uFFFD");
    // The literal is split because "\xFF" followed directly by "b" would be read as one longer hex
    // escape. The two bytes of the cut-off three-byte character give a single replacement, not
    // two.
    EXPECT_EQ(ToValidUtf8("a\xFF"
                          "b\xE2\x82"),
              "a\uFFFDb\uFFFD");
}

/// UTF-16LE units of every kind at every offset, with runs of ASCII among them and halves of pairs on their own.
std::string MixedUtf16(std::size_t size) {
    // The sv suffix keeps the zero bytes, at which a plain C string would end.
    constexpr std::array units{"a\0"sv,      "\xE9\0"sv,   "\xAC\x20"sv, "\x3D\xD8\x00\xDE"sv, "\x3D\xD8"sv,
                               "\x00\xDE"sv, "\xFF\xFE"sv, "\0\0"sv,     "\xFF\xDB\xFF\xDF"sv, "\x7F\0"sv,
                               "\x80\0"sv};
    const std::string ascii = "{\"n\":\"The quick brown fox jumps over the lazy dog\"}";
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < size; ++i) {
        // Every fifth step adds 16 to 51 ASCII characters. Their varying length moves the other
        // units to different offsets.
        if (i % 5 == 0) {
            for (const char c : ascii.substr(0, i % 37 + 16)) bytes += {c, '\0'};
        } else {
            // A fixed scramble instead of a random draw, so that the digests stay valid: step 1
            // picks unit 2, and step 6 gets 12 % 11, which is unit 1.
            bytes += units[i * 7919 % 13 % units.size()];
        }
    }
    // The last addition can overshoot; the cut may split a pair, and an odd size leaves half a
    // unit at the end.
    bytes.resize(size);
    return bytes;
}

TEST(Text, Utf16KeepsItsDecodingForEveryInput) {
    // Saves and stored game data were written and read with these very results, broken input included.
    for (const auto& [utf16, utf8] : std::vector<std::pair<std::string, std::string>>{
             {"", ""},
             {"61", "efbfbd"},
             {"6100", "61"},
             {"610062", "61efbfbd"},
             {"fffe6100", "efbbbf61"},
             {"0000", "00"},
             {"7f00", "7f"},
             {"8000", "c280"},
             {"e900", "c3a9"},
             {"ff07", "dfbf"},
             {"0008", "e0a080"},
             {"ac20", "e282ac"},
             {"ffff", "efbfbf"},
             {"3dd800de", "f09f9880"},
             {"00d800dc", "f0908080"},
             {"ffdbffdf", "f48fbfbf"},
             {"3dd8", "efbfbd"},
             {"3dd861", "efbfbdefbfbd"},
             {"00de", "efbfbd"},
             {"00de3dd8", "efbfbdefbfbd"},
             {"3dd83dd800de", "efbfbdf09f9880"},
             {"3dd86100", "efbfbd61"},
         }) {
        // Both columns are hex. A byte order mark is kept as a character, a pair in the wrong
        // order gives two replacements, and a high half before a complete pair costs one
        // replacement without spoiling the pair.
        EXPECT_EQ(HexEncode(FromUtf16LE(HexDecode(utf16))), utf8) << utf16;
    }
    // The sizes around 64 and the odd ones vary what is left at the end of the input. Any change
    // to MixedUtf16 changes these digests and those of the Base64 test.
    for (const auto& [size, digest] : std::vector<std::pair<std::size_t, std::string>>{
             {1, "83d544ccc223c057d2bf80d3f2a32982c32c3c0db8e2674820da5064783fb097"},
             {63, "9dc6116db89f6ee2e20b0000d2ded225d94aefa955d2c453741da27801f5d2a9"},
             {64, "d80292a5403b7fe74893455645c1e6e153a58173bd6d704d540e6e91796e1bc9"},
             {65, "7370992cbbeb02dd7a59b6865922cf38d4f74f897e0cbf9579a5ba022c226b3a"},
             {4097, "ad49095a357b16028b664914f1b4b684e508904b76682572602f87aa0bda3293"},
             {20000, "dfbfe0428c3fc8ba2244853a21db6c19d7d01aebe2e5a607e4f8d8e85b597b26"},
             {20001, "e9678507943a525ab8ff45fca582084212ff67194a81bcbe2ca025b307c73c60"},
         }) {
        EXPECT_EQ(HexEncode(Sha256(FromUtf16LE(MixedUtf16(size)))), digest) << size;
    }
    const std::string text = FromUtf16LE(MixedUtf16(20000));
    // Only the decoded text can make the round trip: broken units have already become U+FFFD,
    // which encodes and decodes to itself.
    EXPECT_EQ(FromUtf16LE(ToUtf16LE(text)), text);
}

TEST(Text, FormatsNumbersByPicture) {
    // Halves round away from zero, and by the decimal digits as written: 1.15 gives 1.2 although
    // its nearest double lies slightly below 1.15. "#" drops a zero, so 999.96 loses its fraction
    // after rounding up, and a value that rounds to zero loses its minus sign.
    for (const auto& [number, picture, text] :
         std::vector<std::tuple<double, std::string, std::string>>{{5, "00", "05"},
                                                                   {123, "00.", "123"},
                                                                   {2.5, "0", "3"},
                                                                   {-2.5, "0", "-3"},
                                                                   {1.15, "0.#", "1.2"},
                                                                   {999.96, "0.#", "1000"},
                                                                   {-0.04, "0.#", "0"},
                                                                   {0, "#", ""},
                                                                   {1234567, "N0", "1,234,567"},
                                                                   {1234.5, "C2", "$1,234.50"},
                                                                   {0.256, "P0", "26%"},
                                                                   {1234, "#,##0", "1,234"}}) {
        EXPECT_EQ(FormatNumber(number, picture), text) << number << " as " << picture;
    }
    // Doubled braces become single ones. An index with no argument, a name and an unclosed brace
    // are left as they stand rather than reported.
    EXPECT_EQ(FormatText("{1}:{0:00} {{0}} {2} {name} {", 7, "m"), "m:07 {0} {2} {name} {");
    EXPECT_EQ(GroupThousands(-123456), "-123,456");
}

TEST(Codecs, MatchPublishedVectors) {
    EXPECT_EQ(Base64Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(Base64Decode("Zm9v\r\nYg=="), "foob");
    // FB FF splits into the six-bit values 62, 63 and 60, which are "-", "_" and "8" in the URL
    // alphabet; no padding is written.
    EXPECT_EQ(Base64UrlEncode("\xFB\xFF"), "-_8");
    EXPECT_EQ(Base64UrlDecode("-_8"), "\xFB\xFF");
    EXPECT_EQ(HexEncode(Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HexEncode(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HexEncode(HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(HexEncode(Pbkdf1("password", HexDecode("78f5245c5617987c"), 1000, 16)),
              "dc19847e05c64d2faf10ebfb4a3d2a20");
    EXPECT_EQ(HexEncode(Scrypt("pleaseletmein", "SodiumChloride", 16, 16384)), "7023bdcb3afd7348461c06cd81fd38eb");
    // Padding adds to the one block of input, so only the first 16 bytes of the result are
    // compared.
    EXPECT_THAT(HexEncode(AesCbcEncrypt(HexDecode("6bc1bee22e409f96e93d7e117393172a"),
                                        HexDecode("2b7e151628aed2a6abf7158809cf4f3c"),
                                        HexDecode("000102030405060708090a0b0c0d0e0f"))),
                testing::StartsWith("7649abac8119b246cee98e9b12e9197d"));
    // This is a bare deflate stream, without a zlib or gzip header.
    EXPECT_EQ(Inflate(HexDecode("4b4c4a0600")), "abc");
    EXPECT_THAT(NewGuid(),
                testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST(Codecs, Base64KeepsItsDecodingForEveryInput) {
    // Spaces, tabs and line ends are skipped, even between padding signs, but a vertical tab is
    // not. Bits that fill no byte are ignored: "Zh==" gives 66 just as "Zg==" does. Missing
    // padding, anything after it, and the URL alphabet are refused.
    for (const auto& [text, bytes] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"", ""},
             {"Zg==", "66"},
             {"Zm8=", "666f"},
             {"Zm9v", "666f6f"},
             {"Zm9vYmFy", "666f6f626172"},
             {"AAAA", "000000"},
             {"////", "ffffff"},
             {"+/+/", "fbffbf"},
             {"Zh==", "66"},
             {"Zm9=", "666f"},
             {" Zm9v\n", "666f6f"},
             {"Zm\t9v\r\nYg==", "666f6f62"},
             {"Zg= =", "66"},
             {"A", std::nullopt},
             {"Zg=", std::nullopt},
             {"Zm9vYg", std::nullopt},
             {"Zm=v", std::nullopt},
             {"Z===", std::nullopt},
             {"====", std::nullopt},
             {"=Zm9", std::nullopt},
             {"Zg==Zg==", std::nullopt},
             {"Zm9*", std::nullopt},
             {"Zm9v\v", std::nullopt},
             {"-_8A", std::nullopt},
             {"\xC3\xA9"
              "AA",
              std::nullopt},
         }) {
        if (bytes) {
            EXPECT_EQ(HexEncode(Base64Decode(text)), *bytes) << text;
        } else {
            EXPECT_THROW(Base64Decode(text), CodecError) << text;
        }
    }
    // The sizes leave 0, 1 and 2 bytes over from groups of three, which covers no padding, two
    // signs and one.
    for (const auto& [size, digest] : std::vector<std::pair<std::size_t, std::string>>{
             {3000, "1ff67a2c810bc966a8a4237181f92cdcf0b8e0f2661f546772809a7f763fef90"},
             {3001, "365cf304b8d03bc8c8389d46f98a225423800f893480e6e9ba9a0bed842d2b16"},
             {3002, "21f775626708ddbdd356eccdcc32c927c646ebf04437baec402b050d238864dc"},
         }) {
        EXPECT_EQ(HexEncode(Sha256(FromUtf16LE(Base64Decode(Base64Encode(MixedUtf16(size)))))), digest) << size;
    }
    // The length 4 is given because the string starts with a zero byte. XOR with A7 turns 00 into
    // a7 and "a", 61, into c6.
    std::string scrambled = std::string("\x00\x7F\x80\xFF", 4) + std::string(100, 'a');
    XorBytes(scrambled, '\xA7');
    EXPECT_EQ(HexEncode(scrambled.substr(0, 5)), "a7d82758c6");
    EXPECT_EQ(scrambled.substr(4), std::string(100, '\xC6'));
}

TEST(Codecs, GzipInPiecesGivesTheBytesOfGzipOfTheWhole) {
    std::string data;
    for (std::uint32_t i = 0; data.size() < 400'000; ++i) data += fmt::format("{:x}", i * 2654435761U % (i % 64 + 1));
    // The pieces must not show in the output, which is compared byte for byte with that of Gzip
    // and not merely after unpacking.
    for (const std::size_t pieceSize : {std::size_t{1000}, std::size_t{65'536}, std::size_t{99'999}}) {
        GzipWriter writer;
        // An empty piece adds nothing and must not end the stream.
        writer.Add("");
        for (std::size_t start = 0; start < data.size(); start += pieceSize) writer.Add(data.substr(start, pieceSize));
        EXPECT_EQ(writer.Finish(), Gzip(data)) << pieceSize;
    }
    EXPECT_EQ(GzipWriter().Finish(), Gzip(""));
}

TEST(Codecs, RefuseDamagedOrOversizedInput) {
    for (const char* text : {"Zm9", "Zm=v", "Z===", "Zm9*"}) EXPECT_THROW(Base64Decode(text), CodecError) << text;
    const std::string large(200'000, 'x');
    const std::string zipped = Gzip(large);
    // The limit is inclusive: exactly 200,000 bytes pass, and one byte less of room throws.
    EXPECT_EQ(Gunzip(zipped, large.size()), large);
    EXPECT_THROW(Gunzip(zipped, large.size() - 1), CodecError);
    // The last byte belongs to the gzip trailer, so the data itself is whole and yet the stream is
    // refused.
    EXPECT_THROW(Gunzip(zipped.substr(0, zipped.size() - 1)), CodecError);
    EXPECT_THROW(Gunzip(""), CodecError);
    EXPECT_THROW(AesCbcEncrypt("a", "short key", std::string(16, 'i')), CodecError);

    const std::string key(32, 'k');
    std::string sealed = AesGcmEncrypt("secret", key);
    EXPECT_EQ(AesGcmDecrypt(sealed, key), "secret");
    // Equal text under an equal key must still give different bytes from call to call.
    EXPECT_NE(AesGcmEncrypt("secret", key), sealed);
    sealed[13] ^= 1;
    // GCM authenticates what it decrypts, so one flipped bit raises an error instead of yielding
    // altered text.
    EXPECT_THROW(AesGcmDecrypt(sealed, key), CodecError);
}

TEST(Files, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    const TemporaryDirectory directory;
    const fs::path file = directory.Path() / "save";
    Files::Replace(file, "old");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // A file size limit of 10 bytes stands in for a full disk: the write of 100 bytes breaks off
    // partway. The hard limit stays, so the soft one can be raised again.
    const rlimit fullDisk{10, usual.rlim_max};
    // SIGXFSZ would by default end the process, so it is ignored before the limit drops; the write
    // then fails with an error code.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    EXPECT_THROW(Files::Replace(file, std::string(100, 'n')), FileError);
    setrlimit(RLIMIT_FSIZE, &usual);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(Files::Read(file), "old");
    // The file is alone in the directory, so the failed write has also cleared away anything it
    // had begun beside it.
    EXPECT_THAT(Files::List(directory.Path()), ElementsAre(file));
}

TEST(Files, NamesCannotLeaveTheirRoot) {
    // Two dots inside a name are harmless; only a whole ".." component climbs.
    EXPECT_EQ(Files::SafeJoin("/root", "a/b..c"), fs::path("/root/a/b..c"));
    for (const std::string_view name : {"", "/etc/passwd", "..", "a/../../b", "a\nb"}) {
        EXPECT_FALSE(Files::SafeJoin("/root", name)) << name;
        EXPECT_FALSE(Files::IsPlainName(name)) << name;
    }
    // The explicit length carries the zero byte into the name.
    EXPECT_FALSE(Files::SafeJoin("/root", std::string_view("..\0", 3)));
}

TEST(Files, ADirectoryIsLockedByOneHolderAtATime) {
    const TemporaryDirectory parent;
    const fs::path directory = parent.Path() / "data";
    {
        const DirectoryLock lock(directory);
        EXPECT_EQ(fs::status(directory).permissions(), fs::perms::owner_all);
        // The second attempt comes from the same process, so a lock that the system counts per
        // process, as with fcntl, would not be enough.
        EXPECT_THROW(DirectoryLock{directory}, FileError);
    }
    // The directory exists by now, and the end of the scope above has released it.
    EXPECT_NO_THROW(DirectoryLock{directory});
}

TEST(Files, OfProcessesThatRaceForOneNameExactlyOneCreatesItWithItsContents) {
    const TemporaryDirectory directory;
    const fs::path claim = directory.Path() / "claims" / "MainMenuScreen";
    std::array<pid_t, 6> racers{};
    for (std::size_t i = 0; i < racers.size(); ++i) {
        racers[i] = fork();
        // The child leaves by _exit so that it neither returns into the test runner nor destroys
        // the directory object that it shares with its parent.
        if (racers[i] == 0) _exit(Files::CreateIfAbsent(claim, fmt::format("racer {}", i)) ? 0 : 1);
    }
    std::vector<std::string> winners;
    for (std::size_t i = 0; i < racers.size(); ++i) {
        int status = 0;
        waitpid(racers[i], &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) winners.push_back(fmt::format("racer {}", i));
    }
    // An ASSERT, because front() below needs a winner.
    ASSERT_EQ(winners.size(), 1u);
    EXPECT_EQ(Files::Read(claim), winners.front()) << "the losers leave the winner's contents alone";
    EXPECT_FALSE(Files::CreateIfAbsent(claim, "late"));
    EXPECT_EQ(Files::Read(claim), winners.front());
    EXPECT_THAT(Files::List(claim.parent_path()), ElementsAre(claim)) << "no temporary file is left behind";
    // False means that the name is taken; a parent that is a file and not a directory is an error.
    EXPECT_THROW(Files::CreateIfAbsent(directory.Path() / "claims" / "MainMenuScreen" / "below"), FileError);
}

TEST(Random, RangesLeaveOutTheirEnd) {
    Random random(1);
    const auto drawn = [&](int min, int max) {
        std::set<int> values;
        for (int i = 0; i < 200; ++i) values.insert(random.Range(min, max));
        return values;
    };
    EXPECT_THAT(drawn(-1, 2), ElementsAre(-1, 0, 1));
    // The first bound is included and the second left out, also when they run downwards: from 2
    // towards -1 gives 2, 1 and 0. Equal bounds give that value.
    EXPECT_THAT(drawn(2, -1), ElementsAre(0, 1, 2));
    EXPECT_THAT(drawn(4, 4), ElementsAre(4));

    std::set<std::string> orders;
    for (int i = 0; i < 200; ++i) {
        std::string letters = "abc";
        random.Shuffle(letters);
        orders.insert(letters);
    }
    // Three letters have 3! = 6 orders, and the shuffle must reach them all.
    EXPECT_EQ(orders.size(), 6);
}

TEST(Random, LooksDoNotDisturbTheRules) {
    const Globals globals;
    SeedRandom(7);
    const std::uint64_t first = RulesRandom().NextBits();
    SeedRandom(7);
    // Drawing from the looks generator between seeding and the rules draw must not shift the
    // latter, so the two keep separate state. Their sequences also differ under one seed.
    EXPECT_NE(LooksRandom().NextBits(), first);
    EXPECT_EQ(RulesRandom().NextBits(), first);
}

TEST(Settings, TheEnvironmentOverridesTheFile) {
    const int shipped = Settings::GetInt("SCRAMBLER_BYTE");
    setenv("VANTREL_SCRAMBLER_BYTE", "many", 1);
    EXPECT_EQ(Settings::Get("SCRAMBLER_BYTE"), "many");
    // A value that is no number throws; it does not fall back to the one in the file.
    EXPECT_THROW(Settings::GetInt("SCRAMBLER_BYTE"), std::runtime_error);
    unsetenv("VANTREL_SCRAMBLER_BYTE");
    // The variable is looked up again at each call, so removing it brings the file's value back at
    // once.
    EXPECT_EQ(Settings::GetInt("SCRAMBLER_BYTE"), shipped);
    EXPECT_THROW(Settings::Get("NO_SUCH_SETTING"), std::runtime_error);
}

}  // namespace
}  // namespace Engine
