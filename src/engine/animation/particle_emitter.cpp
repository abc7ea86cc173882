/*
 * Emits, moves and draws short-lived particles. `Begin` resets the clock, and each `Update` then
 * passes time to `Simulate`, which ages and moves the particles, drops the dead ones and lets
 * `Emit` decide how many `Spawn` adds. Drawing works from the stored particles alone and changes
 * nothing. The public controls go through `Family`, so they reach the emitters below, while
 * enabling, disabling and updating concern one emitter.
 */
#include "engine/animation/particle_emitter.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/render/painter.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/canvas.hpp"

namespace Engine {
namespace {

/// How far inside a clipping rectangle a particle starts to fade.
constexpr float ClipEdgeFade = 36;

// A limit for each emitter. `Spawn` drops what goes beyond it, and those particles are not made up
// for later.
constexpr std::size_t MostParticles = 600;
constexpr float WarmUpStep = 0.05f;

float Within(Vec2 range) {
    return LooksRandom().Range(range.x, range.y);
}

// `width` is the whole range, not half of it: around 90 with a width of 360 runs from -90 to 270.
float Around(float centre, float width) {
    return Within({centre - width / 2, centre + width / 2});
}

Vec2 Heading(float degrees) {
    return {std::cos(glm::radians(degrees)), std::sin(glm::radians(degrees))};
}

}  // namespace

void ParticleEmitter::Bind(Binder& bind) {
    Graphic::Bind(bind);
    bind.Attribute("sprite", settings.Sprites);
    bind.Attribute("colors", settings.Colors);
    bind.Attribute("burst", settings.Burst);
    bind.Animated("rate", settings.Rate);
    bind.Attribute("duration", settings.Duration);
    bind.Attribute("delay", settings.Delay);
    bind.Attribute("life", settings.Life);
    bind.Attribute("speed", settings.Speed);
    bind.Attribute("direction", settings.Direction);
    bind.Attribute("spread", settings.Spread);
    bind.Attribute("gravity", settings.Gravity);
    bind.Attribute("drag", settings.Drag);
    bind.Attribute("sizes", settings.Size);
    bind.Attribute("grow", settings.Grow);
    bind.Attribute("spin", settings.Spin);
    bind.Attribute("fadeIn", settings.FadeIn);
    bind.Attribute("fadeOut", settings.FadeOut);
    bind.Attribute("area", settings.FromArea);
    bind.Attribute("twinkle", settings.Twinkle);
    bind.Attribute("tumble", settings.Tumble);
    bind.Attribute("align", settings.Align);
    bind.Attribute("trail", settings.Trail);
    bind.Attribute("prewarm", settings.Prewarm);
    bind.Attribute("autoplay", settings.Autoplay);
}

std::vector<Ref<ParticleEmitter>> ParticleEmitter::Family() const {
    // Inactive emitters are included, so that stopping, clearing and setting the speed reach them
    // too.
    return GetNode().GetComponentsInChildren<ParticleEmitter>(Inactive::Include);
}

void ParticleEmitter::Play() {
    for (const auto& emitter : Family()) emitter->Begin();
}

void ParticleEmitter::Stop() {
    for (const auto& emitter : Family()) emitter->emitting = false;
}

void ParticleEmitter::Clear() {
    for (const auto& emitter : Family()) emitter->particles.clear();
}

bool ParticleEmitter::IsEmitting() const {
    // `Play` also marks disabled emitters as emitting, so the flag alone does not tell whether one
    // is at work.
    return std::ranges::any_of(Family(),
                               [](const auto& emitter) { return emitter->emitting && emitter->IsActiveAndEnabled(); });
}

int ParticleEmitter::ParticleCount() const {
    int count = 0;
    for (const auto& emitter : Family()) count += static_cast<int>(emitter->particles.size());
    return count;
}

void ParticleEmitter::SetSimulationSpeed(float value) {
    // A speed of 0 freezes the effect; negative values count as 0, so time cannot run backwards.
    for (const auto& emitter : Family()) emitter->simulationSpeed = std::max(value, 0.0f);
}

void ParticleEmitter::OnEnable() {
    if (settings.Autoplay) Begin();
}

void ParticleEmitter::OnDisable() {
    emitting = false;
    particles.clear();
}

// Leaves the particles in flight alone. The clock starts below zero by the delay, and emission
// waits until it reaches zero.
void ParticleEmitter::Begin() {
    emitting = burstIsDue = true;
    warmUpIsDue = settings.Prewarm;
    clock = -settings.Delay;
    owed = 0;
}

void ParticleEmitter::Update() {
    if (std::exchange(warmUpIsDue, false)) {
        // Runs through the longest life in small steps, so the effect appears already full: a life
        // of 1 second takes 20 steps. The simulation speed plays no part, and a delay uses up some
        // of this time.
        for (int step = RoundToInt(settings.Life.y / WarmUpStep); step > 0; --step) Simulate(WarmUpStep);
    }
    Simulate(Time().DeltaTime() * simulationSpeed);
}

void ParticleEmitter::Simulate(float seconds) {
    // Exponential decay slows a particle by the same share over a second, whatever the frame rate.
    const float slowing = std::exp(-settings.Drag * seconds);
    for (Particle& particle : particles) {
        particle.Age += seconds;
        particle.Velocity = particle.Velocity * slowing - Vec2(0, settings.Gravity * seconds);
        particle.Position += particle.Velocity * seconds;
        particle.Angle += particle.Spin * seconds;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.Age >= particle.Life; });
    // Comes after the moving and removing, so new particles are not aged by the step that creates
    // them.
    if (emitting) Emit(seconds);
}

void ParticleEmitter::Emit(float seconds) {
    // Without a duration, a burst alone is over at once, but a rate goes on. With neither, the
    // emitter keeps running, so that a rate raised from 0 later takes effect.
    const bool endless = settings.Duration <= 0 && (settings.Rate > 0 || settings.Burst == 0);
    // Time spent in the delay earns no particles: when a step takes the clock from -0.01 to 0.02,
    // the rate counts for 0.02 seconds.
    const float before = std::max(clock, 0.0f);
    clock += seconds;
    if (clock < 0) return;
    if (std::exchange(burstIsDue, false)) Spawn(settings.Burst);

    // The last step counts only up to the duration: with a duration of 1, going from 0.95 to 1.05
    // counts 0.05 seconds.
    owed += settings.Rate * ((endless ? clock : std::min(clock, settings.Duration)) - before);
    Spawn(static_cast<int>(owed));
    // Carries the fraction over. At 30 a second and 60 frames a second, each frame owes a half, so
    // a particle appears every second frame.
    owed = glm::fract(owed);
    // An endless emitter needs no running total; starting from 0 again keeps the clock from losing
    // precision.
    if (endless) clock = 0;
    emitting = endless || clock < settings.Duration;
}

void ParticleEmitter::Spawn(int count) {
    for (; count > 0 && particles.size() < MostParticles; --count) {
        const Vec2 spot = settings.FromArea ? Vec2(LooksRandom().Value(), LooksRandom().Value()) : Vec2(0.5f);
        // The spin is drawn from minus to plus the setting. Without spin the angle starts at 0, so
        // the pictures stay upright.
        particles.push_back({
            .Spot = spot,
            .Position = {},
            .Velocity = Heading(Around(settings.Direction, settings.Spread)) * Within(settings.Speed),
            .WorldOrigin = GetNode().WorldPosition(),
            .Age = 0,
            .Life = Within(settings.Life),
            .Size = Within(settings.Size),
            .Angle = settings.Spin != 0 ? Around(0, 360) : 0,
            .Spin = Around(0, 2 * settings.Spin),
            .Tint = settings.Colors.empty() ? Color::White : LooksRandom().Pick(settings.Colors),
            .Picture = settings.Sprites.empty() ? 0 : LooksRandom().Index(settings.Sprites.size()),
        });
    }
}

std::optional<Rect> ParticleEmitter::ClipArea() const {
    const auto* mask = GetNode().GetComponentInParent<RectMask>();
    if (!mask) return std::nullopt;
    const Rect world = mask->GetNode().WorldRect();
    const Vec2 a = GetNode().FromWorld({world.Min(), 0}), b = GetNode().FromWorld({world.Max(), 0});
    // The corners are sorted again because a rotated or mirrored node can swap them.
    return Rect::FromCorners(glm::min(a, b), glm::max(a, b));
}

void ParticleEmitter::Draw(Painter& painter) const {
    const std::optional<Rect> clip = ClipArea();
    // One mesh for each sprite, since a mesh is drawn with a single one. With no sprites there is
    // still one pass, which matches the picture index 0 that `Spawn` gives.
    for (std::size_t picture = 0; picture < std::max<std::size_t>(settings.Sprites.size(), 1); ++picture) {
        const Sprite sprite = settings.Sprites.empty() ? Sprite() : settings.Sprites[picture];
        // Scales the longer side to 1, so the particle's size is its longer side: 64 by 32 becomes
        // 1 by 0.5.
        const Vec2 shape = sprite ? sprite.Size() / std::max(sprite.Size().x, sprite.Size().y) : Vec2(1);
        Mesh mesh;
        for (const Particle& particle : particles) {
            if (particle.Picture == picture) AddQuad(mesh, particle, shape, clip);
        }
        if (!mesh.Vertices.empty())
            painter.DrawMesh(mesh, sprite, shape * settings.Size.y * std::max(settings.Grow, 1.0f));
    }
}

void ParticleEmitter::AddQuad(Mesh& mesh, const Particle& particle, Vec2 shape, const std::optional<Rect>& clip) const {
    const float lived = InverseLerp(0, particle.Life, particle.Age);
    // A share of 0 means no fade, and skips the division. With a fade-out of 0.4, a particle at
    // 0.8 of its life has 0.2 / 0.4, half its opacity.
    const auto ramp = [](float progress, float share) { return share > 0 ? Clamp01(progress / share) : 1; };
    float opacity = ramp(lived, settings.FadeIn) * ramp(1 - lived, settings.FadeOut);

    // Growth is quick at first, like a puff.
    Vec2 half = shape * particle.Size / 2.0f * std::lerp(1.0f, settings.Grow, lived * (2 - lived));
    // Swells from nothing to full size at mid-life and shrinks back again.
    if (settings.Twinkle) half *= std::sin(glm::radians(180 * lived));
    if (settings.Tumble) half.y *= std::cos(glm::radians(particle.Angle * 2.3f));

    // A particle at a standstill has no direction to normalize, so it falls back to its angle.
    const bool aligned = settings.Align && particle.Velocity != Vec2(0);
    const Vec2 along = aligned ? glm::normalize(particle.Velocity) : Heading(particle.Angle);
    const Rect area = GetNode().LocalRect();
    // The spot is worked out from the node's present size. For a trail, the birthplace is brought
    // from world space into the node's present space, so the particle stays behind when the node
    // moves.
    const Vec2 centre = area.Min() + area.Size() * particle.Spot + particle.Position +
                        (settings.Trail ? Vec2(GetNode().FromWorld(particle.WorldOrigin)) : Vec2());
    if (clip) {
        // Cut along a straight line, a burst of pieces reads as a band; they fade as they near the edge instead.
        const Vec2 inside = glm::min(centre - clip->Min(), clip->Max() - centre);
        // Uses the nearest edge: 18 units inside gives half opacity, and on the edge or beyond it
        // nothing shows.
        opacity *= Clamp01(std::min(inside.x, inside.y) / ClipEdgeFade);
    }
    mesh.AddQuad(Rect::FromCorners(-half, half), particle.Tint * GetColor() * Color::White.WithAlpha(opacity));
    // The quad just added is centred on the origin; its four corners are turned to the heading and
    // then moved into place.
    for (MeshVertex& corner : std::span(mesh.Vertices).last(4)) {
        corner.Position = centre + along * corner.Position.x + Vec2(-along.y, along.x) * corner.Position.y;
    }
}

REGISTER_COMPONENT(ParticleEmitter);

}  // namespace Engine
