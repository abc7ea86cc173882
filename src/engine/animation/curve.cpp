/*
 * Computes smooth values for motion: cubics through keys or control points, and spring steps
 * towards a target. Nothing is kept between calls, so a spring's velocity has to be handed back
 * for its next step. The float spring runs through the Vec3 one, so both follow one formula.
 */
#include "engine/animation/curve.hpp"

#include <algorithm>

#include "engine/scene/markup.hpp"

namespace Engine {

float Curve::Evaluate(float time) const {
    if (Keys.empty()) return 0;
    // Finds the first key strictly later than `time`, so of two keys at one moment the later one
    // counts and `span` cannot be 0.
    const auto next = std::ranges::upper_bound(Keys, time, {}, &Key::Time);
    if (next == Keys.begin()) return Keys.front().Value;
    if (next == Keys.end()) return Keys.back().Value;

    const Key& from = *std::prev(next);
    const float span = next->Time - from.Time;
    const float t = (time - from.Time) / span;
    const float rest = 1 - t;
    // A cubic Hermite segment: between level keys of value 0 and 10, t = 0.25 gives 1.5625.
    return LerpUnclamped(from.Value, next->Value, t * t * (3 - 2 * t)) +
           span * t * rest * (from.Slope * rest - next->Slope * t);
}

bool ParseAttribute(std::string_view text, Curve::Key& key) {
    const auto colon = text.find(':');
    return colon != std::string_view::npos && ParseAttribute(text.substr(0, colon), key.Time) &&
           ParseAttribute(text.substr(colon + 1), key.Value);
}

Vec3 CubicBezier(Vec3 start, Vec3 firstControl, Vec3 secondControl, Vec3 end, float t) {
    const float rest = 1 - t;
    return rest * rest * rest * start + 3 * rest * t * (rest * firstControl + t * secondControl) + t * t * t * end;
}

Vec3 SmoothDamp(Vec3 value, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    // The floor keeps a smooth time of 0 from dividing by zero.
    const float stiffness = 2 / std::max(smoothTime, 1e-4f);
    const float decay = std::exp(-stiffness * deltaTime);
    const Vec3 offset = value - target;
    const Vec3 drift = (velocity + stiffness * offset) * deltaTime;
    const Vec3 newOffset = (offset + drift) * decay;
    // The step has crossed the target, so the spring ends there with no speed left to carry it on.
    if (glm::dot(offset, newOffset) < 0) {
        velocity = Vec3(0);
        return target;
    }
    velocity = (velocity - stiffness * drift) * decay;
    return target + newOffset;
}

float SmoothDamp(float value, float target, float& velocity, float smoothTime, float deltaTime) {
    Vec3 alongX(velocity, 0, 0);
    const float result = SmoothDamp(Vec3(value, 0, 0), Vec3(target, 0, 0), alongX, smoothTime, deltaTime).x;
    velocity = alongX.x;
    return result;
}

}  // namespace Engine
