#pragma once

#include <limits>
#include <string_view>

#include "engine/core/math.hpp"

// All angles are in degrees.
namespace Ostrell::Tamber {

namespace Vector2Ex {

/// Counter-clockwise.
Engine::Vec2 Rotate(Engine::Vec2 vector, float angle);
Engine::Vec3 RotateXY(Engine::Vec3 vector, float angle);
Engine::Vec3 RotateXZ(Engine::Vec3 vector, float angle);

}  // namespace Vector2Ex

namespace Vector3Util {

Engine::Vec3 RotateX(Engine::Vec3 vector, float angle);
Engine::Vec3 RotateY(Engine::Vec3 vector, float angle);
Engine::Vec3 RotateZ(Engine::Vec3 vector, float angle);
float DistanceXY(Engine::Vec3 a, Engine::Vec3 b);
float DistanceXZ(Engine::Vec3 a, Engine::Vec3 b);

}  // namespace Vector3Util

namespace Vector3Ex {

inline const Engine::Vec3 NoValidPoint{std::numeric_limits<float>::max()};

/// About the y axis, flattened onto y = 0.
Engine::Vec3 RotateVector(Engine::Vec3 vector, float angle);
using Vector3Util::DistanceXZ;
/// Between (u1, u2) and (v1, v2).
float Angle(float u1, float u2, float v1, float v2);
/// Reads "(x, y, z)". Throws std::invalid_argument.
Engine::Vec3 Parse(std::string_view text);
/// From `point` to the nearest point of the line through `origin` with the unit `direction`.
Engine::Vec3 PerpendicularVectorPoint(Engine::Vec3 origin, Engine::Vec3 direction, Engine::Vec3 point);

}  // namespace Vector3Ex
}  // namespace Ostrell::Tamber
