#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/core/date_time.hpp"

namespace Server {

using Time = std::chrono::sys_seconds;

constexpr std::int64_t UnixSeconds(Time time) {
    return time.time_since_epoch().count();
}

constexpr Time FromUnixSeconds(std::int64_t seconds) {
    return Time(std::chrono::seconds(seconds));
}

inline Engine::DateTime ToDateTime(Time time) {
    return Engine::DateTime::FromUnixSeconds(UnixSeconds(time));
}

/// The form of the dates in arena and heroic rows.
inline std::string RowDate(Time time) {
    return ToDateTime(time).Format("yyyy-MM-dd HH:mm:ss");
}

/// Back-to-back periods of one length, numbered from 1.
struct Cycle {
    Time Origin;
    std::chrono::seconds Length;

    constexpr int At(Time time) const {
        const auto elapsed = time - Origin;
        return static_cast<int>(elapsed / Length) + (elapsed % Length < std::chrono::seconds::zero() ? 0 : 1);
    }
    constexpr Time Start(int period) const { return Origin + (period - 1) * Length; }
    constexpr Time End(int period) const { return Start(period + 1); }

    /// From 0 before the period to 1 after it.
    constexpr double Progress(int period, Time time) const {
        return std::clamp(std::chrono::duration<double>(time - Start(period)) / Length, 0.0, 1.0);
    }
};

/// Everything timed follows from the date alone, so nothing has to run while the back end is off.
namespace Calendar {

/// A Monday, at midnight UTC.
inline constexpr Time Origin = std::chrono::sys_days(std::chrono::year(2024) / 1 / 1);

inline constexpr Cycle Days{Origin, std::chrono::days(1)};
inline constexpr Cycle Weeks{Origin, std::chrono::weeks(1)};
inline constexpr Cycle Seasons{Origin, std::chrono::weeks(4)};
inline constexpr Cycle PortalEvents{Origin, std::chrono::weeks(2)};
/// A heroic week begins closed, in the last hour of the calendar week before it.
inline constexpr Cycle HeroicWeeks{Origin - std::chrono::hours(1), std::chrono::weeks(1)};

}  // namespace Calendar
}  // namespace Server
