/*
 * Plays music on one source and sound effects on a set of channels, each at its row's volume times
 * a master volume of 0 or 1 taken from the player's settings. Music fades wait in a list that
 * `Update` advances each frame; a fade's callback is how one track follows another. Sounds asked
 * for through the free `PlaySound` are dropped until `Start` has loaded the clips.
 */
#include "app/audio/audio_manager.hpp"

#include <ranges>

#include "app/analytics/analytics_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/ui/selectable.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

constexpr Seconds MusicSwitchFade{1};

// The row's volume is a percentage: 40 with a master volume of 1 gives 0.4, and a master volume of
// 0 mutes it.
float Scaled(float masterVolume, const SoundProperties& sound) {
    return masterVolume * static_cast<float>(sound.Volume) / 100;
}

void Play(AudioSource& source, const SoundProperties& sound, float volume) {
    source.SetClip(sound.AudioClip);
    source.SetLoop(sound.Loop);
    source.SetVolume(volume);
    source.Play();
}

// Null until the player data is ready; the refresh methods then keep the master volume they have.
const Player* LoadedPlayer() {
    return PlayerDataManager::IsReady() ? PlayerDataManager::Instance().Player().get() : nullptr;
}

}  // namespace

void PlaySound(SoundId sndId) {
    if (AudioManager::IsReady() && AudioManager::Instance().IsInitialized()) AudioManager::Instance().PlaySound(sndId);
}

REGISTER_COMPONENT(AudioManager);

void AudioManager::InstallSoundHooks() {
    // Runs after the control's handlers: one that played a sound of its own needs no click on top.
    Global<ControlSounds>().Click = [] {
        if (IsReady() && Instance().lastSoundFrame != Time().Frame()) Vantrel::PlaySound(SoundId::ButtonClick);
    };
    Animator::SoundRequested().Subscribe(&Global<Scenes>().Persistent(), [](const std::string& name) {
        const SoundId id = SoundList::GetSoundIdByName(name);
        if (id == SoundId::None) return Log::Error("An animation asks for the unknown sound '{}'", name);
        Vantrel::PlaySound(id);
    });
}

void AudioManager::Initialize() {
    GetNode().KeepAcrossScenes();
}

void AudioManager::Start() {
    soundList.LoadAudioClips();
    // Set only after the clips are loaded, as this flag is what lets the free `PlaySound` through.
    initialized = true;
}

void AudioManager::Update() {
    // Each running fade sets the music volume in turn, so the last in the list wins.
    for (auto fade = fades.begin(); fade != fades.end(); ++fade) {
        const Seconds elapsed = Time().RealTime() - fade->InitialTime;
        if (elapsed < fade->Duration) {
            // A one-second fade from 0.8 to 0 stands at 0.6 after a quarter of a second. A
            // duration of zero never gets here, so there is no division by zero.
            music.SetVolume(
                std::lerp(fade->InitialVolume, fade->TargetVolume, static_cast<float>(elapsed / fade->Duration)));
            continue;
        }
        music.SetVolume(fade->TargetVolume);
        // The callback is moved out and its fade erased before it runs, because it may start a new
        // fade and so change the list. For the same reason the loop ends here; the other fades go
        // on at the next update.
        const Action callback = std::move(fade->Callback);
        fades.erase(fade);
        if (callback) callback();
        return;
    }
}

void AudioManager::PlaySound(SoundId sndId) {
    const SoundProperties* sound = soundList.GetSoundPropertiesById(sndId);
    if (!sound) return Log::Warning("[SoundManager] Cannot find the sound id {} in the list of sounds", sndId);
    if (sound->Type != SoundType::SoundFX) {
        return Log::Warning("[SoundManager] Trying to play a sound that is not set as FX ({})", sound->ClipName);
    }
    AudioSource* channel = ChooseChannel(*sound);
    if (!channel) return Log::Warning("[SoundManager] All audiosource are busy. Cannot play sound {}", sound->ClipName);
    Play(*channel, *sound, Scaled(soundMasterVolume, *sound));
    // Noted only once a sound really plays, so a request that failed does not silence the button
    // click.
    lastSoundFrame = Time().Frame();
}

// Prefers an idle channel, then one whose sound has a lower priority, then one with the same
// priority. If all are busy with priorities 5, 3 and 5, a new sound of priority 4 replaces the 3,
// while one of priority 2 gets null and is not played.
AudioSource* AudioManager::ChooseChannel(const SoundProperties& sound) {
    for (AudioSource& channel : channels | std::views::drop(1)) {
        if (!channel.IsPlaying()) return &channel;
    }
    for (AudioSource& channel : channels) {
        if (const auto* playing = RowOn(channel); playing && playing->Priority < sound.Priority) {
            Log::Warning("[SoundManager] Returning a used channel");
            return &channel;
        }
    }
    for (AudioSource& channel : channels) {
        if (const auto* playing = RowOn(channel); playing && playing->Priority == sound.Priority) {
            Log::Warning("[SoundManager] Returning a used channel with the same priority");
            return &channel;
        }
    }
    return nullptr;
}

// The channel does not record its sound id, so the row is found again by the clip's name.
const SoundProperties* AudioManager::RowOn(const AudioSource& channel) const {
    return channel.Clip() ? soundList.GetSoundPropertiesByName(channel.Clip()->Name()) : nullptr;
}

int AudioManager::PlayingSoundCount(SoundId sndId) const {
    return static_cast<int>(std::ranges::count_if(
        channels, [&](const AudioSource& channel) { return channel.IsPlaying() && RowOn(channel)->Id == sndId; }));
}

void AudioManager::PlayMusic(SoundId sndId, bool fadeOutCurrent) {
    const SoundProperties* sound = soundList.GetSoundPropertiesById(sndId);
    if (!sound) return;
    // Set before the fade-out, since `PlayCurrentMusic` reads it when the fade ends. If another
    // track is asked for meanwhile, the later one is played.
    currentMusic = sound;
    if (fadeOutCurrent && music.IsPlaying()) {
        FadeOutMusic(MusicSwitchFade, [this] { PlayCurrentMusic(); });
    } else {
        PlayCurrentMusic();
    }
}

void AudioManager::PlayCurrentMusic() {
    if (currentMusic) Play(music, *currentMusic, Scaled(musicMasterVolume, *currentMusic));
}

void AudioManager::PlayMusicFadeIn(SoundId sndId, Seconds fadeInTime, Action callback) {
    const SoundProperties* sound = soundList.GetSoundPropertiesById(sndId);
    if (!sound) return;
    currentMusic = sound;
    // Starts silent, and the fade brings it up to its full volume.
    Play(music, *sound, 0);
    fades.push_back({0, Scaled(musicMasterVolume, *sound), fadeInTime, std::move(callback)});
}

// Starts from the present volume, so there is no jump. The source is not stopped at the end: it
// plays on at volume 0 unless the callback does something else.
void AudioManager::FadeOutMusic(Seconds duration, Action callback) {
    fades.push_back({music.Volume(), 0, duration, std::move(callback)});
}

void AudioManager::FadeOutAll(Seconds duration) {
    // Clears older fades first, so that none of them competes for the volume or starts a new track
    // through its callback. Only the music fades; the sound channels are left alone.
    FinishFadesSilently();
    FadeOutMusic(duration);
}

void AudioManager::FinishFadesSilently() {
    // Jumps to where the last fade was heading, without running callbacks.
    if (!fades.empty()) music.SetVolume(fades.back().TargetVolume);
    fades.clear();
}

void AudioManager::PauseAll() {
    music.Pause();
    for (AudioSource& channel : channels) channel.Pause();
    FinishFadesSilently();
}

void AudioManager::StopAllSounds() {
    music.Stop();
    for (AudioSource& channel : channels) channel.Stop();
    // No final volume is needed here, because `Play` sets it whenever a track starts.
    fades.clear();
}

void AudioManager::ToggleMusic(bool toggleMusicOn) {
    // Must be stored before the refresh, which reads the setting back from the player. Switching
    // music off only mutes it, so the track runs on and is heard again when switched back on.
    CurrentPlayer().MusicOn = toggleMusicOn;
    RefreshMusicVolume();
    Analytics().SendCustomEvent("MusicSettingsChanged", {{"MusicToggle", toggleMusicOn}});
}

void AudioManager::ToggleSound(bool toggleSoundOn) {
    CurrentPlayer().SoundOn = toggleSoundOn;
    RefreshSoundVolume();
    Analytics().SendCustomEvent("SoundSettingsChanged", {{"SoundToggle", toggleSoundOn}});
}

void AudioManager::RefreshMusicVolume() {
    if (const Player* player = LoadedPlayer()) musicMasterVolume = player->MusicOn ? 1 : 0;
    music.SetVolume(currentMusic ? Scaled(musicMasterVolume, *currentMusic) : musicMasterVolume);
}

void AudioManager::RefreshSoundVolume() {
    if (const Player* player = LoadedPlayer()) soundMasterVolume = player->SoundOn ? 1 : 0;
    for (AudioSource& channel : channels) {
        // Channels without a known clip are skipped; `Play` gives them a volume with their first
        // sound.
        if (const auto* sound = RowOn(channel)) channel.SetVolume(Scaled(soundMasterVolume, *sound));
    }
}

void AudioManager::RefreshVolume() {
    RefreshMusicVolume();
    RefreshSoundVolume();
}

}  // namespace Halvery::Vantrel
