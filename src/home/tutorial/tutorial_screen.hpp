#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/screens/screen.hpp"
#include "home/data/ftue_step_data.hpp"

namespace Halvery::Vantrel {

/// A step that the game data presents, with what only its caller knows.
struct TutorialStep {
    std::string FtueKey;
    /// Below 0: the tutorial's current step.
    int FtueStep = -1;
    StringsReplacements Replacements;
    std::vector<Ref<Node>> HighlightObjectsList;
    std::vector<Ref<Node>> InteractiveObjectsList;
    /// In the world.
    std::optional<Vec3> ArrowPosition;
    Action ContinueCallback;
    Action CharacterTransitionCallback;
    CharacterStatus CharacterStatusOverride = CharacterStatus::Ignore;
};

/// A step given field by field.
struct TutorialMessage {
    /// Empty for no bubble and no character.
    std::string DialogueID;
    StringsReplacements Replacements;
    Halvery::HorizontalPosition HorizontalPosition = HorizontalPosition::Left;
    std::vector<Ref<Node>> HighlightObjectsList;
    std::vector<Ref<Node>> InteractiveObjectsList;
    std::optional<Vec3> ArrowPosition;
    Action ContinueCallback;
    Halvery::ArrowOrientation ArrowOrientation = ArrowOrientation::Down;
    Halvery::CharacterStatus CharacterStatus = CharacterStatus::Disabled;
    Halvery::CharacterVerticalPosition CharacterVerticalPosition = CharacterVerticalPosition::Down;
    std::string CharacterAnimationTrigger = "Random";
    Action CharacterTransitionCallback;
    Halvery::DialogueVerticalPosition DialogueVerticalPosition = DialogueVerticalPosition::Low;
    TutorialDialogueType DialogueType = TutorialDialogueType::Normal;
};

/// The overlay that dims the game, lifts what a step points at and lets the guide speak.
class TutorialScreen : public Screen {
public:
    static constexpr char GUIName[] = "TutorialScreen";

    static void Show(TutorialStep step);
    static void Show(TutorialMessage message);
    static void Hide(bool animateCharacter = false, Action callback = {});
    static void HideSpeechBubble();
    static void RestoreHighlightedObjects();
    static void RestoreInteractiveObjects();
};

}  // namespace Halvery::Vantrel
