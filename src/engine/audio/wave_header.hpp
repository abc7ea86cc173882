/*
 * Describes the 44-byte header of a 44.1 kHz, 16-bit stereo WAV file. ForData builds the header
 * that a given amount of sample data calls for, and IsValid compares the header with that.
 */
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace Engine {

/// The first bytes of a WAV file as the synthesiser writes it: 16-bit stereo samples follow.
struct WaveHeader {
    static constexpr int Rate = 44'100;
    static constexpr int Channels = 2;
    using Tag = std::array<char, 4>;

    Tag Riff{'R', 'I', 'F', 'F'};
    std::uint32_t RiffSize = 0;
    Tag Wave{'W', 'A', 'V', 'E'};
    Tag Format{'f', 'm', 't', ' '};
    std::uint32_t FormatSize = 16;
    std::uint16_t Encoding = 1;
    std::uint16_t ChannelCount = Channels;
    std::uint32_t FramesPerSecond = Rate;
    std::uint32_t BytesPerSecond = Rate * Channels * 2;
    std::uint16_t BytesPerFrame = Channels * 2;
    std::uint16_t BitsPerSample = 16;
    Tag Data{'d', 'a', 't', 'a'};
    std::uint32_t DataSize = 0;

    // 36 is the header's 44 bytes less the tag and size field that RiffSize does not count.
    static WaveHeader ForData(std::uint32_t size) { return {.RiffSize = size + 36, .DataSize = size}; }

    bool operator==(const WaveHeader&) const = default;
    bool IsValid() const { return *this == ForData(DataSize); }
    // 176,400 bytes of samples last 1 second.
    double Duration() const { return static_cast<double>(DataSize) / BytesPerSecond; }
};

static_assert(sizeof(WaveHeader) == 44 && std::endian::native == std::endian::little);

}  // namespace Engine
