/*
 * Fetches the server's time and lets it run on with real time, so later readings need no request.
 * GetTimeFromServer must succeed first: until then a reading logs an error and starts from a
 * default date.
 */
#include "app/net/time_manager.hpp"

#include "app/net/service_request.hpp"
#include "engine/core/log.hpp"

namespace Halvery::Vantrel {

Task<bool> TimeManager::GetTimeFromServer(bool, std::chrono::seconds timeout) {
    const ServiceReply reply = co_await ServiceRequest("getServerTime").Run(true, true, timeout);
    if (!reply.Succeeded()) co_return false;
    const std::string text = AsText(reply.Data());
    const auto time = DateTime::Parse(text, "yyyy-MM-ddHH:mm:ss");
    if (!time) {
        Log::Error("GetTimeFromServer Failed. DateTime parsing error, dateStr = {}", text);
        co_return false;
    }
    // The flag and the clock are set before the event, so its handlers can already read the time.
    didTimeCheck = true;
    serverTime = DateTimeFromReference(*time);
    Log::Info("[TimeManager] Got server time {}", *time);
    OnServerTimeRefreshed.Raise();
    co_return true;
}

Task<> TimeManager::GetTimeFromServerWithCallback(std::function<void(bool)> callback) {
    callback(co_await GetTimeFromServer());
}

DateTime TimeManager::GetCurrentTime() const {
    if (!didTimeCheck) Log::Error("[TimeManager] Checking time before getting time from the server.");
    return serverTime.Now();
}

double TimeManager::GetCurrentTimeTotalSeconds() const {
    return TotalSeconds(GetCurrentTime() - DateTime::UnixEpoch());
}

int TimeManager::GetTimeIntervalSinceNow(DateTime date) const {
    // A date that was never set lies further back than an int can count.
    constexpr double Limit = std::numeric_limits<int>::max();
    // Clamped before the cast, because converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(GetTimeIntervalSinceNowDouble(date), -Limit, Limit));
}

double TimeManager::GetTimeIntervalSinceNowDouble(DateTime date) const {
    return TotalSeconds(date - GetCurrentTime());
}

std::string TimeManager::LogSuffix() const {
    return didTimeCheck ? fmt::format(", time: {}", GetCurrentTime()) : "";
}

// With a span of 15 minutes, 10:47:30 becomes 10:45:00. A zero span returns the date unchanged, as
// the remainder would divide by zero.
DateTime TimeManager::TruncateDateTime(DateTime date, TimeSpan span) {
    return span == TimeSpan::zero() ? date : date - TimeSpan(date.Ticks() % span.count());
}

}  // namespace Halvery::Vantrel
