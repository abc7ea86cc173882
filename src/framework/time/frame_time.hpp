#pragma once

#include "framework/component_singleton.hpp"

namespace Ostrell::Tamber {

class FpsMeter : public ComponentSingleton<FpsMeter> {
public:
    float GetFPS() const { return currentFPS; }
    /// The first interval includes the time before the first frame, so it takes a few to settle.
    bool HasFPS() const { return gotIntervals > 2; }

private:
    void Update() override;

    float currentFPS = 0;
    Seconds accumDeltaTime{};
    Seconds lastSample{};
    int frames = 0;
    int gotIntervals = 0;
};

class FpsMeterGUI : public Component {
public:
    float Frequency = 0.5f;
    int FramesPerSec = 0;
};

/// Eases the game's time scale into and out of slow motion.
class TimeInterpolator : public ComponentSingleton<TimeInterpolator> {
public:
    enum class State { Normal, WaitingToSloMo, ToSloMo, WaitingToNormal, ToNormal, SloMo };

    static constexpr float DefaultSpeed = 2;

    /// The change takes 1 / `changeSpeed` real seconds, after `delay` of them.
    void SetTargetTime(float timeScale, float changeSpeed = DefaultSpeed, float delay = 0);
    void BackToNormal(float changeSpeed = DefaultSpeed, float delay = 0);
    State GetState() const { return state; }

private:
    void Update() override;
    void Begin(State first, float changeSpeed, float delay);
    void Wait(State next);
    void Blend(float from, float to, State next);

    State state = State::Normal;
    float accumTime = 0;
    float targetTimeScale = 1;
    float speed = DefaultSpeed;
    float initialDelay = 0;
};

}  // namespace Ostrell::Tamber
