#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/screens/screen.hpp"
#include "home/data/ftue_step_data.hpp"
#include "home/tutorial/lifted_objects.hpp"

namespace Engine {

class Animator;
class CanvasGroup;
class InputField;

}  // namespace Engine

namespace Halvery::Vantrel {

class TutorialSpeechBubble;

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

    /// A step that the game data lacks is logged, and continued on the next frame.
    static void Show(TutorialStep step);
    static void Show(TutorialMessage message);
    static void Hide(bool animateCharacter = false, Action callback = {});
    static void HideSpeechBubble();
    static void RestoreHighlightedObjects();
    static void RestoreInteractiveObjects();
    /// Null while the overlay is closed.
    static TutorialScreen* TryGetScreen();

    void UpdateMessage(const std::string& message);
    /// Ends once the server has accepted a name.
    Task<std::string> PromptForValidPlayerName(Action onValidNameSubmitted = {});

private:
    void Bind(Binder& bind) override;
    void OnAwake() override;
    void OnTamberUIInit() override;
    void OnAboutToBeClosed() override;

    Task<> Populate(TutorialMessage step, CancellationToken token);
    Task<> AnimateCharacter(CharacterStatus status, std::string trigger, CancellationToken token);
    Task<> FadeBackground(float from, float to);
    Task<> Leave(bool animateCharacter, Action callback);
    void PlaceCharacter(const TutorialMessage& step);
    void ShowBubble(const TutorialMessage& step);
    void ShowArrow(Vec3 position, ArrowOrientation orientation);
    void HideBubbles();
    /// A tap beside the lifted objects, or on one that does nothing itself, continues.
    void SetContinuesOnTap(bool continues);
    void Continue();
    void SkipAll();
    void CheckName(const std::string& name);
    void SubmitName();
    void RefuseName(const std::string& error);

    Ref<Button> backgroundButton, liftedButton;
    Ref<CanvasGroup> dimmer;
    Ref<Node> inputBlocker, highlightParent, interactiveParent, skipButton;
    Ref<Node> character;
    Ref<Animator> characterAnimator;
    /// By side, then by height.
    std::vector<Ref<Node>> characterPlacements;
    std::vector<Ref<TutorialSpeechBubble>> bubbles;
    /// By side and by height.
    std::vector<Ref<Node>> bubbleAnchors, bubbleHeights;
    Ref<Node> arrowContainer, arrow, singleArrow, doubleArrow;
    Ref<Node> nameContainer;
    Ref<InputField> nameField;
    Ref<Label> nameErrorText;
    float backgroundFadeTime = 0.5f;

    Action onContinueCallback;
    LiftedObjects highlightedObjects, interactiveObjects;
    CancellationSource population;
    std::optional<TaskSource<std::string>> namePrompt;
};

}  // namespace Halvery::Vantrel
