#pragma once

#include "engine/core/math.hpp"

namespace Ostrell::Tamber {

/// An axis-aligned box.
struct Bounds {
    Engine::Vec3 Center{};
    /// Half the size.
    Engine::Vec3 Extents{};

    Engine::Vec3 Min() const { return Center - Extents; }
    Engine::Vec3 Max() const { return Center + Extents; }
    bool Contains(Engine::Vec3 point) const;
};

namespace MathUtils {

// Each gives the value at `time` of a move from `startValue` by `totalDelta` over `duration`.
float LinearTween(float time, float totalDelta, float startValue, float duration);
float QuadEaseIn(float time, float totalDelta, float startValue, float duration);
float QuadEaseOut(float time, float totalDelta, float startValue, float duration);
float QuadEaseInOut(float time, float totalDelta, float startValue, float duration);
float CubicEaseIn(float time, float totalDelta, float startValue, float duration);
float CubicEaseOut(float time, float totalDelta, float startValue, float duration);
float CubicEaseInOut(float time, float totalDelta, float startValue, float duration);
float QuartEaseIn(float time, float totalDelta, float startValue, float duration);
float QuartEaseOut(float time, float totalDelta, float startValue, float duration);
float QuartEaseInOut(float time, float totalDelta, float startValue, float duration);
float QuinticEaseIn(float time, float totalDelta, float startValue, float duration);
float QuinticEaseOut(float time, float totalDelta, float startValue, float duration);
float QuinticEaseInOut(float time, float totalDelta, float startValue, float duration);
float SinEaseIn(float time, float totalDelta, float startValue, float duration);
float SinEaseOut(float time, float totalDelta, float startValue, float duration);
float SinEaseInOut(float time, float totalDelta, float startValue, float duration);
float ExpEaseIn(float time, float totalDelta, float startValue, float duration);
float ExpEaseOut(float time, float totalDelta, float startValue, float duration);
float ExpEaseInOut(float time, float totalDelta, float startValue, float duration);
float CircularEaseIn(float time, float totalDelta, float startValue, float duration);
float CircularEaseOut(float time, float totalDelta, float startValue, float duration);
float CircularEaseInOut(float time, float totalDelta, float startValue, float duration);
float EaseOutBounce(float time, float totalDelta, float startValue, float duration);
float EaseOutElastic(float time, float totalDelta, float startValue, float duration);
float EaseOutBack(float time, float totalDelta, float startValue, float duration, float bounceFactor);

float Smoothstep(float x, float edge0, float edge1);
float Smootherstep(float x, float edge0, float edge1);

/// A random unit direction around +y; the nearer `focus` is to 1, the nearer it keeps to the axis.
Engine::Vec3 SampleHemisphere(float focus);

/// Smooths each Euler angle the short way round.
Engine::Quat SmoothDamp(Engine::Quat from, Engine::Quat to, Engine::Vec3& velocity, float smoothTime, float deltaTime);
Engine::Vec2 SmoothDamp(Engine::Vec2 from, Engine::Vec2 to, Engine::Vec2& velocity, float smoothTime, float deltaTime);

bool Contains(const Bounds& container, const Bounds& target);
bool ContainsWithoutTranslation(Bounds container, const Bounds& target);
Bounds TransformBounds(const Engine::Mat4& transform, const Bounds& bounds);

}  // namespace MathUtils

namespace AngleUtil {

/// The remainder keeps its sign, so angles below -180 stay as they are.
float Normalize(float angle);
/// Reduces both to less than a turn, then moves `a2` by a turn if that brings it closer to `a1`.
void SetClosestAngles(float& a1, float& a2);

}  // namespace AngleUtil

namespace ColorEx {

/// 0xRRGGBB.
int ConvertFromColor(Engine::Color color);
Engine::Color ConvertFromInt(int rgb);

}  // namespace ColorEx

namespace ScreenEx {

/// 300 when the platform does not know.
float Dpi();

}  // namespace ScreenEx

/// Random values that change only every so often.
class LowFrequencyRandom {
public:
    /// `interval` is the seconds between draws.
    explicit LowFrequencyRandom(float interval = 1) : frequency(interval) {}

    void Update(float delta);
    float GetValue() const { return lastRandom; }
    Engine::Vec3 GetInsideSphere() const { return lastInsideSphere; }
    Engine::Quat GetRotation() const { return rotation; }

private:
    float frequency;
    float timeCounter = 0;
    float lastRandom = 0;
    Engine::Vec3 lastInsideSphere{};
    Engine::Quat rotation = Engine::NoRotation;
};

}  // namespace Ostrell::Tamber
