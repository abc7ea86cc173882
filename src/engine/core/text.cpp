/*
 * Handles UTF-8 text: searching, case, numbers, placeholders and conversion to and from other
 * encodings. Many functions check for pure ASCII first and then work byte by byte; other text is
 * made valid, with U+FFFD for what cannot be read, before the unchecked decoders see it. Numbers
 * are formatted by writing them out as decimal text and then rounding and decorating that text
 * according to a picture. Parsers report bad input as an empty optional, and no function keeps
 * state between calls.
 */
#include "engine/core/text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include <utf8.h>

namespace Engine {
namespace {

constexpr std::string_view WhiteSpace = " \t\r\n\v\f";
constexpr char32_t Replacement = U'\uFFFD';
constexpr auto npos = std::string_view::npos;

/// Capitals from First to Last, every Step, whose small letters lie Distance further on.
struct CaseRange {
    char32_t First;
    char32_t Last;
    char32_t Step;
    char32_t Distance;

    // In the range from 0x100 with step 2, 0x102 is a capital, while 0x103 lies between two
    // capitals and is not.
    bool HoldsCapital(char32_t c) const { return c >= First && c <= Last && (c - First) % Step == 0; }
};

// Must stay sorted by First, because both lookups stop at the first range that begins beyond the
// character. The gaps are deliberate limits of the mapping: 0xD7, the multiplication sign, has no
// small letter.
constexpr CaseRange CaseRanges[] = {{'A', 'Z', 1, 32},     {0xC0, 0xD6, 1, 32},   {0xD8, 0xDE, 1, 32},
                                    {0x100, 0x12E, 2, 1},  {0x132, 0x136, 2, 1},  {0x139, 0x147, 2, 1},
                                    {0x14A, 0x176, 2, 1},  {0x179, 0x17D, 2, 1},  {0x391, 0x3A1, 1, 32},
                                    {0x3A3, 0x3AB, 1, 32}, {0x400, 0x40F, 1, 80}, {0x410, 0x42F, 1, 32}};

char32_t Small(char32_t c) {
    for (const CaseRange& range : CaseRanges) {
        if (c < range.First) break;
        if (range.HoldsCapital(c)) return c + range.Distance;
    }
    return c;
}

char32_t Capital(char32_t c) {
    for (const CaseRange& range : CaseRanges) {
        if (c < range.First) break;
        // Tests whether the character would be a capital once moved back: 0x451 less 80 is 0x401,
        // which the range from 0x400 holds. The subtraction cannot wrap below zero, since c is at
        // least First here and each First exceeds its Distance.
        if (range.HoldsCapital(c - range.Distance)) return c - range.Distance;
    }
    return c;
}

/// Without an early exit, so that it can be vectorised: texts are almost all ASCII, and checked whole.
bool IsAscii(std::string_view text) {
    unsigned char bits = 0;
    for (const char c : text) bits |= static_cast<unsigned char>(c);
    return bits < 0x80;
}

/// UTF-16 code units to UTF-8, as FromUtf16LE reads them: a lone half of a pair is a U+FFFD.
class Utf16Decoder {
public:
    /// Room for the whole text if it proves to be ASCII.
    Utf16Decoder(std::size_t units, std::size_t oddBytes) : text(units + oddBytes * 3, '\0'), out(text.data()) {}

    /// Takes `count` units from `in` at once when they are all ASCII and no pair is open.
    bool TakeAscii(const char* in, std::size_t count) {
        // An open high half has to meet the next unit in Take, even if that unit is ASCII.
        if (highHalf != 0) return false;
        MakeRoom(count);
        unsigned char bits = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char low = in[2 * i];
            out[i] = low;
            // Collects whatever rules out ASCII: a high byte other than zero, or the top bit of
            // the low byte.
            bits |= static_cast<unsigned char>(in[2 * i + 1]) | (static_cast<unsigned char>(low) & 0x80);
        }
        // The position has not moved yet, so Take simply overwrites what this loop wrote.
        if (bits != 0) return false;
        out += count;
        return true;
    }

    void Take(const char* in, std::size_t count) {
        // A unit yields at most three bytes. The extra three are for the U+FFFD of a high half
        // left open by the previous block.
        MakeRoom(3 * count + 3);
        for (std::size_t i = 0; i < count; ++i) {
            Take(static_cast<char32_t>(static_cast<unsigned char>(in[2 * i]) | static_cast<unsigned char>(in[2 * i + 1])
                                                                                   << 8));
        }
    }

    /// With a U+FFFD for a byte left over. A text kept for long must not hold much more memory than it needs.
    std::string Finish(bool oddByte) {
        MakeRoom((highHalf != 0 ? 3 : 0) + (oddByte ? 3 : 0));
        if (highHalf != 0) Put(Replacement);
        if (oddByte) Put(Replacement);
        text.resize(out - text.data());
        // A text of 100 bytes may keep 25 spare bytes, but not 26.
        if (text.capacity() - text.size() > text.size() / 4) text.shrink_to_fit();
        // A member is not moved by a plain return, so this saves a copy. The decoder is spent
        // afterwards.
        return std::move(text);
    }

private:
    // The top six bits tell the halves apart: 0xD800 to 0xDBFF are high, 0xDC00 to 0xDFFF are low.
    static bool IsHighHalf(char32_t unit) { return (unit & 0xFC00) == 0xD800; }
    static bool IsLowHalf(char32_t unit) { return (unit & 0xFC00) == 0xDC00; }

    void Take(char32_t unit) {
        if (highHalf != 0) {
            // The open half is cleared whether or not the unit matches. 0xD83D and 0xDE00 join to
            // 0x1F600; 0xD83D before an "A" gives U+FFFD, and the "A" is then handled below as a
            // unit of its own.
            const char32_t high = std::exchange(highHalf, 0);
            if (IsLowHalf(unit)) return Put(0x10000 + ((high & 0x3FF) << 10 | (unit & 0x3FF)));
            Put(Replacement);
        }
        if (IsHighHalf(unit)) {
            highHalf = unit;
        } else {
            Put(IsLowHalf(unit) ? Replacement : unit);
        }
    }

    // Writes one to four bytes without checking for room, so each caller must call MakeRoom first.
    // 0x20AC becomes E2 82 AC.
    void Put(char32_t c) {
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | c >> 6);
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = static_cast<char>(0xE0 | c >> 12);
            *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | c >> 18);
            *out++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    /// Grows by half at least, so that a text with many characters beyond ASCII is copied only a few times.
    void MakeRoom(std::size_t bytes) {
        // Growing may move the buffer, so the write position is kept as an offset and turned back
        // into a pointer afterwards.
        const std::size_t used = out - text.data();
        if (text.size() - used >= bytes) return;
        text.resize(std::max(used + bytes, text.size() + text.size() / 2));
        out = text.data() + used;
    }

    std::string text;
    // The next free byte inside `text`. What lies beyond it is filler that Finish cuts off.
    char* out;
    // Zero when no pair is open, which cannot be confused with a half.
    char32_t highHalf = 0;
};

std::string MapCharacters(std::string_view text, char32_t (*map)(char32_t)) {
    if (IsAscii(text)) {
        std::string result(text);
        // Both maps keep ASCII within ASCII, so the cast loses nothing.
        for (char& c : result) c = static_cast<char>(map(c));
        return result;
    }
    std::u32string characters = ToUtf32(text);
    std::ranges::transform(characters, characters.begin(), map);
    return FromUtf32(characters);
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    const std::string trimmed = Trim(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // from_chars does not accept a leading plus, so one is skipped. In "+-5" it stays and makes
    // the parse fail.
    if (trimmed.starts_with('+') && !trimmed.starts_with("+-")) ++first;
    Number value{};
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole trimmed text must be the number: "12x", an empty text and a value out of range are
    // refused. So are "inf" and "nan", which from_chars would accept for floating point.
    if (error != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string GroupDigits(std::string digits, std::string_view separator) {
    // Works from the right, so an insertion does not shift the positions still to come: "1234567"
    // becomes "1234,567" and then "1,234,567". The digits must carry no sign. The position is
    // signed, so a short text gives zero or less and is left alone.
    for (auto position = std::ssize(digits) - 3; position > 0; position -= 3) digits.insert(position, separator);
    return digits;
}

// How a number is written. WholeDigits pads with leading zeros, MaxDecimals sets where rounding
// falls, and trailing zeros are dropped down to MinDecimals.
struct Picture {
    std::string Prefix;
    std::string Suffix;
    std::size_t WholeDigits = 1;
    std::size_t MinDecimals = 0;
    std::size_t MaxDecimals = 0;
    bool Grouped = false;
};

// Reads a letter with an optional count, in either case: "N" means two decimals, "F3" three, and
// "D" alone one digit. The text must not be empty.
std::optional<Picture> ReadLetterPicture(std::string_view text) {
    const char letter = static_cast<char>(Capital(static_cast<unsigned char>(text.front())));
    const std::optional<int> given = text.size() == 1 ? (letter == 'D' ? 1 : 2) : ParseInt(text.substr(1));
    if (!given || *given < 0 || *given > 99) return std::nullopt;
    const auto count = static_cast<std::size_t>(*given);
    switch (letter) {
        case 'D': return Picture{.WholeDigits = count};
        case 'F': return Picture{.MinDecimals = count, .MaxDecimals = count};
        case 'N': return Picture{.MinDecimals = count, .MaxDecimals = count, .Grouped = true};
        case 'C': return Picture{.Prefix = "$", .MinDecimals = count, .MaxDecimals = count, .Grouped = true};
        case 'P': return Picture{.Suffix = "%", .MinDecimals = count, .MaxDecimals = count, .Grouped = true};
        default: return std::nullopt;
    }
}

std::optional<Picture> ReadPicture(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // The letter form is tried first; a text such as "0.00" fails it and is read as a pattern of
    // digits. In "$#,##0.00" the prefix is "$", the whole part "#,##0" asks for one digit and
    // grouping, and the decimals are exactly two.
    if (auto picture = ReadLetterPicture(text)) return picture;
    const std::size_t first = text.find_first_of("0#.");
    if (first == npos) return std::nullopt;
    const std::size_t end = std::min(text.find_first_not_of("0#.,", first), text.size());
    const std::string_view digits = text.substr(first, end - first);
    const std::string_view whole = digits.substr(0, digits.find('.'));
    // Without a point, the whole part takes all the digits, and the limit keeps the start within
    // bounds.
    const std::string_view decimals = digits.substr(std::min(whole.size() + 1, digits.size()));
    return Picture{.Prefix = std::string(text.substr(0, first)),
                   .Suffix = std::string(text.substr(end)),
                   .WholeDigits = static_cast<std::size_t>(std::ranges::count(whole, '0')),
                   .MinDecimals = static_cast<std::size_t>(std::ranges::count(decimals, '0')),
                   .MaxDecimals = decimals.size(),
                   .Grouped = Contains(whole, ',')};
}

// Adds one to a decimal text, carrying through nines: "199" becomes "200", and "99" grows to
// "100".
void Increment(std::string& digits) {
    auto digit = digits.rbegin();
    for (; digit != digits.rend() && *digit == '9'; ++digit) *digit = '0';
    if (digit == digits.rend()) {
        digits.insert(0, "1");
    } else {
        ++*digit;
    }
}

/// Rounds the number as it is written, not as it is stored: 1.15 is a half, though its binary value is just below.
std::string ApplyPicture(std::string_view decimal, const Picture& picture) {
    const bool negative = decimal.starts_with('-');
    if (negative) decimal.remove_prefix(1);
    const std::size_t point = std::min(decimal.find('.'), decimal.size());
    // A percent sign in the suffix keeps two more digits, which the split below leaves in the
    // whole part, multiplying by 100. With "0.0%", 0.256 gives the digits "0256", split into "025"
    // and "6" and written as "25.6%".
    const std::size_t kept = picture.MaxDecimals + (Contains(picture.Suffix, '%') ? 2 : 0);
    std::string fraction(decimal.substr(std::min(point + 1, decimal.size())));
    // Pads with zeros or cuts so that exactly one digit follows the kept ones. That digit decides
    // the rounding: 1.15 to one decimal has the digits "11" and then a 5, which gives 1.2. The
    // sign is already off, so halves round away from zero.
    fraction.resize(kept + 1, '0');

    std::string digits = std::string(decimal.substr(0, point)) + fraction.substr(0, kept);
    if (fraction.back() >= '5') Increment(digits);
    // Tested after rounding, so -0.001 with two decimals shows no minus sign.
    const bool zero = digits.find_first_not_of('0') == npos;

    // Leading zeros go first, and only as many as the picture asks for come back: 0.5 is ".5"
    // under "#.##" and "0.5" under "0.##".
    std::string whole = TrimStart(digits.substr(0, digits.size() - picture.MaxDecimals), "0");
    if (whole.size() < picture.WholeDigits) whole.insert(0, picture.WholeDigits - whole.size(), '0');
    std::string decimals = digits.substr(digits.size() - picture.MaxDecimals);
    while (decimals.size() > picture.MinDecimals && decimals.back() == '0') decimals.pop_back();

    return fmt::format("{}{}{}{}{}{}", negative && !zero ? "-" : "", picture.Prefix,
                       picture.Grouped ? GroupDigits(whole, ",") : whole, decimals.empty() ? "" : ".", decimals,
                       picture.Suffix);
}

template <class Number>
std::string FormatWithPicture(Number number, std::string_view pictureText) {
    const std::optional<Picture> picture = ReadPicture(pictureText);
    // An unreadable picture, an infinity or a NaN falls back to plain formatting instead of
    // failing.
    if (!picture || !std::isfinite(number)) return fmt::format("{}", number);
    // Enough for any double written without an exponent; the smallest, 5e-324, takes 326
    // characters.
    char buffer[400];
    char* end = nullptr;
    if constexpr (std::is_floating_point_v<Number>) {
        // Gives the shortest digits that read back as the same number, and no exponent, which
        // ApplyPicture could not handle.
        end = std::to_chars(buffer, std::end(buffer), number, std::chars_format::fixed).ptr;
    } else {
        end = std::to_chars(buffer, std::end(buffer), number).ptr;
    }
    return ApplyPicture(std::string_view(buffer, end), *picture);
}

std::optional<std::string> FillPlaceholder(std::string_view inside, std::initializer_list<FormatArgument> arguments) {
    const std::size_t colon = inside.find(':');
    const std::optional<int> index = ParseInt(inside.substr(0, colon));
    // An empty result tells the caller to leave the placeholder as it stands. "{}" ends here too,
    // as an empty index does not parse.
    if (!index || *index < 0 || *index >= std::ssize(arguments)) return std::nullopt;
    return arguments.begin()[*index].ToString(colon == npos ? "" : inside.substr(colon + 1));
}

}  // namespace

std::string Trim(std::string_view text) {
    return Trim(text, WhiteSpace);
}

std::string Trim(std::string_view text, std::string_view characters) {
    // If nothing is left to keep, the search returns npos, and adding one wraps it to zero, which
    // gives an empty text.
    return TrimStart(text.substr(0, text.find_last_not_of(characters) + 1), characters);
}

std::string TrimStart(std::string_view text, std::string_view characters) {
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    return std::string(text.substr(0, text.find_last_not_of(characters) + 1));
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(WhiteSpace) == npos;
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty) {
    return Split(text, std::string_view(&separator, 1), empty);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyParts empty) {
    std::vector<std::string> parts;
    while (true) {
        // An empty separator is never searched for; the whole text is then one part.
        const std::size_t end = separator.empty() ? npos : text.find(separator);
        const std::string_view part = text.substr(0, end);
        if (!part.empty() || empty == EmptyParts::Keep) parts.emplace_back(part);
        // What follows the last separator is a part even if empty: with Keep, "a,b," gives "a",
        // "b" and "", and an empty text gives one empty part.
        if (end == npos) return parts;
        text.remove_prefix(end + separator.size());
    }
}

std::string ToLower(std::string_view text) {
    return MapCharacters(text, Small);
}

std::string ToUpper(std::string_view text) {
    return MapCharacters(text, Capital);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Paired letters take equally many bytes in UTF-8, so for valid text a difference in size
    // already settles the answer.
    return a.size() == b.size() && CompareIgnoreCase(a, b) == 0;
}

int CompareIgnoreCase(std::string_view a, std::string_view b) {
    return ToLower(a).compare(ToLower(b));
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != npos;
}

bool Contains(std::string_view text, char character) {
    return text.find(character) != npos;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
    return Contains(ToLower(text), ToLower(part));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    // Searches only what is left of the input, so a replacement that contains `from` is not
    // replaced again. "aaa" with "aa" replaced by "b" gives "ba". An empty `from` changes nothing.
    for (std::size_t found = 0; !from.empty() && (found = text.find(from)) != npos;) {
        result.append(text.substr(0, found)).append(to);
        text.remove_prefix(found + from.size());
    }
    return result.append(text);
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    return ParseNumber<std::int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseNumber<double>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
    const std::string word = ToLower(Trim(text));
    if (word != "true" && word != "false") return std::nullopt;
    return word == "true";
}

std::size_t Utf8Length(std::string_view text) {
    // Counts code points, with each U+FFFD put in for invalid bytes counted as one.
    return IsAscii(text) ? text.size() : ToUtf32(text).size();
}

std::string Utf8Substring(std::string_view text, std::size_t start, std::size_t count) {
    const std::u32string characters = ToUtf32(text);
    // Both numbers count code points, not bytes. A start past the end is brought back to it, since
    // substr would throw, and gives an empty text.
    return FromUtf32(std::u32string_view(characters).substr(std::min(start, characters.size()), count));
}

std::u32string ToUtf32(std::string_view text) {
    const std::string valid = ToValidUtf8(text);
    std::u32string characters;
    characters.reserve(valid.size());
    utf8::unchecked::utf8to32(valid.begin(), valid.end(), std::back_inserter(characters));
    return characters;
}

std::string FromUtf32(std::u32string_view characters) {
    std::string text;
    text.reserve(characters.size());
    for (const char32_t c : characters) {
        // Surrogates and values above 0x10FFFF have no valid UTF-8 form, and the unchecked append
        // would write them regardless.
        const bool valid = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        utf8::unchecked::append(valid ? c : Replacement, std::back_inserter(text));
    }
    return text;
}

std::string ToValidUtf8(std::string_view bytes) {
    if (IsAscii(bytes) || utf8::is_valid(bytes.begin(), bytes.end())) return std::string(bytes);
    std::string text;
    utf8::unchecked::replace_invalid(bytes.begin(), bytes.end(), std::back_inserter(text), Replacement);
    return text;
}

void MakeValidUtf8(std::string& text) {
    if (!IsAscii(text) && !utf8::is_valid(text.begin(), text.end())) text = ToValidUtf8(text);
}

std::string ToUtf16LE(std::string_view text) {
    std::string bytes;
    AppendUtf16LE(bytes, text);
    return bytes;
}

// Adds to what `bytes` already holds. `text` must not be a view into `bytes`, because resizing may
// move the buffer.
void AppendUtf16LE(std::string& bytes, std::string_view text) {
    // Saves are written in this form after every change and are almost all ASCII. The first pass assumes so and has
    // no early exit, so that it can be vectorised; a text that proves not to be ASCII is written again below.
    const std::size_t start = bytes.size();
    bytes.resize(start + 2 * text.size());
    char* out = bytes.data() + start;
    unsigned char highBits = 0;
    for (const char c : text) {
        *out++ = c;
        *out++ = '\0';
        highBits |= static_cast<unsigned char>(c);
    }
    if (highBits < 0x80) return;

    bytes.resize(start);
    const std::string valid = ToValidUtf8(text);
    // An upper bound: no character takes more than twice its UTF-8 size in UTF-16.
    bytes.reserve(start + valid.size() * 2);
    const auto put = [&](std::uint32_t unit) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    };
    for (auto next = valid.begin(); next != valid.end();) {
        const std::uint32_t c = utf8::unchecked::next(next);
        if (c < 0x10000) {
            put(c);
        } else {
            // Splits the 20 bits above 0x10000 into two halves: 0x1F600 leaves 0xF600, giving
            // 0xD83D and 0xDE00.
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
}

std::string FromUtf16LE(std::string_view bytes) {
    // Saves and stored game data are read in this form and are almost all ASCII: blocks of ASCII units are copied by
    // a loop that can be vectorised, and a block that proves not to be ASCII is decoded again unit by unit.
    constexpr std::size_t Block = 32;
    const std::size_t units = bytes.size() / 2;
    Utf16Decoder decoder(units, bytes.size() % 2);
    for (std::size_t unit = 0; unit < units; unit += Block) {
        const std::size_t count = std::min(Block, units - unit);
        const char* in = bytes.data() + 2 * unit;
        // A refused block leaves the decoder's position unchanged, so Take can start it over. A
        // pair split between two blocks still joins, because the decoder keeps the high half.
        if (!decoder.TakeAscii(in, count)) decoder.Take(in, count);
    }
    return decoder.Finish(bytes.size() % 2 != 0);
}

std::string GroupThousands(std::int64_t number, std::string_view separator) {
    // The sign is removed from the text rather than by negating the number, which would overflow
    // for the smallest value.
    return (number < 0 ? "-" : "") + GroupDigits(TrimStart(std::to_string(number), "-"), separator);
}

std::string FormatNumber(double number, std::string_view picture) {
    return FormatWithPicture(number, picture);
}

std::string FormatArgument::ToString(std::string_view picture) const {
    return std::visit(
        [&]<class T>(const T& held) {
            if constexpr (std::is_same_v<T, std::string>) {
                return held;
            } else {
                return FormatWithPicture(held, picture);
            }
        },
        value);
}

std::string FormatTextWith(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    while (!pattern.empty()) {
        const std::size_t close = pattern.front() == '{' ? pattern.find('}') : npos;
        // Doubled braces are tested before placeholders, so "{{0}}" yields "{0}" and is not
        // filled.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            result += pattern.front();
            pattern.remove_prefix(2);
        } else if (auto filled =
                       close == npos ? std::nullopt : FillPlaceholder(pattern.substr(1, close - 1), arguments)) {
            // Goes straight to the result, so braces inside an argument are not read as
            // placeholders.
            result += *filled;
            pattern.remove_prefix(close + 1);
        } else {
            // A lone brace or a placeholder that cannot be filled, such as "{9}" with one
            // argument, is kept as written.
            result += pattern.front();
            pattern.remove_prefix(1);
        }
    }
    return result;
}

std::string UrlEscape(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const bool plain =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || Contains("-._~", c);
        // Escapes byte by byte, so "é" becomes "%C3%A9", and a space becomes "%20".
        result += plain ? std::string(1, c) : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return result;
}

std::string UrlUnescape(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = 0;
        const char* digits = text.data() + i + 1;
        // Both digits must lie within the text and both must be hexadecimal: "%41" becomes "A",
        // while "%4G" and a trailing "%4" stay as they are.
        if (text[i] == '%' && i + 2 < text.size() && std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            result += static_cast<char>(byte);
            i += 2;
        } else {
            // A plus reads as a space. UrlEscape writes a real plus as "%2B", so its output still
            // comes back unchanged.
            result += text[i] == '+' ? ' ' : text[i];
        }
    }
    return result;
}

}  // namespace Engine
