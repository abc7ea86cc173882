/*
 * Counts frames over one-second spans of real time, and moves the time scale through a small state
 * machine. A request picks the first state in `Begin`; `Update` then waits out any delay and
 * blends until the resting state is reached. Both steps use unscaled time, since otherwise the
 * slow motion would stretch its own timing.
 */
#include "framework/time/frame_time.hpp"

namespace Ostrell::Tamber {

void FpsMeter::Update() {
    constexpr Seconds Interval{1};
    ++frames;
    const Seconds now = Time().RealTime();
    accumDeltaTime += now - std::exchange(lastSample, now);
    if (accumDeltaTime < Interval) return;
    currentFPS = static_cast<float>(std::exchange(frames, 0));
    // Keeps the excess for the next interval: after 1.02 seconds, 0.02 are carried over.
    accumDeltaTime -= Interval;
    ++gotIntervals;
}

void TimeInterpolator::SetTargetTime(float timeScale, float changeSpeed, float delay) {
    targetTimeScale = timeScale;
    Begin(delay > 0 ? State::WaitingToSloMo : State::ToSloMo, changeSpeed, delay);
}

void TimeInterpolator::BackToNormal(float changeSpeed, float delay) {
    // Repeated calls must not restart a blend that is already on its way back.
    if (state == State::Normal || state == State::ToNormal) return;
    Begin(delay > 0 ? State::WaitingToNormal : State::ToNormal, changeSpeed, delay);
}

void TimeInterpolator::Begin(State first, float changeSpeed, float delay) {
    state = first;
    speed = changeSpeed;
    initialDelay = delay;
    accumTime = 0;
}

void TimeInterpolator::Update() {
    switch (state) {
        case State::WaitingToSloMo: return Wait(State::ToSloMo);
        case State::WaitingToNormal: return Wait(State::ToNormal);
        case State::ToSloMo: return Blend(1, targetTimeScale, State::SloMo);
        case State::ToNormal: return Blend(targetTimeScale, 1, State::Normal);
        case State::Normal:
        case State::SloMo: return;
    }
}

void TimeInterpolator::Wait(State next) {
    accumTime += Time().UnscaledDeltaTime();
    if (accumTime < initialDelay) return;
    // The blend counts in the same field, so it has to begin at zero.
    accumTime = 0;
    state = next;
}

void TimeInterpolator::Blend(float from, float to, State next) {
    accumTime += Time().UnscaledDeltaTime() * speed;
    // At speed 2 the sum reaches 1 after half a second. Clamping makes the last step land on `to`
    // even when a long frame overshoots.
    Time().SetTimeScale(std::lerp(from, to, Clamp01(accumTime)));
    if (accumTime >= 1) state = next;
}

REGISTER_COMPONENT(FpsMeter);
REGISTER_COMPONENT(FpsMeterGUI);
REGISTER_COMPONENT(TimeInterpolator);

}  // namespace Ostrell::Tamber
