/*
 * Keeps a node gently moving for as long as the component is enabled. The base class advances a
 * phase each update and asks the derived class for the pose at that phase; the derived classes
 * differ in which part of the pose they fill and in their usual amount and period. The pose goes
 * in as an offset, so several motions on one node add up.
 */
#include <numbers>

#include "engine/animation/pose_offset.hpp"
#include "engine/scene/binder.hpp"

namespace Engine {
namespace {

/// An endless small motion about the node's own place.
class IdleMotion : public Component {
protected:
    IdleMotion(float usualAmount, float usualPeriod) : amount(usualAmount), period(usualPeriod) {}

    /// `cycle` runs from 0 to 1.
    virtual Pose PoseAt(float cycle) const = 0;

    float Wave(float cycle) const { return amount * std::sin(cycle * 2 * std::numbers::pi_v<float>); }

    float amount;

private:
    void Bind(Binder& bind) override {
        bind.Animated("amount", amount);
        bind.Attribute("period", period);
        bind.Attribute("phase", phase);
    }

    void Update() override {
        // The phase wraps at 1, so it stays precise however long the motion runs. With a period of
        // 2.4, a frame of 0.6 seconds adds 0.25. A period of 0 or less holds the phase still and
        // avoids the division.
        if (period > 0) phase = glm::fract(phase + Time().DeltaTime() / period);
        offset.Set(GetNode(), PoseAt(phase));
    }

    // Takes this motion's share out of the node, while the phase stays for the next time it is
    // enabled.
    void OnDisable() override { offset.Set(GetNode(), {}); }

    float period;
    float phase = 0;
    PoseOffset offset;
};

class Bob : public IdleMotion {
public:
    Bob() : IdleMotion(6, 2.4f) {}

private:
    Pose PoseAt(float cycle) const override { return {.Shift = {0, Wave(cycle)}}; }
};

class Drift : public IdleMotion {
public:
    Drift() : IdleMotion(20, 9) {}

private:
    Pose PoseAt(float cycle) const override { return {.Shift = {Wave(cycle), 0}}; }
};

class Pulse : public IdleMotion {
public:
    Pulse() : IdleMotion(0.05f, 1.2f) {}

private:
    Pose PoseAt(float cycle) const override { return {.Growth = Vec2(Wave(cycle))}; }
};

class Sway : public IdleMotion {
public:
    Sway() : IdleMotion(4, 3) {}

private:
    Pose PoseAt(float cycle) const override { return {.Rotation = Wave(cycle)}; }
};

class Spin : public IdleMotion {
public:
    Spin() : IdleMotion(-360, 12) {}

private:
    // Grows in a straight line instead of a wave, so the wrap from 1 to 0 goes unseen when the
    // amount is a whole number of turns.
    Pose PoseAt(float cycle) const override { return {.Rotation = amount * cycle}; }
};

}  // namespace

REGISTER_COMPONENT(Bob);
REGISTER_COMPONENT(Drift);
REGISTER_COMPONENT(Pulse);
REGISTER_COMPONENT(Sway);
REGISTER_COMPONENT(Spin);

}  // namespace Engine
