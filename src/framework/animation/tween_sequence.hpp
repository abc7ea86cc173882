#pragma once

#include <memory>
#include <vector>

#include "engine/animation/tween.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/markup.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

NAMED_ENUM(TweenType, Reverse, Move, ScaleAll, Scale3D, Rotate3D, Rotate2D, Color, Opacity);

/// One step: `<step type="Move" value="0 20" time="0.2" delay="0" ease="out" withPrevious="true"/>`.
struct TweenConfig {
    TweenType Type = TweenType::Move;
    Ease Easing = Ease::Linear;
    bool StartWithPrevious = false;
    Seconds Time{1};
    Seconds Delay{0};
    /// The offset of a move, the scale to reach, or the degrees to add.
    Vec3 Vector3DValue{0};
    /// The uniform scale or opacity to reach, or the degrees to add about z.
    float FloatValue = 1;
    Color ColorValue;
};

/// Steps shared by all their users: `<TweenSequencePreset id="Name" loop="true">` with `<step>`s, inside `<templates>`.
struct TweenSequencePreset {
    bool Loop = false;
    std::shared_ptr<std::vector<TweenConfig>> Sequence = std::make_shared<std::vector<TweenConfig>>();

    static TweenSequencePreset Read(const Markup& element);
};

/// By the preset's name.
bool ParseAttribute(std::string_view text, TweenSequencePreset& value);

/// Plays steps on one node. Steps marked `StartWithPrevious` form a group, which ends when its last step does;
/// a `Reverse` step undoes the group before it.
class TweenSequenceController : public Object {
public:
    TweenSequenceController() = default;
    explicit TweenSequenceController(TweenSequencePreset steps) : preset(std::move(steps)) {}

    Ref<Node> Target;

    void SetPreset(TweenSequencePreset steps) { preset = std::move(steps); }
    void StartSequence();
    bool IsPlaying() const;
    /// Takes the running steps to their ends and starts no more.
    void Stop();
    /// Runs all that is left at once; a loop ends with the pass it is in.
    void ForceComplete();
    /// Includes the length of the current frame.
    float GetDuration() const;

private:
    std::vector<TweenConfig>& Steps() const { return *preset.Sequence; }
    void StartNextTween();
    bool MustWaitBefore(int index) const;
    void PrepareReverse();
    TweenConfig UndoOf(TweenConfig step) const;
    Tween StartTween(const TweenConfig& config);
    Tween CreateTween(const TweenConfig& config);
    Tween StartReverse(const TweenConfig& config);
    Tween StandInFor(const TweenConfig& config, std::string_view problem) const;
    std::string Describe(std::string_view message) const;

    TweenSequencePreset preset;
    std::vector<Tween> currentTweeners;
    std::vector<TweenConfig> reverseTweens;
    int currentSequenceIndex = -1;
    bool forcingCompletion = false;
};

/// Plays the preset named by `preset`, or its own `<step>`s, on its node or on `target="#id"`.
class TweenSequence : public Component {
public:
    void StartSequence();
    bool IsPlaying() const { return sequenceController.IsPlaying(); }
    /// Also puts the target back as it was at first.
    void Stop();

protected:
    void Bind(Binder& bind) override;
    void Awake() override;
    void Start() override;

private:
    TweenSequenceController sequenceController;
    bool playOnStart = false;
    Vec3 originalPosition{};
    Vec3 originalScale{1};
    Quat originalRotation = NoRotation;
};

}  // namespace Halvery::Vantrel
