#pragma once

#include <vector>

#include "engine/core/math.hpp"

namespace Engine {

/// A smooth curve through key frames, which holds its end values before the first key and after the last.
struct Curve {
    struct Key {
        float Time = 0;
        float Value = 0;
        float Slope = 0;
    };

    /// In order of time.
    std::vector<Key> Keys;

    float Evaluate(float time) const;
};

/// "time:value", where the curve is level.
bool ParseAttribute(std::string_view text, Curve::Key& key);

Vec3 CubicBezier(Vec3 start, Vec3 firstControl, Vec3 secondControl, Vec3 end, float t);

/// One step of a critically damped spring that takes about `smoothTime` to arrive and never passes `target`.
/// The caller keeps `velocity` between steps.
float SmoothDamp(float value, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 value, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace Engine
