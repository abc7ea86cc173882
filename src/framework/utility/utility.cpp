/*
 * Turns durations, versions, rarities and numbers into text or an ordering, and helps with running
 * animations. Display text comes from Localized under keys chosen or put together here, so a
 * renamed key or rarity loses its string. The duration functions build on one another:
 * SecondsToString hands whole days to SecondsToLargestUnitString, and both let GetUnitString
 * choose singular or plural. Bad input is met in different ways: the version and animation helpers
 * log and return 0, while TweenCounter and ThrowUnreadableFlag throw.
 */
#include "framework/utility/utility.hpp"

#include "engine/animation/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/text.hpp"
#include "engine/input/event_system.hpp"
#include "engine/ui/label.hpp"
#include "framework/strings/strings_manager.hpp"

namespace Halvery::Vantrel::Utility {
namespace {

constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3'600;
constexpr int SecondsPerDay = 86'400;
// Position is rank: CompareRarities compares places in this list, so a new rarity must go between
// its neighbours. GetRarityString accepts exactly these spellings, case included, and builds its
// key from them.
constexpr std::array<std::string_view, 5> AscendingRarities{"Common", "Uncommon", "Rare", "Diamond", "Onyx"};

std::string GetUnitString(int amount, std::string_view singleUnitStringKey, std::string_view pluralUnitStringKey) {
    return Localized(amount == 1 ? singleUnitStringKey : pluralUnitStringKey, {{"amount", std::to_string(amount)}});
}

std::optional<std::vector<int>> ParseVersion(std::string_view version) {
    std::vector<int> numbers;
    for (const std::string& part : Split(version, '.')) {
        const std::optional<int> number = ParseInt(part);
        // One unreadable part rejects the whole version, since skipping it would shift the parts
        // behind it.
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

}  // namespace

std::string SecondsToColonString(int seconds, bool leadingZero) {
    const int width = leadingZero ? 2 : 1;
    // Each width follows the number it pads, because the nested braces take the next argument in
    // line. 245 seconds give 4 and 5, so "4:05", or "04:05" with width 2.
    if (seconds < 3600) return fmt::format("{:0{}}:{:02}", seconds / 60, width, seconds % 60);
    return fmt::format("{:0{}}:{:02}:{:02}", seconds / 3600, width, seconds / 60 % 60, seconds % 60);
}

std::string SecondsToString(int seconds, bool condensed) {
    if (seconds >= SecondsPerDay) return SecondsToLargestUnitString(seconds);
    const int minutes = seconds % SecondsPerHour / SecondsPerMinute;
    const auto minutesText = [&] { return GetUnitString(minutes, "unit_minute_shortName", "unit_minutes_shortName"); };
    if (seconds >= SecondsPerHour) {
        const std::string hours =
            GetUnitString(seconds / SecondsPerHour, "unit_hour_shortName", "unit_hours_shortName");
        // 5,400 seconds give an hour and 30 minutes, or the hour alone when condensed. Under an
        // hour the minutes are shown in both forms.
        return minutes > 0 && !condensed ? hours + " " + minutesText() : hours;
    }
    if (minutes > 0) return minutesText();
    return Localized(condensed ? "less_than_min_short" : "less_than_min_long");
}

std::string SecondsToLargestUnitString(int seconds) {
    if (seconds >= SecondsPerDay)
        return GetUnitString(seconds / SecondsPerDay, "unit_day_fullName", "unit_days_fullName");
    if (seconds >= SecondsPerHour) {
        return GetUnitString(seconds / SecondsPerHour, "unit_hour_fullName", "unit_hours_fullName");
    }
    if (seconds < SecondsPerMinute) return "";
    return GetUnitString(seconds / SecondsPerMinute, "unit_minute_fullName", "unit_minutes_fullName");
}

int ToMilliseconds(float seconds) {
    return static_cast<int>(std::lrint(seconds * 1000));
}

float SecondsBetweenDateAnd1970(DateTime date) {
    return static_cast<float>(TotalSeconds(date - DateTime1970));
}

std::int64_t SecondsBetweenDateAnd1970Long(DateTime date) {
    return date.UnixSeconds();
}

int TimeIntervalSince1970(DateTime date) {
    using Limits = std::numeric_limits<int>;
    // Clamping happens in 64 bits, before the cast, so a date past 2,147,483,647 seconds stays at
    // that value instead of wrapping to a negative one.
    return static_cast<int>(std::clamp<std::int64_t>(date.UnixSeconds(), Limits::min(), Limits::max()));
}

DateTime DateFrom1970(std::int64_t seconds) {
    return DateTime::FromUnixSeconds(seconds);
}

DateTime DateWithTimeIntervalSince1970(DateTime date) {
    return DateTime1970 + (date - DateTime1970);
}

bool CompareRewardDates(DateTime awardDate, DateTime lastDate) {
    return awardDate > lastDate;
}

std::string AddArticleToWord(std::string_view str, bool capitalize) {
    if (str.empty()) return "";
    return fmt::format("{}{} {}", capitalize ? 'A' : 'a', Contains("aeiouAEIOU", str.front()) ? "n" : "", str);
}

std::string IsPlural(std::string_view word, int num) {
    return fmt::format("{}{}", word, num > 1 ? "s" : "");
}

std::string GetStringInColor(std::string_view str, std::string_view colorHex) {
    return fmt::format("<color=#{}>{}</color>", colorHex, str);
}

Color GetColorFromStr(std::string_view str) {
    return Color::FromHtml(str).value_or(Color::Clear);
}

std::string GetRarityString(std::string_view rarity) {
    return std::ranges::count(AscendingRarities, rarity) > 0 ? Localized(fmt::format("CardRarity_{}", rarity)) : "";
}

std::string GetRarityInitial(std::string_view rarity) {
    const std::string name = GetRarityString(rarity);
    return name.empty() ? "!" : Utf8Substring(name, 0, 1);
}

int CompareRarities(std::string_view rarity1, std::string_view rarity2) {
    if (rarity1 == rarity2) return 0;
    return std::ranges::find(AscendingRarities, rarity1) < std::ranges::find(AscendingRarities, rarity2) ? 1 : -1;
}

std::string GetUpgradeBoostName(std::string_view rawString, bool isPlural) {
    constexpr std::string_view Prefix = "UpgradeBoost:";
    if (rawString.starts_with(Prefix)) rawString.remove_prefix(Prefix.size());
    return Localized(isPlural ? "UI_RarityUpgradeBoostName_Plural" : "UI_RarityUpgradeBoostName",
                     {{"rarity", GetRarityString(rawString)}});
}

std::string GetCurrencyName(std::string_view currencyType, bool isPlural) {
    return Localized(fmt::format("UI_Currency_{}_{}", currencyType, isPlural ? "Plural" : "Singular"));
}

RuntimePlatform GetRuntimeBuildTarget() {
    return Device().Platform;
}

std::string GetDeviceFamily() {
    for (const char* family : {"iPhone", "iPod", "iPad"}) {
        if (Contains(Device().Model, family)) return family;
    }
    return "android";
}

bool IsMiniModel() {
    return false;
}

bool IsScreenPressedThisFrame() {
    return Input().PointerDown();
}

void AsyncExceptionHandler(const std::exception_ptr& exception) {
    Log::Exception(exception);
}

int CompareVersionNumbers(std::string_view versionA, std::string_view versionB) {
    const auto a = ParseVersion(versionA);
    const auto b = ParseVersion(versionB);
    // The lengths must match, so 1.2 against 1.2.0 is logged and counts as equal.
    if (!a || !b || a->size() != b->size()) {
        Log::Error("Bad Version number {} - {}", versionA, versionB);
        return 0;
    }
    // Vectors compare part by part as numbers: 1.10.0 ranks above 1.9.0, which a comparison of the
    // texts would reverse.
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

int StringDistance(std::string_view a, std::string_view b) {
    const std::u32string target = ToUtf32(b);
    // Entry i holds the number of edits from the characters of `a` read so far to the first i
    // characters of `b`; before any is read, that takes i insertions. One row is enough, as each
    // step needs only the row above.
    std::vector<int> row(target.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (const char32_t character : ToUtf32(a)) {
        int diagonal = row[0]++;
        for (std::size_t i = 1; i < row.size(); ++i) {
            const int changed = diagonal + (character == target[i - 1] ? 0 : 1);
            // Before the write, row[i] still belongs to the row above and row[i - 1] is already
            // new: a deletion and an insertion. The old value is handed on as the next diagonal.
            // For "ab" against "b" the row goes from 0, 1 through 1, 1 to 2, 1, so the distance is
            // 1.
            diagonal = std::exchange(row[i], std::min({changed, row[i] + 1, row[i - 1] + 1}));
        }
    }
    return row.back();
}

float CalculateTimeToEvent(const Animator& animator, std::string_view eventName) {
    if (const std::optional<float> seconds = animator.TimeToEvent(eventName)) return *seconds;
    Log::Error("Missing animation event '{}' in the animation {}!", eventName, animator.CurrentState().Name());
    return 0;
}

Task<> TweenCounter(Ref<Label> text, int endValue, float tweenTime) {
    const std::optional<int> shown = ParseInt(text->Text());
    if (!shown) throw std::invalid_argument(fmt::format("The counter {} shows no number", text->GetNode().Path()));
    const auto initial = static_cast<float>(*shown);
    // A tweenTime of 0 or less skips the loop, so the division inside never meets 0.
    for (float elapsed = 0; elapsed < tweenTime;) {
        elapsed += Time().DeltaTime();
        const float value = initial + (static_cast<float>(endValue) - initial) * std::min(elapsed / tweenTime, 1.F);
        text->SetText(std::to_string(static_cast<std::int64_t>(value)));
        co_await NextFrame();
        // The label may have been destroyed during the wait, so it is tested before it is touched
        // again.
        if (!text) co_return;
    }
    // Sets the exact number, as a float cannot hold every integer above 16,777,216.
    text->SetText(std::to_string(endValue));
}

void ThrowUnreadableFlag(std::string_view key, const std::type_info& type, const Json& value) {
    throw std::runtime_error(
        fmt::format("Failed to get flag {} as {}.\nCannot convert {}\n", key, TypeName(type), WriteJson(value)));
}

}  // namespace Halvery::Vantrel::Utility

namespace Halvery::Vantrel::StaticUtility {

std::string ConvertNumberToStringShortenedForm(std::int64_t value) {
    // Largest first, since the first unit that fits wins: 2,100,000,000 must meet G before M.
    // Values below 1,000, negative ones included, stay plain digits.
    constexpr std::pair<std::int64_t, char> Units[] = {{1'000'000'000, 'G'}, {1'000'000, 'M'}, {1'000, 'K'}};
    for (const auto& [size, letter] : Units) {
        if (value >= size)
            return FormatText("{0:0.#}{1}", static_cast<float>(value) / static_cast<float>(size), letter);
    }
    return std::to_string(value);
}

}  // namespace Halvery::Vantrel::StaticUtility
