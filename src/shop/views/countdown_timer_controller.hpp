#pragma once

#include <optional>

#include "engine/core/date_time.hpp"
#include "engine/core/event.hpp"
#include "engine/core/task.hpp"
#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Engine {

class Label;

}  // namespace Engine

namespace Halvery::Vantrel {

/// How long an offer lasts: whole days, then a ticking clock. It forgets its date when it is shown, so initialise it
/// afterwards. Binds the nodes "timeContainer" and "timeText".
class CountdownTimerController : public Component {
public:
    static constexpr int SECONDS_IN_ONE_DAY = 86400;

    /// Stays hidden without a date, and for one that is a year or more away.
    void Initialize(std::optional<DateTime> timerEndDate, Action onCountdownEnded = {});
    void ClearTimer();
    void PauseTimer();
    void DisplayTimer(bool show);

private:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnDisable() override { PauseTimer(); }
    void StartCountdown();
    Routine Tick(CancellationToken paused);
    Routine RestartAfter(Seconds wait, CancellationToken paused);
    void OnTimeUp();

    Ref<Node> timeContainer;
    Ref<Label> timeText;
    float refreshRateInSeconds = 0.5f;
    bool useShorterText = true;
    std::optional<DateTime> endDate;
    Action onCountdownEndedCallback;
    CancellationSource ticking;
};

}  // namespace Halvery::Vantrel
