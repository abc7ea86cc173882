#include "framework/maths/smoothing.hpp"

#include "engine/animation/curve.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/log.hpp"
#include "framework/maths/math_utils.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {
namespace {

float UsableStep(float delta) {
    if (delta != 0) return delta;
    Log::Error("Delta can't be 0 in SmoothDamp");
    return Time().UnscaledDeltaTime();
}

}  // namespace

SmoothFloat::SmoothFloat(float start, float lowest, float highest, bool mayOvershoot)
    : value(start), target(start), min(lowest), max(highest), overshoot(mayOvershoot) {
    ApplyClamp();
}

float SmoothFloat::Update(float smoothTime, float delta) {
    value = SmoothDamp(value, target, velocity, smoothTime, UsableStep(delta));
    ApplyClamp();
    return value;
}

void SmoothFloat::SetClamp(bool enabled) {
    clamp = enabled;
    ApplyClamp();
}

void SmoothFloat::SetMin(float lowest) {
    min = lowest;
    ApplyClamp();
}

void SmoothFloat::SetMax(float highest) {
    max = highest;
    ApplyClamp();
}

void SmoothFloat::SetTarget(float newTarget) {
    target = newTarget;
    ApplyClamp();
}

void SmoothFloat::SetValue(float newValue) {
    value = newValue;
    velocity = 0;
    ApplyClamp();
}

void SmoothFloat::ApplyClamp() {
    if (!clamp) return;
    if (!overshoot) value = Limited(value, 0);
    const bool mayStretch = overshoot && Limited(value, OvershootPercent) == value;
    target = Limited(target, mayStretch ? 5 * OvershootPercent : 0);
}

float SmoothFloat::Limited(float number, float slack) const {
    // Not std::clamp: the limits are set one at a time and may cross in between.
    return std::max(min - slack * min, std::min(number, max + slack * max));
}

template <>
Vec3 SmoothVector3::Update(float smoothTime, float delta) {
    return value = SmoothDamp(value, target, velocity, smoothTime, UsableStep(delta));
}

template <>
Quat SmoothQuaternion::Update(float smoothTime, float delta) {
    return value = MathUtils::SmoothDamp(value, target, velocity, smoothTime, delta);
}

}  // namespace Ostrell::Tamber
