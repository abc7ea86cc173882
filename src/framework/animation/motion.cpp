/*
 * Moves and turns nodes frame by frame: swinging about a point, swinging or turning about an axis,
 * and ticking round in steps. Each mover works out its whole pose from accumulated time rather
 * than adding to last frame's placement, so rounding errors do not build up in the node. The
 * components derived from RelativeRotation share its choice of clock and of local or world space.
 */
#include "framework/animation/motion.hpp"

#include <numbers>

#include "engine/core/random.hpp"
#include "engine/scene/binder.hpp"

namespace Ostrell::Tamber {
namespace {

Vec3 UnitOrZero(Vec3 vector) {
    // A vector too short to normalize becomes zero, which gives no motion instead of a division by
    // a length near 0.
    return glm::length(vector) > 1e-5f ? glm::normalize(vector) : Vec3();
}

float StartingPhase(bool random) {
    return random ? LooksRandom().Range(0.0f, 2 * std::numbers::pi_v<float>) : 0;
}

float DegreesOf(Quat turn) {
    // The absolute value measures the shorter way round: a turn of 358 degrees has w near -1 and
    // reads as 2. The cap at 1 keeps rounding from handing acos a number outside its range.
    return glm::degrees(2 * std::acos(std::min(std::abs(turn.w), 1.0f)));
}

}  // namespace

void OscillatePosition::Bind(Binder& bind) {
    bind.Attribute("axis", axis);
    bind.Attribute("amplitude", amplitude);
    bind.Attribute("frequency", frequency);
    bind.Attribute("guiTime", guiTime);
    bind.Attribute("randomTimeOffset", randomTimeOffset);
    bind.Attribute("offset", offset);
}

void OscillatePosition::Reset() {
    originalPosition = GetNode().LocalPosition();
    axis = UnitOrZero(axis);
    timeCounter = StartingPhase(randomTimeOffset);
    Update();
}

void OscillatePosition::Update() {
    timeCounter += guiTime ? Time().UnscaledDeltaTime() : Time().DeltaTime();
    // At phase 0 the cosine is 1, so the swing begins at its far end and not at the centre.
    GetNode().SetLocalPosition(originalPosition + offset + axis * amplitude * std::cos(timeCounter * frequency));
}

void RelativeRotation::Bind(Binder& bind) {
    bind.Attribute("axis", axis);
    bind.Attribute("preserveOriginalRotation", preserveOriginalRotation);
    bind.Attribute("local", local);
    bind.Attribute("realtime", realtime);
}

void RelativeRotation::Start() {
    // Otherwise the stored rotation stays at no rotation, and the turn replaces the node's own.
    if (preserveOriginalRotation) originalRotation = local ? GetNode().LocalRotation() : GetNode().WorldRotation();
}

float RelativeRotation::FrameTime() const {
    return realtime ? Time().UnscaledDeltaTime() : Time().DeltaTime();
}

void RelativeRotation::TurnBy(Quat turn) {
    if (local) {
        GetNode().SetLocalRotation(originalRotation * turn);
    } else {
        GetNode().SetWorldRotation(originalRotation * turn);
    }
}

void RotateOverAxis::Bind(Binder& bind) {
    RelativeRotation::Bind(bind);
    bind.Attribute("velocity", velocity);
}

void RotateOverAxis::Update() {
    constexpr float CloseEnoughDegrees = 5;
    time += FrameTime();
    const Quat turn = FromEuler(axis * time * velocity);
    TurnBy(turn);
    // The check comes after the turn is applied, so the node rests within 5 degrees of its start
    // when the component switches off.
    if (finishRotationSmooth && DegreesOf(turn) < CloseEnoughDegrees) SetEnabled(false);
}

class OscillateRotation : public RelativeRotation {
private:
    void Bind(Binder& bind) override {
        RelativeRotation::Bind(bind);
        bind.Attribute("amplitudeEuler", amplitudeEuler);
        bind.Attribute("rotationVelocity", rotationVelocity);
        bind.Attribute("randomTimeOffset", randomTimeOffset);
    }

    void Start() override {
        RelativeRotation::Start();
        timeCounter = StartingPhase(randomTimeOffset);
    }

    void Update() override {
        timeCounter += FrameTime() * rotationVelocity;
        // The y part runs a quarter cycle ahead of the others, so an axis that mixes y with x or z
        // sways in a loop instead of along one line.
        const Vec3 wave(std::sin(timeCounter), std::cos(timeCounter), std::sin(timeCounter));
        TurnBy(FromEuler(UnitOrZero(axis) * wave * amplitudeEuler));
    }

    float amplitudeEuler = 10;
    /// Radians of phase a second.
    float rotationVelocity = 1;
    bool randomTimeOffset = false;
    float timeCounter = 0;
};

NAMED_ENUM(RotateAxis, AxisX, AxisY, AxisZ);

/// Replaces the node's rotation with a steady turn about one axis.
class RotateOnAxis : public Component {
private:
    void Bind(Binder& bind) override {
        bind.Attribute("speed", speed);
        bind.Attribute("rotateAxis", rotateAxis);
    }

    void Update() override {
        // Wrapping at 360 keeps the number small, so a long run does not cost it precision.
        degrees = std::fmod(degrees + Time().DeltaTime() * speed, 360.0f);
        Vec3 angles{};
        angles[std::clamp(static_cast<int>(rotateAxis), 0, 2)] = degrees;
        GetNode().SetLocalEulerAngles(angles);
    }

    float speed = 100;
    RotateAxis rotateAxis = RotateAxis::AxisZ;
    float degrees = 0;
};

/// Turns in jerks, like a waiting indicator, whatever the time scale.
class DiscreteRotation : public Component {
private:
    void Bind(Binder& bind) override {
        bind.Attribute("discreteRotations", discreteRotations);
        bind.Attribute("cyclesPerSecond", cyclesPerSecond);
    }

    void Awake() override { startingRotation = GetNode().LocalRotation(); }

    void Update() override {
        time = glm::fract(time + Time().UnscaledDeltaTime());
        const auto steps = static_cast<float>(std::max(discreteRotations, 1));
        // With 12 steps, 2 cycles a second and time at 0.3, the product 7.2 is cut to 7 steps, or
        // 210 degrees. Time wraps each second, which does not show when cyclesPerSecond is a whole
        // number, as the turn then ends on a full circle.
        const float degrees = std::trunc(cyclesPerSecond * time * steps) * 360 / steps;
        GetNode().SetLocalRotation(startingRotation * FromEuler({0, 0, degrees}));
    }

    int discreteRotations = 12;
    float cyclesPerSecond = 2;
    Quat startingRotation = NoRotation;
    float time = 0;
};

class SurviveSceneLoads : public Component {
private:
    void Awake() override { GetNode().KeepAcrossScenes(); }
};

REGISTER_COMPONENT(OscillatePosition);
REGISTER_COMPONENT(OscillateRotation);
REGISTER_COMPONENT(RotateOverAxis);
REGISTER_COMPONENT(RotateOnAxis);
REGISTER_COMPONENT(DiscreteRotation);
REGISTER_COMPONENT(SurviveSceneLoads);

}  // namespace Ostrell::Tamber
