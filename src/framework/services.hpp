#pragma once

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/global.hpp"
#include "framework/namespaces.hpp"

namespace Ostrell::Tamber {

struct IPopupAnalytics {
    virtual ~IPopupAnalytics() = default;
    virtual void SendPopupEvent(const std::string& eventName, const std::string& popupName,
                                const std::string& rewardType, int rewardAmount) = 0;
};

struct IInterfaceSounds {
    virtual ~IInterfaceSounds() = default;
    /// `soundId` is the name of a `SoundId`. Silent until the game's sound is ready.
    virtual void Play(std::string_view soundId) = 0;
};

struct IConnectionGate {
    virtual ~IConnectionGate() = default;
    /// Runs `action` now when connected, else asks for the internet and runs `onReconnected` once it is back.
    virtual void DoWithInternetConnection(Action action, Action onReconnected) = 0;
};

struct IPopupPreferences {
    virtual ~IPopupPreferences() = default;
    virtual bool ShowErrorPopup() const = 0;
    /// True once for each player: the hint is then marked as seen.
    virtual bool TakeTapToCloseHint() = 0;
};

/// What the framework asks of the game, which installs these at start-up in `Global<FrameworkServices>()`.
/// An absent one is skipped.
struct FrameworkServices {
    std::unique_ptr<IPopupAnalytics> Analytics;
    std::unique_ptr<IInterfaceSounds> Sounds;
    std::unique_ptr<IConnectionGate> Connection;
    std::unique_ptr<IPopupPreferences> Preferences;
};

inline void PlayButtonClick() {
    if (const auto& sounds = Global<FrameworkServices>().Sounds) sounds->Play("ButtonClick");
}

}  // namespace Ostrell::Tamber
