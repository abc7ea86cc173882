#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/date_time.hpp"
#include "engine/core/json.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/task.hpp"
#include "engine/platform/device.hpp"
#include "framework/namespaces.hpp"

namespace Engine {
class Animator;
class Label;
}  // namespace Engine

/// Helpers for every part of the game. Those that need the server's clock or the card types are in app/utility.hpp.
namespace Halvery::Vantrel::Utility {

inline constexpr DateTime DateTime1970 = DateTime::UnixEpoch();

/// Whole days; else hours and, unless condensed, minutes; else minutes; else "less than a minute".
std::string SecondsToString(int seconds, bool condensed);
/// "4:05" or, from an hour on, "1:04:05"; `leadingZero` pads the first number too.
std::string SecondsToColonString(int seconds, bool leadingZero);
/// Empty under a minute.
std::string SecondsToLargestUnitString(int seconds);
/// Halves round to even.
int ToMilliseconds(float seconds);
/// Single precision: today's values are multiples of 128.
float SecondsBetweenDateAnd1970(DateTime date);
std::int64_t SecondsBetweenDateAnd1970Long(DateTime date);
/// Clamped to 32 bits.
int TimeIntervalSince1970(DateTime date);
DateTime DateFrom1970(std::int64_t seconds);
DateTime DateWithTimeIntervalSince1970(DateTime date);
bool CompareRewardDates(DateTime awardDate, DateTime lastDate);

std::string AddArticleToWord(std::string_view str, bool capitalize = false);
std::string IsPlural(std::string_view word, int num);
std::string GetStringInColor(std::string_view str, std::string_view colorHex);
/// Transparent black when the text is no colour.
Color GetColorFromStr(std::string_view str);
/// Empty for a text that names no rarity.
std::string GetRarityString(std::string_view rarity);
/// "!" for a text that names no rarity.
std::string GetRarityInitial(std::string_view rarity);
/// Negative when `rarity1` is the higher, so sorting puts Onyx first.
int CompareRarities(std::string_view rarity1, std::string_view rarity2);
std::string GetUpgradeBoostName(std::string_view rawString, bool isPlural);
std::string GetCurrencyName(std::string_view currencyType, bool isPlural);

RuntimePlatform GetRuntimeBuildTarget();
std::string GetDeviceFamily();
bool IsMiniModel();
bool IsScreenPressedThisFrame();
void AsyncExceptionHandler(const std::exception_ptr& exception);

/// -1, 0 or 1. Versions that cannot be compared are logged and count as equal.
int CompareVersionNumbers(std::string_view versionA, std::string_view versionB);
/// The number of characters to insert, delete or change.
int StringDistance(std::string_view a, std::string_view b);

/// Seconds until the playing clip's event; negative once it has passed.
float CalculateTimeToEvent(const Animator& animator, std::string_view eventName);
/// Counts from the number that the label shows. Fails when it shows none.
Task<> TweenCounter(Ref<Label> text, int endValue, float tweenTime);

template <std::ranges::sized_range Items>
std::ranges::range_value_t<Items> GetRandom(const Items& elements,
                                            std::ranges::range_value_t<Items> defaultValue = {}) {
    return std::ranges::empty(elements) ? defaultValue : RulesRandom().Pick(elements);
}

template <std::ranges::random_access_range Items>
void Shuffle(Items& list) {
    RulesRandom().Shuffle(list);
}

[[noreturn]] void ThrowUnreadableFlag(std::string_view key, const std::type_info& type, const Json& value);

/// Reads an entry of a JSON object, or of a map to JSON values, and leaves it converted to `T`. An absent key gives the
/// default of T; an entry that cannot be converted raises.
template <class T, class Dictionary>
T GetValueForKey(Dictionary& dictionary, std::string_view key) {
    if (!dictionary.contains(key)) return T{};
    Json& entry = dictionary.at(key);
    const std::optional<T> value = entry.is_null() ? T{} : TryFromJson<T>(entry);
    if (!value) ThrowUnreadableFlag(key, typeid(T), entry);
    entry = ToJson(*value);
    return *value;
}

}  // namespace Halvery::Vantrel::Utility

namespace Halvery::Vantrel::StaticUtility {

/// 999, 1.5K, 2M, 2.1G.
std::string ConvertNumberToStringShortenedForm(std::int64_t value);

/// Never negative for a positive `m`.
constexpr int Mod(int x, int m) {
    const int remainder = x % m;
    return remainder < 0 ? remainder + m : remainder;
}

}  // namespace Halvery::Vantrel::StaticUtility
