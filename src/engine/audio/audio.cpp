/*
 * Plays clips through SDL_mixer, while each source keeps its own account of time. `Play` notes the
 * start on the real-time clock and then asks the device for a channel; whether a source is playing
 * follows from that clock and the clip's length, so the game behaves the same without a sound
 * device. Sources hold the output weakly, and each call to it is skipped once it is gone. The
 * device is opened at the first `Play` after sound was wanted, and is tried only once.
 */
#include "engine/audio/audio.hpp"

#include <fstream>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/wave_header.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/no_copies.hpp"
#include "engine/platform/shared_library.hpp"

namespace Engine {
namespace {

// SDL_mixer's functions, loaded when sound is first wanted: the library brings some forty codec libraries.
// clang-format off
#define MIXER_FUNCTIONS(X)                                                                                            \
    X(OpenAudioDevice, Mix_OpenAudioDevice)                                                                           \
    X(CloseAudio, Mix_CloseAudio)                                                                                     \
    X(AllocateChannels, Mix_AllocateChannels)                                                                         \
    X(LoadWAV, Mix_LoadWAV)                                                                                           \
    X(FreeChunk, Mix_FreeChunk)                                                                                       \
    X(PlayChannel, Mix_PlayChannel)                                                                                   \
    X(HaltChannel, Mix_HaltChannel)                                                                                   \
    X(Volume, Mix_Volume)                                                                                             \
    X(Pause, Mix_Pause)                                                                                               \
    X(Resume, Mix_Resume)
// clang-format on
SHARED_LIBRARY_FUNCTIONS(MixerLibrary, "libSDL2_mixer-2.0.so.0", MIXER_FUNCTIONS);
#undef MIXER_FUNCTIONS

const MixerLibrary& Mixer() {
    return MixerLibrary::Get();
}

}  // namespace

/// The open device: a mixer channel for each source that is sounding, and the samples of every clip heard so far.
class AudioOutput : private NoCopies {
public:
    static constexpr int ChannelCount = 16;

    AudioOutput() { Mixer().AllocateChannels(ChannelCount); }

    ~AudioOutput() {
        // The order matters: channels stop before their samples are freed, and the samples are
        // freed while the mixer is still open. Left to the member's own destructor, they would go
        // after it had closed.
        Mixer().HaltChannel(-1);
        samples.clear();
        Mixer().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Start(const AudioSource& source) {
        Mix_Chunk* chunk = SamplesOf(*source.Clip());
        const auto free = std::ranges::find(users, nullptr);
        // With all channels taken the source stays silent, though its clock runs on.
        if (!chunk || free == users.end()) return;
        *free = &source;
        // Sets the volume before the first sample, as the channel may still have that of its last
        // user.
        Refresh(source, false);
        Mixer().PlayChannel(ChannelOf(source), chunk, source.Loop() ? -1 : 0);
        // Needed again because starting a channel clears its pause: a sound started while the
        // output is suspended has to be held now.
        Refresh(source, false);
    }

    void Refresh(const AudioSource& source, bool paused) {
        const int channel = ChannelOf(source);
        if (channel == ChannelCount) return;
        // Scales 0 to 1 to the mixer's whole steps: 0.5 of 128 gives 64.
        Mixer().Volume(channel, static_cast<int>(std::lround(source.Volume() * MIX_MAX_VOLUME)));
        held[channel] = paused;
        ApplyHold(channel);
    }

    void Stop(const AudioSource& source) {
        const int channel = ChannelOf(source);
        if (channel == ChannelCount) return;
        Mixer().HaltChannel(channel);
        users[channel] = nullptr;
    }

    void Suspend(bool value) {
        // Kept apart from `held`, so that lifting the suspension does not wake sources that were
        // paused one by one.
        suspended = value;
        for (int channel = 0; channel < ChannelCount; ++channel) ApplyHold(channel);
    }

private:
    using Chunk = std::unique_ptr<Mix_Chunk, decltype([](Mix_Chunk* chunk) { Mixer().FreeChunk(chunk); })>;

    int ChannelOf(const AudioSource& source) const {
        // For a source without a channel the search ends past the last one, so the result is
        // `ChannelCount`, which callers must test before using it as an index.
        return static_cast<int>(std::ranges::find(users, &source) - users.begin());
    }

    void ApplyHold(int channel) const { suspended || held[channel] ? Mixer().Pause(channel) : Mixer().Resume(channel); }

    Mix_Chunk* SamplesOf(const AudioClip& clip) {
        // A file that cannot be read keeps its empty entry, so it is tried and warned about only
        // once.
        const auto [entry, isNew] = samples.try_emplace(clip.File());
        if (isNew) entry->second.reset(Mixer().LoadWAV(clip.File().c_str()));
        if (isNew && !entry->second) Log::Warning("Cannot read the sound {}: {}", clip.Name(), SDL_GetError());
        return entry->second.get();
    }

    std::array<const AudioSource*, ChannelCount> users{};
    std::array<bool, ChannelCount> held{};
    std::map<std::filesystem::path, Chunk> samples;
    bool suspended = false;
};

namespace {

constexpr int BufferFrames = 1024;

struct AudioDevice {
    std::shared_ptr<AudioOutput> Output;
    bool Wanted = false;
    bool Tried = false;
};

}  // namespace

// Reads just the header, for the check and the length; the samples are loaded when the output
// first starts the clip.
std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    const auto file = Files::SafeJoin(Files::GeneratedDirectory() / "sound", std::string(path) + ".wav");
    WaveHeader header;
    if (!file || !std::ifstream(*file, std::ios::binary).read(reinterpret_cast<char*>(&header), sizeof header)) {
        return nullptr;
    }
    return header.IsValid() ? std::make_shared<AudioClip>(*file, Seconds(header.Duration())) : nullptr;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    // Has to come first: `IsPlaying` reads the clip's length, so a playback must not outlive its
    // clip.
    Stop();
    clip = std::move(newClip);
}

void AudioSource::SetVolume(float value) {
    // Written so that NaN, which fails the comparison, becomes 0 like a negative value; 1.7
    // becomes 1.
    volume = value > 0 ? std::min(value, 1.F) : 0;
    // A live output implies a playback, since `Play` sets the playback first and `Stop` clears
    // both.
    if (const auto device = output.lock()) device->Refresh(*this, playback->PausedAt.has_value());
}

void AudioSource::Play() {
    if (!clip) return;
    if (playback && playback->PausedAt) {
        // Moves the start by the length of the pause: started at 10, paused at 12 and resumed at
        // 20, it becomes 18, so 2 seconds count as played.
        playback->Start += Time().RealTime() - *playback->PausedAt;
        playback->PausedAt.reset();
        if (const auto device = output.lock()) device->Refresh(*this, false);
        return;
    }
    Stop();
    playback = Playback{.Start = Time().RealTime(), .Loops = loop};
    OpenAudioDevice();
    output = Global<AudioDevice>().Output;
    if (const auto device = output.lock()) device->Start(*this);
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    playback->PausedAt = Time().RealTime();
    if (const auto device = output.lock()) device->Refresh(*this, true);
}

void AudioSource::Stop() {
    if (const auto device = output.lock()) device->Stop(*this);
    output.reset();
    playback.reset();
}

bool AudioSource::IsPlaying() const {
    // A looping playback ends only by `Stop`. The loop flag was copied at the start, so changing
    // it later does not affect a sound under way.
    return playback && !playback->PausedAt && (playback->Loops || Time().RealTime() - playback->Start < clip->Length());
}

void WantSound() {
    Global<AudioDevice>().Wanted = true;
}

bool OpenAudioDevice() {
    AudioDevice& device = Global<AudioDevice>();
    if (device.Output) return true;
    // The exchange is reached only when sound is wanted, so earlier calls do not use up the single
    // try.
    if (!device.Wanted || std::exchange(device.Tried, true)) return false;
    if (!Mixer().Loaded) {
        Log::Info("Playing without sound: {}", SDL_GetError());
        return false;
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // SDL converts the mixed stream if it must, so loading a clip is only a copy.
    if (started &&
        Mixer().OpenAudioDevice(WaveHeader::Rate, AUDIO_S16SYS, WaveHeader::Channels, BufferFrames, nullptr, 0) == 0) {
        // Made only once the device is open, because its destructor closes it.
        device.Output = std::make_shared<AudioOutput>();
        return true;
    }
    Log::Info("Playing without sound: {}", SDL_GetError());
    // Left initialised: quitting SDL's audio waits for its thread that watches for devices, which sleeps a tenth of a
    // second at a time, and that wait would hold up the start. The process's end stops it.
    return false;
}

void SuspendAudio(bool suspended) {
    if (const auto& output = Global<AudioDevice>().Output) output->Suspend(suspended);
}

}  // namespace Engine
