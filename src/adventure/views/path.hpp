#pragma once

#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/ui/polyline.hpp"
#include "framework/base_component.hpp"

namespace Halvery::Vantrel::Screens {

/// The road between two locations: a chain of cubic curves, n of which take 3n + 1 control points. Polylines with the
/// id "road" show all of it, and "trail" the share that its clips give as "traveled".
class Path : public BaseComponent {
public:
    /// `segmentCount` positions for each curve; the final end point is not among them.
    static std::vector<Vec2> CalculateLine(const std::vector<Vec2>& controlPoints, int segmentCount);
    /// How often the trail's mark repeats; a half goes to the even neighbour.
    static int CalculateRepeats(float lineLength, float tilingFactor);

    void Travel(Action animationCompleted);
    void SetTraveled(bool value);

private:
    void Bind(Binder& bind) override;
    void Awake() override;
    void LateUpdate() override;
    void PlayPathSound();
    void OnTravelAnimationCompleted();

    Ref<Animator> animator;
    Ref<Polyline> trail;
    std::vector<Ref<Polyline>> roads;
    std::vector<Vec2> line;
    float pitch = 0;
    float traveled = 0;
    Action travelCompleted;
};

}  // namespace Halvery::Vantrel::Screens
