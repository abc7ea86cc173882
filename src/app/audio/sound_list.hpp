#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/sound_id.hpp"
#include "engine/audio/audio.hpp"

namespace Halvery::Vantrel {

enum class SoundType { SoundFX, SoundMusic };

struct SoundProperties {
    SoundId Id = SoundId::None;
    std::string ClipName;
    /// Higher wins a busy channel.
    int Priority = 1;
    bool Loop = false;
    SoundType Type = SoundType::SoundFX;
    /// Per cent of the master volume.
    int Volume = 100;
    std::shared_ptr<Engine::AudioClip> AudioClip;
};

/// A table of sounds. Its look-ups answer null until the clips are loaded.
class SoundListBase {
public:
    virtual ~SoundListBase() = default;
    virtual std::vector<SoundProperties> GetSoundProperties() const = 0;

    void LoadAudioClips();
    const SoundProperties* GetSoundPropertiesById(SoundId id) const;
    const SoundProperties* GetSoundPropertiesByName(std::string_view clipName) const;

private:
    std::vector<SoundProperties> rows;
};

class SoundList : public SoundListBase {
public:
    /// Ignores case; an unknown name gives `None`, with a warning.
    static SoundId GetSoundIdByName(std::string_view name);

    std::vector<SoundProperties> GetSoundProperties() const override;
};

}  // namespace Halvery::Vantrel
