#pragma once

#include "engine/scene/component.hpp"

namespace Engine {

/// Shows a film in its node. `<video clip="Name"/>` is one whose film is a template: it runs until the animator on
/// the template's root has played a state to its end with nowhere to go.
class VideoPlayer : public Component {
public:
    /// From the start. False when the film is missing or cannot start; otherwise it is playing on return.
    virtual bool Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};

}  // namespace Engine
