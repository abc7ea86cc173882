#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine {

/// A length of time in ticks of 100 ns. Every whole-number std::chrono duration from microseconds up converts to it.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// Any duration, fractional ones too, to the nearest tick. Lengths beyond some 12,000 years are clamped.
template <class Rep, class Period>
constexpr TimeSpan ToTimeSpan(std::chrono::duration<Rep, Period> duration) {
    constexpr TimeSpan Limit{4'000'000'000'000'000'000};
    const double ticks = std::chrono::duration<double, TimeSpan::period>(duration).count();
    if (!(ticks < static_cast<double>(Limit.count()))) return Limit;
    if (ticks < -static_cast<double>(Limit.count())) return -Limit;
    return std::chrono::round<TimeSpan>(duration);
}

constexpr TimeSpan FromSeconds(double seconds) {
    return ToTimeSpan(std::chrono::duration<double>(seconds));
}

constexpr double TotalMilliseconds(TimeSpan span) {
    return static_cast<double>(span.count()) / 1e4;
}
constexpr double TotalSeconds(TimeSpan span) {
    return static_cast<double>(span.count()) / 1e7;
}
constexpr double TotalMinutes(TimeSpan span) {
    return static_cast<double>(span.count()) / 60e7;
}
constexpr double TotalHours(TimeSpan span) {
    return static_cast<double>(span.count()) / 3'600e7;
}
constexpr double TotalDays(TimeSpan span) {
    return static_cast<double>(span.count()) / 86'400e7;
}

/// A span as a clock would show it. Every field has the span's sign.
struct TimeParts {
    int Days = 0;
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
    int Milliseconds = 0;
};

TimeParts PartsOf(TimeSpan span);

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A clock reading between the years 1 and 9999, UTC unless its source says otherwise. Arithmetic stops at those ends.
class DateTime {
public:
    /// The minimum: midnight of 1 January of the year 1.
    constexpr DateTime() = default;
    /// Throws std::out_of_range when there is no such date or time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static constexpr DateTime MinValue() { return {}; }
    static constexpr DateTime MaxValue() { return FromTicks(MaxTicks); }
    static constexpr DateTime UnixEpoch() { return FromTicks(EpochTicks); }

    static constexpr DateTime FromTicks(std::int64_t ticks) {
        DateTime result;
        result.ticks = ticks < 0 ? 0 : ticks > MaxTicks ? MaxTicks : ticks;
        return result;
    }
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);

    /// The machine's own clock. The game asks its injected clock instead, so that tests can move time.
    static DateTime SystemUtcNow();

    /// Reads a text that has exactly the form of the pattern (see Format).
    static std::optional<DateTime> Parse(std::string_view text, std::string_view pattern);
    /// Reads ISO 8601: a date, optionally a time after "T" or a blank, a fraction, and "Z" or an offset (applied).
    static std::optional<DateTime> Parse(std::string_view text);

    constexpr std::int64_t Ticks() const { return ticks; }
    /// Both truncate toward 1970.
    constexpr std::int64_t UnixSeconds() const { return (ticks - EpochTicks) / 10'000'000; }
    constexpr std::int64_t UnixMilliseconds() const { return (ticks - EpochTicks) / 10'000; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    Engine::DayOfWeek DayOfWeek() const;
    /// Midnight of the same day.
    DateTime Date() const;
    TimeSpan TimeOfDay() const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    /// A day that the target month lacks becomes its last.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    /// Between UTC and the machine's time zone.
    DateTime ToLocalTime() const;
    DateTime ToUniversalTime() const;

    /// Pattern letters: y year (yy: two digits), M month (MMM, MMMM: English name), d day (ddd, dddd: weekday), H and h
    /// hour, m minute, s second, f fraction, tt AM or PM. Repeating a letter pads with zeros. Anything else, and
    /// anything in single quotes, stands for itself.
    std::string Format(std::string_view pattern) const;
    /// "2031-05-17T08:30:00Z", with a fraction only when there is one.
    std::string ToIso8601() const;

    constexpr auto operator<=>(const DateTime&) const = default;

    template <class Rep, class Period>
    constexpr DateTime& operator+=(std::chrono::duration<Rep, Period> duration) {
        return *this = FromTicks(ticks + ToTimeSpan(duration).count());
    }
    template <class Rep, class Period>
    constexpr DateTime& operator-=(std::chrono::duration<Rep, Period> duration) {
        return *this = FromTicks(ticks - ToTimeSpan(duration).count());
    }
    template <class Rep, class Period>
    friend constexpr DateTime operator+(DateTime date, std::chrono::duration<Rep, Period> duration) {
        return date += duration;
    }
    template <class Rep, class Period>
    friend constexpr DateTime operator-(DateTime date, std::chrono::duration<Rep, Period> duration) {
        return date -= duration;
    }
    friend constexpr TimeSpan operator-(DateTime later, DateTime earlier) {
        return TimeSpan(later.ticks - earlier.ticks);
    }

private:
    static constexpr std::int64_t EpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t ticks = 0;
};

std::ostream& operator<<(std::ostream& stream, DateTime date);

}  // namespace Engine

template <>
struct fmt::formatter<Engine::DateTime> : fmt::formatter<std::string_view> {
    auto format(Engine::DateTime date, fmt::format_context& context) const {
        return fmt::formatter<std::string_view>::format(date.Format("yyyy-MM-dd HH:mm:ss"), context);
    }
};
