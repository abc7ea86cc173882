/*
 * Converts between dates, Unix milliseconds and day-first text, and formats numbers of seconds for
 * display. Parsing picks fixed character positions by the length of the text. The clock-style
 * formatters nest: the one with days passes its remainder to the one with hours, which passes its
 * own to the one with minutes.
 */
#include "framework/time/date_util.hpp"

#include <stdexcept>

#include "engine/core/text.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber::DateUtil {
namespace {

constexpr int Minute = 60;
constexpr int Hour = 60 * Minute;
constexpr int Day = 24 * Hour;

TimeParts PartsOfSeconds(int seconds) {
    return PartsOf(std::chrono::seconds(std::max(seconds, 0)));
}

}  // namespace

std::int64_t MillisecondsSinceEpoch(DateTime date) {
    return date.UnixMilliseconds();
}

std::int64_t MillisecondsSinceEpoch(std::string_view text) {
    return MillisecondsSinceEpoch(ConvertToDateTime(text));
}

DateTime ConvertToDateTime(std::string_view text) {
    // Reads one number at a fixed position. The characters between the numbers are never looked
    // at, which is why any separator will do.
    const auto number = [text](std::size_t start, std::size_t digits) {
        const auto value = ParseInt(text.substr(start, digits));
        if (!value) throw std::invalid_argument(fmt::format("Not a date: {}", text));
        return *value;
    };
    switch (text.size()) {
        // In "31/12/2030 23:59:58" the year starts at 6, the month at 3 and the day at 0, followed
        // by the time at 11, 14 and 17.
        case 19: return {number(6, 4), number(3, 2), number(0, 2), number(11, 2), number(14, 2), number(17, 2)};
        case 10: return {number(6, 4), number(3, 2), number(0, 2)};
        default: return DateTime::MinValue();
    }
}

DateTime ConvertToDateTime(std::int64_t milliseconds) {
    return DateTime::FromUnixMilliseconds(milliseconds);
}

std::string ConvertToString(DateTime date) {
    return fmt::format("{:02}/{:02}/{:02}", date.Day(), date.Month(), date.Year());
}

std::string ConvertToString(std::int32_t milliseconds) {
    return ConvertToString(ConvertToDateTime(milliseconds));
}

std::string ConvertToStringWithSeconds(DateTime date) {
    return fmt::format("{} {:02}:{:02}:{:02}", ConvertToString(date), date.Hour(), date.Minute(), date.Second());
}

std::string ConvertToStringWithSeconds(std::int32_t milliseconds) {
    return ConvertToStringWithSeconds(ConvertToDateTime(milliseconds));
}

DateTime GetNextDateOfDayOfWeek(DateTime from, DayOfWeek day) {
    const int ahead = static_cast<int>(day) - static_cast<int>(from.DayOfWeek());
    // From Friday to Monday the difference is -4, which becomes 3 days. The same weekday gives 0
    // and so a full week, never the starting day itself.
    return from.AddDays(ahead > 0 ? ahead : ahead + 7);
}

// Both limits belong to the smaller format: 86400 seconds give "24H" and 3600 give "60M 00S".
// Above them, a zero second unit is left out and smaller units are cut off, so 90000 gives "1d
// 01H" and 7230 gives "2H".
std::string FormatTimeHMSCountdown(int totalSeconds) {
    if (totalSeconds > Day) {
        const int hours = totalSeconds % Day / Hour;
        return hours == 0 ? fmt::format("{}d", totalSeconds / Day)
                          : fmt::format("{}d {:02}H", totalSeconds / Day, hours);
    }
    if (totalSeconds <= Hour) return FormatText("{0:0}M {1:00}S", totalSeconds / Minute, totalSeconds % Minute);
    const int minutes = totalSeconds % Hour / Minute;
    return minutes == 0 ? fmt::format("{}H", totalSeconds / Hour)
                        : fmt::format("{}H {:02}M", totalSeconds / Hour, minutes);
}

// Hours aren't carried into days: 183849 seconds are 51 hours and 249 seconds, giving "51:04:09".
std::string FormatTimeToHMS(int seconds) {
    seconds = std::max(seconds, 0);
    return fmt::format("{:02}:{}", seconds / Hour, FormatTimeToMS(seconds % Hour));
}

std::string FormatTimeToMS(int seconds) {
    seconds = std::max(seconds, 0);
    return fmt::format("{:02}:{:02}", seconds / Minute, seconds % Minute);
}

// Tests the largest unit first, so 3725 gives "01:02:05", 125 gives "02:05" and 9 is just "9".
// Negative input ends up as "0".
std::string FormatTimeToDHMS(int seconds, std::string_view daysLabel) {
    if (seconds >= Day) return fmt::format("{} {} {}", seconds / Day, daysLabel, FormatTimeToHMS(seconds % Day));
    if (seconds >= Hour) return FormatTimeToHMS(seconds);
    if (seconds >= Minute) return FormatTimeToMS(seconds);
    return std::to_string(std::max(seconds, 0));
}

// The second unit is shown even when zero, and anything smaller is dropped without rounding: 3600
// gives "1h 0m" and 3659 does too.
std::string FormatTimeToSmallDHMS(int seconds) {
    const TimeParts parts = PartsOfSeconds(seconds);
    if (parts.Days > 0) return fmt::format("{}d {}h", parts.Days, parts.Hours);
    if (parts.Hours > 0) return fmt::format("{}h {}m", parts.Hours, parts.Minutes);
    if (parts.Minutes > 0) return fmt::format("{}m {}s", parts.Minutes, parts.Seconds);
    return fmt::format("{}s", parts.Seconds);
}

}  // namespace Ostrell::Tamber::DateUtil
