#pragma once

#include <functional>

#include "engine/core/clock.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/singleton.hpp"

namespace Halvery::DEVEzaduv {

/// A clock that was read once and runs on with the application's real time.
class DateTimeFromReference {
public:
    DateTimeFromReference() = default;
    explicit DateTimeFromReference(DateTime startingDateTime)
        : baseDateTime(startingDateTime), creationTime(Time().RealTime()) {}

    DateTime Now() const { return baseDateTime + (Time().RealTime() - creationTime); }

private:
    DateTime baseDateTime;
    Seconds creationTime{};
};

}  // namespace Halvery::DEVEzaduv

namespace Halvery::Vantrel {

/// The server's clock, which the game's rules read in place of the device's.
class TimeManager : public Singleton<TimeManager> {
public:
    static constexpr int SecondsIn1Minute = 60;
    static constexpr int SecondsIn1Hour = 3600;
    static constexpr int SecondsIn24Hours = 86400;

    Event<> OnServerTimeRefreshed;

    bool DidTimeCheck() const { return didTimeCheck; }
    /// Whole seconds of real time at which the current stretch of play began.
    int PlayStartTime() const { return playStartTime; }
    void SetPlayStartTime(int seconds) { playStartTime = seconds; }

    /// A time-out of 0 is the transport's default.
    Task<bool> GetTimeFromServer(bool isStartupCheck = false, std::chrono::seconds timeout = {});
    Task<> GetTimeFromServerWithCallback(std::function<void(bool)> callback);

    DateTime GetCurrentTime() const;
    DateTime GetCurrentTimeWithNoCheats() const { return GetCurrentTime(); }
    /// Since 1970.
    double GetCurrentTimeTotalSeconds() const;
    DateTime GetLastMidnight() const { return GetCurrentTime().Date(); }
    /// Whole seconds from now to the date; negative for the past.
    int GetTimeIntervalSinceNow(DateTime date) const;
    double GetTimeIntervalSinceNowDouble(DateTime date) const;
    /// ", time: <now>" for a log line; empty before the first server time.
    std::string LogSuffix() const;

    /// Rounds down to a whole multiple of the span.
    static DateTime TruncateDateTime(DateTime date, TimeSpan span);

private:
    DateTimeFromReference serverTime;
    bool didTimeCheck = false;
    int playStartTime = 0;
};

}  // namespace Halvery::Vantrel
