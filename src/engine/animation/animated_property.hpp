#pragma once

#include <optional>

#include "engine/animation/animator_controller.hpp"
#include "engine/animation/pose_offset.hpp"

namespace Engine {

/// One channel on one node. It remembers what it found at the first `Show`, for `Restore`.
class AnimatedProperty {
public:
    AnimatedProperty(Node& target, const AnimationChannel& animated) : node(target), channel(&animated) {}

    /// Whether the node has what the channel animates.
    bool IsAvailable() const;
    void Show(const AnimationTrack& track, float time);
    void Restore();

private:
    using Key = AnimationTrack::Key;

    float* FindField() const;
    void Capture();
    void Write(const Key& key, float time);
    void WriteAlpha(float alpha);

    Ref<Node> node;
    const AnimationChannel* channel;
    std::optional<Key> rest;
    PoseOffset offset;
    /// For alpha on a lone graphic: its own opacity, which the track multiplies.
    std::optional<float> fullAlpha;
};

}  // namespace Engine
