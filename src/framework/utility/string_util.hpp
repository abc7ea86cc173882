#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber::StringUtil {

/// Alphabetical order: negative, 0 or positive. Where case counts it only breaks ties, small letters first.
int Compare(std::string_view str1, std::string_view str2, bool ignoreCase = true);

std::string EncodeTo64(std::span<const std::uint8_t> bytes);
/// Characters outside ASCII become question marks, here and in the other text forms below.
std::string EncodeTo64(std::string_view text);
std::string DecodeFrom64(std::string_view text);
std::vector<std::uint8_t> DecodeFrom64ToByteArray(std::string_view text);
std::string ASCIIGetString(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ASCIIGetBytes(std::string_view text);

/// Day/month/year.
std::string FromDateToString(DateTime date);
/// The smallest date for a text without three parts; throws std::out_of_range when they name no date.
DateTime FromStringToDate(std::string_view date);

/// Separates thousands and millions, and nothing above.
std::string FormatNumbers(std::int64_t num, std::string_view decSep);
/// The two largest units, such as "1D 01H".
std::string IntToHMS(std::int64_t seconds);

std::string ReplaceDirectorySeparatorChar(std::string dir);
std::string Replace(std::string stringToSearch, char charToFind, char charToSubstitute);
std::string JoinIntArray(std::span<const int> vals, std::string_view separator);
/// Leading empty elements add no separators.
std::string JoinStringArray(std::span<const std::string> strArray, std::string_view separator);
std::vector<int> SplitIntArray(std::string_view s, char separator);
std::vector<std::string> SplitStringArray(std::string_view s, char separator);

/// "1.234 Million", or "1.234 M".
std::string DoubleToText(double b, bool abbreviation);
std::string DoubleToTextNum(double b);
std::string DoubleToTextUnit(double b, bool abbreviation);
/// The number of digits before the decimal point, less one.
int GetZerosCount(double b);

/// The number after the first dot of the application's version.
int GetAppVersion();

}  // namespace Ostrell::Tamber::StringUtil
