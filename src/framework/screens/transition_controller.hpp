#pragma once

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Animates a GUI's entry and exit. Each operation starts its animation and gives its length in seconds.
class TransitionController : public Component {
public:
    enum class TransitionType { Enter, Exit };

    virtual float Enter() = 0;
    virtual float Exit() = 0;
};

}  // namespace Ostrell::Tamber
