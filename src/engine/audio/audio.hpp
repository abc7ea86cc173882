#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.hpp"
#include "engine/core/no_copies.hpp"

namespace Engine {

class AudioOutput;

class AudioClip {
public:
    /// Takes a path below generated/sound without its extension, such as "Audio/Music/menu_theme". Null when there is
    /// no such clip. The samples are read when the clip is first heard.
    static std::shared_ptr<AudioClip> Load(std::string_view path);

    AudioClip(std::filesystem::path file, Seconds length) : file(std::move(file)), length(length) {}

    std::string Name() const { return file.stem(); }
    Seconds Length() const { return length; }
    const std::filesystem::path& File() const { return file; }

private:
    std::filesystem::path file;
    Seconds length;
};

/// Plays one clip at a time. Its state follows the application's real-time clock, so it behaves alike with and without
/// an audio device.
class AudioSource : private NoCopies {
public:
    AudioSource() = default;
    ~AudioSource() { Stop(); }

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    /// Stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> newClip);
    bool Loop() const { return loop; }
    /// Takes effect when the clip next starts.
    void SetLoop(bool value) { loop = value; }
    float Volume() const { return volume; }
    /// Clamped to 0..1.
    void SetVolume(float value);

    /// Goes on after a pause; otherwise starts from the beginning. Does nothing without a clip.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;

private:
    struct Playback {
        Seconds Start;
        bool Loops;
        std::optional<Seconds> PausedAt;
    };

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    std::optional<Playback> playback;
    std::weak_ptr<AudioOutput> output;
};

/// Asks for sound. Until then the game stays silent and opens no device.
void WantSound();
/// Opens the device once sound is wanted, if it is not open yet; the first source to play opens it at the latest.
/// Without a device it says so in the log, once, and answers false.
bool OpenAudioDevice();
/// Holds everything that is sounding, for as long as the application is in the background.
void SuspendAudio(bool suspended);

}  // namespace Engine
