#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/core/date_time.hpp"
#include "engine/core/global.hpp"

namespace Engine {

/// Any chrono duration converts to this; `Seconds(0.3f)` makes one from a number.
using Seconds = std::chrono::duration<double>;

/// The application's clocks. They move only when the main loop advances them, so they can be stepped.
class Clock {
public:
    /// Game seconds that the last frame took: capped, and multiplied by the time scale.
    float DeltaTime() const { return deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    Seconds GameTime() const { return gameTime; }
    /// Since start-up; runs on while the game is paused or the time scale is 0.
    Seconds RealTime() const { return realTime; }
    std::int64_t Frame() const { return frame; }

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float scale) { timeScale = scale; }

    /// The device's calendar clock. Game rules read the server's clock instead.
    DateTime UtcNow() const { return utcNow(); }
    DateTime LocalNow() const { return utcNow() + zoneOffset; }
    TimeSpan ZoneOffset() const { return zoneOffset; }
    void SetDeviceClock(std::function<DateTime()> utc, TimeSpan offset);

    void BeginFrame(Seconds elapsed);
    /// Time that passed without frames, while the application was paused.
    void Skip(Seconds elapsed) { realTime += elapsed; }

    Clock();

private:
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    Seconds gameTime{};
    Seconds realTime{};
    std::int64_t frame = 0;
    std::function<DateTime()> utcNow;
    TimeSpan zoneOffset{};
};

inline Clock& Time() {
    return Global<Clock>();
}

/// Measures real time on the application's clock.
class Stopwatch {
public:
    void Restart() { start = Time().RealTime(); }
    Seconds Elapsed() const { return Time().RealTime() - start; }

private:
    Seconds start = Time().RealTime();
};

}  // namespace Engine
