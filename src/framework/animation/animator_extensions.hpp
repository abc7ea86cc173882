#pragma once

#include "engine/animation/animator.hpp"
#include "framework/namespaces.hpp"

// Layer lookup, the waits on states and `Reset` are methods of the animator itself.
namespace Halvery::AnimatorExtensions {

bool ParameterExists(const Animator& animator, std::string_view parameterName);
bool ParameterExists(const Animator& animator, int parameterNameHash);
void ClearAnimationParameterCache();

/// -1 when no layer has the state.
inline int GetAnimationStateLayerIndex(const Animator& animator, std::string_view animationStateName) {
    return animator.LayerOf(animationStateName);
}

}  // namespace Halvery::AnimatorExtensions

namespace Ostrell::Tamber::AnimatorHelper {

/// Gives every parameter its default value and resets every trigger.
void ResetParameters(Animator& animator);

}  // namespace Ostrell::Tamber::AnimatorHelper
