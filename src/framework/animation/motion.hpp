#pragma once

#include "engine/scene/component.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

/// Swings its node to and fro along an axis.
class OscillatePosition : public Component {
public:
    /// Takes the node's present position as the centre and starts over.
    void Reset();

protected:
    void Bind(Binder& bind) override;
    void Start() override { Reset(); }

private:
    void Update() override;

    Vec3 axis{0, 1, 0};
    float amplitude = 1;
    /// Radians a second.
    float frequency = 1;
    bool guiTime = false;
    bool randomTimeOffset = false;
    Vec3 offset{};
    Vec3 originalPosition{};
    float timeCounter = 0;
};

/// What the components that turn a node away from its first rotation share.
class RelativeRotation : public Component {
protected:
    void Bind(Binder& bind) override;
    void Start() override;

    float FrameTime() const;
    void TurnBy(Quat turn);

    Vec3 axis{0, 1, 0};

private:
    bool preserveOriginalRotation = false;
    bool local = false;
    bool realtime = false;
    Quat originalRotation = NoRotation;
};

class RotateOverAxis : public RelativeRotation {
public:
    /// Lets the turn in progress end where it began, then disables the component.
    void SetFinishRotation(bool value) { finishRotationSmooth = value; }

protected:
    void Bind(Binder& bind) override;

private:
    void Update() override;

    /// Degrees a second.
    float velocity = 10;
    float time = 0;
    bool finishRotationSmooth = false;
};

}  // namespace Ostrell::Tamber
