/*
 * Turns the description of a sound into stereo frames. Render mixes the tracks one after another
 * into a shared buffer, then adds the echo, folds a loop and sets the loudness. Within a track,
 * each note gets its own oscillator, whose wave is shaped by an envelope and placed between left
 * and right. The random numbers start from a fixed seed, so the same tables give the same sound on
 * every run.
 */
#include "render.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include "engine/audio/wave_header.hpp"

namespace Synth {
namespace {

constexpr double SampleRate = Engine::WaveHeader::Rate;
constexpr double Turn = 2 * std::numbers::pi;
// Partials above this are left out and filters are held to it, which keeps both clear of half the
// sample rate.
constexpr double HighestFrequency = 16'000;
constexpr float HighestPeak = 0.85F;
constexpr float Inaudible = 0.001F;

std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SampleRate));
}

/// A state-variable filter that stays stable while its frequency moves.
class Filter {
public:
    struct Output {
        double Low;
        double Band;
    };

    Output Run(double input, double frequency, double resonance) {
        // The tangent grows without bound towards half the sample rate, hence the cap. `resonance`
        // must not be zero.
        const double g = std::tan(std::numbers::pi * std::min(frequency, HighestFrequency) / SampleRate);
        const double band = (first + g * (input - second)) / (1 + g * (g + 1 / resonance));
        const double low = second + g * band;
        // The two stored values carry the filter from sample to sample, so one filter serves one
        // signal only.
        first = 2 * band - first;
        second = 2 * low - second;
        return {low, band};
    }

private:
    double first = 0;
    double second = 0;
};

class Oscillator {
public:
    explicit Oscillator(const Voice& voice) : voice(voice) {}

    double Next(double time, double frequency, double envelope) {
        // Adding up the turns keeps the wave continuous while the pitch moves; time multiplied by
        // the current frequency would jump. The voice is held by reference and must outlive the
        // oscillator.
        turns += frequency / SampleRate;
        switch (voice.Shape) {
            case Wave::Partials: return Partials(time, frequency);
            case Wave::Saw: return Saws(frequency, envelope);
            case Wave::Noise: return Noise(frequency);
        }
        return 0;
    }

private:
    double Partials(double time, double frequency) const {
        double sum = 0;
        for (const auto& [ratio, level] : voice.Partials) {
            if (frequency * ratio > HighestFrequency) continue;
            // Higher partials die away sooner: at ratio 3 the exponent is -2 * Damping * time,
            // while ratio 1 and below don't fade here.
            sum += level * std::exp(-time * voice.Damping * std::max(ratio - 1, 0.0)) * std::sin(Turn * turns * ratio);
        }
        return sum;
    }

    /// Three slightly detuned saws. The filter opens with the envelope, as brass and bows brighten when played harder.
    double Saws(double frequency, double envelope) {
        double sum = 0;
        for (const double side : {-1.0, 0.0, 1.0}) {
            const double ratio = 1 + side * voice.Detune / 1'731;
            // The added 1 keeps the phase from going negative for the saw at side -1, as `fmod`
            // keeps the sign.
            sum += SmoothSaw(std::fmod(turns * ratio + 1 + side * 0.21, 1), frequency * ratio / SampleRate) *
                   (side == 0 ? 0.8 : 0.4);
        }
        // With a Cutoff of 6, a note of 200 Hz is filtered at 200 Hz while silent and at 1200 Hz
        // at full envelope.
        return filter.Run(sum, frequency * (1 + (voice.Cutoff - 1) * envelope), voice.Resonance * 0.7).Low;
    }

    /// Rounds off the jump, which would otherwise alias.
    static double SmoothSaw(double phase, double increment) {
        // Bends the wave within one sample's step of the jump, so that both ends meet at zero:
        // phase 0 gives -1 + 1 and a phase near 1 gives 1 - 1.
        const double after = std::max(1 - phase / increment, 0.0);
        const double before = std::max(1 - (1 - phase) / increment, 0.0);
        return 2 * phase - 1 + after * after - before * before;
    }

    /// A band around the note's pitch, about as strong as a sine whatever its width.
    double Noise(double frequency) {
        const double white = 2.0 * static_cast<double>(random()) / std::minstd_rand::max() - 1;
        const double band = filter.Run(white, frequency, voice.Resonance).Band;
        // The band's power grows with pitch and resonance, so the root divides by both to even it
        // out.
        return softener.Run(band, frequency * 3, 0.7).Low * std::sqrt(SampleRate / (6 * frequency * voice.Resonance));
    }

    const Voice& voice;
    double turns = 0;
    Filter filter;
    Filter softener;
    std::minstd_rand random{48'271};
};

// Rises over Attack, decays towards Sustain, and falls to zero over Release once `length` has
// passed. With a Sustain of 0.5, the body is down to about 0.68 one Decay after the attack. The
// squares make the start and the end gentle.
double Envelope(const Voice& voice, double time, double length) {
    const double rise = std::sin(std::min(time / voice.Attack, 1.0) * Turn / 4);
    const double body =
        voice.Sustain + (1 - voice.Sustain) * std::exp(-std::max(time - voice.Attack, 0.0) / voice.Decay);
    const double fall = 1 - std::clamp((time - length) / voice.Release, 0.0, 1.0);
    return rise * rise * body * fall * fall;
}

std::vector<float> RenderNote(const Voice& voice, double pitch, double length) {
    // Leaves room for the release, which begins only when the note's length is over.
    std::vector<float> samples(Frames(length + voice.Release));
    Oscillator oscillator(voice);
    // Without a glide time, the slide takes the whole length of the note.
    const double glide = voice.Glide > 0 ? voice.Glide : length;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double time = static_cast<double>(i) / SampleRate;
        const double wobble = std::sin(Turn * voice.Rate * time);
        // Vibrato fades in over the first 0.2 seconds, so the note starts on its pitch.
        const double bend =
            voice.Slide * std::min(time / glide, 1.0) + voice.Vibrato * wobble * std::min(time * 5, 1.0);
        const double envelope = Envelope(voice, time, length);
        // Pitches count semitones: 69 gives 440 Hz and 81 gives 880 Hz.
        const double wave = oscillator.Next(time, 440 * std::exp2((pitch + bend - 69) / 12), envelope);
        // Tremolo only lowers the level: at 0.4 it swings between 0.6 and 1.
        samples[i] = static_cast<float>(wave * envelope * (1 - voice.Tremolo * (1 - wobble) / 2));
    }
    return samples;
}

void MixTrack(const Track& track, std::vector<Frame>& mix) {
    // Pan -1 gives angle 0, all left; 0 gives about 0.707 on each side; 1 gives all right. The
    // combined power stays the same in between.
    const double angle = (track.Pan + 1) * Turn / 8;
    // Repeated notes are rendered once. The level is not part of the key because it is applied
    // while mixing.
    std::map<std::pair<double, double>, std::vector<float>> rendered;
    for (const Note& note : track.Notes) {
        std::vector<float>& samples = rendered[{note.Pitch, note.Length}];
        if (samples.empty()) samples = RenderNote(track.Instrument, note.Pitch, note.Length);
        const std::size_t start = Frames(note.Start);
        const auto left = static_cast<float>(note.Level * std::cos(angle));
        const auto right = static_cast<float>(note.Level * std::sin(angle));
        mix.resize(std::max(mix.size(), start + samples.size()));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            mix[start + i][0] += samples[i] * left;
            mix[start + i][1] += samples[i] * right;
        }
    }
}

/// Eight delay lines that feed one another. The echo dies away in `room` seconds, its high notes sooner.
void AddReverb(std::vector<Frame>& mix, float amount, double room) {
    struct Line {
        std::vector<float> Delayed;
        float Feedback;
        float Dulled = 0;
    };
    std::vector<Line> lines;
    for (const int length : {1109, 1327, 1597, 1889, 2213, 2579, 2971, 3413}) {
        // The share that survives one round trip, chosen so that 0.001 is left after `room`
        // seconds. A line of 0.05 seconds in a room of 2 keeps about 0.841 each time, and forty
        // rounds make 0.001.
        lines.push_back({std::vector<float>(length), static_cast<float>(std::pow(0.001, length / SampleRate / room))});
    }
    mix.resize(mix.size() + Frames(room));
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const float input = (mix[i][0] + mix[i][1]) / 2;
        float sum = 0;
        for (Line& line : lines) {
            // Reads what was stored one full delay ago, before the loop below overwrites it.
            // Moving only halfway to the new value is what dulls the high notes.
            line.Dulled += 0.5F * (line.Delayed[i % line.Delayed.size()] * line.Feedback - line.Dulled);
            sum += line.Dulled;
        }
        for (std::size_t n = 0; n < lines.size(); ++n) {
            Line& line = lines[n];
            // Taking a quarter of the sum from each of the eight lines mixes them without adding
            // energy, so the echo can't build up. All must be read first, hence the two loops.
            line.Delayed[i % line.Delayed.size()] = (n % 4 < 2 ? input : -input) + line.Dulled - sum / 4;
            // Lines alternate between left and right, and each side gets both signs of the input.
            mix[i][n % 2] += amount * line.Dulled / 2;
        }
    }
}

/// What rings past the end is heard over the beginning, so the loop has no seam.
void FoldLoop(std::vector<Frame>& mix, std::size_t length) {
    // The remainder lets a long tail wrap more than once: with a length of 4, frame 9 lands on 1.
    // A shorter mix is filled up with silence.
    for (std::size_t i = length; i < mix.size(); ++i) {
        mix[i % length][0] += mix[i][0];
        mix[i % length][1] += mix[i][1];
    }
    mix.resize(length);
}

float PeakOf(const Frame& frame) {
    return std::max(std::abs(frame[0]), std::abs(frame[1]));
}

/// Brings the loudest tenth of a second to `loudness`, as far as the peaks allow.
void Normalise(std::vector<Frame>& mix, double loudness) {
    const std::size_t window = Frames(0.1);
    const auto power = [&](std::size_t i) { return (mix[i][0] * mix[i][0] + mix[i][1] * mix[i][1]) / 2.0; };
    double energy = 0;
    double loudest = 0;
    float peak = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // A running sum: the newest frame enters and the one that leaves the window is taken off.
        energy += power(i) - (i >= window ? power(i - window) : 0);
        loudest = std::max(loudest, energy);
        peak = std::max(peak, PeakOf(mix[i]));
    }
    // Silence or an empty mix would otherwise divide by zero.
    if (peak == 0) return;
    // For a loudness of 0.2, a loudest window at 0.1 asks for a gain of 2, but a peak of 0.6
    // allows only 0.85 / 0.6, about 1.42.
    const float gain = std::min(static_cast<float>(loudness / std::sqrt(loudest / window)), HighestPeak / peak);
    for (Frame& frame : mix) frame = {frame[0] * gain, frame[1] * gain};
}

}  // namespace

// The echo comes before the fold so that its tail wraps too, and the loudness after both, as they
// change the peaks. Only then is a quiet end cut off, judged at its final level; a loop keeps its
// exact length.
std::vector<Frame> Render(const Sound& sound) {
    std::vector<Frame> mix;
    for (const Track& track : sound.Tracks) MixTrack(track, mix);
    if (sound.Reverb > 0) AddReverb(mix, static_cast<float>(sound.Reverb), sound.Room);
    if (sound.LoopLength > 0) FoldLoop(mix, Frames(sound.LoopLength));
    Normalise(mix, sound.Loudness);
    while (sound.LoopLength == 0 && !mix.empty() && PeakOf(mix.back()) < Inaudible) mix.pop_back();
    return mix;
}

}  // namespace Synth
