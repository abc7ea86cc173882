/*
 * Drives a two-layer bar. A new value becomes the target and goes to the immediate image at once,
 * while Update moves the drawn value towards it frame by frame and redraws the second image and
 * the text. Initialize sets both values alike, so a fresh bar starts at rest.
 */
#include "battle/scene/progressive_fill.hpp"

#include <limits>

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/label.hpp"

namespace Halvery::ThaumerCore::Battle {

REGISTER_COMPONENT(ProgressiveFill);

void ProgressiveFill::Bind(Binder& bind) {
    BaseComponent::Bind(bind);
    bind("immediateFill", immediateFill);
    bind("progressiveFill", progressiveFill);
    bind("infoText", infoText);
    bind.Attribute("pointsPerSecond", pointsPerSecond);
    // A rate of zero or less becomes the largest float, so the bar arrives in one step and
    // GetTimeToTarget does not divide by zero.
    if (pointsPerSecond <= 0) pointsPerSecond = std::numeric_limits<float>::max();
}

void ProgressiveFill::Initialize(float maximum, float current) {
    maxPoints = maximum;
    currentPoints = targetPoints = std::min(maximum, current);
    immediateFill->SetFillAmount(ShareOf(targetPoints));
    ShowCurrent();
}

void ProgressiveFill::SetCurrentPoints(float newPoints) {
    // The cap drops the fraction of the maximum: with 99.5, a new value of 120 becomes 99.
    targetPoints = AllowMaxValueOverflow ? newPoints : std::min(newPoints, std::trunc(maxPoints));
    immediateFill->SetFillAmount(ShareOf(targetPoints));
}

Seconds ProgressiveFill::GetTimeToTarget(float targetValue) const {
    return Seconds(std::abs(targetValue - currentPoints) / pointsPerSecond);
}

void ProgressiveFill::Update() {
    if (targetPoints == currentPoints) return;
    const float step = Time().DeltaTime() * pointsPerSecond * speedFactor;
    const float distance = targetPoints - currentPoints;
    // Landing exactly on the target is what lets the equality test above stop the movement. From
    // 10 to 4 with steps of 2.5 the bar shows 7.5, then 5, then 4.
    currentPoints = step > std::abs(distance) ? targetPoints : currentPoints + std::copysign(step, distance);
    ShowCurrent();
}

void ProgressiveFill::ShowCurrent() {
    SetText(infoText, RoundToInt(currentPoints));
    progressiveFill->SetFillAmount(ShareOf(currentPoints));
}

void ProgressiveFill::Highlight(bool on) {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetOverrideSorting(on);
}

}  // namespace Halvery::ThaumerCore::Battle
