/*
 * Converts between a count of ticks and calendar dates, and between dates and text. Formatting and
 * parsing by pattern share one tokenizer: TakeToken cuts a piece off the pattern, and FormatToken
 * writes it or ParseToken reads it through a Scanner. Parsed values gather in Fields, whose ToDate
 * is the one place that checks them, for the constructor as well. The calendar properties are
 * worked out from the ticks at each call. A date does not record its zone, so callers must know
 * whether they hold local or universal time.
 */
#include "engine/core/date_time.hpp"

#include <algorithm>
#include <array>
#include <ctime>
#include <ostream>
#include <span>
#include <stdexcept>

namespace Engine {
namespace {

namespace chrono = std::chrono;

// A tick is 100 nanoseconds, so a fraction of a second has seven digits.
constexpr std::int64_t TicksPerSecond = 10'000'000;
constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;
constexpr int FractionDigits = 7;
// The day on which tick 0 falls; day counts are measured from here.
constexpr chrono::sys_days FirstDay = chrono::year(1) / 1 / 1;

constexpr std::array<std::string_view, 12> MonthNames{"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> DayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

chrono::year_month_day CalendarDay(DateTime date) {
    // The division drops the time of day. Day 719,162, for example, is 1 January 1970.
    return FirstDay + chrono::days(date.Ticks() / TicksPerDay);
}

// Collects the parts of a date before they are checked. Parts that a pattern does not mention keep
// these defaults, so "08:30" read with "HH:mm" is half past eight on 1 January of year 1.
struct Fields {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    std::int64_t FractionTicks = 0;

    std::optional<DateTime> ToDate() const {
        const auto within = [](auto value, int low, int high) { return value >= low && value <= high; };
        // The ranges come first because chrono's month and day types hold small numbers and cannot
        // be relied on to keep a large one intact.
        if (!within(Year, 1, 9999) || !within(Month, 1, 12) || !within(Day, 1, 31) || !within(Hour, 0, 23) ||
            !within(Minute, 0, 59) || !within(Second, 0, 59) || !within(FractionTicks, 0, TicksPerSecond - 1)) {
            return std::nullopt;
        }
        const chrono::year_month_day day = chrono::year(Year) / Month / Day;
        // Catches days that the month lacks, such as 31 April, or 29 February outside a leap year.
        if (!day.ok()) return std::nullopt;
        return DateTime() + (chrono::sys_days(day) - FirstDay) + chrono::hours(Hour) + chrono::minutes(Minute) +
               chrono::seconds(Second) + TimeSpan(FractionTicks);
    }
};

/// A run of one pattern letter, or literal text when Letter is 0.
struct Token {
    char Letter = 0;
    int Count = 0;
    std::string_view Literal;
};

// Cuts one token off the front of the pattern, which must not be empty. At least one character
// goes each time, so the callers' loops end. "yyyy-MM" gives four y, a literal "-" and two M.
Token TakeToken(std::string_view& pattern) {
    const char first = pattern.front();
    Token token;
    std::size_t length = 1;
    if (first == '\'') {
        // Quoted text is literal even where it holds pattern letters. Without a closing quote it
        // runs to the end of the pattern.
        const std::size_t close = std::min(pattern.find('\'', 1), pattern.size());
        token.Literal = pattern.substr(1, close - 1);
        length = std::min(close + 1, pattern.size());
    } else if (std::string_view("yMdHhmsft").find(first) != std::string_view::npos) {
        length = std::min(pattern.find_first_not_of(first), pattern.size());
        token = {first, static_cast<int>(length)};
    } else {
        token.Literal = pattern.substr(0, 1);
    }
    pattern.remove_prefix(length);
    return token;
}

std::string_view Shortened(std::string_view name, int letterCount) {
    return letterCount == 3 ? name.substr(0, 3) : name;
}

std::string FormatToken(DateTime date, const Token& token) {
    // The letter count is the least width: March is "3" for M and "03" for MM.
    const auto padded = [&](int value) { return fmt::format("{:0{}}", value, token.Count); };
    switch (token.Letter) {
        // One or two letters keep the last two digits of the year: 2024 gives 24.
        case 'y': return padded(token.Count <= 2 ? date.Year() % 100 : date.Year());
        case 'M':
            if (token.Count < 3) return padded(date.Month());
            return std::string(Shortened(MonthNames.at(date.Month() - 1), token.Count));
        case 'd':
            if (token.Count < 3) return padded(date.Day());
            return std::string(Shortened(DayNames.at(static_cast<int>(date.DayOfWeek())), token.Count));
        case 'H': return padded(date.Hour());
        // Maps 0..23 to a twelve-hour dial without a zero: 0 and 12 give 12, 13 gives 1.
        case 'h': return padded((date.Hour() + 11) % 12 + 1);
        case 'm': return padded(date.Minute());
        case 's': return padded(date.Second());
        // Pads to seven digits first, then cuts, so leading zeros survive and nothing is rounded:
        // 0.056 seconds gives "056" for fff.
        case 'f': return fmt::format("{:07}", date.Ticks() % TicksPerSecond).substr(0, token.Count);
        case 't': return std::string(date.Hour() < 12 ? "AM" : "PM").substr(0, token.Count);
        default: return std::string(token.Literal);
    }
}

/// Consumes a text from the front. Each read fails without consuming anything.
class Scanner {
public:
    explicit Scanner(std::string_view text) : rest(text) {}

    bool AtEnd() const { return rest.empty(); }

    bool Skip(std::string_view literal) {
        if (!rest.starts_with(literal)) return false;
        rest.remove_prefix(literal.size());
        return true;
    }

    bool Number(int& value, std::size_t minDigits, std::size_t maxDigits) {
        // The upper limit lets adjoining numbers be split: "20240315" reads as 2024, 03 and 15
        // with yyyyMMdd. The callers ask for four digits at most, so the value cannot overflow.
        const std::string_view digits = PeekDigits().substr(0, maxDigits);
        if (digits.size() < minDigits) return false;
        value = 0;
        for (const char digit : digits) value = value * 10 + (digit - '0');
        return Skip(digits);
    }

    bool Fraction(std::int64_t& ticks, std::size_t maxDigits) {
        const std::string_view digits = PeekDigits().substr(0, maxDigits);
        ticks = 0;
        // Fills missing places with zeros, so "5" means 5,000,000 ticks. Digits after the seventh
        // are consumed but do not count.
        for (std::size_t i = 0; i < FractionDigits; ++i) ticks = ticks * 10 + (i < digits.size() ? digits[i] - '0' : 0);
        return !digits.empty() && Skip(digits);
    }

    bool Name(int& position, std::span<const std::string_view> names, int letterCount) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!Skip(Shortened(names[i], letterCount))) continue;
            // Positions start at 1, as month numbers do. The match is case-sensitive.
            position = static_cast<int>(i) + 1;
            return true;
        }
        return false;
    }

private:
    std::string_view PeekDigits() const { return rest.substr(0, rest.find_first_not_of("0123456789")); }

    std::string_view rest;
};

bool ParseToken(Scanner& scanner, const Token& token, Fields& fields) {
    // A single letter accepts one or two digits, a double letter insists on two.
    const auto twoDigits = [&](int& value) { return scanner.Number(value, std::min(token.Count, 2), 2); };
    switch (token.Letter) {
        case 'y':
            if (token.Count > 2) return scanner.Number(fields.Year, std::min(token.Count, 4), 4);
            if (!twoDigits(fields.Year)) return false;
            // Two-digit years fall within 1950..2049: 49 means 2049 and 50 means 1950.
            fields.Year += fields.Year < 50 ? 2000 : 1900;
            return true;
        case 'M':
            return token.Count < 3 ? twoDigits(fields.Month) : scanner.Name(fields.Month, MonthNames, token.Count);
        case 'd': {
            // The weekday must be a valid name, but it is read past and not compared with the
            // date.
            int weekday = 0;
            return token.Count < 3 ? twoDigits(fields.Day) : scanner.Name(weekday, DayNames, token.Count);
        }
        case 'H':
        case 'h': return twoDigits(fields.Hour);
        case 'm': return twoDigits(fields.Minute);
        case 's': return twoDigits(fields.Second);
        case 'f': return scanner.Fraction(fields.FractionTicks, token.Count);
        case 't': {
            const bool afternoon = scanner.Skip(std::string_view("PM").substr(0, token.Count));
            // Corrects an hour that has already been read, so the marker has to follow the hour in
            // the pattern. 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
            fields.Hour = fields.Hour % 12 + (afternoon ? 12 : 0);
            return afternoon || scanner.Skip(std::string_view("AM").substr(0, token.Count));
        }
        default: return scanner.Skip(token.Literal);
    }
}

bool ParseIsoTime(Scanner& scanner, Fields& fields) {
    if (!scanner.Number(fields.Hour, 2, 2) || !scanner.Skip(":") || !scanner.Number(fields.Minute, 2, 2)) return false;
    // Seconds are optional, and so is their fraction, but a separator that is present must be
    // followed by digits.
    if (!scanner.Skip(":")) return true;
    if (!scanner.Number(fields.Second, 2, 2)) return false;
    return !scanner.Skip(".") || scanner.Fraction(fields.FractionTicks, std::string_view::npos);
}

std::optional<chrono::minutes> ParseIsoOffset(Scanner& scanner) {
    // Text without a zone counts as universal time.
    if (scanner.AtEnd() || scanner.Skip("Z")) return chrono::minutes(0);
    const int sign = scanner.Skip("+") ? 1 : scanner.Skip("-") ? -1 : 0;
    int hours = 0;
    int minutes = 0;
    if (sign == 0 || !scanner.Number(hours, 2, 2)) return std::nullopt;
    // The minutes may follow with or without a colon, or be left out: "+05:30" and "+0530" give
    // 330 minutes, "+05" gives 300.
    if ((scanner.Skip(":") || !scanner.AtEnd()) && !scanner.Number(minutes, 2, 2)) return std::nullopt;
    return chrono::minutes(sign * (hours * 60 + minutes));
}

chrono::seconds LocalOffsetAt(DateTime utc) {
    const std::time_t time = utc.UnixSeconds();
    std::tm local{};
    // The offset is the one in force at that moment, daylight saving included; 0 if the system
    // cannot convert the time.
    return chrono::seconds(localtime_r(&time, &local) ? local.tm_gmtoff : 0);
}

}  // namespace

TimeParts PartsOf(TimeSpan span) {
    // Integer division rounds towards zero, so a negative span has parts that are negative or
    // zero. 90,061 seconds are 1 day, 1 hour, 1 minute and 1 second.
    const std::int64_t seconds = span.count() / TicksPerSecond;
    return {.Days = static_cast<int>(seconds / 86'400),
            .Hours = static_cast<int>(seconds / 3'600 % 24),
            .Minutes = static_cast<int>(seconds / 60 % 60),
            .Seconds = static_cast<int>(seconds % 60),
            .Milliseconds = static_cast<int>(span.count() / 10'000 % 1'000)};
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Milliseconds become ticks, so 1,000 of them is out of range and does not carry over into the
    // seconds.
    const auto date = Fields{year, month, day, hour, minute, second, millisecond * std::int64_t{10'000}}.ToDate();
    if (!date) {
        throw std::out_of_range(fmt::format("No such date: {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
    }
    *this = *date;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return UnixEpoch() + chrono::seconds(seconds);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    return UnixEpoch() + chrono::milliseconds(milliseconds);
}

DateTime DateTime::SystemUtcNow() {
    return UnixEpoch() + chrono::system_clock::now().time_since_epoch();
}

std::optional<DateTime> DateTime::Parse(std::string_view text, std::string_view pattern) {
    Scanner scanner(text);
    Fields fields;
    while (!pattern.empty()) {
        if (!ParseToken(scanner, TakeToken(pattern), fields)) return std::nullopt;
    }
    // Text left over after the pattern is a failure too.
    return scanner.AtEnd() ? fields.ToDate() : std::nullopt;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    Scanner scanner(text);
    Fields fields;
    if (!scanner.Number(fields.Year, 4, 4) || !scanner.Skip("-") || !scanner.Number(fields.Month, 1, 2) ||
        !scanner.Skip("-") || !scanner.Number(fields.Day, 1, 2)) {
        return std::nullopt;
    }
    if ((scanner.Skip("T") || scanner.Skip(" ")) && !ParseIsoTime(scanner, fields)) return std::nullopt;
    const auto offset = ParseIsoOffset(scanner);
    const auto date = fields.ToDate();
    if (!offset || !date || !scanner.AtEnd()) return std::nullopt;
    // The offset says how far local time is ahead, so it is taken away: 01:00+02:00 on 1 March
    // 2024 is 23:00 on 29 February.
    return *date - *offset;
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDay(*this).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(*this).day()));
}

int DateTime::Hour() const {
    return PartsOf(TimeOfDay()).Hours;
}

int DateTime::Minute() const {
    return PartsOf(TimeOfDay()).Minutes;
}

int DateTime::Second() const {
    return PartsOf(TimeOfDay()).Seconds;
}

int DateTime::Millisecond() const {
    return PartsOf(TimeOfDay()).Milliseconds;
}

int DateTime::DayOfYear() const {
    return PartsOf(*this - DateTime(Year(), 1, 1)).Days + 1;
}

DayOfWeek DateTime::DayOfWeek() const {
    // The encoding starts with Sunday as 0, the same order as DayNames.
    return static_cast<Engine::DayOfWeek>(chrono::weekday(CalendarDay(*this)).c_encoding());
}

DateTime DateTime::Date() const {
    return *this - TimeOfDay();
}

TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks % TicksPerDay);
}

DateTime DateTime::AddSeconds(double seconds) const {
    return *this + FromSeconds(seconds);
}

DateTime DateTime::AddMinutes(double minutes) const {
    return AddSeconds(minutes * 60);
}

DateTime DateTime::AddHours(double hours) const {
    return AddSeconds(hours * 3'600);
}

DateTime DateTime::AddDays(double days) const {
    return AddSeconds(days * 86'400);
}

DateTime DateTime::AddMonths(int months) const {
    // Counts months from year 0, in 64 bits so that no argument overflows. January 2024 plus 1
    // gives 24,289, which splits into year 2024 and remainder 1, February.
    const std::int64_t index = std::int64_t{Year()} * 12 + Month() - 1 + months;
    // Results before year 1 or after year 9999 stop at the ends of the range instead of throwing.
    if (index < 12) return MinValue();
    if (index >= 10'000 * 12) return MaxValue();
    const int year = static_cast<int>(index / 12);
    const int month = static_cast<int>(index % 12) + 1;
    const auto lastDay = static_cast<unsigned>((chrono::year(year) / month / chrono::last).day());
    // A day that the target month lacks becomes its last one: 31 January 2024 plus a month is 29
    // February.
    return DateTime(year, month, std::min(Day(), static_cast<int>(lastDay))) + TimeOfDay();
}

DateTime DateTime::AddYears(int years) const {
    // The clamp keeps the multiplication within int, and 10,000 years still reach past either end
    // from any date.
    return AddMonths(std::clamp(years, -10'000, 10'000) * 12);
}

DateTime DateTime::ToLocalTime() const {
    return *this + LocalOffsetAt(*this);
}

// The offset depends on the universal time that is being sought. The local time is first taken as
// if it were universal, which gives a nearer moment, and the offset at that moment is the one
// used.
DateTime DateTime::ToUniversalTime() const {
    // The first guess can fall on the other side of a daylight-saving change.
    return *this - LocalOffsetAt(*this - LocalOffsetAt(*this));
}

std::string DateTime::Format(std::string_view pattern) const {
    std::string result;
    while (!pattern.empty()) result += FormatToken(*this, TakeToken(pattern));
    return result;
}

std::string DateTime::ToIso8601() const {
    std::string text = Format("yyyy-MM-ddTHH:mm:ss.fffffff");
    // The point stops the trimming, so the zeros of whole seconds survive: "12:00:00.5000000"
    // becomes "12:00:00.5", and an empty fraction leaves a bare point to remove.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    // Nothing is converted here, so the Z is true only of a date that holds universal time.
    return text + 'Z';
}

std::ostream& operator<<(std::ostream& stream, DateTime date) {
    return stream << date.ToIso8601();
}

}  // namespace Engine
