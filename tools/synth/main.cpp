/*
 * Renders every sound described in the tables directory to a 16-bit stereo wave file in the output
 * directory. It returns 2 for wrong arguments and 1 at the first error, keeping the files already
 * written.
 */
#include <cmath>
#include <fstream>
#include <iostream>

#include "engine/audio/wave_header.hpp"
#include "render.hpp"

namespace {

void WriteWave(const std::filesystem::path& file, const std::vector<Synth::Frame>& frames) {
    std::vector<std::int16_t> samples;
    samples.reserve(frames.size() * 2);
    for (const Synth::Frame& frame : frames) {
        // Left and right alternate. Samples must lie within -1 and 1 to fit; a peak of 0.85
        // becomes 27852.
        for (const float sample : frame) samples.push_back(static_cast<std::int16_t>(std::lround(sample * INT16_MAX)));
    }
    const auto header = Engine::WaveHeader::ForData(samples.size() * sizeof(std::int16_t));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(&header), sizeof header);
    stream.write(reinterpret_cast<const char*>(samples.data()), header.DataSize);
    // Writes are buffered, so a full disk may show only at the flush.
    if (!stream.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vantrel-synth TABLES_DIR OUTPUT_DIR\n";
        return 2;
    }
    try {
        for (const Synth::Sound& sound : Synth::ReadSounds(argv[1])) {
            // Appending keeps a dot in the name: "bell.low" becomes "bell.low.wav".
            WriteWave((argv[2] / sound.Path).concat(".wav"), Synth::Render(sound));
        }
    } catch (const std::exception& error) {
        std::cerr << "vantrel-synth: " << error.what() << '\n';
        return 1;
    }
}
