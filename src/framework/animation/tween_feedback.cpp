/*
 * Two components drive tween presets through `TweenSequenceController`: one answers pointer events
 * on a button, the other runs a GUI's enter and exit transitions. Both read their presets in
 * `Bind` and, before starting anything, force what still runs to its end, so that relative steps
 * begin from a settled position. The button feedback reuses one controller and swaps its preset,
 * while the transitions build a new controller per target on each run.
 */
#include <list>

#include "engine/scene/binder.hpp"
#include "engine/ui/button.hpp"
#include "framework/animation/tween_sequence.hpp"
#include "framework/screens/transition_controller.hpp"

namespace Halvery::Vantrel {

/// Plays the presets named by `downPreset`, `upPreset` and `clickPreset` on its own node.
class ButtonTweenFeedback : public Component,
                            public IPointerClickHandler,
                            public IPointerDownHandler,
                            public IPointerUpHandler {
public:
    void OnPointerClick(PointerEvent&) override { StartSequence(onPointerClickPreset); }
    void OnPointerDown(PointerEvent&) override { StartSequence(onPointerDownPreset); }
    void OnPointerUp(PointerEvent&) override { StartSequence(onPointerUpPreset); }

private:
    void Bind(Binder& bind) override {
        bind.Attribute("clickPreset", onPointerClickPreset);
        bind.Attribute("downPreset", onPointerDownPreset);
        bind.Attribute("upPreset", onPointerUpPreset);
        bind.Attribute("basedOnButtonInteractable", basedOnButtonInteractable);
    }

    void Awake() override {
        sequenceController.Target = GetNode();
        button = GetComponent<Button>();
    }

    void StartSequence(const std::optional<TweenSequencePreset>& preset) {
        // With `basedOnButtonInteractable` left on, a node that has no `Button` counts as not
        // interactable and plays nothing.
        if (!preset || (basedOnButtonInteractable && !(button && button->Interactable()))) return;
        // Must come before `SetPreset`: completion callbacks of running steps go on to index into
        // the current preset, and the controller refuses to start while a tween still plays.
        sequenceController.ForceComplete();
        sequenceController.SetPreset(*preset);
        sequenceController.StartSequence();
    }

    std::optional<TweenSequencePreset> onPointerClickPreset, onPointerDownPreset, onPointerUpPreset;
    bool basedOnButtonInteractable = true;
    TweenSequenceController sequenceController;
    Ref<Button> button;
};

/// A GUI's transitions as presets: `<enter target="window" preset="Grow"/>`, `<exit .../>`.
class TweensTransitionController : public TransitionController {
public:
    float Enter() override { return StartControllers(enterSettings); }
    float Exit() override { return StartControllers(exitSettings); }

private:
    struct TargetPresetPair {
        Ref<Node> Target;
        TweenSequencePreset Preset;
    };

    void Bind(Binder& bind) override {
        for (const Markup& element : bind.Element().Children) {
            TargetPresetPair pair;
            bind(element.Get("target"), pair.Target);
            element.Read("preset", pair.Preset);
            // A pair whose target was not found is dropped; a tag other than `exit` counts as an
            // enter transition.
            if (pair.Target) (element.Tag == "exit" ? exitSettings : enterSettings).push_back(std::move(pair));
        }
    }

    // Returns the longest duration, not the sum: targets taking 0.3 and 0.5 seconds give 0.5 plus
    // the current frame. With no settings it returns 0.
    float StartControllers(const std::vector<TargetPresetPair>& settings) {
        for (TweenSequenceController& controller : activeControllers) controller.ForceComplete();
        activeControllers.clear();

        float duration = 0;
        for (const TargetPresetPair& pair : settings) {
            TweenSequenceController& controller = activeControllers.emplace_back(pair.Preset);
            controller.Target = pair.Target;
            duration = std::max(duration, controller.GetDuration());
        }
        for (TweenSequenceController& controller : activeControllers) controller.StartSequence();
        return duration;
    }

    std::vector<TargetPresetPair> enterSettings, exitSettings;
    // Completion callbacks hold a controller's address, and a list never moves its elements.
    std::list<TweenSequenceController> activeControllers;
};

REGISTER_COMPONENT(ButtonTweenFeedback);
REGISTER_COMPONENT(TweensTransitionController);

}  // namespace Halvery::Vantrel
