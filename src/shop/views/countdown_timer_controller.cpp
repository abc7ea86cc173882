#include "shop/views/countdown_timer_controller.hpp"

#include "app/net/time_manager.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"
#include "framework/utility/utility.hpp"
#include "shop/data/card_pack_shop_item.hpp"

namespace Halvery::Vantrel {

REGISTER_COMPONENT(CountdownTimerController);

void CountdownTimerController::Bind(Binder& bind) {
    bind("timeContainer", timeContainer);
    bind("timeText", timeText);
    bind.Attribute("refreshRateInSeconds", refreshRateInSeconds);
    bind.Attribute("useShorterText", useShorterText);
}

void CountdownTimerController::OnEnable() {
    ClearTimer();
    DisplayTimer(false);
}

void CountdownTimerController::Initialize(std::optional<DateTime> timerEndDate, Action onCountdownEnded) {
    PauseTimer();
    endDate = timerEndDate;
    onCountdownEndedCallback = std::move(onCountdownEnded);
    if (IsActiveAndEnabled()) StartCountdown();
}

void CountdownTimerController::ClearTimer() {
    endDate.reset();
    PauseTimer();
}

void CountdownTimerController::PauseTimer() {
    ticking.Cancel();
}

void CountdownTimerController::DisplayTimer(bool show) {
    timeContainer->SetActive(show);
}

void CountdownTimerController::StartCountdown() {
    int seconds = 0;
    if (!endDate || !CardPackShopItem::ShouldShowSaleTimeRemaining(*endDate, seconds)) {
        ClearTimer();
        DisplayTimer(false);
        return;
    }
    DisplayTimer(true);
    if (seconds < SECONDS_IN_ONE_DAY) {
        Tick(ticking.Restart());
        return;
    }
    const int days = seconds / SECONDS_IN_ONE_DAY;
    timeText->SetText(fmt::format("{} {}{}", days, Utility::IsPlural("Day", days), useShorterText ? "" : " Left"));
    // Written again once the count drops, so that a tile shown since the offer began names no more days than a popup
    // that opens from it later, and starts ticking when less than a day is left.
    RestartAfter(Seconds(seconds - days * SECONDS_IN_ONE_DAY + 1), ticking.Restart());
}

Routine CountdownTimerController::RestartAfter(Seconds wait, CancellationToken paused) {
    co_await Delay(wait, paused);
    if (!paused.IsCancelled()) StartCountdown();
}

Routine CountdownTimerController::Tick(CancellationToken paused) {
    while (!paused.IsCancelled()) {
        const int seconds = TimeManager::Instance().GetTimeIntervalSinceNow(*endDate);
        if (seconds <= 0) {
            OnTimeUp();
            co_return;
        }
        timeText->SetText(Utility::SecondsToColonString(seconds, true));
        co_await Delay(Seconds(refreshRateInSeconds), paused);
    }
}

void CountdownTimerController::OnTimeUp() {
    // The callback comes last: it may give this timer a new date, or destroy it.
    DisplayTimer(false);
    if (const Action callback = onCountdownEndedCallback) callback();
}

}  // namespace Halvery::Vantrel
