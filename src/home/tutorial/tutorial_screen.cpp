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
        continueHint->SetLocalScale(scale);
    }

    void SetBubbleType(SpeechBubbleType type) {
        SetActive(talking, type == SpeechBubbleType::Talking);
        SetActive(floating, type == SpeechBubbleType::Floating);
    }

    void ShowContinueHint(bool shown) { SetActive(continueHint, shown); }
    /// Drawn over what the step lifts, it takes the tap that continues rather than let it reach a lifted control.
    void SetContinues(bool continues) { SetActive(continueArea, continues); }
    Button& ContinueArea() const { return *continueArea; }
    /// The least height that still holds the whole text at its full size, with room about it.
    float FittedHeight() const {
        constexpr float Padding = 12;
        const Node& box = text->GetNode();
        return text->PreferredSize(box.Width()).y + GetNode().Height() - box.Height() + 2 * Padding;
    }

private:
    void Bind(Binder& bind) override {
        bind.Attribute("type", Type);
        bind("text", text);
        bind("talking", talking);
        bind("floating", floating);
        bind("continueHint", continueHint);
        bind("continue", continueArea);
    }

    Ref<Label> text;
    Ref<Node> talking, floating, continueHint;
    Ref<Button> continueArea;
};

namespace {

constexpr std::array Gestures{"ThumbsUp", "Point", "Neutral", "WaveHello"};
constexpr std::size_t CharacterHeights = 3;
constexpr float BubbleEdgeMargin = 22;
/// Between a bubble and what it had to make way for.
constexpr float BubbleClearance = 12;

struct TutorialScreenParameters : ScreenParameters {
    TutorialMessage Step;
};

Task<> RunNextFrame(Action action) {
    co_await NextFrame();
    action();
}

bool IsSafeAreaApplied(const Ref<Node>& node) {
    const auto* fitter = node ? node->GetComponentInParent<SafeAreaHelper>() : nullptr;
    return !fitter || fitter->WasSafeAreaApplied();
}

/// The upright box of a world rectangle in the space of `space`.
Rect BoxIn(const Node& space, const Rect& world) {
    const Vec2 a = space.FromWorld({world.Min(), 0}), b = space.FromWorld({world.Max(), 0});
    return Rect::FromCorners(glm::min(a, b), glm::max(a, b));
}

/// How much of `obstacles` `box` lies over.
float CoveredArea(const Rect& box, const std::vector<Rect>& obstacles) {
    float area = 0;
    for (const Rect& obstacle : obstacles) {
        const Vec2 low = glm::max(box.Min(), obstacle.Min()), high = glm::min(box.Max(), obstacle.Max());
        if (high.x > low.x && high.y > low.y) area += (high.x - low.x) * (high.y - low.y);
    }
    return area;
}

/// The smallest move up or down, between `lowest` and `highest`, after which `box` covers none of `obstacles`. Where no
/// such move exists, the move towards the nearer edge of the screen (so the bubble keeps its height) after which it
/// covers the least of them: a target taller than the room left beside it still shows its rows at that edge. 0 when it
/// covers none already or no move covers less.
float ShiftClear(const Rect& box, const std::vector<Rect>& obstacles, float lowest, float highest) {
    const auto coveredAfter = [&](float shift) {
        return CoveredArea({box.X, box.Y + shift, box.Width, box.Height}, obstacles);
    };
    if (coveredAfter(0) == 0) return 0;
    std::optional<float> clearing;
    for (const Rect& obstacle : obstacles) {
        for (const float shift :
             {obstacle.Max().y + BubbleClearance - box.Y, obstacle.Y - BubbleClearance - box.Max().y}) {
            if (shift < lowest || shift > highest || coveredAfter(shift) > 0) continue;
            if (!clearing || std::abs(shift) < std::abs(*clearing)) clearing = shift;
        }
    }
    if (clearing) return *clearing;
    // A gap narrower than the bubble and both clearances may still hold it, midway between what bounds it.
    for (const Rect& below : obstacles) {
        for (const Rect& above : obstacles) {
            const float gap = above.Y - below.Max().y;
            if (gap < box.Height) continue;
            const float shift = below.Max().y + (gap - box.Height) / 2 - box.Y;
            if (shift < lowest || shift > highest || coveredAfter(shift) > 0) continue;
            if (!clearing || std::abs(shift) < std::abs(*clearing)) clearing = shift;
        }
    }
    if (clearing) return *clearing;

    // The box starts where the step places it, so `highest` and `-lowest` are its room towards the two edges; one in
    // the middle keeps its place.
    const float outward = highest < -lowest ? highest : lowest;
    if (std::abs(outward) * 3 > highest - lowest) return 0;
    float best = 0, leastCovered = coveredAfter(0);
    for (const Rect& obstacle : obstacles) {
        for (const float shift :
             {outward, obstacle.Max().y + BubbleClearance - box.Y, obstacle.Y - BubbleClearance - box.Max().y}) {
            if (shift * outward <= 0 || std::abs(shift) > std::abs(outward)) continue;
            if (const float covered = coveredAfter(shift); covered < leastCovered) {
                best = shift;
                leastCovered = covered;
            }
        }
    }
    return best;
}

/// The frame of the popup that `node` lies in, if it lies in one.
const Node* PopupWindowAround(const Node& node) {
    for (const Node* at = &node; at; at = at->Parent()) {
        if (at->Name() == "window" && at->FindChild("body")) return at;
    }
    return nullptr;
}

/// The frame of the popup shown last, when the GUI on top below the overlay is a popup.
Node* TopPopupWindow() {
    for (const auto& [name, root] : UI().GetActiveGUIs() | std::views::reverse) {
        if (name == TutorialScreen::GUIName || !root || !root->GetNode().ActiveInHierarchy()) continue;
        for (const auto& panel : root->Panels()) {
            Node* window = panel ? panel->GetNode().FindDescendant("window") : nullptr;
            if (window && window->ActiveInHierarchy() && window->FindChild("body")) return window;
        }
        return nullptr;
    }
    return nullptr;
}

/// The smallest control shown below the overlay that holds `point`, when it is small enough to be a target rather than
/// a screen's backdrop.
Ref<Node> ControlAt(Vec2 point, const Rect& screen) {
    Ref<Node> found;
    float foundArea = screen.Width * screen.Height / 4;
    for (const auto& [name, root] : UI().GetActiveGUIs()) {
        if (name == TutorialScreen::GUIName || !root || !root->GetNode().ActiveInHierarchy()) continue;
        for (const auto& panel : root->Panels()) {
            if (!panel) continue;
            for (const auto& button : panel->GetNode().GetComponentsInChildren<Button>()) {
                Node& node = button->GetNode();
                const Rect rect = node.WorldRect();
                if (!rect.Contains(point) || rect.Width * rect.Height >= foundArea) continue;
                found = node;
                foundArea = rect.Width * rect.Height;
            }
        }
    }
    return found;
}

/// A little past the tip of an arrow, where what it points at lies.
Vec2 PointedSpot(Vec3 position, ArrowOrientation orientation) {
    constexpr float Past = 16;
    switch (orientation) {
        case ArrowOrientation::Down: return {position.x, position.y - Past};
        case ArrowOrientation::Up: return {position.x, position.y + Past};
        case ArrowOrientation::Left: return {position.x - Past, position.y};
        case ArrowOrientation::Right: return {position.x + Past, position.y};
        default: return {position.x, position.y};
    }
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

std::vector<Rect> TutorialScreen::GuideRects() const {
    std::vector<Rect> rects;
    const auto add = [&](const Node* shown) {
        if (shown && shown->ActiveInHierarchy()) rects.push_back(shown->WorldRect());
    };
    for (const Node* shown : {bubblePlace.Bubble.Get(), singleArrow.Get(), doubleArrow.Get()}) add(shown);
    for (const auto& objects : {highlightedObjects.Nodes(), interactiveObjects.Nodes()})
        for (const auto& object : objects) add(object.Get());
    add(bubblePlace.PointedAt.Get());
    return rects;
}

void TutorialScreen::Show(TutorialStep step) {
    const int index =
        step.FtueStep < 0 ? TutorialManager::Instance().GetTutorialCurrentStep(step.FtueKey) : step.FtueStep;
    const auto* steps = GameDataManager::Instance().FTUEsStepsData().Find(step.FtueKey);
    if (!steps || index < 0 || index >= std::ssize(*steps)) {
        Log::Error("Invalid FTUE step '{}:{}'", step.FtueKey, index);
        if (step.ContinueCallback) RunNextFrame(std::move(step.ContinueCallback));
        return;
    }

    const FTUEStepData& data = (*steps)[index];
    const bool keepsStatus = step.CharacterStatusOverride == CharacterStatus::Ignore;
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
    if (callback) callback();
}

void TutorialScreen::HideSpeechBubble() {
    if (auto* screen = TryGetScreen()) return screen->HideBubbles();
    Log::Warning("Trying to Hide TutorialScreen Speech Bubbles but the screen it's not active!");
}

void TutorialScreen::RestoreHighlightedObjects() {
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
    for (const auto& bubble : bubbles) bubble->ContinueArea().OnClick.Subscribe(this, &TutorialScreen::Continue);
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
    const auto token = population.Restart();
    if (const auto parameters = GetParameters<TutorialScreenParameters>()) Populate(parameters->Step, token);
}

void TutorialScreen::OnAboutToBeClosed() {
    population.Cancel();
    onContinueCallback = {};
    interactiveObjects.Restore();
    highlightedObjects.Restore();
}

Task<> TutorialScreen::Populate(TutorialMessage step, CancellationToken token) {
    SetContinuesOnTap(false);
    if (!step.HighlightObjectsList.empty()) {
        auto placed = step.HighlightObjectsList;
        placed.push_back(highlightParent);
        co_await WaitUntil([placed] { return std::ranges::all_of(placed, IsSafeAreaApplied); }, token);
    }

    SetActive(arrowContainer, false);
    onContinueCallback = step.ContinueCallback;
    highlightedObjects.Lift(step.HighlightObjectsList, *highlightParent);
    interactiveObjects.Lift(step.InteractiveObjectsList, *interactiveParent);
    SetActive(inputBlocker, !step.InteractiveObjectsList.empty());
    HideBubbles();

    const bool speaks = !step.DialogueID.empty();
    const bool appears = speaks && step.CharacterStatus != CharacterStatus::Disabled;
    SetActive(character, appears);
    Tweens::KillAll(*dimmer);
    dimmer->SetAlpha(1);
    if (appears) {
        PlaceCharacter(step);
        if (step.CharacterStatus == CharacterStatus::In) FadeBackground(0, 1);
        co_await AnimateCharacter(step.CharacterStatus, step.CharacterAnimationTrigger, token);
        if (step.CharacterTransitionCallback) step.CharacterTransitionCallback();
        token.ThrowIfCancelled();
    }

    SetContinuesOnTap(onContinueCallback != nullptr);
    if (step.ArrowPosition) ShowArrow(*step.ArrowPosition, step.ArrowOrientation);
    if (speaks) ShowBubble(step);
}

void TutorialScreen::PlaceCharacter(const TutorialMessage& step) {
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
    token.ThrowIfCancelled();
}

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
    if (const auto height = static_cast<std::size_t>(step.DialogueVerticalPosition); height < bubbleHeights.size())
        position.y = bubbleHeights[height]->AnchoredPosition().y;
    const float reach = std::max((node.Parent()->Height() - node.Height()) / 2 - BubbleEdgeMargin, 0.0f);
    node.SetAnchoredPosition({position.x, std::clamp(position.y, -reach, reach)});

    using enum TutorialSpeechBubble::SpeechBubbleType;
    bubble.SetActive(true);
    bubble.SetTextValue(Localized(step.DialogueID, step.Replacements));
    bubble.SetTextPosition(step.HorizontalPosition);
    bubble.SetBubbleType(step.CharacterStatus == CharacterStatus::Disabled ? Floating : Talking);
    bubble.ShowContinueHint(step.ContinueCallback && !step.ArrowPosition);
    bubble.SetContinues(step.ContinueCallback != nullptr);
    const Ref<Node> window = TopPopupWindow();
    bubblePlace = {.Bubble = node,
                   .Preferred = node.AnchoredPosition(),
                   .Reach = reach,
                   .Window = window,
                   .WindowRect = window ? window->WorldRect() : Rect{},
                   .KeptInView = step.KeepInView,
                   .FullHeight = node.Height(),
                   .FittedHeight = bubble.FittedHeight()};
    if (step.ArrowPosition && step.HighlightObjectsList.empty() && step.InteractiveObjectsList.empty())
        bubblePlace.PointedAt =
            ControlAt(PointedSpot(*step.ArrowPosition, step.ArrowOrientation), node.Parent()->WorldRect());
    KeepClearOfLifted(node, reach, step.KeepInView);
}

void TutorialScreen::LateUpdate() {
    // A popup that the step's own action opens comes in under a bubble already shown; it makes way for that too, as
    // the popup eases in. Otherwise the bubble stays put, so a lifted object that pulses does not shake it.
    Node* bubble = bubblePlace.Bubble.Get();
    if (!bubble || !bubble->ActiveInHierarchy()) return;
    const Ref<Node> window = TopPopupWindow();
    const Rect windowRect = window ? window->WorldRect() : Rect{};
    if (window == bubblePlace.Window && windowRect == bubblePlace.WindowRect) return;
    bubblePlace.Window = window;
    bubblePlace.WindowRect = windowRect;
    bubble->SetAnchoredPosition(bubblePlace.Preferred);
    KeepClearOfLifted(*bubble, bubblePlace.Reach, bubblePlace.KeptInView);
}

void TutorialScreen::KeepClearOfLifted(Node& bubble, float reach, const std::vector<Ref<Node>>& keptInView) {
    // The step's height is where the bubble would rather be; what the step lifts must stay in view, and so must what a
    // popup lifts over itself (its counters roll as it pays).
    bubble.SetSize({bubble.Width(), bubblePlace.FullHeight});
    Node& space = *bubble.Parent();
    std::vector<Rect> lifted;
    const auto add = [&](std::vector<Rect>& rects, const Node& node) {
        if (node.ActiveInHierarchy()) rects.push_back(BoxIn(space, node.WorldRect()));
    };
    for (const auto& objects : {highlightedObjects.Nodes(), interactiveObjects.Nodes()})
        for (const auto& object : objects) add(lifted, *object);
    for (const auto& object : keptInView)
        if (object) add(lifted, *object);
    for (const auto& hud : UI().LiftedHud())
        for (const auto& part : hud->Children()) add(lifted, *part);
    if (const Node* pointed = bubblePlace.PointedAt.Get()) {
        add(lifted, *pointed);
        for (const Node* drawn : {singleArrow.Get(), doubleArrow.Get()}) add(lifted, *drawn);
    }

    // Better still, it leaves whole the popup that holds what it points at, heading and all, where there is room.
    // A step that lifts nothing speaks about the popup on top, if one is.
    std::vector<const Node*> windows;
    for (const auto& homes : {highlightedObjects.Homes(), interactiveObjects.Homes()})
        for (const auto& home : homes)
            if (const Node* window = PopupWindowAround(*home)) windows.push_back(window);
    if (highlightedObjects.Nodes().empty() && interactiveObjects.Nodes().empty()) {
        if (const Node* window = TopPopupWindow()) windows.push_back(window);
    }
    // Over a popup, the arrow that points into it stays in view with it.
    std::vector<Rect> withArrow = lifted;
    if (!windows.empty() && !bubblePlace.PointedAt)
        for (const Node* drawn : {singleArrow.Get(), doubleArrow.Get()}) add(withArrow, *drawn);
    std::vector<Rect> withPopups = withArrow;
    for (const Node* window : windows) {
        add(withPopups, *window);
        for (const auto& part : window->Children()) add(withPopups, *part);
    }
    // A popup too tall to leave whole still keeps in view as much of what it shows as the room allows: its heading,
    // its rows and its buttons, each a part of its body.
    // Where even that finds no room, its heading, close button and pictures come first: they say which popup this is,
    // how to leave it and what it offers, while a line of its text may be what the bubble is saying anyway.
    std::vector<Rect> withContent = withArrow, withFrame = withArrow;
    for (const Node* window : windows) {
        for (const auto& part : window->Children()) {
            if (part->Name() != "body") add(withContent, *part), add(withFrame, *part);
        }
        if (const Node* body = window->FindChild("body"))
            for (const auto& part : body->Children()) {
                add(withContent, *part);
                if (!part->GetComponent<Label>()) add(withFrame, *part);
            }
    }
    const bool aboutPopups = withPopups.size() > withArrow.size();
    const std::vector<Rect>& mustShow = aboutPopups ? withContent : lifted;
    const float y = bubble.AnchoredPosition().y;
    const auto covered = [](const Rect& from, float shift, const std::vector<Rect>& obstacles) {
        return CoveredArea({from.X, from.Y + shift, from.Width, from.Height}, obstacles);
    };
    const auto slide = [&](const Rect& from, float room) {
        const auto clear = [&](const std::vector<Rect>& obstacles) {
            return ShiftClear(from, obstacles, -room - y, room - y);
        };
        if (!aboutPopups) return clear(lifted);
        if (const float shift = clear(withPopups); covered(from, shift, withPopups) == 0) return shift;
        if (const float shift = clear(withContent); covered(from, shift, withContent) == 0) return shift;
        if (const float shift = clear(withFrame); covered(from, shift, withFrame) == 0) return shift;
        const float shift = clear(withContent);
        return covered(from, shift, lifted) > 0 ? clear(lifted) : shift;
    };
    // How much of what it must show a place leaves out: nothing, only body lines, or the heading or close button too.
    const auto missed = [&](const Rect& from, float shift) {
        if (covered(from, shift, mustShow) == 0) return 0;
        return aboutPopups && covered(from, shift, withFrame) == 0 ? 1 : 2;
    };

    const Rect box = BoxIn(space, bubble.WorldRect());
    float shift = slide(box, reach);
    // Where its full height finds no room, a bubble that holds its words in less still leaves more in view.
    const float fullHeight = bubble.Height(), fitted = bubblePlace.FittedHeight;
    if (const int missing = missed(box, shift); missing > 0 && fitted > 0 && fitted < fullHeight) {
        const float spared = (fullHeight - fitted) / 2, scale = box.Height / fullHeight;
        const Rect shorter{box.X, box.Y + spared * scale, box.Width, fitted * scale};
        if (const float shorterShift = slide(shorter, reach + spared); missed(shorter, shorterShift) < missing) {
            bubble.SetSize({bubble.Width(), fitted});
            shift = shorterShift;
        }
    }
    bubble.SetAnchoredPosition({bubble.AnchoredPosition().x, y + shift});
}

void TutorialScreen::ShowArrow(Vec3 position, ArrowOrientation orientation) {
    const bool twoHeaded = orientation == ArrowOrientation::LeftRight || orientation == ArrowOrientation::UpDown;
    SetActive(arrowContainer, true);
    arrowContainer->SetWorldPosition(position);
    arrowContainer->SetLocalEulerAngles({0, 0, DegreesOf(orientation)});
    arrow->SetLocalPosition({});
    SetActive(singleArrow, !twoHeaded);
    SetActive(doubleArrow, twoHeaded);
    for (const auto& bobbing : arrowContainer->GetComponentsInChildren<OscillatePosition>()) bobbing->Reset();
}

void TutorialScreen::HideBubbles() {
    if (Node* shown = bubblePlace.Bubble.Get()) shown->SetSize({shown->Width(), bubblePlace.FullHeight});
    bubblePlace = {};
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
    const auto token = population.Restart();
    if (animateCharacter && character->ActiveSelf()) {
        onContinueCallback = {};
        SetContinuesOnTap(false);
        SetActive(arrowContainer, false);
        HideBubbles();
        try {
            co_await WhenAll({FadeBackground(dimmer->Alpha(), 0), AnimateCharacter(CharacterStatus::Out, {}, token)});
        } catch (const Cancelled&) {
            if (!token.IsCancelled()) throw;
        }
    }
    // A step shown meanwhile keeps the overlay.
    if (!token.IsCancelled()) Deactivate();
    if (callback) callback();
}

void TutorialScreen::SkipAll() {
    auto& tutorials = TutorialManager::Instance();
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
    PlayerDataManager::Instance().SetPlayerNameAndValidateUniqueness(
        name, [prompt = *namePrompt, name] { prompt.SetResult(name); },
        WhileAlive([this](const std::string& error) { RefuseName(error); }));
}

void TutorialScreen::RefuseName(const std::string& error) {
    ShowSmallPopup(error);
    nameField->SetText(CurrentPlayer().PlayerName);
    // The popup opens below the overlay, where it is hard to read.
    SetActive(nameErrorText, true);
    SetText(nameErrorText, error);
}

}  // namespace Halvery::Vantrel
