#pragma once

#include <array>
#include <vector>

#include "app/audio/sound_list.hpp"
#include "framework/component_singleton.hpp"

namespace Halvery::Vantrel {

/// Plays all music and sound effects. It is made late in start-up and survives soft restarts.
class AudioManager : public ComponentSingleton<AudioManager> {
public:
    static constexpr int Channels = 10;

    /// Gives a voice to the controls and to the `sound(...)` events of animation clips.
    static void InstallSoundHooks();

    bool IsInitialized() const { return initialized; }
    bool IsMusicPlaying() const { return music.IsPlaying(); }
    const AudioSource& MusicSource() const { return music; }

    void PlaySound(SoundId sndId);
    bool IsPlayingSound(SoundId sndId) const { return PlayingSoundCount(sndId) > 0; }
    /// The channels that play the sound now.
    int PlayingSoundCount(SoundId sndId) const;

    void PlayMusic(SoundId sndId, bool fadeOutCurrent);
    void PlayMusicFadeIn(SoundId sndId, Seconds fadeInTime, Action callback = {});
    void PlayCurrentMusic();
    /// Leaves the source playing, silently.
    void FadeOutMusic(Seconds duration, Action callback = {});
    void FadeOutAll(Seconds duration);
    void StopMusic() { music.Stop(); }
    void PauseMusic() { music.Pause(); }
    void PauseAll();
    void StopAllSounds();

    /// These change the player's switches without saving.
    void ToggleMusic(bool toggleMusicOn);
    void ToggleSound(bool toggleSoundOn);
    void RefreshMusicVolume();
    void RefreshSoundVolume();
    void RefreshVolume();

private:
    /// A fade of the music, in real time.
    struct FadeAudioSource {
        float InitialVolume = 0;
        float TargetVolume = 0;
        Seconds Duration{};
        Action Callback;
        Seconds InitialTime = Time().RealTime();
    };

    void Initialize() override;
    void Start() override;
    void Update() override;
    void OnDisable() override { StopAllSounds(); }

    AudioSource* ChooseChannel(const SoundProperties& sound);
    const SoundProperties* RowOn(const AudioSource& channel) const;
    void FinishFadesSilently();

    SoundList soundList;
    std::array<AudioSource, Channels> channels;
    AudioSource music;
    const SoundProperties* currentMusic = nullptr;
    std::vector<FadeAudioSource> fades;
    float musicMasterVolume = 1;
    float soundMasterVolume = 1;
    std::int64_t lastSoundFrame = -1;
    bool initialized = false;
};

}  // namespace Halvery::Vantrel
