#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/easing.hpp"
#include "engine/render/sprite.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

struct Markup;

/// The hash of a parameter's or state's name, or of "Layer.State".
int NameHash(std::string_view name);

struct AnimatorParameter {
    enum class Kind { Float, Int, Bool, Trigger };

    std::string Name;
    Kind Type = Kind::Trigger;
    double Default = 0;
};

/// Holds when all its terms do.
struct AnimatorCondition {
    struct Term {
        enum class Test { Equal, NotEqual, Greater, Less };

        std::size_t Parameter = 0;
        Test Comparison = Test::NotEqual;
        double Value = 0;
    };

    std::vector<Term> Terms;
};

/// One property of the nodes that one id names.
struct AnimationChannel {
    enum class Kind {
        X,
        Y,
        ScaleX,
        ScaleY,
        Rotation,
        Flip,
        Shake,
        Width,
        Height,
        Alpha,
        Color,
        Fill,
        Active,
        Sprite,
        Field
    };

    /// Empty for the animator's own node, "*" for each of its children.
    std::string Target;
    Kind Property = Kind::Field;
    std::string Field;
    bool Optional = false;

    bool operator==(const AnimationChannel&) const = default;
};

struct AnimationTrack {
    struct Key {
        float Time = 0;
        /// How the value gets here from the key before.
        Ease Easing = Ease::Linear;
        /// A number is in `x`.
        Vec4 Value{};
        Sprite Picture;
    };

    std::size_t Channel = 0;
    std::vector<Key> Keys;
};

/// Something that happens at one moment of a clip.
struct AnimationEvent {
    enum class Kind { Call, CallUpwards, Sound, Hold };

    float Time = 0;
    std::string FunctionName;
    Message Argument;
    Kind Type = Kind::Call;
    AnimatorCondition Condition;

    bool IsCall() const { return Type == Kind::Call || Type == Kind::CallUpwards; }
};

struct AnimationClip {
    static constexpr float FrameRate = 60;

    std::string Name;
    /// Seconds at speed 1.
    float Length = 0;
    bool Loop = false;
    std::vector<AnimationTrack> Tracks;
    /// In order of time; those of one moment as written.
    std::vector<AnimationEvent> Events;
};

struct AnimatorTransition {
    std::string To;
    AnimatorCondition Condition;
    bool AtEnd = false;
};

/// A state plays the clip of the same name.
struct AnimatorState {
    AnimationClip Clip;
    /// What the state before left on show stays, instead of going back to the template's values.
    bool KeepsPose = false;
    /// A float parameter that multiplies the animator's speed while this state plays.
    std::optional<std::size_t> SpeedParameter;
    std::vector<AnimatorTransition> Transitions;
    std::vector<const Markup*> Behaviours;
};

struct AnimatorLayer {
    std::string Name;
    /// The first is the default.
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> FromAnyState;

    const AnimatorState* Find(std::string_view state) const;
};

/// What an `<Animator>` element defines; every animator built from that element shares it. See docs/animation.md.
struct AnimatorController {
    std::vector<AnimatorLayer> Layers;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimationChannel> Channels;
    bool Unscaled = false;

    /// Read once and kept for the application's life, like the element. Mistakes are logged and left out.
    static const AnimatorController& Of(const Markup& element);

    std::optional<std::size_t> FindParameter(std::string_view name) const;
};

}  // namespace Engine
