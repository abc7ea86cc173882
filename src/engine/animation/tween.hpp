#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/easing.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/task.hpp"

namespace Engine {

class CanvasGroup;
class Graphic;
class Node;

namespace Detail {
class TweenState;
}

enum class LoopType { Restart, PingPong };

/// A handle to a running animation; copies share it, and every method is safe on an empty or dead one.
/// A tween starts by itself at the next tween update, reads its start value when its delay is over, and dies when it
/// completes. It also dies, without callbacks, when its target is destroyed, so callbacks may capture the view that
/// holds the target.
class Tween {
public:
    static constexpr int Forever = -1;

    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenState> shared) : state(std::move(shared)) {}

    /// `Ease::OutQuad` unless set.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(Seconds delay) const;
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    Tween SetTimeScale(float scale) const;
    /// Ignores the game's time scale.
    Tween SetUnscaled() const;
    /// Stays alive once complete, for `Restart` and `Rewind`.
    Tween SetReusable() const;
    /// Each replaces the earlier handler.
    Tween OnComplete(Action handler) const;
    Tween OnUpdate(Action handler) const;

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsLooping() const;

    void Play() const;
    void Pause() const;
    /// Back to the start values, paused.
    void Rewind() const;
    void Restart() const;
    /// To the end values, paused, without any callback. An endless loop goes to the end of one pass.
    void JumpToEnd() const;
    /// To the end values now, running the callbacks still due and the completion handler. Endless loops ignore it.
    void Complete() const;
    /// Stops where it is, without callbacks.
    void Kill() const;

    /// Ends once the tween is complete or killed; is cancelled when the target is destroyed first.
    Task<> Finished() const;

protected:
    friend class Sequence;
    std::shared_ptr<Detail::TweenState> state;
};

/// Tweens and callbacks on one time line. Set a tween up before adding it: the sequence then takes it over.
/// Callbacks run once each and in order, however long the frame.
class Sequence : public Tween {
public:
    Sequence() = default;
    /// Dies with `owner`.
    explicit Sequence(const Object& owner);

    Sequence Append(const Tween& tween) const;
    /// Starts together with what was appended last.
    Sequence Join(const Tween& tween) const;
    Sequence Insert(Seconds at, const Tween& tween) const;
    Sequence AppendInterval(Seconds interval) const;
    Sequence AppendCallback(Action callback) const;
    Sequence InsertCallback(Seconds at, Action callback) const;
};

namespace Tweens {

enum class Axis { X, Y, Z };

/// In world space.
Tween Move(Node& node, Vec3 to, Seconds duration);
Tween Move(Node& node, Axis axis, float to, Seconds duration);
Tween LocalMove(Node& node, Vec3 to, Seconds duration);
Tween LocalMove(Node& node, Axis axis, float to, Seconds duration);
Tween AnchoredMove(Node& node, Vec2 to, Seconds duration);
Tween AnchoredMove(Node& node, Axis axis, float to, Seconds duration);
/// At an even pace along cubic Bezier curves in world space, from where the node is. Each curve takes three points:
/// its two control points, then its end.
Tween FollowPath(Node& node, std::vector<Vec3> points, Seconds duration);

Tween Scale(Node& node, Vec3 to, Seconds duration);
Tween Scale(Node& node, float to, Seconds duration);
Tween Scale(Node& node, Axis axis, float to, Seconds duration);
Tween Resize(Node& node, Vec2 sizeDelta, Seconds duration);

/// To a local rotation in degrees, the short way round.
Tween Rotate(Node& node, Vec3 toDegrees, Seconds duration);
/// Adds degrees about the local axes; may be more than a turn.
Tween RotateBy(Node& node, Vec3 degrees, Seconds duration);

/// Shakes the local position, fading out, and leaves it where it was. `vibrato` is shakes a second; `randomness` is
/// how many degrees each may stray from straight back. Shakes of one node add up.
Tween Shake(Node& node, Seconds duration, Vec3 strength, int vibrato = 10, float randomness = 90);

Tween Tint(Graphic& graphic, Color to, Seconds duration);
Tween Fade(Graphic& graphic, float to, Seconds duration);
Tween Fade(CanvasGroup& group, float to, Seconds duration);

/// Calls `apply` with each value on the way; dies with `owner`.
Tween Value(const Object& owner, float from, float to, Seconds duration, std::function<void(float)> apply);
Tween After(const Object& owner, Seconds delay, Action callback);

/// The general form: `begin` runs when the tween starts, reads the start value, and returns what to call with the
/// eased progress.
using Applier = std::function<void(float)>;
Tween Custom(const Object& target, Seconds duration, std::function<Applier()> begin);

/// The live tweens and sequences of a target, apart from those inside a sequence.
std::vector<Tween> Of(const Object& target);
void KillAll(const Object& target);
void CompleteAll(const Object& target);

/// Advances every tween by this frame's time. For the main loop.
void Update();

}  // namespace Tweens
}  // namespace Engine
