/*
 * Declares a bar component that keeps its drawn value, target and maximum in points and turns them
 * into a share of the image only when it draws.
 */
#pragma once

#include "battle/scene/scene_fwd.hpp"
#include "framework/base_component.hpp"

namespace Halvery::ThaumerCore::Battle {

/// A bar that shows a value at once on "immediateFill", and follows it on "progressiveFill" and in "infoText".
class ProgressiveFill : public BaseComponent {
public:
    bool AllowMaxValueOverflow = false;

    void Initialize(float maximum) { Initialize(maximum, maximum); }
    void Initialize(float maximum, float current);
    void SetCurrentPoints(float newPoints);
    /// Neither includes the speed.
    Seconds GetTimeToTarget() const { return GetTimeToTarget(targetPoints); }
    // Measured from the drawn value: with 30 drawn, a target of 80 and 25 points per second it
    // gives 2 seconds.
    Seconds GetTimeToTarget(float targetValue) const;
    float GetPointsPerSeconds() const { return pointsPerSecond; }
    void SetSpeed(float speed) { speedFactor = speed; }
    void DoHighlightHealthBarOn() { Highlight(true); }
    void DoHighlightHealthBarOff() { Highlight(false); }

private:
    void Bind(Binder& bind) override;
    void Update() override;
    void ShowCurrent();
    void Highlight(bool on);
    // Gives an empty bar while the maximum is zero, as it is before Initialize. With overflow
    // allowed the share can pass 1: 120 of 100 gives 1.2.
    float ShareOf(float points) const { return maxPoints > 0 ? points / maxPoints : 0; }

    Ref<Image> immediateFill, progressiveFill;
    Ref<Label> infoText;
    float pointsPerSecond = 0;
    float currentPoints = 0, targetPoints = 0, maxPoints = 0;
    float speedFactor = 1;
};

}  // namespace Halvery::ThaumerCore::Battle
