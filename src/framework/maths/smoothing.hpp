#pragma once

#include <limits>

#include "engine/core/math.hpp"

namespace Ostrell::Tamber {

/// A number that springs towards its target, within limits. With overshoot it may stretch past them and is pulled back.
class SmoothFloat {
public:
    static constexpr float OvershootPercent = 0.05f;

    explicit SmoothFloat(float start) : value(start), target(start) {}
    SmoothFloat(float start, float lowest, float highest, bool mayOvershoot);

    float Update(float smoothTime, float delta);
    void ClearVelocity() { velocity = 0; }

    bool Clamp() const { return clamp; }
    float Min() const { return min; }
    float Max() const { return max; }
    float Target() const { return target; }
    float Value() const { return value; }
    float Velocity() const { return velocity; }

    void SetClamp(bool enabled);
    void SetMin(float lowest);
    void SetMax(float highest);
    void SetTarget(float newTarget);
    void SetValue(float newValue);
    void SetVelocity(float newVelocity) { velocity = newVelocity; }

private:
    void ApplyClamp();
    float Limited(float number, float slack) const;

    float value;
    float target;
    float velocity = 0;
    float min = std::numeric_limits<float>::lowest();
    float max = std::numeric_limits<float>::max();
    bool overshoot = false;
    bool clamp = true;
};

/// A vector or rotation that springs towards its target.
template <class T>
class Smoothed {
public:
    explicit Smoothed(T start) : value(start), target(start) {}

    T Update(float smoothTime, float delta);

    T Target() const { return target; }
    void SetTarget(T newTarget) { target = newTarget; }
    T Value() const { return value; }
    void SetValue(T newValue) {
        value = newValue;
        velocity = {};
    }

private:
    T value;
    T target;
    Engine::Vec3 velocity{};
};

template <>
Engine::Vec3 Smoothed<Engine::Vec3>::Update(float smoothTime, float delta);
template <>
Engine::Quat Smoothed<Engine::Quat>::Update(float smoothTime, float delta);

using SmoothVector3 = Smoothed<Engine::Vec3>;
using SmoothQuaternion = Smoothed<Engine::Quat>;

}  // namespace Ostrell::Tamber
