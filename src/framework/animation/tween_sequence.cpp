/*
 * Turns markup into lists of tween steps and plays them on one target node. `StartNextTween`
 * drives the run: it starts a step, then either calls itself at once for a step that runs
 * alongside or hangs itself on the tween's completion, until the index passes the last step.
 * Before a `Reverse` step the undo steps of the preceding group are gathered in `reverseTweens`,
 * which `StartReverse` uses up. `TweenSequence` wraps a controller as a component and remembers
 * the target's starting transform so that stopping can restore it.
 */
#include "framework/animation/tween_sequence.hpp"

#include <algorithm>
#include <ranges>

#include "engine/core/log.hpp"
#include "engine/scene/binder.hpp"
#include "engine/scene/template_library.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "framework/transform_utils.hpp"

namespace Halvery::Vantrel {
namespace {

TweenConfig ReadStep(const Markup& element) {
    TweenConfig step;
    element.Read("type", step.Type);
    element.Read("ease", step.Easing);
    element.Read("withPrevious", step.StartWithPrevious);
    element.Read("time", step.Time);
    element.Read("delay", step.Delay);
    switch (step.Type) {
        // z starts at 1 instead of 0, so that a value without a z part does not flatten the node.
        case TweenType::Scale3D: step.Vector3DValue.z = 1; [[fallthrough]];
        case TweenType::Move:
        case TweenType::Rotate3D: element.Read("value", step.Vector3DValue); break;
        case TweenType::Color: element.Read("value", step.ColorValue); break;
        default: element.Read("value", step.FloatValue);
    }
    return step;
}

}  // namespace

TweenSequencePreset TweenSequencePreset::Read(const Markup& element) {
    TweenSequencePreset preset;
    element.Read("loop", preset.Loop);
    for (const Markup& step : element.Children) preset.Sequence->push_back(ReadStep(step));
    return preset;
}

bool ParseAttribute(std::string_view text, TweenSequencePreset& value) {
    const Markup* definition = Global<TemplateLibrary>().FindDefinition(text);
    if (!definition || definition->Tag != "TweenSequencePreset") return false;
    // Each call builds a new step list, which only copies of the resulting preset share. On
    // failure `value` stays untouched.
    value = TweenSequencePreset::Read(*definition);
    return true;
}

void TweenSequenceController::StartSequence() {
    if (IsPlaying()) return Log::Warning("{}", Describe("Already playing"));
    currentSequenceIndex = -1;
    // The check matters for a looping preset: with no steps, `StartNextTween` would reach the end
    // at once and call back here without end.
    if (!Steps().empty()) StartNextTween();
}

bool TweenSequenceController::IsPlaying() const {
    return std::ranges::any_of(currentTweeners, &Tween::IsPlaying);
}

void TweenSequenceController::Stop() {
    // The list is emptied first, and the tweens are killed rather than completed, as completion is
    // what starts the next step.
    for (const Tween& tween : std::exchange(currentTweeners, {})) {
        tween.JumpToEnd();
        tween.Kill();
    }
    reverseTweens.clear();
    currentSequenceIndex = -1;
}

// Each turn of the loop finishes one group, whose completion callback starts the next, until
// nothing plays. The flag keeps a looping preset from restarting, which would make this loop
// endless.
void TweenSequenceController::ForceComplete() {
    forcingCompletion = true;
    while (IsPlaying()) {
        // A copy, since the callbacks run by `Complete` append to `currentTweeners` or clear it.
        const auto running = currentTweeners;
        // The whole group first, since the next step starts from where it ends.
        for (const Tween& tween : running) tween.JumpToEnd();
        for (const Tween& tween : running) tween.Complete();
    }
    forcingCompletion = false;
}

// Walks backwards so that a group's longest step is known on reaching the step that opens it.
// Steps of 0.2, 0.3 with previous, and 0.5 seconds add 0.5, then max(0.3, 0.2), giving 0.8.
float TweenSequenceController::GetDuration() const {
    Seconds total{}, group{};
    for (const TweenConfig& step : Steps() | std::views::reverse) {
        group = std::max(group, step.Delay + step.Time);
        if (!step.StartWithPrevious) total += std::exchange(group, {});
    }
    return static_cast<float>(total.count()) + Time().DeltaTime();
}

void TweenSequenceController::StartNextTween() {
    const int index = ++currentSequenceIndex;
    if (index >= std::ssize(Steps())) {
        // Cleared before the restart, because `StartSequence` refuses while a tracked tween plays.
        currentTweeners.clear();
        currentSequenceIndex = -1;
        if (preset.Loop && !forcingCompletion) StartSequence();
        return;
    }

    const Tween tween = StartTween(Steps()[index]);
    const bool isLast = index + 1 == std::ssize(Steps());
    // Only the last step of a group waits, so its completion alone moves the sequence on.
    const bool waits = isLast || MustWaitBefore(index + 1);
    // Happens in the same call that started the group, while the target still has the values the
    // undo steps must return to.
    if (!isLast && Steps()[index + 1].Type == TweenType::Reverse) PrepareReverse();
    if (waits) {
        tween.OnComplete(WhileAlive([this] { StartNextTween(); }));
    } else {
        StartNextTween();
    }
    currentTweeners.push_back(tween);
}

bool TweenSequenceController::MustWaitBefore(int index) const {
    TweenConfig& next = Steps()[index];
    if (next.StartWithPrevious && next.Type == Steps()[index - 1].Type) {
        Log::Error("{}", Describe(fmt::format("Simultaneos animations of same type ({}) at index {} will conflict.",
                                              next.Type, index)));
    } else if (next.Type == TweenType::Reverse) {
        // A `Reverse` has to wait, as it undoes a finished group. The write goes into the shared
        // step list, so copies of the preset see it too.
        next.StartWithPrevious = false;
    }
    return !next.StartWithPrevious;
}

void TweenSequenceController::PrepareReverse() {
    // For Move, ScaleAll with previous, Reverse, this runs at index 1 and stores the undo of the
    // scale, then of the move, stopping at the step that opened the group.
    for (int index = currentSequenceIndex; index >= 0 && Steps()[index].Type != TweenType::Reverse; --index) {
        reverseTweens.push_back(UndoOf(Steps()[index]));
        if (!Steps()[index].StartWithPrevious) break;
    }
}

// Relative steps are negated, so a move of 20 becomes -20. Steps that go to a fixed value aim at
// the current one instead, so a scale from 1 to 1.2 goes back to 1. Time, delay and easing are
// kept.
TweenConfig TweenSequenceController::UndoOf(TweenConfig step) const {
    const auto* graphic = Target->GetComponent<Graphic>();
    const auto* group = Target->GetComponent<CanvasGroup>();
    const Color color = graphic ? graphic->GetColor() : Color::White;
    switch (step.Type) {
        case TweenType::Move:
        case TweenType::Rotate3D: step.Vector3DValue = -step.Vector3DValue; break;
        case TweenType::Rotate2D: step.FloatValue = -step.FloatValue; break;
        case TweenType::ScaleAll: step.FloatValue = Target->LocalScale().x; break;
        case TweenType::Scale3D: step.Vector3DValue = Target->LocalScale(); break;
        case TweenType::Color: step.ColorValue = color; break;
        case TweenType::Opacity: step.FloatValue = group && !graphic ? group->Alpha() : color.A; break;
        case TweenType::Reverse: break;
    }
    return step;
}

Tween TweenSequenceController::StartTween(const TweenConfig& config) {
    return CreateTween(config).SetDelay(config.Delay).SetEase(config.Easing);
}

Tween TweenSequenceController::CreateTween(const TweenConfig& config) {
    Node& node = *Target;
    auto* graphic = node.GetComponent<Graphic>();
    switch (config.Type) {
        case TweenType::Move: return Tweens::LocalMove(node, node.LocalPosition() + config.Vector3DValue, config.Time);
        case TweenType::ScaleAll: return Tweens::Scale(node, config.FloatValue, config.Time);
        case TweenType::Scale3D: return Tweens::Scale(node, config.Vector3DValue, config.Time);
        case TweenType::Rotate3D: return Tweens::RotateBy(node, config.Vector3DValue, config.Time);
        case TweenType::Rotate2D: return Tweens::RotateBy(node, {0, 0, config.FloatValue}, config.Time);
        case TweenType::Color:
            if (graphic) return Tweens::Tint(*graphic, config.ColorValue, config.Time);
            return StandInFor(config, "No image component for Color tween!");
        case TweenType::Opacity:
            if (auto* group = node.GetComponent<CanvasGroup>())
                return Tweens::Fade(*group, config.FloatValue, config.Time);
            if (graphic) return Tweens::Fade(*graphic, config.FloatValue, config.Time);
            return StandInFor(config,
                              "No group opacity or graphic (or a derivative, like an image or a text label) component "
                              "for Opacity tween!");
        case TweenType::Reverse: break;
    }
    return StartReverse(config);
}

Tween TweenSequenceController::StartReverse(const TweenConfig& config) {
    if (currentSequenceIndex == 0) return StandInFor(config, "Can't start with Reverse tween!");
    Tween leader;
    for (const TweenConfig& undo : std::exchange(reverseTweens, {})) {
        const Tween tween = StartTween(undo);
        // Tracked too, so that stopping or completing the sequence leaves none of them running.
        currentTweeners.push_back(tween);
        if (undo.Time + undo.Delay > Seconds(0)) leader = tween;
    }
    // The sequence waits on the tween returned here: the last undo that has any length, or an
    // empty one when there is none.
    return leader.IsActive() ? leader : Tweens::After(*Target, {}, {});
}

// The next step may hang on the returned tween, so a step that cannot run still yields one that
// takes its time. It scales to 1, which shows nothing on a target already at that scale.
Tween TweenSequenceController::StandInFor(const TweenConfig& config, std::string_view problem) const {
    Log::Error("{}", Describe(problem));
    return Tweens::Scale(*Target, 1.0f, config.Time);
}

std::string TweenSequenceController::Describe(std::string_view message) const {
    return fmt::format("TweenSequenceController: {}\n{}", message, TransformUtils::GetObjectPath(*Target));
}

void TweenSequence::Bind(Binder& bind) {
    bind.Attribute("playOnStart", playOnStart);
    bind.Optional("target", sequenceController.Target);
    TweenSequencePreset steps;
    if (!bind.Attribute("preset", steps)) steps = TweenSequencePreset::Read(bind.Element());
    sequenceController.SetPreset(std::move(steps));
}

void TweenSequence::Awake() {
    Ref<Node>& target = sequenceController.Target;
    if (!target) target = GetNode();
    originalPosition = target->LocalPosition();
    originalScale = target->LocalScale();
    originalRotation = target->LocalRotation();
}

void TweenSequence::Start() {
    if (playOnStart) StartSequence();
}

void TweenSequence::StartSequence() {
    if (!IsPlaying() && sequenceController.Target) sequenceController.StartSequence();
}

void TweenSequence::Stop() {
    // Comes first, since it jumps running steps to their ends and would overwrite the restored
    // transform. Colour and opacity are not put back.
    sequenceController.Stop();
    Node* target = sequenceController.Target.Get();
    if (!target) return;
    target->SetLocalPosition(originalPosition);
    target->SetLocalScale(originalScale);
    target->SetLocalRotation(originalRotation);
}

REGISTER_COMPONENT(TweenSequence);

}  // namespace Halvery::Vantrel
