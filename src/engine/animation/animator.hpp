#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class StateBehaviour;

/// Where one layer of an animator stands.
struct AnimatorStateInfo {
    /// An empty clip without a name when there is no such layer.
    const AnimationClip& Clip;
    std::string_view Layer;
    /// Clip seconds since the state's start, counting loops, and running on after the end.
    float Time = 0;

    const std::string& Name() const { return Clip.Name; }
    bool IsName(std::string_view name) const { return Clip.Name == name; }
    float Length() const { return Clip.Length; }
    /// 1 at the end of the first pass, and at once in a state without length.
    float NormalizedTime() const { return Clip.Length > 0 ? Time / Clip.Length : 1; }
    int FullPathHash() const;
};

/// Plays the states of an `<Animator>` element; docs/animation.md has the format and the timing rules.
/// Every event fires once and in order at any speed or frame length. Hiding the node resets the animator; disabling
/// the component only stops it.
class Animator : public Component {
public:
    static constexpr int AnyLayer = -1;

    Animator();
    ~Animator() override;

    /// Null for an animator that was not built from a template.
    const AnimatorController* Controller() const { return controller; }

    /// Takes effect at once, from the start; a looping state that is already current just goes on.
    /// An unknown state is logged as an error and changes nothing.
    void Play(std::string_view state, int layer = AnyLayer);
    /// Events from that time on will fire, one exactly at it included.
    void Play(std::string_view state, int layer, float normalizedTime);
    /// Plays the state and waits as `WaitUntilStateEnds` does.
    Task<> PlayAndWait(std::string_view state);

    /// 0 pauses. An event handler that pauses stops the clip right at its event.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = std::max(value, 0.0f); }
    void SetKeepsStateWhenHidden(bool value) { keepsStateWhenHidden = value; }
    /// Back to the default states and parameter values, with the nodes as they were before any clip.
    void Reset();

    int LayerCount() const;
    /// The first layer that has the state, or -1.
    int LayerOf(std::string_view state) const;
    bool HasState(std::string_view state, int layer = AnyLayer) const;
    AnimatorStateInfo CurrentState(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = AnyLayer) const;
    /// True between the end of a state and the next update, which leaves it.
    bool IsInTransition(int layer = 0) const;
    /// Clip seconds until that event of the current clip, negative once it has passed. None when there is no such
    /// event.
    std::optional<float> TimeToEvent(std::string_view functionName, int layer = 0) const;

    /// Jumps to the next event that has not fired, which the next update then fires. Null when there is none.
    const AnimationEvent* SkipToNextEvent(int layer = 0);
    /// Fires now the events left before the clip's end and jumps to its last frame; those at the end fire in the
    /// ordinary way. Neither skip passes a hold or plays sounds. False when the layer has nothing to skip.
    bool SkipToEnd(int layer = 0);

    /// An undeclared parameter reads as 0, and setting one is logged as a warning.
    std::span<const AnimatorParameter> Parameters() const;
    bool HasParameter(std::string_view name) const;
    bool GetBool(std::string_view name) const { return GetParameter(name) != 0; }
    int GetInteger(std::string_view name) const { return static_cast<int>(GetParameter(name)); }
    float GetFloat(std::string_view name) const { return static_cast<float>(GetParameter(name)); }
    void SetBool(std::string_view name, bool value) { SetParameter(name, value); }
    void SetInteger(std::string_view name, int value) { SetParameter(name, value); }
    void SetFloat(std::string_view name, float value) { SetParameter(name, value); }
    void SetTrigger(std::string_view name) { SetParameter(name, 1); }
    void ResetTrigger(std::string_view name) { SetParameter(name, 0); }

    // Each tests at once and then every frame. They end, with a log line, on an unknown state or a destroyed animator.
    /// Also ends when the state came and went between two frames.
    Task<> WaitUntilStateBegins(std::string_view state, CancellationToken token = {});
    /// Until another state is current, or the node is hidden.
    Task<> WaitUntilStateFinishes(std::string_view state, CancellationToken token = {});
    /// As `WaitUntilStateFinishes`, but reaching the end of the clip is enough.
    Task<> WaitUntilStateEnds(std::string_view state, CancellationToken token = {});

    /// Advances every running animator by this frame's time. For the main loop.
    static void UpdateAll();
    /// Raised with the name in a clip's `sound(Name)`.
    static Event<std::string>& SoundRequested();

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playhead;
    struct Channel;

    void BindChannels(Binder& bind);
    const AnimatorState* FindState(std::string_view state, int& layer) const;
    bool HasLayer(int layer) const { return layer >= 0 && layer < LayerCount(); }
    void Rewind();
    void Enter(Playhead& head, const AnimatorState& state, float time);
    void Hold(Playhead& head, std::vector<std::size_t> wanted);
    void ShowPose();
    void RunBehaviours(Playhead& head, const std::function<void(StateBehaviour&)>& call);

    void Advance(float seconds);
    void TakeTransition(Playhead& head);
    const AnimatorTransition* OpenTransition(const Playhead& head, bool atEnd) const;
    void AdvanceClip(Playhead& head, float seconds);
    bool MoveTowards(Playhead& head, float time, float& seconds);
    float RateOf(const Playhead& head) const;
    void Fire(const AnimationEvent& event);
    bool Holds(const AnimatorCondition& condition) const;
    bool IsHolding(const AnimationEvent& event) const;

    double GetParameter(std::string_view name) const;
    void SetParameter(std::string_view name, double value);
    Task<> WaitOnState(std::string_view state, CancellationToken token,
                       std::function<bool(const Playhead&, const AnimatorState&)> isOver);

    const AnimatorController* controller = nullptr;
    std::vector<Playhead> playheads;
    std::vector<Channel> channels;
    std::vector<double> parameters;
    float speed = 1;
    bool keepsStateWhenHidden = false;
    bool poseIsStale = false;
    bool listed = false;
};

}  // namespace Engine
