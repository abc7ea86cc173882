/*
 * Implements small interface components that the engine drives through `Bind`, lifecycle hooks,
 * pointer events and per-frame updates. `Bind` fills references and settings first, and the later
 * hooks use those references, often without a null check. The press module filters pointer presses
 * for the input system, while the rest react to a control on their own node or animate a node, an
 * image or a canvas group.
 */
#include "framework/widgets/input_widgets.hpp"

#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"
#include "framework/base_component.hpp"
#include "framework/services.hpp"
#include "framework/widgets/object_scaler.hpp"

namespace Halvery::EventSystems {

void TimeLimitedPointerInputModule::Bind(Binder& bind) {
    bind.Attribute("minTimeBetweenPointerInputs", minTimeBetweenPointerInputs);
}

void TimeLimitedPointerInputModule::OnEnable() {
    Input().SetPressModule(Shared(this));
}

// Forgets the held pointer, whose release might not arrive while the module is off. It uninstalls
// only itself, so a press module installed since then stays in place.
void TimeLimitedPointerInputModule::OnDisable() {
    pointerPressedId = NO_POINTER;
    if (&Input().GetPressModule() == this) Input().SetPressModule(nullptr);
}

bool TimeLimitedPointerInputModule::AcceptsPress() const {
    return pointerPressedId == NO_POINTER && Time().RealTime() - lastPointerInputTime > minTimeBetweenPointerInputs;
}

void TimeLimitedPointerInputModule::Press(PointerEvent& event) {
    if (!ShouldProcessPointerPress(true)) return;
    // The base handles the press first, because registration depends on the `PressTarget` found in
    // the event afterwards.
    PressModule::Press(event);
    RegisterPointerPress(event.PressTarget, event.PointerId);
}

// Goes to the base even for a pointer whose press was refused; only the hold is tied to one id.
void TimeLimitedPointerInputModule::Release(PointerEvent& event) {
    PressModule::Release(event);
    RegisterPointerRelease(event);
}

void TimeLimitedPointerInputModule::RegisterPointerPress(const Ref<Node>& pressed, int id) {
    if (!pressed) return;
    lastPointerInputTime = Time().RealTime();
    pointerPressedId = id;
}

void TimeLimitedPointerInputModule::RegisterPointerRelease(const PointerEvent& event) {
    // While pointer 0 holds the module, the release of pointer 1 must not free it.
    if (event.PointerId == pointerPressedId) pointerPressedId = NO_POINTER;
}

REGISTER_COMPONENT(TimeLimitedPointerInputModule);

}  // namespace Halvery::EventSystems

namespace Halvery::Vantrel {

void ClickSound::Bind(Binder& bind) {
    bind.Self(selectable);
    bind.Attribute("sound", sound);
}

void ClickSound::Awake() {
    selectable = GetComponent<Selectable>();
    // Silences the control's own click, which would otherwise play along with `sound`.
    if (selectable) selectable->SetAudible(false);
}

void ClickSound::OnPointerClick(PointerEvent&) {
    const auto& sounds = Global<FrameworkServices>().Sounds;
    if (sounds && selectable && selectable->Interactable()) sounds->Play(sound);
}

void DisabledClickHandler::Bind(Binder& bind) {
    bind.Self(selectable);
}

void DisabledClickHandler::OnPointerClick(PointerEvent&) {
    // A control that is switched off altogether stays silent; it must be active and enabled, yet
    // not interactable.
    if (selectable && selectable->IsActiveAndEnabled() && !selectable->IsInteractable()) ClickedWhileDisabled.Raise();
}

void MultiGraphicToggle::Bind(Binder& bind) {
    bind.Self(toggle);
    bind.All("onElements", onElements);
    bind.All("offElements", offElements);
}

void MultiGraphicToggle::Awake() {
    toggle->OnValueChanged.Subscribe(this, &MultiGraphicToggle::RefreshGraphics);
    // Applies the current state at once, so that the graphics are right before the toggle first
    // changes.
    RefreshGraphics(toggle->IsOn());
}

void MultiGraphicToggle::RefreshGraphics(bool isOn) {
    for (const auto& graphic : onElements) BaseComponent::SetActive(graphic, isOn);
    for (const auto& graphic : offElements) BaseComponent::SetActive(graphic, !isOn);
}

void MultiTargetGraphics::Bind(Binder& bind) {
    std::vector<std::string> ids;
    bind.Attribute("targetGraphics", ids);
    for (const std::string& id : ids) bind(id, targetGraphics.emplace_back());
}

bool MultiGraphicsButton::GetGraphics() {
    const auto* targets = GetComponent<MultiTargetGraphics>();
    graphics = targets ? targets->GetTargetGraphics() : std::vector<Ref<Graphic>>();
    return !graphics.empty();
}

// Does not call the transition of `Button`, so only the listed graphics are tinted. Without a
// `MultiTargetGraphics`, or with an empty one, nothing changes.
void MultiGraphicsButton::DoStateTransition(SelectionState state, bool instant) {
    if (GetGraphics()) CrossFade(graphics, Colors().Of(state), instant);
}

void MoveHorizontallyAnim::Bind(Binder& bind) {
    bind("item", item);
    bind.Attribute("pointX", pointX);
    bind.Attribute("moveTime", moveTime);
    bind.Method("OnClickButton", &MoveHorizontallyAnim::OnClickButton);
}

void MoveHorizontallyAnim::Awake() {
    origin = item->LocalPosition();
}

// Measures the goal from the position saved in `Awake`, not from the current one, so clicks during
// a slide cannot add up to a drift. With `origin.x` 40 and `pointX` -200, the first click goes to
// -160 and the second back to 40. The running slide is killed first, or two tweens would pull at
// the same item.
void MoveHorizontallyAnim::OnClickButton() {
    PlayButtonClick();
    isShown = !isShown;
    slide.Kill();
    slide = Tweens::LocalMove(*item, Tweens::Axis::X, origin.x + (isShown ? 0 : pointX), moveTime);
}

// Takes the first that exists of "objectToScale", "imageToScale" and the component's own node, so
// `LateUpdate` has a target.
void ObjectScaler::Bind(Binder& bind) {
    bind.Optional("objectToScale", objectToScale);
    if (!objectToScale) bind.Optional("imageToScale", objectToScale);
    if (!objectToScale) objectToScale = GetNode();
    bind.Attribute("minSize", MinSize);
    bind.Attribute("maxSize", MaxSize);
    bind.Attribute("scaleSpeed", scaleSpeed);
}

// The factor runs round from 0 to 2, and `fmod` keeps the overshoot so that the rhythm holds. A
// factor of 1, the starting value, gives a `pingPong` of 1 and so `MinSize`; 0 gives `MaxSize`,
// and 0.5 or 1.5 the midpoint. The guard also keeps a `scaleSpeed` of zero out of the division.
void ObjectScaler::LateUpdate() {
    if (glm::distance(MinSize, MaxSize) < 1e-5f || scaleSpeed <= 0) return;
    currentScaleFactor = std::fmod(currentScaleFactor + Time().DeltaTime() / scaleSpeed, 2.0f);
    const float pingPong = 1 - std::abs(currentScaleFactor - 1);
    objectToScale->SetLocalScale(Lerp(MinSize, MaxSize, 1 - glm::smoothstep(0.0f, 1.0f, pingPong)));
}

/// Moves the opacity of its node's image to `fadeTo` and back, for ever.
class OscillateOpacity : public Component {
    void Bind(Binder& bind) override {
        bind.Self(image);
        bind.Attribute("fadeTo", fadeTo);
        bind.Attribute("fadeSpeed", fadeSpeed);
    }

    void Start() override { defaultOpacity = image->Alpha(); }

    void Update() override {
        const float target = isFadingOut ? fadeTo : defaultOpacity;
        const float step = fadeSpeed * Time().DeltaTime();
        // Moves by at most one step and lands on the target itself, which the equality test below
        // relies on. From 0.55 towards 0.5 with a step of 0.1, the range 0.45 to 0.65 contains the
        // target, so the result is 0.5. The step must not be negative, since `std::clamp` needs
        // ordered bounds.
        image->SetAlpha(std::clamp(target, image->Alpha() - step, image->Alpha() + step));
        if (image->Alpha() == target) isFadingOut = !isFadingOut;
    }

    Ref<Image> image;
    float fadeTo = 0.5f;
    /// Opacity per second.
    float fadeSpeed = 1;
    float defaultOpacity = 1;
    bool isFadingOut = true;
};

REGISTER_COMPONENT(ClickSound);
REGISTER_COMPONENT(DisabledClickHandler);
REGISTER_COMPONENT(MultiGraphicToggle);
REGISTER_COMPONENT(MultiTargetGraphics);
REGISTER_COMPONENT(MultiGraphicsButton);
REGISTER_COMPONENT(MoveHorizontallyAnim);
REGISTER_COMPONENT(ObjectScaler);
REGISTER_COMPONENT(OscillateOpacity);

}  // namespace Halvery::Vantrel

namespace Halvery::DEVEzaduv::Views {

/// Lets the pointer through the clear parts of its node's image.
class ButtonWithShape : public Component {
    void Bind(Binder& bind) override {
        bind.Self(image);
        bind.Attribute("alphaHitMinThreshold", alphaHitMinThreshold);
    }

    void Awake() override { image->SetAlphaHitThreshold(alphaHitMinThreshold); }

    Ref<Image> image;
    float alphaHitMinThreshold = 0.1f;
};

void FadingTitleView::Bind(Binder& bind) {
    titleCanvasGroup = GetComponent<CanvasGroup>();
    // A group on the view's own node wins; the id is looked up only when there is none.
    if (!titleCanvasGroup) bind("titleCanvasGroup", titleCanvasGroup);
    bind.Attribute("showOnEnable", showOnEnable);
    bind.Attribute("showOnStart", showOnStart);
}

void FadingTitleView::OnEnable() {
    if (showOnEnable) ShowTitle();
}

void FadingTitleView::Start() {
    if (showOnStart) ShowTitle();
}

// Can be called again at any moment: the old sequence is killed, or its fade would go on lowering
// the opacity that was just restored.
void FadingTitleView::ShowTitle() {
    titleCanvasGroup->SetAlpha(1);
    showSequence.Kill();
    showSequence = Sequence(*this).AppendInterval(Seconds(1)).Append(Tweens::Fade(*titleCanvasGroup, 0, Seconds(1)));
}

REGISTER_COMPONENT(ButtonWithShape);
REGISTER_COMPONENT(FadingTitleView);

}  // namespace Halvery::DEVEzaduv::Views
