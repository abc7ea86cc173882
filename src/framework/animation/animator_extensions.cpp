/*
 * Answers whether an animator has a parameter, from a cache of name hashes per controller, and
 * puts an animator's parameters back to their defaults. The first question about a controller
 * fills its entry and later ones only look it up, so the cache has to be cleared if a controller's
 * parameters change.
 */
#include "framework/animation/animator_extensions.hpp"

#include <map>
#include <set>

namespace Halvery::AnimatorExtensions {
namespace {

struct ParameterCache {
    std::map<const AnimatorController*, std::set<int>> Hashes;
};

}  // namespace

bool ParameterExists(const Animator& animator, std::string_view parameterName) {
    return !parameterName.empty() && ParameterExists(animator, NameHash(parameterName));
}

bool ParameterExists(const Animator& animator, int parameterNameHash) {
    if (!animator.Controller()) return false;
    const auto [entry, isNew] = Global<ParameterCache>().Hashes.try_emplace(animator.Controller());
    // Animators that share a controller share the entry, so the parameters are read once for them
    // all.
    if (isNew) {
        for (const AnimatorParameter& parameter : animator.Parameters()) entry->second.insert(NameHash(parameter.Name));
    }
    return entry->second.contains(parameterNameHash);
}

void ClearAnimationParameterCache() {
    Global<ParameterCache>().Hashes.clear();
}

}  // namespace Halvery::AnimatorExtensions

namespace Ostrell::Tamber {

void AnimatorHelper::ResetParameters(Animator& animator) {
    using Kind = AnimatorParameter::Kind;
    for (const auto& [name, type, initial] : animator.Parameters()) {
        switch (type) {
            case Kind::Float: animator.SetFloat(name, static_cast<float>(initial)); break;
            case Kind::Int: animator.SetInteger(name, static_cast<int>(initial)); break;
            // The default is held as a number whatever the kind, so a bool starts true when it is
            // not 0.
            case Kind::Bool: animator.SetBool(name, initial != 0); break;
            case Kind::Trigger: animator.ResetTrigger(name); break;
        }
    }
}

}  // namespace Ostrell::Tamber
