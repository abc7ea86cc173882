#pragma once

#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace Engine {
class Node;
}

namespace Ostrell::Tamber {

/// A uniform cubic B-spline. Segment i, from 2 to the point count - 2, is shaped by the points i - 2 to i + 1.
class Spline {
public:
    enum class Place { OnPath = -1, BeforeStart = 0, PastEnd = 1 };

    /// The lengths of the segments are measured again only when the number of points changes.
    void Update(std::vector<Engine::Vec3> controlPoints);
    /// From the nodes' local positions.
    void Update(std::span<const Engine::Ref<Engine::Node>> nodes);

    float LengthTotal() const { return lengthTotal; }
    Engine::Vec3 GetPoint(float t, int segment) const;
    /// -1 before the first segment, -2 beyond the last point.
    float CalculateLengthInSegment(int segment);
    void CalculateLength();

    Engine::Vec3 GetPointAtDistance(float distance) const;
    Engine::Vec3 GetPointAtDistance(float distance, Place& place) const;
    Engine::Vec3 GetForward(float distance, float limit) const;

private:
    int Count() const { return static_cast<int>(points.size()); }
    float Measure(int segment) const;

    std::vector<Engine::Vec3> points;
    std::vector<float> lengths;
    float lengthTotal = 0;
};

}  // namespace Ostrell::Tamber
