#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Synth {

enum class Wave { Partials, Saw, Noise };

struct Partial {
    double Ratio = 1;
    double Level = 1;
};

/// How a note sounds. docs/sound.md explains the fields.
struct Voice {
    Wave Shape = Wave::Partials;
    std::vector<Partial> Partials{{}};
    double Damping = 0;
    double Cutoff = 4;
    double Detune = 0;
    double Resonance = 1;
    double Attack = 0.003;
    double Decay = 0.3;
    double Sustain = 0;
    double Release = 0.1;
    double Slide = 0;
    double Glide = 0;
    double Vibrato = 0;
    double Tremolo = 0;
    double Rate = 5.5;
};

struct Note {
    double Start = 0;
    double Length = 0;
    /// In semitones; 69 is 440 Hz.
    double Pitch = 0;
    double Level = 1;
};

struct Track {
    Voice Instrument;
    double Pan = 0;
    std::vector<Note> Notes;
};

struct Sound {
    /// Below the output folder, without the extension.
    std::filesystem::path Path;
    std::vector<Track> Tracks;
    double Reverb = 0;
    double Room = 0;
    double Loudness = 0;
    /// Zero for a sound that plays once.
    double LoopLength = 0;
};

/// Reads every table in a folder. Throws std::runtime_error naming the sound that is at fault.
std::vector<Sound> ReadSounds(const std::filesystem::path& directory);

}  // namespace Synth
