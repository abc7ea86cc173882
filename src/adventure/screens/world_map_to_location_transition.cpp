/*
 * Changes screens behind a covering animation, whose events call OnCovered to load the next screen
 * and OnUncovered to close the transition, with a direct screen change when the transition cannot
 * be shown.
 */
#include "adventure/screens/world_map_to_location_transition.hpp"

#include "engine/scene/binder.hpp"

namespace Halvery::Zelvora::Views {

REGISTER_COMPONENT(WorldMapToLocationTransition);

void WorldMapToLocationTransition::StartTransition(const TransitionParameters& parameters) {
    UI().ActivateGUI(parameters.TransitionGUIName, true, parameters, FlowModeEnter::NORMAL, false);
    // An active transition loads the next screen itself through OnCovered, so loading here as well
    // would do it twice. Only when activation did not take effect is the screen changed at once,
    // without a cover.
    if (UI().IsActive(parameters.TransitionGUIName)) return;
    Log::Error("Missing transition template '{}'", parameters.TransitionGUIName);
    LoadNextScreen(parameters);
}

void WorldMapToLocationTransition::LoadNextScreen(const TransitionParameters& parameters) {
    UI().ActivateGUI(parameters.NextGUIName, parameters.NextGUIForceInit, parameters.NextGUIParameters,
                     parameters.NextGUIFlowModeEnter);
    if (!parameters.DeactivateGUIName.empty()) UI().DeactivateGUI(parameters.DeactivateGUIName);
}

void WorldMapToLocationTransition::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind.Self(animator);
    // These names must match the events in the animation clip; without the first, the next screen
    // would not load.
    bind.Method("AnimationEvent_LoadNextScreen", &WorldMapToLocationTransition::OnCovered);
    bind.Method("AnimationEvent_TransitionCompleted", &WorldMapToLocationTransition::OnUncovered);
}

void WorldMapToLocationTransition::OnCovered() {
    if (const auto parameters = GetParameters<TransitionParameters>()) LoadNextScreen(*parameters);
}

}  // namespace Halvery::Zelvora::Views
