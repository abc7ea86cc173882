/*
 * Plays animation clips as a state machine with one playhead a layer. `UpdateAll` advances the
 * listed animators once a frame: each playhead first takes an open transition, then moves its clip
 * on, firing events as it passes them, and the pose is written at the end if the time has moved.
 * Layers share the channels, which count their holders and give the nodes back what they had when
 * the last one lets go. Events, behaviours and node hooks may call back into the animator at
 * almost any point, so code that runs them compares `Jumps` before and after and stops when
 * another state has taken over.
 */
#include "engine/animation/animator.hpp"

#include <algorithm>
#include <map>
#include <ranges>

#include "engine/animation/animated_property.hpp"
#include "engine/animation/state_behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

/// Covers the rounding in a time that went through a normalised one, or was summed from frame lengths.
constexpr float TimeTolerance = 1e-4f;

// Shared by the animators of the whole program. `OnEnable` adds to the list and `UpdateAll`
// removes from it; the references do not keep an animator alive.
struct RunningAnimators {
    std::vector<Ref<Animator>> All;
    Event<std::string> SoundRequested;
};

// An empty target is the animator's own node and "*" its children. Any other is looked up by the
// binder, and none found gives an empty list.
std::vector<Ref<Node>> FindTargets(Binder& bind, Node& own, const std::string& target) {
    if (target.empty()) return {own};
    if (target == "*") return own.ChildRefs();

    Ref<Node> nearest;
    bind.Optional(target, nearest);
    if (!nearest) return {};
    std::vector<Ref<Node>> all;
    bind.All(target, all);
    // The whole set counts only if the nearest match is in it; otherwise the nearest is taken
    // alone.
    return std::ranges::count(all, nearest) > 0 ? all : std::vector{nearest};
}

}  // namespace

// Where one layer stands. `Layer` and `State` point into the controller, and `State` is null until
// the first `Rewind`, so `Clip` and `Info` must not be called before that.
struct Animator::Playhead {
    const AnimatorLayer* Layer = nullptr;
    const AnimatorState* State = nullptr;
    bool Entered = false;
    /// Within the current pass.
    float Time = 0;
    /// In earlier passes, or since the end.
    float ExtraTime = 0;
    // Index of the first event of this pass that has not been dealt with; the clip's events are
    // sorted by time.
    std::size_t NextEvent = 0;
    // The clip has run out but its state has not been left. This is what opens the transitions
    // that wait for the end.
    bool Ended = false;
    /// Changes at every jump, which tells a loop that a handler has taken over.
    unsigned Jumps = 0;
    /// How often each state of the layer was entered.
    std::vector<unsigned> Visits;
    // Indices into the animator's channels, each at most once, as each adds one to `Holders`.
    std::vector<std::size_t> HeldChannels;
    // Made when a state first needs them and then kept, so a behaviour keeps its members from one
    // visit to the next.
    std::map<const AnimatorState*, std::vector<std::unique_ptr<StateBehaviour>>> Behaviours;

    const AnimationClip& Clip() const { return State->Clip; }
    const AnimationEvent* Pending() const {
        return NextEvent < Clip().Events.size() ? &Clip().Events[NextEvent] : nullptr;
    }
    // Valid only for a state that is an element of this layer's own list.
    std::size_t IndexOf(const AnimatorState& state) const { return &state - Layer->States.data(); }
    // The time since the state was entered: a looping clip of 1 s, a quarter into its third pass,
    // gives 0.25 + 2 = 2.25.
    AnimatorStateInfo Info() const { return {Clip(), Layer->Name, Time + ExtraTime}; }
};

struct Animator::Channel {
    std::vector<AnimatedProperty> Properties;
    /// How many layers hold it.
    int Holders = 0;
};

int AnimatorStateInfo::FullPathHash() const {
    return NameHash(fmt::format("{}.{}", Layer, Clip.Name));
}

// Defined here because the containers of playheads and channels need the complete types above.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Bind(Binder& bind) {
    bind.Attribute("speed", speed);
    bind.Attribute("keepState", keepsStateWhenHidden);
    const Markup& element = bind.Element();
    // Returns with no controller and no playheads; the other methods treat that as an animator
    // without layers or parameters.
    if (element.Tag != "Animator") return bind.Complain("write it as an element, not as a class");

    controller = &AnimatorController::Of(element);
    playheads.resize(controller->Layers.size());
    for (std::size_t i = 0; i < playheads.size(); ++i) {
        playheads[i].Layer = &controller->Layers[i];
        playheads[i].Visits.resize(controller->Layers[i].States.size());
    }
    BindChannels(bind);
    Rewind();
}

void Animator::BindChannels(Binder& bind) {
    std::map<std::string_view, std::vector<Ref<Node>>> targets;
    for (const AnimationChannel& channel : controller->Channels) {
        // Channels with the same target share one lookup, and a missing node is reported at most
        // once.
        const auto [nodes, isNew] = targets.try_emplace(channel.Target);
        if (isNew) nodes->second = FindTargets(bind, GetNode(), channel.Target);
        if (isNew && nodes->second.empty() && !channel.Optional) {
            bind.Complain(fmt::format("the template has no node '{}'", channel.Target));
        }
        // Added even when no node was found: tracks refer to a channel by its index, so this list
        // must match the controller's one for one.
        auto& properties = channels.emplace_back().Properties;
        for (const Ref<Node>& node : nodes->second) {
            // The fields of this node's own components may not be published yet.
            const bool isKnown = node.Get() != &GetNode() || channel.Property != AnimationChannel::Kind::Field;
            // The property is kept even when it is not available now, as `Show` asks again each
            // time.
            if (properties.emplace_back(*node, channel).IsAvailable() || channel.Optional || !isKnown) continue;
            bind.Complain(fmt::format("'{}' lacks the property {} that a track animates", node->Name(), channel.Field));
        }
    }
}

void Animator::OnEnable() {
    // The flag keeps an animator that is switched off and on within a frame from being listed, and
    // so advanced, twice.
    if (!std::exchange(listed, true)) Global<RunningAnimators>().All.emplace_back(this);
    for (Playhead& head : playheads) {
        // A playhead that is still entered goes on where it was, which is how `keepState` survives
        // hiding.
        if (!head.Entered) Enter(head, *head.State, 0);
    }
}

void Animator::OnDisable() {
    // Disabling the component alone, on a node that stays visible, keeps the state and the pose.
    if (!keepsStateWhenHidden && !GetNode().ActiveInHierarchy()) Rewind();
}

// Puts the layers back to their first state without entering it and without telling behaviours
// that the old one was left. `Visits` is kept, because waits compare its counts.
void Animator::Rewind() {
    for (Playhead& head : playheads) {
        ++head.Jumps;
        head.State = &head.Layer->States.front();
        head.Entered = head.Ended = false;
        head.Time = head.ExtraTime = 0;
        head.NextEvent = 0;
        // Holding nothing releases the channels, which restores the nodes.
        Hold(head, {});
    }
    parameters.clear();
    for (const AnimatorParameter& parameter : Parameters()) parameters.push_back(parameter.Default);
}

void Animator::Reset() {
    Rewind();
    for (Playhead& head : playheads) Enter(head, *head.State, 0);
}

// `layer` goes in and out: `AnyLayer` is replaced by the layer that has the state. Callers may use
// it as an index only when the result is not null.
const AnimatorState* Animator::FindState(std::string_view state, int& layer) const {
    if (layer == AnyLayer) layer = LayerOf(state);
    if (HasState(state, layer)) return playheads[layer].Layer->Find(state);
    if (!IsDestroyed()) Log::Error("The animator of {} has no state '{}'", GetNode().Path(), state);
    return nullptr;
}

void Animator::Play(std::string_view state, int layer) {
    const AnimatorState* found = FindState(state, layer);
    if (!found) return;
    Playhead& head = playheads[layer];
    // Asking for a loop that is already running leaves it alone, so this may be called every
    // frame; a state that does not loop, or has ended, starts again.
    if (head.State != found || !found->Clip.Loop || head.Ended) Enter(head, *found, 0);
}

// Restarts even the current state. At 0.5 a clip of 2 s starts at 1 s, and its earlier events do
// not fire.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (const AnimatorState* found = FindState(state, layer)) {
        Enter(playheads[layer], *found, Clamp01(normalizedTime) * found->Clip.Length);
    }
}

Task<> Animator::PlayAndWait(std::string_view state) {
    Play(state);
    // `Play` has already logged an unknown name; asking first keeps the wait from logging it
    // again.
    return HasState(state) ? WaitUntilStateEnds(state) : Task<>();
}

void Animator::Enter(Playhead& head, const AnimatorState& state, float time) {
    const unsigned jump = ++head.Jumps;
    // Cleared before the behaviours run, so that one that plays another state from its exit does
    // not cause a second exit. That inner entry then wins and this one is dropped.
    if (std::exchange(head.Entered, false)) {
        RunBehaviours(head, [&](StateBehaviour& behaviour) { behaviour.OnStateExit(*this); });
        if (jump != head.Jumps) return;
    }

    const auto& events = state.Clip.Events;
    head.State = &state;
    head.Entered = true;
    head.Ended = false;
    head.Time = time;
    head.ExtraTime = 0;
    // Events at the entry time itself are still to come, also when rounding puts them just before
    // it: entering at 0.5 keeps one at 0.49995.
    head.NextEvent = std::ranges::lower_bound(events, time - TimeTolerance, {}, &AnimationEvent::Time) - events.begin();
    ++head.Visits[head.IndexOf(state)];

    // A state that keeps the pose goes on holding the channels of the one before, so nodes its own
    // clip does not animate stay as they were last shown. Otherwise they are restored.
    auto wanted = state.KeepsPose ? head.HeldChannels : std::vector<std::size_t>();
    for (const AnimationTrack& track : state.Clip.Tracks) {
        if (std::ranges::count(wanted, track.Channel) == 0) wanted.push_back(track.Channel);
    }
    Hold(head, std::move(wanted));
    ShowPose();
    // Showing the pose may have run a hook that played another state; the enter call would then
    // come for a state already left.
    if (jump == head.Jumps) RunBehaviours(head, [&](StateBehaviour& behaviour) { behaviour.OnStateEnter(*this); });
}

void Animator::Hold(Playhead& head, std::vector<std::size_t> wanted) {
    // The new channels are counted before the old are released, so one in both lists never drops
    // to 0 and does not flash back to its rest value. From {1, 2} to {2, 3}, channel 2 goes from 1
    // to 2 to 1, while channel 1 reaches 0 and is restored.
    for (const std::size_t index : wanted) ++channels[index].Holders;
    // The new list is in place before anything is restored, as restoring may activate a node whose
    // hook plays another state.
    for (const std::size_t index : std::exchange(head.HeldChannels, std::move(wanted))) {
        if (--channels[index].Holders > 0) continue;
        for (AnimatedProperty& property : channels[index].Properties) property.Restore();
    }
}

void Animator::ShowPose() {
    // Cleared first, so that a change made by a hook during the writing marks the pose again.
    // Layers are written in order: on a shared channel the last one shows.
    poseIsStale = false;
    for (const Playhead& head : playheads) {
        if (!head.Entered) continue;
        const unsigned jump = head.Jumps;
        for (const AnimationTrack& track : head.Clip().Tracks) {
            for (AnimatedProperty& property : channels[track.Channel].Properties) {
                // Showing a node runs its hooks, which may play another state.
                if (jump == head.Jumps) property.Show(track, head.Time);
            }
        }
    }
}

void Animator::RunBehaviours(Playhead& head, const std::function<void(StateBehaviour&)>& call) {
    if (head.State->Behaviours.empty()) return;
    // A handler may enter another state and add its set to the map; a std::map keeps this
    // reference valid through that, and the loop below finishes with the set it began.
    auto& behaviours = head.Behaviours[head.State];
    if (behaviours.empty()) {
        for (const Markup* element : head.State->Behaviours) {
            behaviours.emplace_back(StateBehaviour::Find(element->Tag)())->Read(*element);
        }
    }
    for (const auto& behaviour : behaviours) Guarded([&] { call(*behaviour); });
}

void Animator::UpdateAll() {
    auto& all = Global<RunningAnimators>().All;
    const Clock& clock = Time();
    // The count is taken up front, so animators enabled during the pass start next frame. An index
    // is used because adding them may move the list's storage.
    for (std::size_t i = 0, count = all.size(); i < count; ++i) {
        Animator* animator = all[i].Get();
        if (!animator || !animator->controller) continue;
        Guarded(
            [&] { animator->Advance(animator->controller->Unscaled ? clock.UnscaledDeltaTime() : clock.DeltaTime()); });
    }
    std::erase_if(all, [](const Ref<Animator>& animator) {
        // The flag has to follow the removal, or `OnEnable` would not list the animator again.
        if (animator) animator->listed = animator->IsActiveAndEnabled();
        return !animator || !animator->listed;
    });
}

Event<std::string>& Animator::SoundRequested() {
    return Global<RunningAnimators>().SoundRequested;
}

void Animator::Advance(float seconds) {
    for (Playhead& head : playheads) {
        // A handler of an earlier layer may have disabled the animator.
        if (!IsActiveAndEnabled()) break;
        TakeTransition(head);
        AdvanceClip(head, seconds);
        // A handler may have rewound the animator, leaving this layer in no entered state.
        if (!head.Entered) continue;
        RunBehaviours(head, [&](StateBehaviour& behaviour) { behaviour.OnStateUpdate(*this, head.Info()); });
    }
    if (poseIsStale) ShowPose();
}

// Transitions from any state go before the state's own, and within each list the first that holds
// is taken. `atEnd` admits those that wait for the end of the clip.
const AnimatorTransition* Animator::OpenTransition(const Playhead& head, bool atEnd) const {
    const auto isTrigger = [&](const AnimatorCondition::Term& term) {
        return controller->Parameters[term.Parameter].Type == AnimatorParameter::Kind::Trigger;
    };
    for (const AnimatorTransition& transition : head.Layer->FromAnyState) {
        if (!Holds(transition.Condition)) continue;
        // A value that stays true must not restart its own state every frame.
        if (transition.To != head.Clip().Name || std::ranges::any_of(transition.Condition.Terms, isTrigger))
            return &transition;
    }
    for (const AnimatorTransition& transition : head.State->Transitions) {
        if ((atEnd || !transition.AtEnd) && Holds(transition.Condition)) return &transition;
    }
    return nullptr;
}

void Animator::TakeTransition(Playhead& head) {
    // While the speed is 0 a finished state is not left through its end, but other transitions
    // still work.
    const AnimatorTransition* transition = OpenTransition(head, head.Ended && speed > 0);
    const AnimatorState* next = transition ? head.Layer->Find(transition->To) : nullptr;
    if (!next) return;
    // Only the triggers this transition asked for are used up, and before entering, so one that a
    // handler sets during the entry is not lost.
    for (const auto& term : transition->Condition.Terms) {
        if (controller->Parameters[term.Parameter].Type == AnimatorParameter::Kind::Trigger)
            parameters[term.Parameter] = 0;
    }
    Enter(head, *next, 0);
}

void Animator::AdvanceClip(Playhead& head, float seconds) {
    const unsigned jump = head.Jumps;
    const AnimationClip& clip = head.Clip();
    // Spends the frame's seconds event by event and pass by pass. In a loop of 1 s with an event
    // at 0.5, a frame of 0.7 s from 0.4 uses 0.1 up to the event, 0.5 to the end and leaves the
    // new pass at 0.1.
    while (RateOf(head) > 0 && jump == head.Jumps && IsActiveAndEnabled()) {
        if (const AnimationEvent* event = head.Pending()) {
            // A holding event stays pending with the time stopped at it, and is tested again each
            // frame until its condition no longer holds.
            if (!MoveTowards(head, event->Time, seconds) || IsHolding(*event)) return;
            // Moved on before the event fires, so it cannot fire twice if the handler skips ahead.
            // The pose is shown first, so the handler finds the nodes as they are at the event's
            // time.
            ++head.NextEvent;
            if (poseIsStale) ShowPose();
            Fire(*event);
            continue;
        }
        if (!MoveTowards(head, clip.Length, seconds)) return;
        // A state is left no earlier than the next update, so whoever polls sees its end and can still pause.
        if (!clip.Loop || OpenTransition(head, true)) {
            head.Ended = true;
            // The rest of the frame counts on past the end: with 0.02 s left at a rate of 1, a
            // clip of 1 s reports 1.02, and later frames add to that.
            head.ExtraTime += seconds * RateOf(head);
            return;
        }
        // A loop may have ended for a transition whose condition has since stopped holding; it
        // then goes on.
        head.Ended = false;
        head.ExtraTime += clip.Length;
        head.Time = 0;
        head.NextEvent = 0;
        poseIsStale = true;
    }
}

/// Spends some of the frame's `seconds`; false when they do not reach `time`.
bool Animator::MoveTowards(Playhead& head, float time, float& seconds) {
    const float rate = RateOf(head);
    // A playhead slightly past the target, as the tolerance allows at entry, counts as being
    // there.
    const float distance = std::max(time - head.Time, 0.0f);
    const bool arrives = distance <= seconds * rate + TimeTolerance;
    const float reached = arrives ? time : head.Time + seconds * rate;
    // At rate 2, going from 0.9 to 1.0 with 0.1 s at hand takes 0.05 s and leaves 0.05 s. The rate
    // must be above 0, which the loop in `AdvanceClip` makes sure of.
    seconds = std::max(seconds - distance / rate, 0.0f);
    if (std::exchange(head.Time, reached) != reached && !head.Clip().Tracks.empty()) poseIsStale = true;
    return arrives;
}

float Animator::RateOf(const Playhead& head) const {
    const std::optional<std::size_t> multiplier = head.State->SpeedParameter;
    // A negative parameter stops the clip instead of playing it backwards.
    return multiplier ? speed * std::max(static_cast<float>(parameters[*multiplier]), 0.0f) : speed;
}

void Animator::Fire(const AnimationEvent& event) {
    // The condition is tested at this moment; if it fails, the event is passed over for the rest
    // of this pass.
    if (!Holds(event.Condition)) return;
    switch (event.Type) {
        case AnimationEvent::Kind::Call: GetNode().Send(event.FunctionName, event.Argument); break;
        case AnimationEvent::Kind::CallUpwards: GetNode().SendUpwards(event.FunctionName, event.Argument); break;
        case AnimationEvent::Kind::Sound: SoundRequested().Raise(event.Argument.Text); break;
        // `IsHolding` stops the playhead before such an event fires, so nothing remains to be done
        // here.
        case AnimationEvent::Kind::Hold: break;
    }
}

// The terms must all be true, so a condition without terms holds.
bool Animator::Holds(const AnimatorCondition& condition) const {
    using Test = AnimatorCondition::Term::Test;
    return std::ranges::all_of(condition.Terms, [&](const AnimatorCondition::Term& term) {
        const double value = parameters[term.Parameter];
        switch (term.Comparison) {
            case Test::Equal: return value == term.Value;
            case Test::NotEqual: return value != term.Value;
            case Test::Greater: return value > term.Value;
            case Test::Less: return value < term.Value;
        }
        return false;
    });
}

bool Animator::IsHolding(const AnimationEvent& event) const {
    return event.Type == AnimationEvent::Kind::Hold && Holds(event.Condition);
}

// Jumps to the next call that would fire, but does not fire it: the event stays pending and goes
// off in the next update. Events passed on the way are dropped. A holding event in between ends
// the search, and null means that nothing was moved.
const AnimationEvent* Animator::SkipToNextEvent(int layer) {
    if (!HasLayer(layer)) return nullptr;
    Playhead& head = playheads[layer];
    const auto& events = head.Clip().Events;
    for (std::size_t i = head.NextEvent; i < events.size() && !IsHolding(events[i]); ++i) {
        if (!events[i].IsCall() || !Holds(events[i].Condition)) continue;
        ++head.Jumps;
        head.NextEvent = i;
        head.Time = events[i].Time;
        ShowPose();
        return &events[i];
    }
    return nullptr;
}

// Unlike `SkipToNextEvent`, this fires the calls it passes; sounds are left out. False means there
// was nothing to skip.
bool Animator::SkipToEnd(int layer) {
    if (!HasLayer(layer) || playheads[layer].Clip().Length <= 0 || IsInTransition(layer)) return false;
    Playhead& head = playheads[layer];
    const unsigned jump = ++head.Jumps;
    const float length = head.Clip().Length;
    for (const AnimationEvent* event = head.Pending(); event && event->Time < length; event = head.Pending()) {
        head.Time = event->Time;
        ShowPose();
        if (IsHolding(*event)) return true;
        ++head.NextEvent;
        if (event->IsCall()) Fire(*event);
        // The handler has played another state, so the rest of this clip no longer matters.
        if (jump != head.Jumps) return true;
    }
    // Stops one frame short of the end, so the end itself, with its last events and transitions,
    // comes through a normal update. The maximum keeps a playhead that is already closer from
    // moving back.
    head.Time = std::max(head.Time, length - 1 / AnimationClip::FrameRate);
    ShowPose();
    return true;
}

int Animator::LayerCount() const {
    return static_cast<int>(playheads.size());
}

// Gives -1 when no layer has the state; with several, the first layer wins.
int Animator::LayerOf(std::string_view state) const {
    const auto found = std::ranges::find_if(playheads, [&](const Playhead& head) { return head.Layer->Find(state); });
    return found == playheads.end() ? -1 : static_cast<int>(found - playheads.begin());
}

bool Animator::HasState(std::string_view state, int layer) const {
    if (layer == AnyLayer) return LayerOf(state) >= 0;
    return HasLayer(layer) && playheads[layer].Layer->Find(state);
}

AnimatorStateInfo Animator::CurrentState(int layer) const {
    static const AnimationClip NoClip;
    // A missing layer answers with an empty clip, so `TimeToEvent` finds no event in it and gives
    // none.
    return HasLayer(layer) ? playheads[layer].Info() : AnimatorStateInfo{NoClip};
}

bool Animator::IsInState(std::string_view state, int layer) const {
    if (layer == AnyLayer) layer = LayerOf(state);
    return HasLayer(layer) && playheads[layer].Clip().Name == state;
}

bool Animator::IsInTransition(int layer) const {
    // True between the update in which the clip ended and the one that leaves the state.
    return HasLayer(layer) && playheads[layer].Ended && OpenTransition(playheads[layer], true);
}

std::optional<float> Animator::TimeToEvent(std::string_view functionName, int layer) const {
    const AnimatorStateInfo state = CurrentState(layer);
    const auto found = std::ranges::find(state.Clip.Events, functionName, &AnimationEvent::FunctionName);
    if (found == state.Clip.Events.end()) return std::nullopt;
    // Negative once the event's time is behind.
    return found->Time - state.Time;
}

std::span<const AnimatorParameter> Animator::Parameters() const {
    if (!controller) return {};
    return controller->Parameters;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name);
}

double Animator::GetParameter(std::string_view name) const {
    // An unknown name quietly reads as 0, whereas setting one logs a warning.
    return HasParameter(name) ? parameters[*controller->FindParameter(name)] : 0;
}

void Animator::SetParameter(std::string_view name, double value) {
    if (HasParameter(name)) {
        parameters[*controller->FindParameter(name)] = value;
    } else {
        Log::Warning("The animator of {} has no parameter '{}'", GetNode().Path(), name);
    }
}

Task<> Animator::WaitOnState(std::string_view state, CancellationToken token,
                             std::function<bool(const Playhead&, const AnimatorState&)> isOver) {
    int layer = AnyLayer;
    const AnimatorState* found = FindState(state, layer);
    if (!found) return {};
    return WaitUntil(
        [self = Ref<Animator>(this), layer, found, isOver = std::move(isOver)] {
            if (!self) Log::Info("An animator was destroyed during a wait on its state '{}'", found->Clip.Name);
            return !self || isOver(self->playheads[layer], *found);
        },
        std::move(token));
}

Task<> Animator::WaitUntilStateBegins(std::string_view state, CancellationToken token) {
    return WaitOnState(state, std::move(token),
                       [before = std::optional<unsigned>()](const Playhead& head, const AnimatorState& wanted) mutable {
                           const unsigned visits = head.Visits[head.IndexOf(wanted)];
                           // The count is noted at the first check. A state that is entered and
                           // left again between two checks is still noticed: 2 visits then and 3
                           // now mean that it began.
                           if (!before) before = visits;
                           return head.State == &wanted || visits != *before;
                       });
}

Task<> Animator::WaitUntilStateFinishes(std::string_view state, CancellationToken token) {
    return WaitOnState(state, std::move(token), [this](const Playhead& head, const AnimatorState& wanted) {
        // The end of the clip does not matter here: the wait lasts until the state is left or the
        // node is hidden.
        return head.State != &wanted || !GetNode().ActiveInHierarchy();
    });
}

Task<> Animator::WaitUntilStateEnds(std::string_view state, CancellationToken token) {
    return WaitOnState(state, std::move(token), [this](const Playhead& head, const AnimatorState& wanted) {
        // A loop that goes on does not stay ended, but `ExtraTime` is above 0 from its second
        // pass, so the first full pass ends the wait.
        return head.State != &wanted || head.Ended || head.ExtraTime > 0 || !GetNode().ActiveInHierarchy();
    });
}

REGISTER_COMPONENT(Animator);

}  // namespace Engine
