/*
 * Builds the ready-made tweens for nodes, graphics and canvas groups. Most go through `Property`,
 * which pairs a getter with a setter; paths, rotations and shakes supply their own step function
 * to `Custom`. In both cases `Custom` gets a factory, and it is the factory that reads the start
 * value and returns the function of progress. A shake reads no start value, because it adds an
 * offset to the node instead of setting its position.
 */
#include <algorithm>

#include "engine/animation/curve.hpp"
#include "engine/animation/pose_offset.hpp"
#include "engine/animation/tween.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine::Tweens {
namespace {

/// Never overshoots at the ends through rounding, so a finished tween leaves exactly its end value.
template <class T>
T Blend(const T& from, const T& to, float t) {
    return t == 1 ? to : LerpUnclamped(from, to, t);
}

template <class Target, class T, class Getter, class Setter>
Tween Property(Target& target, T to, Seconds duration, Getter get, Setter set) {
    // The start value is read when the inner factory runs, not when the tween is created, so
    // movement between those two moments is taken into account.
    return Custom(target, duration, [=, ref = Ref<Target>(target)] {
        return [=, from = T(std::invoke(get, *ref))](float t) { std::invoke(set, *ref, Blend(from, to, t)); };
    });
}

/// Leaves the other axes to whoever else moves them.
template <class Vector>
Tween OneAxis(Node& node, Axis axis, float to, Seconds duration, Vector (Node::*get)() const,
              void (Node::*set)(Vector)) {
    // An axis beyond the vector's last one falls back to that last one: Z on a Vec2 moves Y.
    const int index = std::min(static_cast<int>(axis), Vector::length() - 1);
    return Property(
        node, to, duration, [=](const Node& target) { return (target.*get)()[index]; },
        [=](Node& target, float value) {
            // The vector is read afresh at each step; one kept from the start would undo what
            // others did to the remaining axes.
            Vector vector = (target.*get)();
            vector[index] = value;
            (target.*set)(vector);
        });
}

/// Bezier curves as a line of short straight steps, to be walked by distance.
class Path {
public:
    // Takes controls in threes: two control points and an end point, which is also the start of
    // the next curve. Seven controls make two curves and the seventh is ignored. Each entry of
    // `distances` is the length walked up to the point of the same index.
    Path(Vec3 start, const std::vector<Vec3>& controls) : points{start}, distances{0} {
        constexpr int StepsPerCurve = 32;
        for (std::size_t i = 0; i + 2 < controls.size(); i += 3) {
            const Vec3 from = points.back();
            for (int step = 1; step <= StepsPerCurve; ++step) {
                const float t = static_cast<float>(step) / StepsPerCurve;
                const Vec3 point = CubicBezier(from, controls[i], controls[i + 1], controls[i + 2], t);
                distances.push_back(distances.back() + glm::distance(points.back(), point));
                points.push_back(point);
            }
        }
    }

    Vec3 At(float fraction) const {
        // Progress below 0, as from an ease that overshoots, stays at the start; above 1 it stays
        // at the last point.
        const float distance = std::max(fraction, 0.0f) * distances.back();
        // The first distance is 0, so `next` is at least 1 and `next - 1` is valid. Steps of no
        // length are passed over, which keeps the interpolation from dividing by 0. With distances
        // 0, 10 and 30, a fraction of 0.5 walks 15 and lands a quarter of the way along the second
        // step.
        const std::size_t next = std::ranges::upper_bound(distances, distance) - distances.begin();
        if (next == points.size()) return points.back();
        return Lerp(points[next - 1], points[next], InverseLerp(distances[next - 1], distances[next], distance));
    }

private:
    std::vector<Vec3> points;
    std::vector<float> distances;
};

/// The offsets that a shake passes through, from rest to rest.
std::vector<Vec2> ShakeOffsets(int count, Vec2 strength, float randomness) {
    // Gives `count` + 1 offsets, with zero at both ends, so a shake has `count` legs.
    std::vector<Vec2> offsets{Vec2()};
    float degrees = LooksRandom().Range(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
        // Each swing goes roughly opposite to the one before, off by up to `randomness` degrees
        // either way.
        degrees += 180 + LooksRandom().Range(-randomness, randomness);
        // The first swing has full strength; with a count of 4 the swings are 1, 0.75 and 0.5
        // before rest.
        const float fading = 1 - static_cast<float>(i) / static_cast<float>(count);
        offsets.push_back(Vec2(std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))) * strength * fading);
    }
    offsets.emplace_back();
    return offsets;
}

}  // namespace

Tween Move(Node& node, Vec3 to, Seconds duration) {
    return Property(node, to, duration, &Node::WorldPosition, &Node::SetWorldPosition);
}

Tween Move(Node& node, Axis axis, float to, Seconds duration) {
    return OneAxis(node, axis, to, duration, &Node::WorldPosition, &Node::SetWorldPosition);
}

Tween LocalMove(Node& node, Vec3 to, Seconds duration) {
    return Property(node, to, duration, &Node::LocalPosition, &Node::SetLocalPosition);
}

Tween LocalMove(Node& node, Axis axis, float to, Seconds duration) {
    return OneAxis(node, axis, to, duration, &Node::LocalPosition, &Node::SetLocalPosition);
}

Tween AnchoredMove(Node& node, Vec2 to, Seconds duration) {
    return Property(node, to, duration, &Node::AnchoredPosition, &Node::SetAnchoredPosition);
}

Tween AnchoredMove(Node& node, Axis axis, float to, Seconds duration) {
    return OneAxis(node, axis, to, duration, &Node::AnchoredPosition, &Node::SetAnchoredPosition);
}

Tween FollowPath(Node& node, std::vector<Vec3> points, Seconds duration) {
    return Custom(node, duration, [ref = Ref<Node>(node), points = std::move(points)] {
        // The path is laid out here, from where the node stands when the factory runs.
        return [ref, path = Path(ref->WorldPosition(), points)](float t) { ref->SetWorldPosition(path.At(t)); };
    });
}

Tween Scale(Node& node, Vec3 to, Seconds duration) {
    return Property(node, to, duration, &Node::LocalScale,
                    [](Node& target, Vec3 scale) { target.SetLocalScale(scale); });
}

Tween Scale(Node& node, float to, Seconds duration) {
    return Scale(node, Vec3(to), duration);
}

Tween Scale(Node& node, Axis axis, float to, Seconds duration) {
    return OneAxis<Vec3>(node, axis, to, duration, &Node::LocalScale, &Node::SetLocalScale);
}

Tween Resize(Node& node, Vec2 sizeDelta, Seconds duration) {
    return Property(node, sizeDelta, duration, &Node::SizeDelta, &Node::SetSizeDelta);
}

Tween Rotate(Node& node, Vec3 toDegrees, Seconds duration) {
    return Custom(node, duration, [ref = Ref<Node>(node), to = FromEuler(toDegrees)] {
        return [=, from = ref->LocalRotation()](float t) {
            // Slerp takes the shorter way round, so a target 270 degrees off is reached by turning
            // 90 the other way. The last step sets the exact target.
            ref->SetLocalRotation(t == 1 ? to : glm::normalize(glm::slerp(from, to, t)));
        };
    });
}

Tween RotateBy(Node& node, Vec3 degrees, Seconds duration) {
    return Custom(node, duration, [ref = Ref<Node>(node), degrees] {
        // Scales the angles rather than blending two rotations, so 720 degrees about one axis
        // really turns twice. The turn is applied on top of the starting rotation, in the node's
        // own axes.
        return [=, from = ref->LocalRotation()](float t) { ref->SetLocalRotation(from * FromEuler(degrees * t)); };
    });
}

Tween Shake(Node& node, Seconds duration, Vec3 strength, int vibrato, float randomness) {
    // At least two legs, so that there is one swing between the two rests: half a second at a
    // vibrato of 10 has 5, while 0.1 seconds would have just 1.
    const int count = std::max(static_cast<int>(duration.count() * vibrato), 2);
    // The offsets are drawn once, when the tween is made, and use only the x and y of `strength`.
    const auto shake = [ref = Ref<Node>(node), offsets = ShakeOffsets(count, strength, randomness), count,
                        offset = PoseOffset()](float t) mutable {
        const float position = Clamp01(t) * static_cast<float>(count);
        // At t = 1 the position equals `count`; the limit keeps it on the last leg, whose end is
        // the zero offset, so the node is left with no displacement.
        const int index = std::min(static_cast<int>(position), count - 1);
        offset.Set(*ref, {.Shift = Blend(offsets[index], offsets[index + 1], position - static_cast<float>(index))});
    };
    // Linear, so that the legs take equal time; the fading is already in the offsets.
    return Custom(node, duration, [shake] { return shake; }).SetEase(Ease::Linear);
}

// Sets the whole colour at each step, alpha included, so it competes with a `Fade` on the same
// graphic.
Tween Tint(Graphic& graphic, Color to, Seconds duration) {
    return Property(graphic, to, duration, &Graphic::GetColor, &Graphic::SetColor);
}

// Reads the current colour at each step and replaces just its alpha, so its other channels may
// change meanwhile.
Tween Fade(Graphic& graphic, float to, Seconds duration) {
    return Property(
        graphic, to, duration, [](const Graphic& target) { return target.GetColor().A; },
        [](Graphic& target, float alpha) { target.SetColor(target.GetColor().WithAlpha(alpha)); });
}

Tween Fade(CanvasGroup& group, float to, Seconds duration) {
    return Property(group, to, duration, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha);
}

}  // namespace Engine::Tweens
