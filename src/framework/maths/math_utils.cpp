/*
 * Provides tweening curves, smoothing, random directions, box tests, and angle and colour
 * conversions. Most of it is free functions that keep nothing between calls: the smoothing
 * functions leave the velocity with the caller, who passes it in again each frame.
 * `LowFrequencyRandom` does keep state, and holds its random values until its timer runs out. The
 * random values come from the shared `LooksRandom()` generator.
 */
#include "framework/maths/math_utils.hpp"

#include <numbers>

#include "engine/animation/curve.hpp"
#include "engine/animation/easing.hpp"
#include "engine/core/random.hpp"
#include "engine/render/display.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {
namespace {

constexpr float Turn = 2 * std::numbers::pi_v<float>;
// Steps up to this length, zero included, leave both the value and the velocity as they were.
constexpr float ShortestSmoothingStep = 0.001f;

/// Uniform in the unit ball of as many dimensions as `Vector` has, and never its very centre.
template <class Vector>
Vector RandomInsideBall() {
    Vector point{};
    do {
        // Draws from the surrounding cube and tries again outside the ball, which keeps the result
        // uniform. About 52% of the draws are kept in three dimensions and 31% in four.
        for (int axis = 0; axis < Vector::length(); ++axis) point[axis] = LooksRandom().Range(-1.0f, 1.0f);
    } while (glm::length(point) > 1 || point == Vector(0));
    return point;
}

}  // namespace

bool Bounds::Contains(Vec3 point) const {
    // Points on the faces count as inside.
    return glm::all(glm::greaterThanEqual(point, Min())) && glm::all(glm::lessThanEqual(point, Max()));
}

namespace MathUtils {

// The tweens take the change before the start value, and the change is relative, not an end value.
// Time 1 of 4 with change 10 and start 5 gives 5 + 10 * 1 / 4 = 7.5. Time is not clamped here, so
// a later time goes past the end, and the duration must not be zero.
float LinearTween(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * time / duration;
}

float QuadEaseIn(float time, float totalDelta, float startValue, float duration) {
    // This and the similar tweens below turn time into a share of the duration and leave the shape
    // to the engine's curve.
    return startValue + totalDelta * Eased(Ease::InQuad, time / duration);
}

float QuadEaseOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutQuad, time / duration);
}

float QuadEaseInOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InOutQuad, time / duration);
}

float CubicEaseIn(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InCubic, time / duration);
}

float CubicEaseOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutCubic, time / duration);
}

float CubicEaseInOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InOutCubic, time / duration);
}

float QuartEaseIn(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InQuart, time / duration);
}

float QuartEaseOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutQuart, time / duration);
}

float QuartEaseInOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InOutQuart, time / duration);
}

float QuinticEaseIn(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InQuint, time / duration);
}

float QuinticEaseOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutQuint, time / duration);
}

float QuinticEaseInOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InOutQuint, time / duration);
}

float SinEaseIn(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InSine, time / duration);
}

float SinEaseOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutSine, time / duration);
}

float SinEaseInOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InOutSine, time / duration);
}

float CircularEaseIn(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InCirc, time / duration);
}

float CircularEaseOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutCirc, time / duration);
}

float CircularEaseInOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::InOutCirc, time / duration);
}

// Unlike the engine's, these three miss their ends by 1/1024 of the change.
float ExpEaseIn(float time, float totalDelta, float startValue, float duration) {
    // Halfway through, 2^-5 = 1/32 of the change is done; `ExpEaseOut` has 31/32 by then.
    return startValue + totalDelta * std::exp2(10 * (time / duration - 1));
}

float ExpEaseOut(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * (1 - std::exp2(-10 * time / duration));
}

float ExpEaseInOut(float time, float totalDelta, float startValue, float duration) {
    const float half = duration / 2;
    // Each half covers half the change in half the time. They meet at the middle, where the second
    // starts from exactly `startValue + totalDelta / 2`.
    if (time < half) return ExpEaseIn(time, totalDelta / 2, startValue, half);
    return ExpEaseOut(time - half, totalDelta / 2, startValue + totalDelta / 2, half);
}

float EaseOutBounce(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutBounce, time / duration);
}

float EaseOutElastic(float time, float totalDelta, float startValue, float duration) {
    return startValue + totalDelta * Eased(Ease::OutElastic, time / duration);
}

float EaseOutBack(float time, float totalDelta, float startValue, float duration, float bounceFactor) {
    // Runs from -1 to 0, which makes the factor below 0 at the start and 1 at the end. In between
    // it overshoots: with a `bounceFactor` of 2 and t = -0.5 it is 0.25 * 0.5 + 1 = 1.125. A
    // `bounceFactor` of 0 leaves a plain cubic ease-out.
    const float t = time / duration - 1;
    return startValue + totalDelta * (t * t * ((bounceFactor + 1) * t + bounceFactor) + 1);
}

// The value comes first here, whereas GLSL's `smoothstep` takes the edges first. A quarter of the
// way between them gives 0.0625 * 2.5 = 0.156.
float Smoothstep(float x, float edge0, float edge1) {
    const float t = InverseLerp(edge0, edge1, x);
    return t * t * (3 - 2 * t);
}

float Smootherstep(float x, float edge0, float edge1) {
    const float t = InverseLerp(edge0, edge1, x);
    // Flatter at both edges than `Smoothstep`, as the second derivative is zero there too; a
    // quarter of the way gives about 0.104.
    return t * t * t * (t * (6 * t - 15) + 10);
}

Vec3 SampleHemisphere(float focus) {
    // Equal ranges of height cover equal areas on a sphere, so an even height gives directions
    // spread evenly about the y axis. A `focus` of 0 covers the whole upper half, and 1 leaves
    // only straight up.
    const float height = LooksRandom().Range(Clamp01(focus), 1.0f);
    // Keeps the result at unit length: height 0.6 gives radius 0.8.
    const float radius = std::sqrt(1 - height * height);
    const float azimuth = LooksRandom().Range(0.0f, Turn);
    return {std::cos(azimuth) * radius, height, std::sin(azimuth) * radius};
}

Quat SmoothDamp(Quat from, Quat to, Vec3& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= ShortestSmoothingStep) return from;
    Vec3 angles = ToEuler(from);
    // `glm::mod` gives 0 up to 360 even for negative input, so a difference above 180 is shorter
    // the other way round. From 350 to 10 it is 20 and the target 370; from 10 to 350 it is 340,
    // and the target becomes -10.
    const Vec3 differences = glm::mod(ToEuler(to) - angles, 360.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const float target = angles[axis] + differences[axis] - (differences[axis] > 180 ? 360.0f : 0.0f);
        angles[axis] = Engine::SmoothDamp(angles[axis], target, velocity[axis], smoothTime, deltaTime);
    }
    return FromEuler(angles);
}

Vec2 SmoothDamp(Vec2 from, Vec2 to, Vec2& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= ShortestSmoothingStep) return from;
    Vec3 spatialVelocity(velocity, 0);
    const Vec3 result = Engine::SmoothDamp(Vec3(from, 0), Vec3(to, 0), spatialVelocity, smoothTime, deltaTime);
    // The engine updated the three-dimensional copy, so the result has to go back to the caller
    // for the next frame.
    velocity = Vec2(spatialVelocity);
    return Vec2(result);
}

bool Contains(const Bounds& container, const Bounds& target) {
    // Two opposite corners are enough, since both boxes are aligned with the axes.
    return container.Contains(target.Min()) && container.Contains(target.Max());
}

bool ContainsWithoutTranslation(Bounds container, const Bounds& target) {
    // Moves the local copy, so that sizes alone decide and the caller's box stays put.
    container.Center = target.Center;
    return Contains(container, target);
}

Bounds TransformBounds(const Mat4& transform, const Bounds& bounds) {
    Bounds result{.Center = Vec3(transform * Vec4(bounds.Center, 1))};
    // Adding the absolute parts of each scaled matrix column gives the aligned box around the
    // turned one. Half-sizes of 1 turned by 45 degrees about z become about 1.41, 1.41 and 1. The
    // matrix's translation affects the centre alone.
    for (int axis = 0; axis < 3; ++axis) result.Extents += glm::abs(Vec3(transform[axis]) * bounds.Extents[axis]);
    return result;
}

}  // namespace MathUtils

float AngleUtil::Normalize(float angle) {
    return std::fmod(angle + 180, 360.0f) - 180;
}

void AngleUtil::SetClosestAngles(float& a1, float& a2) {
    a1 = std::fmod(a1, 360.0f);
    a2 = std::fmod(a2, 360.0f);
    const float distance = std::abs(a2 - a1);
    if (std::abs(a2 + 360 - a1) < distance) {
        a2 += 360;
    } else if (std::abs(a2 - 360 - a1) < distance) {
        a2 -= 360;
    }
}

int ColorEx::ConvertFromColor(Color color) {
    // Packs red, green and blue from the high byte down and drops alpha: (1, 0.2, 0) becomes
    // 0xFF3300. Channels must lie within 0 to 1, or they run into their neighbours' bits.
    return RoundToInt(color.R * 255) << 16 | RoundToInt(color.G * 255) << 8 | RoundToInt(color.B * 255);
}

Color ColorEx::ConvertFromInt(int rgb) {
    // The shift binds before the mask, so the wanted byte is moved down and then cut out.
    const auto channel = [rgb](int shift) { return static_cast<float>(rgb >> shift & 0xff) / 255; };
    return {channel(16), channel(8), channel(0), 1};
}

float ScreenEx::Dpi() {
    const float reported = Global<Display>().Dpi;
    // A reported 0 counts as unknown, which keeps callers from dividing by it.
    return reported == 0 ? 300 : reported;
}

void LowFrequencyRandom::Update(float delta) {
    // `frequency` is compared with elapsed time, so a larger value means rarer changes. With 1 and
    // steps of 0.4, a counter at zero passes 1 on the third call, and the fourth draws new values
    // without counting its own step.
    if (timeCounter <= frequency) {
        timeCounter += delta;
        return;
    }
    timeCounter = 0;
    lastRandom = LooksRandom().Value();
    lastInsideSphere = RandomInsideBall<Vec3>();
    // A uniform point in the four-dimensional ball, scaled to length 1, gives an evenly spread
    // rotation. The zero vector has no direction to scale, which is why the helper leaves out the
    // centre.
    const Vec4 parts = glm::normalize(RandomInsideBall<Vec4>());
    rotation = Quat(parts.w, parts.x, parts.y, parts.z);
}

}  // namespace Ostrell::Tamber
