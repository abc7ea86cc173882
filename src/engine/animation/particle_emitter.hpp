#pragma once

#include <optional>
#include <vector>

#include "engine/render/sprite.hpp"
#include "engine/ui/graphic.hpp"

namespace Engine {

/// Throws out small pictures that move, fade and die; docs/animation.md lists its attributes. It starts afresh each
/// time it is shown. An effect may be several emitters, one above the others: every method covers those below too.
class ParticleEmitter : public Graphic {
public:
    ParticleEmitter() { SetRaycastTarget(false); }

    /// Emits from the start; the particles in flight go on.
    void Play();
    /// Emits no more; the particles in flight go on.
    void Stop();
    void Clear();

    bool IsEmitting() const;
    /// Emitting, or some particles are still in flight.
    bool IsPlaying() const { return IsEmitting() || ParticleCount() > 0; }
    int ParticleCount() const;

    float SimulationSpeed() const { return simulationSpeed; }
    void SetSimulationSpeed(float value);

protected:
    void Bind(Binder& bind) override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw(Painter& painter) const override;

private:
    /// A `Vec2` is a range, from which each particle draws its own value.
    struct Settings {
        std::vector<Sprite> Sprites;
        std::vector<Color> Colors;
        int Burst = 0;
        float Rate = 0;
        /// With a rate, 0 means endless.
        float Duration = 0;
        float Delay = 0;
        Vec2 Life{1};
        Vec2 Speed{0};
        float Direction = 90;
        float Spread = 360;
        float Gravity = 0;
        float Drag = 0;
        Vec2 Size{24};
        float Grow = 1;
        float Spin = 0;
        float FadeIn = 0;
        float FadeOut = 0.4f;
        bool FromArea = false;
        bool Twinkle = false;
        bool Tumble = false;
        bool Align = false;
        bool Trail = false;
        bool Prewarm = false;
        bool Autoplay = true;
    };

    struct Particle {
        /// Where it was born, as fractions of the node, which layout may resize afterwards.
        Vec2 Spot;
        /// From its spot; for a trail, from where that was at its birth.
        Vec2 Position;
        Vec2 Velocity;
        Vec3 WorldOrigin;
        float Age;
        float Life;
        float Size;
        float Angle;
        float Spin;
        Color Tint;
        std::size_t Picture;
    };

    void Update() override;
    void Begin();
    void Simulate(float seconds);
    void Emit(float seconds);
    void Spawn(int count);
    /// The clipping rectangle above, in this node's space.
    std::optional<Rect> ClipArea() const;
    void AddQuad(Mesh& mesh, const Particle& particle, Vec2 shape, const std::optional<Rect>& clip) const;
    std::vector<Ref<ParticleEmitter>> Family() const;

    Settings settings;
    std::vector<Particle> particles;
    float simulationSpeed = 1;
    /// Seconds since emission began; negative during the delay.
    float clock = 0;
    /// The fraction of a particle that the rate still owes.
    float owed = 0;
    bool emitting = false;
    bool burstIsDue = false;
    bool warmUpIsDue = false;
};

}  // namespace Engine
