#include "framework/maths/vector_utils.hpp"

#include <stdexcept>

#include "engine/core/text.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

Vec2 Vector2Ex::Rotate(Vec2 vector, float angle) {
    const float sine = std::sin(glm::radians(angle));
    const float cosine = std::cos(glm::radians(angle));
    return {vector.x * cosine - vector.y * sine, vector.x * sine + vector.y * cosine};
}

Vec3 Vector2Ex::RotateXY(Vec3 vector, float angle) {
    return {Rotate(Vec2(vector), angle), vector.z};
}

Vec3 Vector2Ex::RotateXZ(Vec3 vector, float angle) {
    const Vec2 turned = Rotate({vector.x, vector.z}, angle);
    return {turned.x, vector.y, turned.y};
}

Vec3 Vector3Util::RotateX(Vec3 vector, float angle) {
    return {vector.x, Vector2Ex::Rotate({vector.y, vector.z}, -angle)};
}

Vec3 Vector3Util::RotateY(Vec3 vector, float angle) {
    return Vector2Ex::RotateXZ(vector, angle);
}

Vec3 Vector3Util::RotateZ(Vec3 vector, float angle) {
    return Vector2Ex::RotateXY(vector, -angle);
}

float Vector3Util::DistanceXY(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

float Vector3Util::DistanceXZ(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vec3 Vector3Ex::RotateVector(Vec3 vector, float angle) {
    return Vector2Ex::RotateXZ({vector.x, 0, vector.z}, angle);
}

float Vector3Ex::Angle(float u1, float u2, float v1, float v2) {
    const float cosine = glm::dot(glm::normalize(Vec2(u1, u2)), glm::normalize(Vec2(v1, v2)));
    return glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f)));
}

Vec3 Vector3Ex::Parse(std::string_view text) {
    const auto parts = Split(text.size() < 2 ? "" : text.substr(1, text.size() - 2), ',');
    const auto component = [&](std::size_t index) {
        const auto number = index < parts.size() ? ParseFloat(parts[index]) : std::nullopt;
        if (!number) throw std::invalid_argument(fmt::format("Not a vector: {}", text));
        return *number;
    };
    return {component(0), component(1), component(2)};
}

Vec3 Vector3Ex::PerpendicularVectorPoint(Vec3 origin, Vec3 direction, Vec3 point) {
    return origin + direction * glm::dot(direction, point - origin) - point;
}

}  // namespace Ostrell::Tamber
