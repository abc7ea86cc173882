#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/date_time.hpp"

namespace Ostrell::Tamber::DateUtil {

inline constexpr Engine::DateTime Epoch = Engine::DateTime::UnixEpoch();

std::int64_t MillisecondsSinceEpoch(Engine::DateTime date);
std::int64_t MillisecondsSinceEpoch(std::string_view text);

/// Reads "31/12/2030" or "31/12/2030 23:59:58", whatever the separators, and throws when that is no date. A text of
/// any other length gives the smallest date.
Engine::DateTime ConvertToDateTime(std::string_view text);
Engine::DateTime ConvertToDateTime(std::int64_t milliseconds);

std::string ConvertToString(Engine::DateTime date);
std::string ConvertToString(std::int32_t milliseconds);
std::string ConvertToStringWithSeconds(Engine::DateTime date);
std::string ConvertToStringWithSeconds(std::int32_t milliseconds);

/// One to seven days later.
Engine::DateTime GetNextDateOfDayOfWeek(Engine::DateTime from, Engine::DayOfWeek day);

/// "2d 03H", "5H 07M" or "4M 09S".
std::string FormatTimeHMSCountdown(int totalSeconds);
/// "51:04:09".
std::string FormatTimeToHMS(int seconds);
/// "64:09".
std::string FormatTimeToMS(int seconds);
/// "2 days 03:04:09", less the leading units that are zero.
std::string FormatTimeToDHMS(int seconds, std::string_view daysLabel);
/// The two largest units: "2d 3h", "4m 9s".
std::string FormatTimeToSmallDHMS(int seconds);

}  // namespace Ostrell::Tamber::DateUtil
