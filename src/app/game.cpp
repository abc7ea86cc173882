/*
 * Starts the game and gives the framework its links to game code. Four small adapters implement
 * framework interfaces for analytics, sounds, connectivity and popup preferences by forwarding to
 * the game's own managers. StartGame sets the server, credentials, crash reports and these
 * adapters in turn, and loads the launch scene last, so that the scene finds all of them in place.
 */
#include "app/game.hpp"

#include "app/analytics/analytics_manager.hpp"
#include "app/analytics/cravel_runtime_configuration.hpp"
#include "app/audio/audio_manager.hpp"
#include "app/config/app_info.hpp"
#include "app/data/constants.hpp"
#include "app/data/game_data_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/screens/internet_required_popup.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/device.hpp"
#include "framework/services.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"
#include "protocol/access.hpp"

namespace Halvery::Vantrel {
namespace {

struct PopupAnalytics : IPopupAnalytics {
    void SendPopupEvent(const std::string& eventName, const std::string& popupName, const std::string& rewardType,
                        int rewardAmount) override {
        Analytics().SendPopupEvent(eventName, popupName, rewardType, rewardAmount);
    }
};

struct InterfaceSounds : IInterfaceSounds {
    // The framework knows sounds by name, so the name is turned into a sound id here on each call.
    void Play(std::string_view soundIdName) override { PlaySound(SoundList::GetSoundIdByName(soundIdName)); }
};

struct ConnectionGate : IConnectionGate {
    void DoWithInternetConnection(Action action, Action onReconnected) override {
        // The popup takes over onReconnected, which is captured by value because the handler may
        // run after this call has returned.
        ConnectivityManager::Instance().DoWithInternetConnection(
            action, [onReconnected] { InternetRequiredPopup::Show(onReconnected); });
    }
};

struct PopupPreferences : IPopupPreferences {
    bool ShowErrorPopup() const override { return GameSettings().ShowErrorPopup; }

    // Answers true once per player: the first call sets the flag and later calls find it. Without
    // a loaded player it returns false and records nothing, so the hint stays due.
    bool TakeTapToCloseHint() override {
        const PlayerPtr& player = PlayerDataManager::Instance().Player();
        if (!player || player->GetUserFlag<bool>(Constants::HideTapToCloseText)) return false;
        player->SetUserFlag(Constants::HideTapToCloseText, true);
        return true;
    }
};

}  // namespace

void StartGame(const std::string& serverUrl, const std::string& accessKey) {
    AppInfo::UseServer(serverUrl);
    // The data folder is locked by now, so a temporary file left there is one that a killed run was writing.
    if (const int stale = Files::RemoveStaleTemporaries(Device().DataDirectory())) {
        Log::Info("Removed {} temporary files that an earlier run left unfinished", stale);
    }
    // Cleared first, so a start without a key does not keep credentials that were set before.
    DefaultHttpCredentials() = {};
    if (!accessKey.empty()) {
        // The address ends in exactly the slash it came with or in one added here, so "host/api"
        // becomes "host/api/".
        DefaultHttpCredentials() = {.Address = serverUrl.ends_with('/') ? serverUrl : serverUrl + "/",
                                    .Headers = {{std::string(Protocol::AccessKeyHeader), accessKey}}};
    }

    CrashReportOptions crashReportOptions;
    // The options must be complete at this point, since Start takes them over by move.
    CravelRuntimeConfiguration::Configure(crashReportOptions);
    CrashReports().Start(std::move(crashReportOptions));

    Global<FrameworkServices>() = {.Analytics = std::make_unique<PopupAnalytics>(),
                                   .Sounds = std::make_unique<InterfaceSounds>(),
                                   .Connection = std::make_unique<ConnectionGate>(),
                                   .Preferences = std::make_unique<PopupPreferences>()};
    AudioManager::InstallSoundHooks();
    Global<Scenes>().LoadNow("LaunchScene");
}

}  // namespace Halvery::Vantrel
