/*
 * Converts numbers, dates, bytes and lists to text and back, keeping no state between calls. The
 * text forms of the Base64 functions go through the ASCII ones, so they carry ASCII characters
 * only. Large numbers take the longest path: GetZerosCount picks the range, ShortenedDigits rounds
 * the same way for both halves, and DoubleToText joins number and unit. DoubleToTextNum and
 * DoubleToTextUnit must test the same limits, or a shortened number could appear without its unit.
 */
#include "framework/utility/string_util.hpp"

#include "engine/core/codecs.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/device.hpp"

namespace Ostrell::Tamber::StringUtil {
namespace {

constexpr int ZerosOfAMillion = 6;
constexpr int ZerosOfFirstCompoundName = 36;
constexpr int MostZeros = 308;

struct NamePart {
    std::string_view Word;
    char Letter;
};

// The order carries the meaning. Entries 0 to 9 name every third power of ten from 6 to 33, and
// from 9 on they also serve as the tens of compound names. Letters repeat, such as q for Quadr and
// Quadragint, so an abbreviation alone does not identify a size.
constexpr std::array<NamePart, 19> Prefixes{{{"M", 'M'},
                                             {"B", 'B'},
                                             {"Tr", 't'},
                                             {"Quadr", 'q'},
                                             {"Quint", 'Q'},
                                             {"Sext", 's'},
                                             {"Sept", 'S'},
                                             {"Oct", 'o'},
                                             {"Non", 'n'},
                                             {"Dec", 'd'},
                                             {"Vigint", 'V'},
                                             {"Trigint", 'T'},
                                             {"Quadragint", 'q'},
                                             {"Quinquagint", 'Q'},
                                             {"Sexagint", 's'},
                                             {"Septuagint", 'S'},
                                             {"Octogint", 'O'},
                                             {"Nonagint", 'N'},
                                             {"Cent", 'C'}}};
constexpr std::array<NamePart, 9> PrePrefixes{{{"Un", 'U'},
                                               {"Duo", 'D'},
                                               {"Tre", 'T'},
                                               {"Quattuor", 'q'},
                                               {"Quin", 'Q'},
                                               {"Sex", 's'},
                                               {"Septen", 'S'},
                                               {"Octo", 'O'},
                                               {"Novem", 'N'}}};
constexpr std::string_view Postfix = "illion";

std::string SimpleName(int index, bool abbreviation) {
    const NamePart& prefix = Prefixes.at(index);
    return abbreviation ? std::string(1, prefix.Letter) : fmt::format("{}{}", prefix.Word, Postfix);
}

/// The leading digits of |b| rounded to a whole number, and the power of ten of the first. Fifteen digits are all
/// that a double vouches for: written out in full, 1e63 would begin with 999. Rounding may carry to one more digit.
std::pair<std::string, int> ShortenedDigits(double b) {
    // Rounding to a whole number comes first, so 999,999,999.6 prints as 1.00000000000000e+09 and
    // yields a 1 with fourteen zeros and the exponent 9.
    const std::string scientific = fmt::format("{:.14e}", std::abs(std::round(b)));
    const std::size_t exponent = scientific.find('e');
    return {ReplaceAll(scientific.substr(0, exponent), ".", ""), std::stoi(scientific.substr(exponent + 1))};
}

std::string TwoUnits(std::int64_t major, char majorUnit, std::int64_t minor, char minorUnit) {
    return fmt::format("{}{} {}", major, majorUnit, minor > 0 ? fmt::format("{:02}{}", minor, minorUnit) : "");
}

}  // namespace

int Compare(std::string_view str1, std::string_view str2, bool ignoreCase) {
    const int order = CompareIgnoreCase(str1, str2);
    // Swapping the operands reverses byte order, in which capitals come first, so "a" sorts before
    // "A".
    return order != 0 || ignoreCase ? order : str2.compare(str1);
}

std::string EncodeTo64(std::span<const std::uint8_t> bytes) {
    return Base64Encode(std::string(bytes.begin(), bytes.end()));
}

std::string EncodeTo64(std::string_view text) {
    return EncodeTo64(ASCIIGetBytes(text));
}

std::string DecodeFrom64(std::string_view text) {
    return ASCIIGetString(DecodeFrom64ToByteArray(text));
}

std::vector<std::uint8_t> DecodeFrom64ToByteArray(std::string_view text) {
    const std::string bytes = Base64Decode(text);
    return {bytes.begin(), bytes.end()};
}

std::string ASCIIGetString(std::span<const std::uint8_t> bytes) {
    std::string text;
    // Works byte by byte, so a two-byte UTF-8 character becomes two question marks, while
    // ASCIIGetBytes, which decodes first, makes one.
    for (const std::uint8_t byte : bytes) text += byte < 0x80 ? static_cast<char>(byte) : '?';
    return text;
}

std::vector<std::uint8_t> ASCIIGetBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (const char32_t character : ToUtf32(text)) bytes.push_back(character < 0x80 ? character : '?');
    return bytes;
}

std::string FromDateToString(DateTime date) {
    return fmt::format("{}/{}/{}", date.Day(), date.Month(), date.Year());
}

DateTime FromStringToDate(std::string_view date) {
    const std::vector<std::string> parts = Split(date, '/');
    if (parts.size() != 3) return DateTime::MinValue();
    const auto number = [&](std::size_t index) { return ParseInt(parts[index]).value_or(0); };
    return {number(2), number(1), number(0)};
}

std::string FormatNumbers(std::int64_t num, std::string_view decSep) {
    // Negative numbers all stop here and get no separators. From a million up the first group
    // takes whatever is left, so 1,234,567,890 starts with 1234.
    if (num < 1'000) return std::to_string(num);
    if (num < 1'000'000) return fmt::format("{}{}{:03}", num / 1'000, decSep, num % 1'000);
    return fmt::format("{}{}{:03}{}{:03}", num / 1'000'000, decSep, num / 1'000 % 1'000, decSep, num % 1'000);
}

std::string IntToHMS(std::int64_t seconds) {
    const std::int64_t hours = seconds / 3'600 % 24;
    const std::int64_t minutes = seconds / 60 % 60;
    if (seconds >= 86'400) return TwoUnits(seconds / 86'400, 'D', hours, 'H');
    if (hours > 0) return TwoUnits(hours, 'H', minutes, 'M');
    if (minutes > 0) return TwoUnits(minutes, 'M', seconds % 60, 'S');
    return fmt::format("{}S", seconds % 60);
}

std::string ReplaceDirectorySeparatorChar(std::string dir) {
    return Replace(std::move(dir), '/', std::filesystem::path::preferred_separator);
}

std::string Replace(std::string stringToSearch, char charToFind, char charToSubstitute) {
    std::ranges::replace(stringToSearch, charToFind, charToSubstitute);
    return stringToSearch;
}

std::string JoinIntArray(std::span<const int> vals, std::string_view separator) {
    return Join(vals, separator);
}

std::string JoinStringArray(std::span<const std::string> strArray, std::string_view separator) {
    std::string text;
    // The separator depends on whether any text has been written yet, not on the position: "",
    // "a", "", "b" with a comma give "a,,b".
    for (const std::string& element : strArray) text.append(text.empty() ? "" : separator).append(element);
    return text;
}

std::vector<int> SplitIntArray(std::string_view s, char separator) {
    std::vector<int> numbers;
    // Empty parts vanish but unreadable ones stay as 0, so "4,,x,7" gives 4, 0, 7 and positions
    // can shift.
    for (const std::string& part : SplitStringArray(s, separator)) numbers.push_back(ParseInt(part).value_or(0));
    return numbers;
}

std::vector<std::string> SplitStringArray(std::string_view s, char separator) {
    return Split(s, separator, EmptyParts::Drop);
}

std::string DoubleToText(double b, bool abbreviation) {
    const std::string unit = DoubleToTextUnit(b, abbreviation);
    return DoubleToTextNum(b) + (unit.empty() ? "" : " ") + unit;
}

std::string DoubleToTextNum(double b) {
    const int zeros = GetZerosCount(b);
    if (zeros > MostZeros) return "MAX";
    if (zeros < ZerosOfAMillion) return FormatNumber(b, "N0");
    const auto [digits, shown] = ShortenedDigits(b);
    // One to three digits stand before the point: 12,345,678 has exponent 7, so 7 % 3 + 1 = 2 and
    // the text is 12.345. Further digits are cut off, not rounded.
    const std::size_t whole = shown % 3 + 1;
    return fmt::format("{}{}.{}", b < 0 ? "-" : "", digits.substr(0, whole), digits.substr(whole, 3));
}

std::string DoubleToTextUnit(double b, bool abbreviation) {
    int zeros = GetZerosCount(b);
    if (zeros > MostZeros || zeros < ZerosOfAMillion) return "";
    // The unit of the number as it is written: 999,999,999.6 is one billion.
    zeros = std::min(ShortenedDigits(b).second, MostZeros);
    if (zeros < ZerosOfFirstCompoundName) return SimpleName((zeros - ZerosOfAMillion) / 3, abbreviation);

    const int unit = (zeros - ZerosOfFirstCompoundName) / 3 % 10;
    const int tens = (zeros >= 306 ? 10 : 9) + zeros / 33 - 1;
    // Unit 9 completes a ten, which has a simple name of its own: 1e63 gives unit 9 and tens 9, so
    // entry 10, Vigintillion. It must be caught before the lookup below, whose table ends at 8.
    if (unit == 9) return SimpleName(tens + 1, abbreviation);
    const NamePart& first = PrePrefixes.at(unit);
    // The second word loses its capital: 1e36 joins Un and Decillion into Undecillion, or Ud when
    // abbreviated.
    return abbreviation ? first.Letter + SimpleName(tens, true)
                        : std::string(first.Word) + ToLower(SimpleName(tens, false));
}

int GetZerosCount(double b) {
    // Infinity and NaN thus exceed MostZeros, which DoubleToTextNum shows as MAX and
    // DoubleToTextUnit leaves without a unit.
    if (!std::isfinite(b)) return std::numeric_limits<int>::max();
    // The logarithm of 0 is minus infinity and that of a fraction is negative, so magnitudes up to
    // 1 are answered before it is taken.
    return std::abs(b) <= 1 ? 0 : static_cast<int>(std::floor(std::log10(std::abs(b))));
}

int GetAppVersion() {
    const std::vector<std::string> parts = Split(Device().AppVersion, '.');
    // "1.42.3" gives 42. A version without a dot falls back to its only part, and a part that is
    // no number gives 0.
    return ParseInt(parts[parts.size() > 1 ? 1 : 0]).value_or(0);
}

}  // namespace Ostrell::Tamber::StringUtil
