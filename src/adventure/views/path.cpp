/*
 * Samples a chain of curves once and then uncovers it as an animation advances. Bind computes the
 * points and the spacing of the trail's marks, Awake hands them to the polylines, and LateUpdate
 * cuts the trail to the current share. A journey's callback waits until the clip calls the bound
 * completion method.
 */
#include "adventure/views/path.hpp"

#include <cmath>

#include "app/audio/sound_id.hpp"
#include "engine/animation/curve.hpp"
#include "engine/scene/binder.hpp"

namespace Halvery::Vantrel::Screens {

namespace {

float LengthOf(const std::vector<Vec2>& line) {
    float length = 0;
    for (std::size_t i = 1; i < line.size(); ++i) length += glm::distance(line[i - 1], line[i]);
    return length;
}

}  // namespace

REGISTER_COMPONENT(Path);

std::vector<Vec2> Path::CalculateLine(const std::vector<Vec2>& controlPoints, int segmentCount) {
    std::vector<Vec2> positions;
    for (std::size_t first = 0; first + 3 < controlPoints.size(); first += 3) {
        const auto point = [&](std::size_t offset) { return Vec3(controlPoints[first + offset], 0); };
        // Stops short of t = 1, because that point is the next curve's first and would appear
        // twice: 7 control points with 50 segments give 100 positions.
        for (int step = 0; step < segmentCount; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(segmentCount);
            positions.emplace_back(CubicBezier(point(0), point(1), point(2), point(3), t));
        }
    }
    return positions;
}

int Path::CalculateRepeats(float lineLength, float tilingFactor) {
    return static_cast<int>(std::nearbyint(lineLength / tilingFactor));
}

void Path::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind.Self(animator);
    bind("trail", trail);
    bind.Animated("traveled", traveled);
    bind.Method("PlayPathSound", &Path::PlayPathSound);
    bind.Method("OnTravelAnimationCompleted", &Path::OnTravelAnimationCompleted);

    std::vector<Vec2> controlPoints;
    int segmentCount = 50;
    float tilingFactor = 27;
    bind.Attribute("controlPoints", controlPoints);
    bind.Attribute("segmentCount", segmentCount);
    bind.Attribute("tilingFactor", tilingFactor);
    if (controlPoints.size() % 3 != 1) bind.Complain("a path of n curves takes 3n + 1 control points");
    line = CalculateLine(controlPoints, segmentCount);
    const float length = LengthOf(line);
    // Adjusts the spacing so that a whole number of marks fits: a length of 100 at a factor of 27
    // gives 4 repeats and a pitch of 25. The minimum of 1 avoids a division by zero on a short
    // line.
    pitch = length / static_cast<float>(std::max(CalculateRepeats(length, tilingFactor), 1));
    bind.All("road", roads);
}

void Path::Awake() {
    for (const Ref<Polyline>& road : roads) road->SetPoints(line);
    trail->SetPitch(pitch);
}

void Path::LateUpdate() {
    const auto shown = std::lround(Clamp01(traveled) * static_cast<float>(line.size()));
    if (shown != std::ssize(trail->Points())) trail->SetPoints({line.begin(), line.begin() + shown});
}

// A second call before the clip ends replaces the first callback, which then never runs.
void Path::Travel(Action animationCompleted) {
    travelCompleted = std::move(animationCompleted);
    animator->Play("PathTravel");
}

void Path::SetTraveled(bool value) {
    animator->Play(value ? "PathComplete" : "PathIncomplete");
}

void Path::PlayPathSound() {
    PlaySound(SoundId::PathAnimate);
}

void Path::OnTravelAnimationCompleted() {
    // Emptied before the call, so that the callback can start another journey without losing the
    // callback it sets for that one.
    if (travelCompleted) std::exchange(travelCompleted, {})();
}

}  // namespace Halvery::Vantrel::Screens
