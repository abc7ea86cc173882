/*
 * Parses short tween settings from text and builds the flight of a projectile as one sequence:
 * move, callback, fade, callback. The projectile is placed and turned as soon as the sequence is
 * built, using the angle helper.
 */
#include "framework/animation/tween_utils.hpp"

#include "engine/scene/markup.hpp"
#include "engine/ui/image.hpp"

namespace Halvery::DEVEzaduv {

// Fields are written as their words parse, so "0.3 out-sine" keeps the old delay, and a bad second
// word still leaves the new time behind.
bool ParseAttribute(std::string_view text, SimpleTweenConfig& value) {
    const auto words = Words(text);
    return !words.empty() && words.size() <= 3 && Engine::ParseAttribute(words[0], value.Time) &&
           (words.size() < 2 || Engine::ParseAttribute(words[1], value.Easing)) &&
           (words.size() < 3 || Engine::ParseAttribute(words[2], value.Delay));
}

float TweenUtils::UnsignedAngleFromRight(Vec3 direction) {
    const float length = glm::length(direction);
    // For (3, 4, 0) the ratio is 0.6, about 53 degrees. The clamp catches rounding just past 1,
    // where `acos` would give NaN.
    return length < 1e-15f ? 0 : glm::degrees(std::acos(std::clamp(direction.x / length, -1.0f, 1.0f)));
}

Sequence TweenUtils::ProjectileSequence(Node& projectile, Vec3 origin, Vec3 destination,
                                        const SimpleTweenConfig& moveTweenConfig,
                                        const SimpleTweenConfig& fadeTweenConfig, float timeScale,
                                        Action moveEndCallback, Action sequenceCompleteCallback) {
    projectile.SetWorldPosition(origin);
    projectile.SetWorldRotation(FromEuler({0, 0, UnsignedAngleFromRight(destination - origin)}));

    const Sequence flight(projectile);
    flight.Append(Tweens::Move(projectile, destination, moveTweenConfig.Time).SetEase(moveTweenConfig.Easing));
    flight.AppendCallback(std::move(moveEndCallback));
    if (auto* image = projectile.GetComponentInChildren<Image>(Inactive::Include)) {
        // Makes a projectile visible again if an earlier flight faded it out.
        image->SetAlpha(1);
        flight.Append(Tweens::Fade(*image, 0, fadeTweenConfig.Time).SetEase(fadeTweenConfig.Easing));
    }
    flight.AppendCallback(std::move(sequenceCompleteCallback)).SetTimeScale(timeScale);
    return flight;
}

}  // namespace Halvery::DEVEzaduv
