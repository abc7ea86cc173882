/*
 * Two labels that count down to a date and then run a callback. From a full day upwards they show
 * whole days and start no countdown; below that a task updates the label about once a second, then
 * holds the callback back until the named GUI is the only one active. Each Populate restarts the
 * countdown's token, which ends the run before it.
 */
#include "app/widgets/countdown_timers.hpp"

#include <algorithm>

#include "app/net/time_manager.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"
#include "framework/screens/ui_manager.hpp"
#include "framework/utility/utility.hpp"

namespace Halvery::Vantrel::Views {
namespace {

constexpr Seconds Tick{1};

// A date already past gives 0, never a negative count.
int SecondsUntil(DateTime date) {
    return std::max(0, TimeManager::Instance().GetTimeIntervalSinceNow(date));
}

std::string DayText(int seconds) {
    // Rounds down: 47 hours read as 1 day.
    const int days = seconds / TimeManager::SecondsIn24Hours;
    return fmt::format("{} {}", days, Utility::IsPlural(Localized("UICommon_Day"), days));
}

bool MayFinish(const std::string& onlyActiveGUI) {
    // An empty name means there is no screen to wait for.
    return onlyActiveGUI.empty() || UI().IsTheOnlyGUIActive(onlyActiveGUI);
}

}  // namespace

REGISTER_COMPONENT(EventCountdownTimer);

void EventCountdownTimer::Bind(Binder& bind) {
    bind("timerTextNormal", timerTextNormal);
    bind("timerTextLow", timerTextLow);
    bind("lowTimeContainer", lowTimeContainer);
}

void EventCountdownTimer::Populate(DateTime countdownDate, std::string onlyActiveGUI, Action finishCallback,
                                   const std::string& formattedText) {
    const CancellationToken token = countdown.Restart();
    const int remaining = SecondsUntil(countdownDate);
    const bool isLastDay = remaining < TimeManager::SecondsIn24Hours;
    SetActive(timerTextNormal, !isLastDay);
    SetActive(lowTimeContainer, isLastDay);
    if (isLastDay) {
        CountDown(countdownDate, std::move(onlyActiveGUI), std::move(finishCallback), token);
    } else {
        // Nothing runs after this: the text stands and finishCallback is dropped until the next
        // Populate.
        timerTextNormal->SetText(FormatText(formattedText.empty() ? "{0}" : formattedText, DayText(remaining)));
    }
}

Task<> EventCountdownTimer::CountDown(DateTime countdownDate, std::string onlyActiveGUI, Action finishCallback,
                                      CancellationToken token) {
    int remaining = 0;
    // Reads the clock anew on each pass, so a late tick does not add up. The body runs before the
    // test, so zero is shown for one tick before the countdown can finish, even for a date already
    // past.
    do {
        remaining = SecondsUntil(countdownDate);
        timerTextLow->SetText(Utility::SecondsToColonString(remaining, true));
        co_await RealDelay(Tick, token);
    } while (remaining > 0);
    while (!MayFinish(onlyActiveGUI)) co_await NextFrame(token);
    if (finishCallback) finishCallback();
}

REGISTER_COMPONENT(GenericCountdownTimer);

void GenericCountdownTimer::Bind(Binder& bind) {
    bind.Optional("timerText", timerText);
    if (!timerText) bind.Self(timerText);
}

void GenericCountdownTimer::Populate(DateTime countdownDate, std::string onlyActiveGUI, Action finishCallback,
                                     const std::string& formattedText) {
    // Comes before the branch on days, so that an earlier countdown cannot write over the day
    // text.
    const CancellationToken token = countdown.Restart();
    textFormat = formattedText.empty() ? "{0}" : formattedText;
    const int remaining = SecondsUntil(countdownDate);
    if (remaining >= TimeManager::SecondsIn24Hours) return Show(DayText(remaining));
    // Shown after the start, so a countdown that has already ended leaves zero however its callbacks set the label;
    // unless one of them started another countdown, whose time stands.
    CountDown(remaining, std::move(onlyActiveGUI), std::move(finishCallback), token);
    if (!token.IsCancelled()) Show(Utility::SecondsToColonString(remaining, true));
}

void GenericCountdownTimer::AddTimedCallback(int time, Action callback) {
    timedCallbacks.push_back({time, std::move(callback)});
    // Latest time first, so the front is the next one due; equal times keep the order in which
    // they were added.
    std::ranges::stable_sort(timedCallbacks, std::greater{}, &TimedCallbacks::Time);
}

Task<> GenericCountdownTimer::CountDown(int remaining, std::string onlyActiveGUI, Action finishCallback,
                                        CancellationToken token) {
    // Counts its own ticks down from the start value and does not look at the clock again.
    while (remaining > 0) {
        co_await Delay(Tick, token);
        Show(Utility::SecondsToColonString(--remaining, true));
        // Strictly below, and one callback a tick: two set for 10 run when the label shows 9 and
        // 8.
        if (timedCallbacks.empty() || remaining >= timedCallbacks.front().Time) continue;
        const Action callback = std::move(timedCallbacks.front().Callback);
        // Taken off the list before it runs, since the callback may itself add timed callbacks.
        timedCallbacks.erase(timedCallbacks.begin());
        if (callback) callback();
    }
    while (!MayFinish(onlyActiveGUI)) co_await Delay(Tick, token);
    // The last timed callback may have started another countdown, and then this one must not
    // finish.
    if (finishCallback && !token.IsCancelled()) finishCallback();
}

void GenericCountdownTimer::Show(const std::string& value) {
    timerText->SetText(FormatText(textFormat, value));
}

}  // namespace Halvery::Vantrel::Views
