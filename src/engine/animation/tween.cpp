/*
 * Plays tweens from one global list, which `Tweens::Update` walks once a frame. A handle only
 * changes the shared state behind it; `Advance` turns the frame's time into a `Seek`, which works
 * out the loop pass and has the subclass show that moment. A property tween then applies eased
 * progress, while a sequence seeks or finishes the tweens it holds, which the global list no
 * longer drives. Dead tweens are released at the end of an update, because their callbacks may
 * hold handles that would keep them in memory.
 */
#include "engine/animation/tween.hpp"

#include <algorithm>
#include <ranges>
#include <utility>

namespace Engine {
namespace Detail {

/// What the handles of one tween share. Times are in seconds; `elapsed` counts the delay too.
class TweenState {
public:
    explicit TweenState(std::shared_ptr<Lifetime> target) : Target(std::move(target)) {}
    virtual ~TweenState() = default;

    std::shared_ptr<Lifetime> Target;
    Ease Easing = Ease::OutQuad;
    LoopType Looping = LoopType::Restart;
    int Loops = 1;
    double Delay = 0;
    double Duration = 0;
    float TimeScale = 1;
    Action Completed;
    Action Updated;
    bool Unscaled = false;
    bool Reusable = false;
    bool Nested = false;
    bool Playing = true;
    bool Killed = false;
    bool Complete = false;

    bool IsAlive() const { return !Killed && !Target->Destroyed; }
    bool IsEndless() const { return Loops < 0; }
    /// An endless loop counts as one pass.
    double Length() const { return Delay + Duration * std::max(Loops, 1); }

    void Advance(double step) {
        const double time = elapsed + step * TimeScale;
        if (!IsEndless() && time >= Length() - Tolerance) {
            Finish();
        } else if (Seek(time, true) && time >= Delay) {
            Call(Updated);
        }
    }

    void Finish() {
        // A false `Seek` means that a callback has killed or moved the tween, so it must not be
        // marked complete. `Complete` is set before the handlers run, so a handler that calls this
        // again does nothing.
        if (Complete || !Seek(Length(), true)) return;
        Complete = true;
        Playing = false;
        Call(Updated);
        Call(Completed);
        // Only now, so that the handler can still rewind or restart it.
        if (!Playing && !Reusable && !Nested) Killed = true;
    }

    /// False when a callback on the way killed the tween or moved it elsewhere.
    bool Seek(double time, bool withCallbacks) {
        // Each seek or rewind takes a new number. If a callback rewinds or seeks this tween, the
        // number no longer matches and the outer seek gives up instead of overwriting the new
        // position.
        const unsigned thisSeek = ++seeks;
        elapsed = time;
        if (time < Delay - Tolerance) return true;

        const double played = std::max(time - Delay, 0.0);
        // The end needs its own case: with a delay of 1, a duration of 2 and 3 loops, time 7 would
        // divide into pass 3, but the last is pass 2, shown at its full 2 seconds. Time 4.5 gives
        // 3.5 played, so pass 1 at 1.5. An endless tween matches only at exactly one pass, which
        // is where `JumpToEnd` sends it.
        const bool atEnd = Duration <= 0 || (time == Length() || (!IsEndless() && time > Length()));
        const int targetPass = atEnd ? std::max(Loops, 1) - 1 : static_cast<int>(played / Duration);
        while (pass < targetPass) {
            // A long frame may span several passes. Each is played to its end, so that no callback
            // inside it is skipped.
            ShowPass(Duration, withCallbacks);
            if (Interrupted(thisSeek)) return false;
            // Only a restarting loop goes back to the start values here; a ping-pong one turns
            // round where it stands.
            if (Looping == LoopType::Restart) Reset();
            ++pass;
        }
        pass = targetPass;
        ShowPass(atEnd ? Duration : played - pass * Duration, withCallbacks);
        return !Interrupted(thisSeek);
    }

    void Rewind() {
        // Makes a seek that is still under way stop at its next check.
        ++seeks;
        elapsed = 0;
        pass = 0;
        Complete = false;
        Reset();
    }

    /// Lets go of the callbacks, which may hold the tween's own handle.
    virtual void Release() {
        Killed = true;
        Completed = nullptr;
        Updated = nullptr;
    }

protected:
    /// Frame lengths are summed in floating point: a tween of whole frames must not run one over.
    static constexpr double Tolerance = 1e-6;

    virtual void Show(double time, bool withCallbacks) = 0;
    /// Puts back the start values, if they were ever left.
    virtual void Reset() = 0;

    bool Interrupted(unsigned seek) const { return seek != seeks || !IsAlive(); }

    /// By value, since a handler may replace itself.
    void Call(Action handler) const {
        // The target is checked at each call, since the update handler may destroy it before the
        // completion handler is due.
        if (handler && !Target->Destroyed) Guarded(handler, Target.get());
    }

    unsigned seeks = 0;

private:
    void ShowPass(double time, bool withCallbacks) {
        // Odd passes of a ping-pong run mirrored and without callbacks: with a duration of 2, 0.5
        // into pass 1 shows the moment 1.5. Two loops therefore end on the start values.
        const bool backwards = Looping == LoopType::PingPong && pass % 2 == 1;
        Show(backwards ? Duration - time : time, withCallbacks && !backwards);
    }

    double elapsed = 0;
    int pass = 0;
};

}  // namespace Detail

namespace {

using Detail::TweenState;

class PropertyTween : public TweenState {
public:
    PropertyTween(std::shared_ptr<Lifetime> target, std::function<Tweens::Applier()> start)
        : TweenState(std::move(target)), begin(std::move(start)) {}

    void Release() override {
        TweenState::Release();
        begin = nullptr;
        apply = nullptr;
    }

private:
    void Show(double time, bool) override {
        // The start value is read at the first show, which `Seek` holds back until the delay is
        // over. The applier is then kept, so later passes and rewinds use the same start value.
        if (!apply) apply = begin();
        apply(Eased(Easing, Duration > 0 ? static_cast<float>(time / Duration) : 1));
    }

    void Reset() override {
        if (apply) apply(0);
    }

    std::function<Tweens::Applier()> begin;
    Tweens::Applier apply;
};

// A tween whose duration grows with its contents and whose progress is a position on their common
// time line.
class SequenceState : public TweenState {
public:
    using TweenState::TweenState;

    double LastAppendedAt = 0;

    // `Nested` makes the global update leave the tween alone, and keeps it alive after completion
    // so that another pass can rewind it. Its length is measured here, so its delay and loops must
    // already be set; an endless one counts as one pass.
    void Add(double at, std::shared_ptr<TweenState> tween) {
        tween->Nested = true;
        Duration = std::max(Duration, at + tween->Length());
        // Entries stay sorted by start, which lets `Show` stop at the first one that is not yet
        // due. A new entry goes behind those with an equal start, so callbacks at the same moment
        // run in the order they were added.
        entries.insert(std::ranges::upper_bound(entries, at, {}, &Entry::Start), {at, std::move(tween)});
    }

    void Release() override {
        TweenState::Release();
        for (const Entry& entry : std::exchange(entries, {})) entry.Tween->Release();
    }

private:
    struct Entry {
        double Start;
        std::shared_ptr<TweenState> Tween;
    };

    void Show(double time, bool withCallbacks) override {
        // Going back, as in a mirrored pass, rewinds all entries and then seeks forward again:
        // from 1.5 to 1.2, an entry that starts at 1.3 is left at its start values.
        if (time < shown) Reset();
        shown = time;
        const unsigned thisSeek = seeks;
        // By index and by value: a callback may add to the sequence.
        for (std::size_t i = 0; i < entries.size() && !Interrupted(thisSeek); ++i) {
            const Entry entry = entries[i];
            if (entry.Start > time + Tolerance) break;
            // A completed entry has had its callbacks and is passed over until a rewind clears it.
            if (entry.Tween->IsAlive() && !entry.Tween->Complete)
                ShowEntry(*entry.Tween, time - entry.Start, withCallbacks);
        }
    }

    void ShowEntry(TweenState& tween, double time, bool withCallbacks) const {
        const bool over = time >= tween.Length() - Tolerance;
        // Only a pass with callbacks marks the entry complete. A silent one just shows the end
        // values, so the completion handler does not run.
        if (over && withCallbacks) {
            tween.Finish();
        } else if (tween.Seek(over ? tween.Length() : time, withCallbacks) && withCallbacks) {
            Call(tween.Updated);
        }
    }

    void Reset() override {
        shown = 0;
        // Last to first, so that the earliest start value wins: if one tween moves x from 0 to 1
        // and the next from 1 to 2, x goes to 1 and then to 0.
        for (const Entry& entry : entries | std::views::reverse) {
            if (entry.Tween->IsAlive()) entry.Tween->Rewind();
        }
    }

    std::vector<Entry> entries;
    double shown = 0;
};

struct RunningTweens {
    std::vector<std::shared_ptr<TweenState>> All;

    // A callback may hold its own tween's handle, a cycle that shared pointers never free by
    // themselves.
    ~RunningTweens() {
        for (const auto& tween : All) tween->Release();
    }
};

std::shared_ptr<TweenState> Start(std::shared_ptr<TweenState> tween) {
    Global<RunningTweens>().All.push_back(tween);
    return tween;
}

// The cast is unchecked. It holds because a `Sequence` gets its state from its own constructor,
// and callers test `IsActive` first.
SequenceState& AsSequence(TweenState& state) {
    return static_cast<SequenceState&>(state);
}

}  // namespace

Tween Tween::SetEase(Ease ease) const {
    if (IsActive()) state->Easing = ease;
    return *this;
}

Tween Tween::SetDelay(Seconds delay) const {
    if (IsActive()) state->Delay = std::max(delay.count(), 0.0);
    return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
    if (!IsActive()) return *this;
    // Any negative count is endless; 0 plays one pass, just as 1 does.
    state->Loops = count;
    state->Looping = type;
    return *this;
}

Tween Tween::SetTimeScale(float scale) const {
    // At zero the tween stands still; time cannot run backwards.
    if (IsActive()) state->TimeScale = std::max(scale, 0.0f);
    return *this;
}

Tween Tween::SetUnscaled() const {
    if (IsActive()) state->Unscaled = true;
    return *this;
}

Tween Tween::SetReusable() const {
    if (IsActive()) state->Reusable = true;
    return *this;
}

Tween Tween::OnComplete(Action handler) const {
    if (IsActive()) state->Completed = std::move(handler);
    return *this;
}

Tween Tween::OnUpdate(Action handler) const {
    if (IsActive()) state->Updated = std::move(handler);
    return *this;
}

bool Tween::IsActive() const {
    return state && state->IsAlive();
}

bool Tween::IsPlaying() const {
    return IsActive() && state->Playing;
}

bool Tween::IsComplete() const {
    // Asks the state even when the tween is dead, since an ordinary tween is killed as soon as it
    // completes.
    return state && state->Complete;
}

bool Tween::IsLooping() const {
    return state && (state->IsEndless() || state->Loops > 1);
}

void Tween::Play() const {
    if (IsActive() && !state->Complete) state->Playing = true;
}

void Tween::Pause() const {
    if (IsActive()) state->Playing = false;
}

void Tween::Rewind() const {
    if (!IsActive()) return;
    state->Playing = false;
    state->Rewind();
}

void Tween::Restart() const {
    Rewind();
    Play();
}

void Tween::JumpToEnd() const {
    if (!IsActive()) return;
    state->Playing = false;
    // This does not mark the tween complete, so a later `Play` finishes a finite one at the next
    // update, handlers included.
    state->Seek(state->Length(), false);
}

void Tween::Complete() const {
    if (IsActive() && !state->IsEndless()) state->Finish();
}

void Tween::Kill() const {
    // Only a mark, as this may be called from one of the tween's own callbacks; the callbacks are
    // released later.
    if (state) state->Killed = true;
}

Task<> Tween::Finished() const {
    if (!state) return {};
    return WaitUntil([tween = state] {
        // Completion is tested first, so a target destroyed after the end does not cancel the
        // wait.
        if (!tween->Complete && tween->Target->Destroyed) throw Cancelled{};
        return tween->Complete || tween->Killed;
    });
}

Sequence::Sequence(const Object& owner) : Tween(Start(std::make_shared<SequenceState>(owner.GetLifetime()))) {}

Sequence Sequence::Append(const Tween& tween) const {
    // After appending 2 seconds to an empty sequence, joining 3 seconds also starts at 0 and
    // stretches the duration to 3, where the next append begins.
    if (IsActive()) AsSequence(*state).LastAppendedAt = state->Duration;
    return Join(tween);
}

Sequence Sequence::Join(const Tween& tween) const {
    return IsActive() ? Insert(Seconds(AsSequence(*state).LastAppendedAt), tween) : *this;
}

Sequence Sequence::Insert(Seconds at, const Tween& tween) const {
    if (IsActive() && tween.IsActive()) AsSequence(*state).Add(at.count(), tween.state);
    return *this;
}

Sequence Sequence::AppendInterval(Seconds interval) const {
    if (!IsActive()) return *this;
    AsSequence(*state).LastAppendedAt = state->Duration;
    state->Duration += interval.count();
    return *this;
}

Sequence Sequence::AppendCallback(Action callback) const {
    if (!IsActive()) return *this;
    AsSequence(*state).LastAppendedAt = state->Duration;
    return InsertCallback(Seconds(state->Duration), std::move(callback));
}

Sequence Sequence::InsertCallback(Seconds at, Action callback) const {
    if (!IsActive()) return *this;
    // A callback is an empty sequence of length 0, which finishes as soon as the time line reaches
    // it. It is never in the global list; its entry alone keeps it alive.
    auto moment = std::make_shared<SequenceState>(state->Target);
    moment->Completed = std::move(callback);
    AsSequence(*state).Add(at.count(), std::move(moment));
    return *this;
}

namespace Tweens {

Tween Custom(const Object& target, Seconds duration, std::function<Applier()> begin) {
    auto tween = std::make_shared<PropertyTween>(target.GetLifetime(), std::move(begin));
    tween->Duration = std::max(duration.count(), 0.0);
    return Tween(Start(std::move(tween)));
}

Tween Value(const Object& owner, float from, float to, Seconds duration, std::function<void(float)> apply) {
    return Custom(owner, duration, [=] { return [=](float t) { apply(std::lerp(from, to, t)); }; });
}

Tween After(const Object& owner, Seconds delay, Action callback) {
    return Sequence(owner).AppendInterval(delay).OnComplete(std::move(callback));
}

std::vector<Tween> Of(const Object& target) {
    std::vector<Tween> found;
    for (const auto& tween : Global<RunningTweens>().All) {
        if (tween->Target == target.GetLifetime() && tween->IsAlive() && !tween->Nested) found.emplace_back(tween);
    }
    return found;
}

void KillAll(const Object& target) {
    for (const Tween& tween : Of(target)) tween.Kill();
}

void CompleteAll(const Object& target) {
    // `Of` returns handles of its own, so completion handlers may start tweens and grow the global
    // list during this loop.
    for (const Tween& tween : Of(target)) tween.Complete();
}

void Update() {
    auto& all = Global<RunningTweens>().All;
    const Clock& clock = Time();
    // Tweens that handlers start now wait for the next update.
    for (std::size_t i = 0, count = all.size(); i < count; ++i) {
        // The reference stays good when a handler makes the list grow: the list holds pointers,
        // and nothing is erased until the loop is over.
        TweenState& tween = *all[i];
        if (!tween.IsAlive() || !tween.Playing || tween.Nested) continue;
        try {
            tween.Advance(tween.Unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime());
        } catch (...) {
            // A tween whose callback throws is stopped, and the others still get their update.
            tween.Killed = true;
            ReportFailure(tween.Target.get());
        }
    }
    std::erase_if(all, [](const auto& tween) {
        // The sequence has its own share, so a nested tween leaves the list without being
        // released.
        if (tween->Nested) return true;
        if (tween->IsAlive()) return false;
        tween->Release();
        return true;
    });
}

}  // namespace Tweens
}  // namespace Engine
