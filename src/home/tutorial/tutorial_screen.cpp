/*
 * Shows one tutorial step at a time on an overlay: a dimmed background, a character, a speech
 * bubble, an arrow and nodes lifted out of other screens. The static Show turns a step into a
 * message and activates the screen, whose OnTamberUIInit starts Populate with a fresh token.
 * Populate lifts the nodes, waits for the character and then adds the arrow and the bubble. A tap
 * runs the step's callback, which usually shows the next step. Show, Hide and closing share the
 * token source population, so each of them stops work still running for an earlier step.
 */
#include "home/tutorial/tutorial_screen.hpp"

#include <algorithm>
#include <array>
#include <ranges>

#include "app/data/game_data_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/label.hpp"
#include "framework/animation/motion.hpp"
#include "framework/popups/popup_parameters.hpp"
#include "framework/screens/panel.hpp"
#include "framework/screens/safe_area.hpp"
#include "framework/screens/ui_root.hpp"
#include "framework/transform_utils.hpp"
#include "home/screens/main_menu_screen.hpp"
#include "home/tutorial/tutorial_manager.hpp"
#include "player/model/player.hpp"
#include "player/model/player_name_helper.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {

class TutorialSpeechBubble : public BaseComponent {
public:
    enum class SpeechBubbleType { Talking, Floating };

    TutorialDialogueType Type = TutorialDialogueType::Normal;

    void SetTextValue(const std::string& value) { SetText(text, value); }

    /// Turns the bubble round; the text is turned twice and still reads normally.
    void SetTextPosition(HorizontalPosition position) {
        const Vec3 scale(position == HorizontalPosition::Left ? 1 : -1, 1, 1);
        GetNode().SetLocalScale(scale);
        text->GetNode().SetLocalScale(scale);
    }

    void SetBubbleType(SpeechBubbleType type) {
        SetActive(talking, type == SpeechBubbleType::Talking);
        SetActive(floating, type == SpeechBubbleType::Floating);
    }

private:
    void Bind(Binder& bind) override {
        bind.Attribute("type", Type);
        bind("text", text);
        bind("talking", talking);
        bind("floating", floating);
    }

    Ref<Label> text;
    Ref<Node> talking, floating;
};

namespace {

constexpr std::array Gestures{"ThumbsUp", "Point", "Neutral", "WaveHello"};
// The number of heights per side among the characterPlace nodes. It has to match the layout, since
// PlaceCharacter computes its index with it.
constexpr std::size_t CharacterHeights = 3;
struct TutorialScreenParameters : ScreenParameters {
    TutorialMessage Step;
};

// Takes the action by value, so it lives on in the coroutine after the caller's step is gone.
Task<> RunNextFrame(Action action) {
    co_await NextFrame();
    action();
}

/// Every safe-area fitter above the node has applied the current safe area.
bool IsSafeAreaApplied(const Ref<Node>& node) {
    // The walk begins with the node itself. A null reference passes at once, so a node destroyed
    // meanwhile does not hold up the wait in Populate.
    for (const Node* above = node.Get(); above; above = above->Parent()) {
        const auto* fitter = above->GetComponent<SafeAreaHelper>();
        if (fitter && !fitter->WasSafeAreaApplied()) return false;
    }
    return true;
}

float DegreesOf(ArrowOrientation orientation) {
    switch (orientation) {
        case ArrowOrientation::Up: return 180;
        case ArrowOrientation::Left:
        case ArrowOrientation::LeftRight: return -90;
        case ArrowOrientation::Right: return 90;
        default: return 0;
    }
}

}  // namespace

REGISTER_COMPONENT(TutorialSpeechBubble);
REGISTER_COMPONENT(TutorialScreen);

TutorialScreen* TutorialScreen::TryGetScreen() {
    return UI().GetActiveGUIComponent<TutorialScreen>(GUIName);
}

void TutorialScreen::Show(TutorialStep step) {
    // A negative FtueStep means the step stored for the player.
    const int index =
        step.FtueStep < 0 ? TutorialManager::Instance().GetTutorialCurrentStep(step.FtueKey) : step.FtueStep;
    const auto* steps = GameDataManager::Instance().FTUEsStepsData().Find(step.FtueKey);
    if (!steps || index < 0 || index >= std::ssize(*steps)) {
        Log::Error("Invalid FTUE step '{}:{}'", step.FtueKey, index);
        // The callback still runs, so a chain of steps goes on past an invalid one; it waits for
        // the next frame so that Show has returned first.
        if (step.ContinueCallback) RunNextFrame(std::move(step.ContinueCallback));
        return;
    }

    const FTUEStepData& data = (*steps)[index];
    // Ignore leaves the choice to the step data; another value, such as the In that
    // CheckMainTutorial gives after a rewind, wins over it.
    const bool keepsStatus = step.CharacterStatusOverride == CharacterStatus::Ignore;
    // A step without a dialogue ID gets an empty one, and Populate then shows neither character
    // nor bubble.
    Show(TutorialMessage{.DialogueID = data.DialogueID.value_or(""),
                         .Replacements = std::move(step.Replacements),
                         .HorizontalPosition = data.CharacterHorizontalPosition,
                         .HighlightObjectsList = std::move(step.HighlightObjectsList),
                         .InteractiveObjectsList = std::move(step.InteractiveObjectsList),
                         .ArrowPosition = step.ArrowPosition,
                         .ContinueCallback = std::move(step.ContinueCallback),
                         .ArrowOrientation = data.ArrowOrientation,
                         .CharacterStatus = keepsStatus ? data.CharacterStatus : step.CharacterStatusOverride,
                         .CharacterVerticalPosition = data.CharacterVerticalPosition,
                         .CharacterAnimationTrigger = data.CharacterAnimationTrigger,
                         .CharacterTransitionCallback = std::move(step.CharacterTransitionCallback),
                         .DialogueVerticalPosition = data.DialogueVerticalPosition,
                         .DialogueType = data.DialogueType});
}

void TutorialScreen::Show(TutorialMessage message) {
    TutorialScreenParameters parameters;
    parameters.Step = std::move(message);
    UI().ActivateGUI(GUIName, true, std::move(parameters));
}

void TutorialScreen::Hide(bool animateCharacter, Action callback) {
    if (auto* screen = TryGetScreen()) {
        screen->Leave(animateCharacter, std::move(callback));
        return;
    }
    Log::Warning("Trying to Hide TutorialScreen but it's not active!");
    // Without a screen there is nothing to animate, but the caller's follow-up must not be lost.
    if (callback) callback();
}

void TutorialScreen::HideSpeechBubble() {
    if (auto* screen = TryGetScreen()) return screen->HideBubbles();
    Log::Warning("Trying to Hide TutorialScreen Speech Bubbles but the screen it's not active!");
}

void TutorialScreen::RestoreHighlightedObjects() {
    // Puts the nodes back while the step stays up. Restore empties its list, so closing the screen
    // later does not move them again.
    if (auto* screen = TryGetScreen()) return screen->highlightedObjects.Restore();
    Log::Warning("Trying to restore tutorial highlights but the screen it's not active!");
}

void TutorialScreen::RestoreInteractiveObjects() {
    if (auto* screen = TryGetScreen()) return screen->interactiveObjects.Restore();
    Log::Warning("Trying to restore tutorial interactive objects but the screen it's not active!");
}

void TutorialScreen::Bind(Binder& bind) {
    Screen::Bind(bind);
    bind("background", backgroundButton);
    bind("dim", dimmer);
    bind("blocker", inputBlocker);
    bind("highlighted", highlightParent);
    bind("highlighted", liftedButton);
    bind("interactive", interactiveParent);
    bind("skip", skipButton);
    bind("character", character);
    bind("character", characterAnimator);
    bind.All("characterPlace", characterPlacements);
    bind.All("bubble", bubbles);
    bind.All("bubbleAnchor", bubbleAnchors);
    bind.All("bubbleHeight", bubbleHeights);
    bind("arrowContainer", arrowContainer);
    bind("arrow", arrow);
    bind("singleArrow", singleArrow);
    bind("doubleArrow", doubleArrow);
    bind("nameEntry", nameContainer);
    bind("name", nameField);
    bind("nameError", nameErrorText);
    bind.Attribute("backgroundFadeTime", backgroundFadeTime);
    bind.OnClick("background", &TutorialScreen::Continue);
    bind.OnClick("blocker", &TutorialScreen::Continue);
    bind.OnClick("highlighted", &TutorialScreen::Continue);
    bind.OnClick("skip", &TutorialScreen::SkipAll);
    bind.OnClick("submitName", &TutorialScreen::SubmitName);
}

void TutorialScreen::OnAwake() {
    nameField->OnValueChanged.Subscribe(this, &TutorialScreen::CheckName);
    nameField->OnSubmit.Subscribe(this, &TutorialScreen::SubmitName);
    for (const auto type : {TutorialDialogueType::Normal, TutorialDialogueType::Compact, TutorialDialogueType::Slim}) {
        const auto count = std::ranges::count_if(bubbles, [type](const auto& bubble) { return bubble->Type == type; });
        if (count == 1) continue;
        Log::Error("TutorialScreen - Dialogue Bubble error, {} for type {}!", count ? "too many bubbles" : "no bubble",
                   type);
    }
}

void TutorialScreen::OnTamberUIInit() {
    SetActive(skipButton, false);
    // Cancels the Populate of the step before, so that the two do not both set up the screen.
    const auto token = population.Restart();
    if (const auto parameters = GetParameters<TutorialScreenParameters>()) Populate(parameters->Step, token);
}

void TutorialScreen::OnAboutToBeClosed() {
    // Cancelled first, so a waiting Populate does not lift nodes after they have gone back.
    population.Cancel();
    onContinueCallback = {};
    // The reverse of the order in Populate. A node in both lists was moved to the highlighted
    // parent and from there to the interactive one, so it has to return the same way. The other
    // way round, the highlighted list would find it under a different parent and skip it, and it
    // would end up under the highlighted parent.
    interactiveObjects.Restore();
    highlightedObjects.Restore();
}

Task<> TutorialScreen::Populate(TutorialMessage step, CancellationToken token) {
    SetContinuesOnTap(false);
    if (!step.HighlightObjectsList.empty()) {
        auto placed = step.HighlightObjectsList;
        placed.push_back(highlightParent);
        // Lift records positions, so they have to be final: a node lifted before its safe area
        // applies would be held at the wrong place. The lambda owns a copy of the list, as it is
        // called again while the coroutine waits.
        co_await WaitUntil([placed] { return std::ranges::all_of(placed, IsSafeAreaApplied); }, token);
    }

    SetActive(arrowContainer, false);
    onContinueCallback = step.ContinueCallback;
    // Adds to what earlier steps lifted; nothing goes back here, so those nodes stay until a
    // Restore call or the close.
    highlightedObjects.Lift(step.HighlightObjectsList, *highlightParent);
    interactiveObjects.Lift(step.InteractiveObjectsList, *interactiveParent);
    SetActive(inputBlocker, !step.InteractiveObjectsList.empty());
    HideBubbles();

    const bool speaks = !step.DialogueID.empty();
    const bool appears = speaks && step.CharacterStatus != CharacterStatus::Disabled;
    SetActive(character, appears);
    // Stops a fade left from an earlier step or from Leave, which would otherwise go on changing
    // the alpha set here.
    Tweens::KillAll(*dimmer);
    dimmer->SetAlpha(1);
    if (appears) {
        PlaceCharacter(step);
        // Not awaited, so the background fades in while the character enters.
        if (step.CharacterStatus == CharacterStatus::In) FadeBackground(0, 1);
        co_await AnimateCharacter(step.CharacterStatus, step.CharacterAnimationTrigger, token);
        if (step.CharacterTransitionCallback) step.CharacterTransitionCallback();
        // The callback may show another step or close the screen, which cancels this token;
        // without the check, this step would add its arrow and bubble to the new one.
        token.ThrowIfCancelled();
    }

    SetContinuesOnTap(onContinueCallback != nullptr);
    if (step.ArrowPosition) ShowArrow(*step.ArrowPosition, step.ArrowOrientation);
    if (speaks) ShowBubble(step);
}

void TutorialScreen::PlaceCharacter(const TutorialMessage& step) {
    // Side 1 with height 2 gives 1 * 3 + 2 = 5, the sixth place; an index past the end falls back
    // to the first place.
    const auto index = static_cast<std::size_t>(step.HorizontalPosition) * CharacterHeights +
                       static_cast<std::size_t>(step.CharacterVerticalPosition);
    RectTransformUtils::CopyProperties(*characterPlacements.at(index < characterPlacements.size() ? index : 0),
                                       *character);
}

Task<> TutorialScreen::AnimateCharacter(CharacterStatus status, std::string trigger, CancellationToken token) {
    const char* state = "Character_Out";
    if (status != CharacterStatus::Out) {
        characterAnimator->SetTrigger(trigger == FTUEStepData::CharacterAnimationRandom ? LooksRandom().Pick(Gestures)
                                                                                        : trigger);
        state = status == CharacterStatus::In ? "Character_In" : "Screen_Transition";
    }
    characterAnimator->Play(state);
    co_await characterAnimator->WaitUntilStateEnds(state, token);
    // Reports cancellation by exception, which ends Populate before its later steps and which
    // Leave catches.
    token.ThrowIfCancelled();
}

// A plain function that returns a task, so older fades are stopped and the starting alpha is set
// during the call itself, whether or not the caller awaits the result.
Task<> TutorialScreen::FadeBackground(float from, float to) {
    Tweens::KillAll(*dimmer);
    dimmer->SetAlpha(from);
    return Tweens::Fade(*dimmer, to, Seconds(backgroundFadeTime)).SetEase(Ease::Linear).Finished();
}

void TutorialScreen::ShowBubble(const TutorialMessage& step) {
    auto found = std::ranges::find(bubbles, step.DialogueType, [](const auto& bubble) { return bubble->Type; });
    if (found == bubbles.end()) {
        Log::Warning("Invalid speech bubble type");
        found = bubbles.begin();
    }
    TutorialSpeechBubble& bubble = **found;
    Node& node = bubble.GetNode();

    Vec2 position = bubbleAnchors.at(step.HorizontalPosition == HorizontalPosition::Right)->AnchoredPosition();
    // A height replaces just y; one outside the list leaves the anchor's own y.
    if (const auto height = static_cast<std::size_t>(step.DialogueVerticalPosition); height < bubbleHeights.size())
        position.y = bubbleHeights[height]->AnchoredPosition().y;
    node.SetAnchoredPosition(position);

    using enum TutorialSpeechBubble::SpeechBubbleType;
    bubble.SetActive(true);
    bubble.SetTextValue(Localized(step.DialogueID, step.Replacements));
    bubble.SetTextPosition(step.HorizontalPosition);
    bubble.SetBubbleType(step.CharacterStatus == CharacterStatus::Disabled ? Floating : Talking);
}

void TutorialScreen::ShowArrow(Vec3 position, ArrowOrientation orientation) {
    const bool twoHeaded = orientation == ArrowOrientation::LeftRight || orientation == ArrowOrientation::UpDown;
    SetActive(arrowContainer, true);
    arrowContainer->SetWorldPosition(position);
    arrowContainer->SetLocalEulerAngles({0, 0, DegreesOf(orientation)});
    // The bobbing shifts the arrow inside its container, so the offset from the last step is
    // cleared before the motion restarts.
    arrow->SetLocalPosition({});
    SetActive(singleArrow, !twoHeaded);
    SetActive(doubleArrow, twoHeaded);
    for (const auto& bobbing : arrowContainer->GetComponentsInChildren<OscillatePosition>()) bobbing->Reset();
}

void TutorialScreen::HideBubbles() {
    for (const auto& bubble : bubbles) bubble->SetActive(false);
}

void TutorialScreen::UpdateMessage(const std::string& message) {
    for (const auto& bubble : bubbles) bubble->SetTextValue(message);
}

void TutorialScreen::SetContinuesOnTap(bool continues) {
    backgroundButton->SetInteractable(continues);
    liftedButton->SetInteractable(continues);
}

void TutorialScreen::Continue() {
    // The callback usually shows the next step, which replaces it.
    if (const Action callback = onContinueCallback) callback();
}

Task<> TutorialScreen::Leave(bool animateCharacter, Action callback) {
    // The new token belongs to this leave: it stops a Populate still at work, and a later Show or
    // Hide cancels it in turn.
    const auto token = population.Restart();
    if (animateCharacter && character->ActiveSelf()) {
        // Dropped so that a tap during the fade does not advance the tutorial.
        onContinueCallback = {};
        SetContinuesOnTap(false);
        SetActive(arrowContainer, false);
        HideBubbles();
        try {
            co_await WhenAll({FadeBackground(dimmer->Alpha(), 0), AnimateCharacter(CharacterStatus::Out, {}, token)});
        } catch (const Cancelled&) {
            // Being overtaken by a new step is expected; a cancellation from elsewhere is passed
            // on.
            if (!token.IsCancelled()) throw;
        }
    }
    // A step shown meanwhile keeps the overlay.
    if (!token.IsCancelled()) Deactivate();
    // Runs even when a newer step has taken over, so the caller is not left waiting.
    if (callback) callback();
}

void TutorialScreen::SkipAll() {
    auto& tutorials = TutorialManager::Instance();
    // Stored before the menu is told, so OnTutorialSkip already reads the skipped tutorials as
    // finished.
    tutorials.SkipAllTutorials();
    Deactivate();
    if (auto* menu = UI().GetActiveGUIComponent<MainMenuScreen>(MainMenuScreen::GUIName)) menu->OnTutorialSkip();
    tutorials.SetTutorialActive(false);
}

Task<std::string> TutorialScreen::PromptForValidPlayerName(Action onValidNameSubmitted) {
    SetActive(nameContainer, true);
    nameField->SetCharacterLimit(PlayerNameHelper::PlayerNameCharacterUpperLimit());
    nameField->SetTextWithoutNotify(CurrentPlayer().PlayerName);
    SetActive(nameErrorText, false);

    // A new prompt replaces the old one; the coroutine waits here until the success callback in
    // SubmitName sets the name.
    const std::string name = co_await namePrompt.emplace().GetTask();
    SetActive(nameContainer, false);
    if (onValidNameSubmitted) onValidNameSubmitted();
    co_return name;
}

void TutorialScreen::CheckName(const std::string& name) {
    const auto error = PlayerNameHelper::GetLocalizedErrorString(PlayerNameHelper::CheckPlayerName(name));
    SetActive(nameErrorText, error.has_value());
    if (error) SetText(nameErrorText, *error);
}

void TutorialScreen::SubmitName() {
    const std::string name = nameField->Text();
    if (!namePrompt || PlayerNameHelper::CheckPlayerName(name) != PlayerNameResult::Valid) return CheckName(name);
    // The success callback holds copies of the prompt and the name and does not capture the
    // screen; the error callback uses the screen and is therefore wrapped in WhileAlive.
    PlayerDataManager::Instance().SetPlayerNameAndValidateUniqueness(
        name, [prompt = *namePrompt, name] { prompt.SetResult(name); },
        WhileAlive([this](const std::string& error) { RefuseName(error); }));
}

void TutorialScreen::RefuseName(const std::string& error) {
    ShowSmallPopup(error);
    // Unlike SetTextWithoutNotify, this raises OnValueChanged, so CheckName updates the error line
    // for the restored name.
    nameField->SetText(CurrentPlayer().PlayerName);
}

}  // namespace Halvery::Vantrel
