/*
 * Applies one animation channel to one node: it samples the track at a time and writes the value
 * to the node's pose, size, component or field. The first `Show` captures what the node had, and
 * `Restore` writes that back and forgets it, so the next `Show` captures anew. Movement, scale,
 * rotation, flip and shake go through a `PoseOffset` on top of the node's own pose; the other
 * kinds overwrite the node's values.
 */
#include "engine/animation/animated_property.hpp"

#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace Engine {
namespace {

using Property = AnimationChannel::Kind;

// These have no values in between, so a key holds until the next one instead of blending.
bool Jumps(Property property) {
    return property == Property::Active || property == Property::Sprite;
}

/// None while the track has not begun, for properties that wait for their first key.
std::optional<AnimationTrack::Key> Sample(const AnimationTrack& track, Property property, float time) {
    // Finds the first key later than `time`, so a time exactly on a key uses that key, and of
    // several keys at one time the last counts. The keys have to be sorted by time.
    const auto next = std::ranges::upper_bound(track.Keys, time, {}, &AnimationTrack::Key::Time);
    if (next == track.Keys.begin()) {
        if (Jumps(property) || property == Property::Shake) return std::nullopt;
        return *next;
    }
    AnimationTrack::Key key = *std::prev(next);
    if (next != track.Keys.end() && !Jumps(property)) {
        // The later key's easing shapes the way to it. With value 0 at 1 s, 10 at 2 s and a linear
        // easing, 1.25 s gives 2.5. Unclamped, so an easing that overshoots 1 carries the value
        // past the key.
        key.Value = LerpUnclamped(key.Value, next->Value, Eased(next->Easing, InverseLerp(key.Time, next->Time, time)));
    }
    return key;
}

// Depends on time alone, so the same moment looks the same in each pass; x stays within 1 and y
// within 0.6 of the centre.
Vec2 Tremor(float time) {
    return {std::cos(time * 67), 0.6f * std::sin(time * 89)};
}

}  // namespace

// `Capture` and `Write` dereference these components and the field without a check of their own,
// so this has to be asked before either.
bool AnimatedProperty::IsAvailable() const {
    switch (channel->Property) {
        case Property::Color: return node->GetComponent<Graphic>();
        case Property::Fill:
        case Property::Sprite: return node->GetComponent<Image>();
        case Property::Field: return FindField();
        default: return true;
    }
}

// Looked up at each use instead of kept, so no pointer into a component outlives it. The first
// component that knows the field wins.
float* AnimatedProperty::FindField() const {
    for (const auto& component : node->Components()) {
        if (float* field = component->FindAnimated(channel->Field)) return field;
    }
    return nullptr;
}

void AnimatedProperty::Show(const AnimationTrack& track, float time) {
    if (!node || !IsAvailable()) return;
    // Has to come before the write, or the animated value would be remembered as the node's own.
    // It is also what a waiting property shows before its first key.
    if (!rest) Capture();
    Write(Sample(track, channel->Property, time).value_or(*rest), time);
}

void AnimatedProperty::Restore() {
    // Emptied before the write, since activating a node may run hooks that come back here; they
    // then find nothing left to restore.
    const auto found = std::exchange(rest, std::nullopt);
    if (found && node && IsAvailable()) Write(*found, 0);
}

void AnimatedProperty::Capture() {
    Key& key = rest.emplace();
    float& number = key.Value.x;
    switch (channel->Property) {
        // `Write` turns a scale into growth by subtracting 1, so the neutral value is 1, not 0.
        case Property::ScaleX:
        case Property::ScaleY: number = 1; break;
        case Property::Width: number = node->Width(); break;
        case Property::Height: number = node->Height(); break;
        case Property::Fill: number = node->GetComponent<Image>()->FillAmount(); break;
        case Property::Sprite: key.Picture = node->GetComponent<Image>()->GetSprite(); break;
        case Property::Active: number = node->ActiveSelf() ? 1 : 0; break;
        case Property::Field: number = *FindField(); break;
        case Property::Color: {
            const Color color = node->GetComponent<Graphic>()->GetColor();
            key.Value = {color.R, color.G, color.B, color.A};
            break;
        }
        case Property::Alpha: {
            auto* group = node->GetComponent<CanvasGroup>();
            const auto* graphic = node->GetComponent<Graphic>();
            // Only a graphic without a group and without children fades through its own colour.
            // Otherwise a `CanvasGroup` does it, added if absent and left on the node after
            // `Restore`. `fullAlpha` records the choice for `WriteAlpha`.
            if (group || !graphic || node->ChildCount() > 0) {
                fullAlpha.reset();
                number = (group ? *group : node->AddComponent<CanvasGroup>()).Alpha();
            } else {
                // A graphic authored as invisible is waiting for the track to show it.
                const float authored = graphic->GetColor().A;
                fullAlpha = authored > 0 ? authored : 1;
                // Authored at 0.5, the rest value is 1 and a track value of 0.4 shows 0.2.
                // Authored at 0, the full opacity is 1 and the rest value 0, so `Restore` hides
                // the graphic again.
                number = authored / *fullAlpha;
            }
            break;
        }
        // The remaining kinds are written as offsets from the node's pose, so there is nothing of
        // the node's to remember.
        default: break;
    }
}

void AnimatedProperty::Write(const Key& key, float time) {
    const float number = key.Value.x;
    switch (channel->Property) {
        case Property::X: return offset.Set(*node, {.Shift = {number, 0}});
        case Property::Y: return offset.Set(*node, {.Shift = {0, number}});
        case Property::ScaleX: return offset.Set(*node, {.Growth = {number - 1, 0}});
        case Property::ScaleY: return offset.Set(*node, {.Growth = {0, number - 1}});
        case Property::Rotation: return offset.Set(*node, {.Rotation = number});
        case Property::Flip: return offset.Set(*node, {.Flip = number});
        case Property::Shake: return offset.Set(*node, {.Shift = Tremor(time) * number});
        case Property::Width: return node->SetSize({number, node->Height()});
        case Property::Height: return node->SetSize({node->Width(), number});
        // An overshooting easing may leave the range from 0 to 1.
        case Property::Alpha: return WriteAlpha(Clamp01(number));
        case Property::Color:
            return node->GetComponent<Graphic>()->SetColor({number, key.Value.y, key.Value.z, key.Value.w});
        case Property::Fill: return node->GetComponent<Image>()->SetFillAmount(number);
        case Property::Sprite: return node->GetComponent<Image>()->SetSprite(key.Picture);
        case Property::Active: return node->SetActive(number != 0);
        case Property::Field: *FindField() = number;
    }
}

void AnimatedProperty::WriteAlpha(float alpha) {
    if (fullAlpha) {
        // `IsAvailable` does not vouch for alpha, so the component may have gone since the
        // capture.
        if (auto* graphic = node->GetComponent<Graphic>())
            graphic->SetColor(graphic->GetColor().WithAlpha(alpha * *fullAlpha));
    } else if (auto* group = node->GetComponent<CanvasGroup>()) {
        group->SetAlpha(alpha);
    }
}

}  // namespace Engine
