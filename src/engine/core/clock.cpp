/*
 * Moves the application's time on, one frame at a time: real time by all that elapsed, game time
 * by a capped and scaled share. Calendar time comes from a replaceable function and a zone offset
 * taken once.
 */
#include "engine/core/clock.hpp"

#include <algorithm>
#include <ctime>

namespace Engine {
namespace {

// After a stall the game resumes where it was, without a jump.
constexpr Seconds LongestFrame{1.0 / 3};

DateTime SystemUtcNow() {
    return DateTime::FromUnixSeconds(0) +
           std::chrono::duration_cast<TimeSpan>(std::chrono::system_clock::now().time_since_epoch());
}

TimeSpan SystemZoneOffset() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

Clock::Clock() : utcNow(SystemUtcNow), zoneOffset(SystemZoneOffset()) {}

void Clock::SetDeviceClock(std::function<DateTime()> utc, TimeSpan offset) {
    utcNow = std::move(utc);
    zoneOffset = offset;
}

void Clock::BeginFrame(Seconds elapsed) {
    // The cap comes before the scale: a 2-second stall at scale 0.5 adds about 0.167 game seconds.
    const Seconds scaled = std::min(elapsed, LongestFrame) * timeScale;
    ++frame;
    realTime += elapsed;
    gameTime += scaled;
    unscaledDeltaTime = static_cast<float>(elapsed.count());
    deltaTime = static_cast<float>(scaled.count());
}

}  // namespace Engine
