/*
 * Turns the markup of an animator into an AnimatorController and caches it by the element that
 * defines it, so that elements which only name a definition share one. AnimatorController::Of
 * picks that element and, when it is not cached, runs a ControllerReader, which collects
 * everything in a single controller: inherited animators first, then the element's own parameters,
 * then its layers and states. Conditions and speeds are kept as parameter indices, so a parameter
 * has to be read before the states that use it. A fault in the text is thrown as a Mistake and
 * becomes a complaint at the nearest Attempt, and reading goes on from there.
 */
#include "engine/animation/animator_controller.hpp"

#include <algorithm>
#include <limits>
#include <map>
#include <span>

#include "engine/animation/state_behaviour.hpp"
#include "engine/core/text.hpp"
#include "engine/scene/template_library.hpp"

namespace Engine {
namespace {

using Property = AnimationChannel::Kind;
using WordList = std::span<const std::string_view>;

// Holds the states written directly in the animator as well as those in a layer element without a
// name.
constexpr std::string_view BaseLayer = "Base Layer";
/// Stands for "end" until the clip's length is known.
constexpr float EndOfClip = std::numeric_limits<float>::infinity();
// Bounds both shared animators that build on others and states that are "like" others. Either
// chain can lead back to itself, and the limit turns endless recursion into a complaint.
constexpr int DeepestInheritance = 8;

// Does not derive from std::exception and is caught only in ControllerReader::Attempt, so code
// that can call Reject has to run inside an Attempt.
struct Mistake {
    std::string Problem;
};

template <class... Args>
[[noreturn]] void Reject(fmt::format_string<Args...> format, Args&&... arguments) {
    throw Mistake{fmt::format(format, std::forward<Args>(arguments)...)};
}

template <class T>
T Read(std::string_view text) {
    T value{};
    if (!ParseAttribute(text, value)) Reject("'{}' is not a valid value", text);
    return value;
}

/// Splits at separators that are outside quotes and brackets, and drops what is empty.
std::vector<std::string_view> SplitOutsideBrackets(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    bool quoted = false;
    bool bracketed = false;
    // Goes one step past the text, where a made-up newline closes the last piece.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : '\n';
        if (c == '"') quoted = !quoted;
        // This is a flag and not a depth: the first closing bracket ends the bracketed part,
        // however many were opened.
        if (!quoted && (c == '(' || c == ')')) bracketed = c == '(';
        // A newline splits even inside quotes or brackets, so an unclosed one cannot swallow the
        // lines after it. Split at blanks, "0.5 sound(a b) if x" gives "0.5", "sound(a b)", "if"
        // and "x".
        if (c != '\n' && (quoted || bracketed || !Contains(separators, c))) continue;
        if (const auto piece = text.substr(start, i - start); !IsBlank(piece)) pieces.push_back(piece);
        start = i + 1;
        quoted = bracketed = false;
    }
    return pieces;
}

// Sorts arguments by whether they parse as a number, not by position, and the last of each sort
// wins. "2.6,hit" gives Float 2.6, Int 3 and Text "hit".
Message ReadArguments(std::string_view list) {
    Message message;
    for (const std::string_view argument : SplitOutsideBrackets(list, ",")) {
        if (const auto number = ParseFloat(argument)) {
            message.Float = *number;
            message.Int = RoundToInt(*number);
        } else {
            message.Text = Trim(Trim(argument), "\"");
        }
    }
    return message;
}

/// A word such as "pos" stands for two properties.
std::vector<Property> PropertiesNamed(std::string_view name) {
    static const std::map<std::string_view, std::vector<Property>> Known = {
        {"x", {Property::X}},
        {"y", {Property::Y}},
        {"pos", {Property::X, Property::Y}},
        {"scale", {Property::ScaleX, Property::ScaleY}},
        {"scaleX", {Property::ScaleX}},
        {"scaleY", {Property::ScaleY}},
        {"rotation", {Property::Rotation}},
        {"flip", {Property::Flip}},
        {"shake", {Property::Shake}},
        {"width", {Property::Width}},
        {"height", {Property::Height}},
        {"alpha", {Property::Alpha}},
        {"color", {Property::Color}},
        {"fill", {Property::Fill}},
        {"active", {Property::Active}},
        {"sprite", {Property::Sprite}},
    };
    const auto found = Known.find(name);
    // An unlisted word is not rejected here. It counts as the name of a field, which ReadTrack
    // then stores in the channel.
    return found == Known.end() ? std::vector{Property::Field} : found->second;
}

// Everything but colours and sprites ends up in Value.x, with true and false as 1 and 0.
void ReadKeyValue(AnimationTrack::Key& key, Property property, std::string_view text) {
    if (property == Property::Color) {
        const auto color = Read<Color>(text);
        key.Value = {color.R, color.G, color.B, color.A};
    } else if (property == Property::Sprite) {
        key.Picture = Sprite::Find(text);
        if (!key.Picture) Reject("there is no sprite '{}'", text);
    } else if (text == "true" || text == "false") {
        key.Value.x = text == "true" ? 1 : 0;
    } else {
        const auto pair = Read<Vec2>(ReplaceAll(text, ",", " "));
        // For a word with two properties ReadTrack reads the same keys once for each, and this
        // picks the half that belongs to the property: "pos 0:10,20" puts 10 in the X track and 20
        // in the Y track.
        key.Value.x = property == Property::Y || property == Property::ScaleY ? pair.y : pair.x;
    }
}

// Reads words such as "0:5 linear 1:10". An easing applies to all keys after it until the next
// easing, and the one passed in serves the keys before the first. The result is never empty and
// its times never decrease, which SettleTimes relies on when it takes the last key as the latest.
std::vector<AnimationTrack::Key> ReadKeys(WordList words, Property property, Ease easing) {
    std::vector<AnimationTrack::Key> keys;
    for (const std::string_view word : words) {
        if (const auto named = ParseEase(word)) {
            if (&word == &words.back()) Reject("an easing goes before the keys it leads to");
            easing = *named;
            continue;
        }
        const auto colon = word.find(':');
        const bool timed = colon != std::string_view::npos;
        AnimationTrack::Key key{.Time = timed ? Read<float>(word.substr(0, colon)) : 0, .Easing = easing};
        // Only the first key may leave out its time, which is then 0. Two keys at the same time
        // are allowed.
        if (!keys.empty() && (!timed || key.Time < keys.back().Time)) Reject("the keys are not in order of time");
        ReadKeyValue(key, property, timed ? word.substr(colon + 1) : word);
        keys.push_back(std::move(key));
    }
    if (keys.empty()) Reject("a track needs a key");
    return keys;
}

// Must run once all tracks and events of the state are in, as the length may depend on any of
// them. With a last key at 0.8, an event at 1.2 and one at "end", the clip lasts 1.2 and the "end"
// event moves there; an authored length of 1 moves both events to 1.
void SettleTimes(AnimationClip& clip, std::optional<float> authoredLength) {
    float last = 0;
    for (const AnimationTrack& track : clip.Tracks) last = std::max(last, track.Keys.back().Time);
    for (const AnimationEvent& event : clip.Events) {
        // The infinite placeholder must not count, or it would become the length of the clip.
        if (event.Time != EndOfClip) last = std::max(last, event.Time);
    }
    clip.Length = authoredLength.value_or(last);
    // A clip without length cannot loop, whatever the markup says.
    clip.Loop = clip.Loop && clip.Length > 0;
    for (AnimationEvent& event : clip.Events) event.Time = std::min(event.Time, clip.Length);
    // Stable, so that events at the same time keep the order in which they were written, inherited
    // ones first.
    std::ranges::stable_sort(clip.Events, {}, &AnimationEvent::Time);
}

class ControllerReader {
public:
    // Good for one call, as the controller is moved out at the end. Targets are checked only after
    // everything is read, because a transition may lead to a state written further down. It has to
    // be in the same layer; an unknown one is complained about but the transition stays.
    AnimatorController Build(const Markup& element) {
        ReadAnimator(element, 0);
        for (const AnimatorLayer& layer : controller.Layers) {
            for (const AnimatorState& state : layer.States) {
                for (const AnimatorTransition& transition : state.Transitions) {
                    if (layer.Find(transition.To)) continue;
                    element.Complain(
                        fmt::format("'{}' leads to the unknown state '{}'", state.Clip.Name, transition.To));
                }
            }
        }
        return std::move(controller);
    }

private:
    // What the action did before it failed is kept. The size of the action therefore decides how
    // much a mistake costs: one line of a state, or the whole state.
    static void Attempt(const Markup& element, std::string_view context, const auto& action) {
        try {
            action();
        } catch (const Mistake& mistake) {
            element.Complain(fmt::format("{}: {}", Trim(context), mistake.Problem));
        }
    }

    // The named animators are read into the same controller before the element's own content, so
    // its states can replace the inherited ones, build on them and test their parameters.
    void ReadAnimator(const Markup& element, int depth) {
        for (const std::string_view name : Words(element.Get("controller"))) {
            const Markup* shared = Global<TemplateLibrary>().FindDefinition(name);
            if (shared && shared->Tag == "Animator" && depth < DeepestInheritance) {
                ReadAnimator(*shared, depth + 1);
            } else {
                element.Complain(fmt::format("there is no usable animator '{}'", name));
            }
        }
        Attempt(element, "Animator", [&] {
            // Assigned only when written, so that an inherited setting survives.
            if (element.Find("unscaled")) controller.Unscaled = Read<bool>(element.Get("unscaled"));
            ReadParameters(element.Get("triggers"), AnimatorParameter::Kind::Trigger);
            ReadParameters(element.Get("bools"), AnimatorParameter::Kind::Bool);
            ReadParameters(element.Get("ints"), AnimatorParameter::Kind::Int);
            ReadParameters(element.Get("floats"), AnimatorParameter::Kind::Float);
        });
        for (const Markup& child : element.Children) {
            if (child.Tag != "layer") {
                ReadStates(child, BaseLayer);
                continue;
            }
            for (const Markup& state : child.Children) ReadStates(state, child.Get("name", BaseLayer));
        }
    }

    // Takes words such as "ammo=3" or "armed=true"; without a value the parameter starts at 0.
    void ReadParameters(std::string_view list, AnimatorParameter::Kind kind) {
        for (const std::string_view word : Words(list)) {
            const auto equals = word.find('=');
            const auto initial = equals == std::string_view::npos ? "0" : word.substr(equals + 1);
            const double value = initial == "true" ? 1 : initial == "false" ? 0 : Read<float>(initial);
            controller.Parameters.push_back({std::string(word.substr(0, equals)), kind, value});
        }
    }

    // Creates the layer on first use. A name that an inherited animator already used gives that
    // same layer, so the states join it.
    AnimatorLayer& LayerNamed(std::string_view name) {
        const auto found = std::ranges::find(controller.Layers, name, &AnimatorLayer::Name);
        return found != controller.Layers.end() ? *found : controller.Layers.emplace_back(std::string(name));
    }

    /// One element may define several states alike. A name that is taken replaces the earlier state.
    void ReadStates(const Markup& element, std::string_view layerName) {
        Attempt(element, element.Get("name", element.Tag), [&] {
            CheckIsState(element);
            // Read before the layer is looked up, so a rejected state does not leave an empty
            // layer behind.
            AnimatorState state = ReadState(element);
            AnimatorLayer& layer = LayerNamed(layerName);
            for (const std::string_view name : Words(element.Get("name"))) {
                state.Clip.Name = name;
                // Recorded only after ReadState, so that a state which is "like" its own name
                // finds the one it replaces and not itself. The name alone is the key, so "like"
                // also reaches states of other layers.
                sources[state.Clip.Name].push_back(&element);
                // A replacement takes over the slot of the earlier state, which leaves the order
                // of the layer's states as it was.
                const AnimatorState* earlier = layer.Find(name);
                (earlier ? layer.States[earlier - layer.States.data()] : layer.States.emplace_back()) = state;
                if (!element.Find("on")) continue;
                layer.FromAnyState.push_back({state.Clip.Name, ReadCondition(Words(element.Get("on")))});
            }
        });
    }

    static void CheckIsState(const Markup& element) {
        static constexpr std::string_view Known[] = {"name", "length", "loop", "next", "on",
                                                     "like", "keep",   "ease", "speed"};
        if (element.Tag != "state" || IsBlank(element.Get("name"))) Reject("expected a state with a name");
        for (const MarkupAttribute& attribute : element.Attributes) {
            if (std::ranges::count(Known, attribute.Name) == 0) Reject("unknown attribute '{}'", attribute.Name);
        }
    }

    // Length and "next" wait in Timing until the whole "like" chain is read: the nearest value
    // wins, and a state gets one transition from "next" instead of one for every ancestor.
    AnimatorState ReadState(const Markup& element) {
        AnimatorState state;
        Timing timing;
        AddToState(state, timing, element, 0);
        if (!timing.Next.empty()) state.Transitions.push_back({.To = timing.Next, .AtEnd = true});
        SettleTimes(state.Clip, timing.Length);
        return state;
    }

    struct Timing {
        std::optional<float> Length;
        std::string Next;
    };

    // Applies the markup of the states named in "like" first and then the element's own on top.
    // Attributes override, while events, transitions and behaviours add up. The text of the
    // earlier state is read again instead of copying its finished clip, so its "end" events still
    // move to the new state's length.
    void AddToState(AnimatorState& state, Timing& timing, const Markup& element, int depth) {
        for (const std::string_view name : Words(element.Get("like"))) {
            AddToState(state, timing, EarlierState(name, element, depth), depth + 1);
        }
        if (element.Find("length")) timing.Length = Read<float>(element.Get("length"));
        if (element.Find("next")) timing.Next = element.Get("next");
        if (element.Find("loop")) state.Clip.Loop = Read<bool>(element.Get("loop"));
        if (element.Find("keep")) state.KeepsPose = Read<bool>(element.Get("keep"));
        if (element.Find("speed")) state.SpeedParameter = FloatParameter(element.Get("speed"));
        const auto easing = ParseEase(element.Get("ease", "linear"));
        if (!easing) Reject("unknown easing '{}'", element.Get("ease"));

        for (const std::string_view line : SplitOutsideBrackets(element.Text, ";")) {
            // A bad line costs only itself, while a bad attribute or behaviour drops the whole
            // state. The carriage return counts as a blank for text with Windows line ends.
            Attempt(element, line, [&] { ReadLine(state, SplitOutsideBrackets(line, " \t\r"), *easing); });
        }
        for (const Markup& child : element.Children) {
            if (!StateBehaviour::Find(child.Tag)) Reject("unknown behaviour '{}'", child.Tag);
            // Keeps a pointer into the markup, which therefore has to outlive the controller.
            state.Behaviours.push_back(&child);
        }
    }

    /// The last state of that name written before `element`, which may be the one it replaces.
    const Markup& EarlierState(std::string_view name, const Markup& element, int depth) {
        const auto& written = sources[std::string(name)];
        // An element not yet recorded under this name is not found, and the step back from the end
        // gives the latest state. A recorded one gives its predecessor: when the second "Idle" is
        // "like" Idle, a later state built on it goes on to the first "Idle" instead of circling.
        const auto own = std::ranges::find(written, &element);
        if (own == written.begin() || depth > DeepestInheritance) Reject("there is no earlier state '{}'", name);
        return **std::prev(own);
    }

    void ReadLine(AnimatorState& state, WordList words, Ease easing) {
        if (words.size() < 2) Reject("expected a track, an event or a transition");
        // Tested first because a transition may also begin with "end", as in "end -> Idle", and
        // would otherwise be taken for an event.
        if (words[words.size() - 2] == "->") {
            state.Transitions.push_back(ReadTransition(words));
        } else if (words[0] == "end" || ParseFloat(words[0])) {
            state.Clip.Events.push_back(ReadEvent(words));
        } else {
            for (const std::string& address : Split(words[0], ',')) {
                ReadTrack(state.Clip, address, words.subspan(1), easing);
            }
        }
    }

    AnimatorTransition ReadTransition(WordList words) const {
        // Without a leading "if" the transition waits for the end of the clip. "if armed -> Draw"
        // can be taken earlier, while "-> Idle" and "end if armed -> Draw" cannot.
        AnimatorTransition transition{.To = std::string(words.back()), .AtEnd = words[0] != "if"};
        transition.Condition = ReadIf(words.first(words.size() - 2).subspan(words[0] == "end" ? 1 : 0));
        return transition;
    }

    // Reads, for example, "0.4 ^Hit(2) if armed": time 0.4, a call upwards of Hit with the
    // argument 2, and a condition on armed. There must be no blank before the bracket, or the
    // argument would be read as the start of the condition.
    AnimationEvent ReadEvent(WordList words) const {
        AnimationEvent event{.Time = words[0] == "end" ? EndOfClip : Read<float>(words[0])};
        std::string_view name = words[1];
        if (const auto bracket = name.find('('); bracket != std::string_view::npos) {
            if (!name.ends_with(')')) Reject("a bracket is not closed");
            event.Argument = ReadArguments(name.substr(bracket + 1, name.size() - bracket - 2));
            name = name.substr(0, bracket);
        }
        if (name == "sound") event.Type = AnimationEvent::Kind::Sound;
        if (name == "hold") event.Type = AnimationEvent::Kind::Hold;
        if (name.starts_with('^')) event.Type = AnimationEvent::Kind::CallUpwards;
        event.FunctionName = TrimStart(name, "^");
        event.Condition = ReadIf(words.subspan(2));
        // Without terms there would be nothing for the hold to wait for.
        if (name == "hold" && event.Condition.Terms.empty()) Reject("a hold needs a condition");
        return event;
    }

    std::size_t FloatParameter(std::string_view name) const {
        const auto index = controller.FindParameter(name);
        if (!index || controller.Parameters[*index].Type != AnimatorParameter::Kind::Float) {
            Reject("the float parameter '{}' is not declared", name);
        }
        return *index;
    }

    AnimatorCondition ReadIf(WordList words) const {
        if (words.empty()) return {};
        if (words[0] != "if" || words.size() < 2) Reject("expected 'if' and a condition, not '{}'", words[0]);
        return ReadCondition(words.subspan(1));
    }

    AnimatorCondition ReadCondition(WordList words) const {
        AnimatorCondition condition;
        for (const std::string_view word : words) condition.Terms.push_back(ReadTerm(word));
        return condition;
    }

    AnimatorCondition::Term ReadTerm(std::string_view word) const {
        using Test = AnimatorCondition::Term::Test;
        // Order matters: "=" is also found in "ammo!=3" and would give the parameter name "ammo!".
        // There is no ">=", and "ammo>=3" is rejected because no parameter is called "ammo>".
        static constexpr std::pair<std::string_view, Test> Signs[] = {
            {"!=", Test::NotEqual}, {"=", Test::Equal}, {">", Test::Greater}, {"<", Test::Less}};
        const auto parameter = [&](std::string_view name) {
            const auto index = controller.FindParameter(name);
            if (!index) Reject("the parameter '{}' is not declared", name);
            return *index;
        };
        for (const auto& [sign, test] : Signs) {
            const auto at = word.find(sign);
            if (at == std::string_view::npos) continue;
            return {parameter(word.substr(0, at)), test, Read<float>(word.substr(at + sign.size()))};
        }
        // Without a sign the value is compared with 0: "armed" means not equal to 0 and "!armed"
        // equal to 0.
        const bool negated = word.starts_with('!');
        return {parameter(word.substr(negated ? 1 : 0)), negated ? Test::Equal : Test::NotEqual, 0};
    }

    void ReadTrack(AnimationClip& clip, std::string_view address, WordList words, Ease easing) {
        // Only the last dot splits, so "body.arm.x" is the property x of "body.arm". Without a
        // dot, npos + 1 wraps to 0 and the whole address is the property. A question mark after
        // the target, as in "hat?.alpha", marks the channel as optional.
        const auto dot = address.rfind('.');
        const std::string_view target = dot == std::string_view::npos ? "" : address.substr(0, dot);
        const std::string_view name = address.substr(dot + 1);
        for (const Property property : PropertiesNamed(name)) {
            if (property == Property::Active && target.empty()) Reject("an animator cannot hide its own node");
            auto keys = ReadKeys(words, property, easing);
            const std::size_t channel = ChannelIndex({.Target = TrimEnd(target, "?"),
                                                      .Property = property,
                                                      .Field = std::string(property == Property::Field ? name : ""),
                                                      .Optional = target.ends_with('?')});
            // A clip has at most one track for a channel, so a state can override a track it got
            // through "like". The keys are read before this, so a faulty line leaves the earlier
            // track in place.
            std::erase_if(clip.Tracks, [&](const AnimationTrack& track) { return track.Channel == channel; });
            clip.Tracks.push_back({channel, std::move(keys)});
        }
    }

    // Channels are shared by all clips of the controller and only ever appended, so indices
    // already stored in tracks stay valid.
    std::size_t ChannelIndex(const AnimationChannel& channel) {
        auto& channels = controller.Channels;
        const std::size_t index = std::ranges::find(channels, channel) - channels.begin();
        if (index == channels.size()) channels.push_back(channel);
        return index;
    }

    AnimatorController controller;
    std::map<std::string, std::vector<const Markup*>> sources;
};

struct ControllerCache {
    std::map<const Markup*, AnimatorController> ByElement;
};

/// The shared definition when the element only names one, so that all its users have the same controller.
const Markup& DefiningElement(const Markup& element) {
    static constexpr std::string_view OwnSettings[] = {"unscaled", "triggers", "bools", "ints", "floats"};
    // An element that adds states or settings of its own needs its own controller. One that does
    // not and names a single shared animator is served by that animator's cached controller.
    const bool addsNothing =
        element.Children.empty() && std::ranges::none_of(OwnSettings, [&](auto name) { return element.Find(name); });
    const Markup* shared = addsNothing ? Global<TemplateLibrary>().FindDefinition(element.Get("controller")) : nullptr;
    return shared && shared->Tag == "Animator" ? *shared : element;
}

}  // namespace

int NameHash(std::string_view name) {
    // The standard promises equal hashes only within one run of the program, so the value is not
    // fit for saving. It may be negative, and different names may share it.
    return static_cast<int>(std::hash<std::string_view>{}(name));
}

// The pointer leads into States and lasts only until that list changes.
const AnimatorState* AnimatorLayer::Find(std::string_view state) const {
    const auto found = std::ranges::find_if(States, [&](const auto& other) { return other.Clip.Name == state; });
    return found == States.end() ? nullptr : &*found;
}

// The reference stays valid when more controllers are added, as a std::map does not move its
// entries. The key is the element's address, so later changes to the markup have no effect, and
// mistakes in a definition are reported when it is first built and not for each user.
const AnimatorController& AnimatorController::Of(const Markup& element) {
    const Markup& definition = DefiningElement(element);
    auto& cache = Global<ControllerCache>().ByElement;
    const auto found = cache.find(&definition);
    if (found != cache.end()) return found->second;
    return cache.emplace(&definition, ControllerReader().Build(definition)).first->second;
}

std::optional<std::size_t> AnimatorController::FindParameter(std::string_view name) const {
    const auto found = std::ranges::find(Parameters, name, &AnimatorParameter::Name);
    if (found == Parameters.end()) return std::nullopt;
    return found - Parameters.begin();
}

}  // namespace Engine
