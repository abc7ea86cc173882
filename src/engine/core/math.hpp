/*
 * Small value types and helpers for interpolation, rounding, rectangles and colours, on top of
 * glm. The types are plain aggregates that check nothing when built, so rectangles with negative
 * sizes and colours outside 0 to 1 are possible. Their defaulted equality is exact; Approximately
 * is the tolerant comparison for floats.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// The constructor takes w first, so this is the identity.
inline const Quat NoRotation{1, 0, 0, 0};

/// Degrees about z first, then x, then y.
Quat FromEuler(Vec3 degrees);
/// Each angle in [0, 360).
Vec3 ToEuler(Quat rotation);

inline float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

template <class T>
T LerpUnclamped(const T& from, const T& to, float t) {
    // A t outside 0 to 1 runs past the ends: from 0 to 10 with t at 1.5 gives 15.
    return from + (to - from) * t;
}

template <class T>
T Lerp(const T& from, const T& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

inline float InverseLerp(float from, float to, float value) {
    // Equal ends would divide by zero, so they give 0. Descending ends work too: from 10 to 0, the
    // value 2.5 gives -7.5 / -10 = 0.75.
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// Halves go to the even neighbour.
inline int RoundToInt(double value) {
    // nearbyint follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
    // The clamp comes before the cast because casting an out-of-range double to int is undefined.
    return static_cast<int>(std::clamp(std::nearbyint(value), -2147483648.0, 2147483647.0));
}

inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude: around 1000 it is about 0.001. Next to zero
    // it shrinks to almost nothing, so 0 and 1e-10 count as different.
    return std::abs(a - b) <= std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-30f);
}

/// `X` and `Y` are the bottom-left corner; y points up.
struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    // The corners are not sorted; swapped ones give a negative size.
    static Rect FromCorners(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vec2 Min() const { return {X, Y}; }
    Vec2 Max() const { return {X + Width, Y + Height}; }
    Vec2 Size() const { return {Width, Height}; }
    Vec2 Center() const { return {X + Width / 2, Y + Height / 2}; }
    bool Contains(Vec2 point) const {
        // Left and bottom edges are inside, right and top are not, so neighbours sharing an edge
        // do not both claim a point on it. A rectangle of zero width or height contains no point.
        return point.x >= X && point.x < X + Width && point.y >= Y && point.y < Y + Height;
    }
    bool Overlaps(const Rect& other) const {
        // Strict comparisons, so rectangles that merely touch do not overlap.
        return Y < other.Y + other.Height && other.X < X + Width && X < other.X + other.Width && other.Y < Y + Height;
    }
    bool operator==(const Rect&) const = default;
};

/// Distances from the four edges. Templates write "left top right bottom", "horizontal vertical" or one number.
struct Edges {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const Edges&) const = default;
};

struct Color {
    // The default is opaque white.
    float R = 1, G = 1, B = 1, A = 1;

    // Only const here, because Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color White, Black, Gray, Red, Green, Yellow, Clear;

    /// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a basic colour name.
    static std::optional<Color> FromHtml(std::string_view text);
    /// "#RRGGBBAA".
    std::string ToHtml() const;

    Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    Color operator+(const Color& o) const { return {R + o.R, G + o.G, B + o.B, A + o.A}; }
    Color operator-(const Color& o) const { return {R - o.R, G - o.G, B - o.B, A - o.A}; }
    Color operator*(const Color& o) const { return {R * o.R, G * o.G, B * o.B, A * o.A}; }
    // Alpha is scaled as well, and nothing is clamped: White * 0.5f is half transparent.
    Color operator*(float factor) const { return {R * factor, G * factor, B * factor, A * factor}; }
    bool operator==(const Color&) const = default;
};

// Green and Yellow are not the colours that FromHtml gives for "green" and "yellow", which are
// #008000 and #ff0.
inline constexpr Color Color::White{1, 1, 1, 1}, Color::Black{0, 0, 0, 1}, Color::Gray{0.5f, 0.5f, 0.5f, 1},
    Color::Red{1, 0, 0, 1}, Color::Green{0, 1, 0, 1}, Color::Yellow{1, 0.92f, 0.016f, 1}, Color::Clear{0, 0, 0, 0};

}  // namespace Engine
