#pragma once

#include <string>

#include "engine/animation/animator.hpp"
#include "framework/screens/screen.hpp"

namespace Halvery::Zelvora::Views {

struct TransitionParameters : ScreenParameters {
    std::string TransitionGUIName;
    std::string NextGUIName;
    /// Closed after the next one has opened; may be empty.
    std::string DeactivateGUIName;
    bool NextGUIForceInit = false;
    AnyParameters NextGUIParameters;
    FlowModeEnter NextGUIFlowModeEnter = FlowModeEnter::NORMAL;
};

/// Covers the window, changes the screen behind the cover and uncovers it.
class WorldMapToLocationTransition : public Screen {
public:
    static void StartTransition(const TransitionParameters& parameters);
    static void LoadNextScreen(const TransitionParameters& parameters);

private:
    void Bind(Binder& bind) override;
    void OnTamberUIInit() override { animator->Play("Transition"); }
    void OnCovered();
    void OnUncovered() { Deactivate(); }

    Ref<Animator> animator;
};

}  // namespace Halvery::Zelvora::Views
