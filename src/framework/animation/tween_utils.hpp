#pragma once

#include "engine/animation/tween.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::DEVEzaduv {

struct SimpleTweenConfig {
    Seconds Time{1};
    Ease Easing = Ease::Linear;
    Seconds Delay{0};
};

/// The time, then optionally an easing and a delay: "0.3 out-sine 0.1".
bool ParseAttribute(std::string_view text, SimpleTweenConfig& value);

namespace TweenUtils {

/// Flies the projectile between two world positions, then fades out its image. The configs' delays are not used.
Sequence ProjectileSequence(Node& projectile, Vec3 origin, Vec3 destination, const SimpleTweenConfig& moveTweenConfig,
                            const SimpleTweenConfig& fadeTweenConfig, float timeScale, Action moveEndCallback = {},
                            Action sequenceCompleteCallback = {});

/// From 0 to 180 degrees between the direction and the x axis; 0 for no direction.
float UnsignedAngleFromRight(Vec3 direction);

}  // namespace TweenUtils
}  // namespace Halvery::DEVEzaduv
