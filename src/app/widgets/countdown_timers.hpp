#pragma once

#include <string>
#include <vector>

#include "engine/core/date_time.hpp"
#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "framework/base_component.hpp"

// Both show whole days while one or more are left, and that display does not tick. With `onlyActiveGUI`, the finish
// callback waits until that GUI is the only one shown. `formattedText` has a "{0}".
namespace Halvery::Vantrel::Views {

/// The time to an event's end, with a more urgent look on its last day.
class EventCountdownTimer : public BaseComponent {
public:
    /// The format applies to the days alone.
    void Populate(DateTime countdownDate, std::string onlyActiveGUI = {}, Action finishCallback = {},
                  const std::string& formattedText = {});

private:
    void Bind(Binder& bind) override;
    void OnDestroy() override { countdown.Cancel(); }
    Task<> CountDown(DateTime countdownDate, std::string onlyActiveGUI, Action finishCallback, CancellationToken token);

    Ref<Label> timerTextNormal;
    Ref<Label> timerTextLow;
    Ref<Node> lowTimeContainer;
    CancellationSource countdown;
};

/// One label that counts down. It reads the clock only in `Populate`.
class GenericCountdownTimer : public BaseComponent {
public:
    void Populate(DateTime countdownDate, std::string onlyActiveGUI = {}, Action finishCallback = {},
                  const std::string& formattedText = {});
    /// Runs once, when fewer than `time` seconds are left; at most one runs each second.
    void AddTimedCallback(int time, Action callback);
    void StopTimer() { countdown.Cancel(); }

private:
    struct TimedCallbacks {
        int Time = 0;
        Action Callback;
    };

    void Bind(Binder& bind) override;
    void OnDestroy() override { StopTimer(); }
    Task<> CountDown(int remaining, std::string onlyActiveGUI, Action finishCallback, CancellationToken token);
    void Show(const std::string& value);

    Ref<Label> timerText;
    std::string textFormat;
    /// The soonest first.
    std::vector<TimedCallbacks> timedCallbacks;
    CancellationSource countdown;
};

}  // namespace Halvery::Vantrel::Views
