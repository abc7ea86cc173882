#include "framework/maths/spline.hpp"

#include "engine/scene/node.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {
namespace {

constexpr int FirstSegment = 2;
constexpr int ChordsPerSegment = 10;

}  // namespace

void Spline::Update(std::vector<Vec3> controlPoints) {
    points = std::move(controlPoints);
    if (lengths.size() != points.size()) {
        lengths.assign(points.size(), 0);
        for (int segment = FirstSegment; segment <= Count() - 2; ++segment) CalculateLengthInSegment(segment);
    }
    if (Count() >= 2) CalculateLength();
}

void Spline::Update(std::span<const Ref<Node>> nodes) {
    std::vector<Vec3> positions;
    for (const Ref<Node>& node : nodes) positions.push_back(node->LocalPosition());
    Update(std::move(positions));
}

Vec3 Spline::GetPoint(float t, int segment) const {
    if (segment < FirstSegment || Count() <= 3) return {};
    const auto point = [&](int offset) { return points[std::min(segment + offset, Count() - 1)]; };
    const float square = t * t;
    const float cube = square * t;
    return (point(-2) * (1 - t) * (1 - t) * (1 - t) + point(-1) * (3 * cube - 6 * square + 4) +
            point(0) * (-3 * cube + 3 * square + 3 * t + 1) + point(1) * cube) /
           6.0f;
}

float Spline::CalculateLengthInSegment(int segment) {
    if (segment < FirstSegment) return -1;
    if (segment >= Count()) return -2;
    return lengths[segment] = Measure(segment);
}

void Spline::CalculateLength() {
    lengthTotal = 0;
    for (int segment = FirstSegment; segment <= Count() - 2; ++segment) lengthTotal += Measure(segment);
}

float Spline::Measure(int segment) const {
    const auto sample = [&](int step) { return GetPoint(static_cast<float>(step) / ChordsPerSegment, segment); };
    float length = 0;
    for (int step = 0; step < ChordsPerSegment; ++step) length += glm::distance(sample(step), sample(step + 1));
    return length;
}

Vec3 Spline::GetPointAtDistance(float distance) const {
    Place place{};
    return GetPointAtDistance(distance, place);
}

Vec3 Spline::GetPointAtDistance(float distance, Place& place) const {
    if (distance < 0) {
        place = Place::BeforeStart;
        return GetPoint(0, FirstSegment);
    }
    place = Place::OnPath;
    if (Count() <= FirstSegment) return {};
    for (int segment = FirstSegment; segment <= Count() - 2; ++segment) {
        if (distance <= lengths[segment]) return GetPoint(InverseLerp(0, lengths[segment], distance), segment);
        distance -= lengths[segment];
    }
    place = Place::PastEnd;
    return GetPoint(1, Count() - 2);
}

Vec3 Spline::GetForward(float distance, float limit) const {
    const Vec3 step = GetPointAtDistance(std::min(distance * 1.1f, limit)) - GetPointAtDistance(distance);
    return glm::dot(step, step) < 1e-10f ? Vec3() : glm::normalize(step);
}

}  // namespace Ostrell::Tamber
