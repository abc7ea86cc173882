/*
 * Turns pause, resume and quit into game steps once the game is initialized, and shows build and
 * login details until then. A pause notes the exit time and sends the arena stats; a resume starts
 * one asynchronous chain that waits for the server, refreshes the login and compares the player
 * with the server's copy. That comparison can end in a refresh of the server data or a restart of
 * the game. The events live in a global, so listeners need no AppManager instance.
 */
#include "app/startup/app_manager.hpp"

#include "accounts/account_manager.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "app/config/app_info.hpp"
#include "app/config/build_spec.hpp"
#include "app/messages/messages_manager.hpp"
#include "app/net/connectivity_manager.hpp"
#include "app/startup/game_manager.hpp"
#include "app/startup/startup_manager.hpp"
#include "engine/application.hpp"
#include "engine/core/text.hpp"
#include "engine/platform/crash_reports.hpp"
#include "engine/scene/binder.hpp"
#include "engine/ui/label.hpp"
#include "framework/screens/ui_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

struct AppEvents {
    Event<bool> AppPaused;
    Event<> DebugToolDrawn;
};

// The readiness test comes first, so Instance() is not asked for while the manager isn't ready.
bool IsGameInitialized() {
    return StartupManager::IsReady() && StartupManager::Instance().GameInitialized();
}

// Compares the saved platform id with the one logged in. With "A1" saved, it reports a match for
// "A1", a mismatch for "B2", and "saved platform ID only" when not logged in.
std::string DescribeLogin() {
    const auto& login = LegacyLoginManager::Instance();
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    const std::string saved = player ? player->GKPlayerId : "";
    const std::string state = login.Authenticated() ? "Logged In, " : "Not logged in, ";
    if (IsBlank(saved)) return state + "no saved platform ID";
    if (!login.Authenticated()) return state + fmt::format("saved platform ID only ({})", saved);
    if (saved == login.PlayerPlatformId) return state + fmt::format("matching platform ID ({})", saved);
    return state + fmt::format("mismatch platform ID ({} != {})", saved, login.PlayerPlatformId);
}

}  // namespace

REGISTER_COMPONENT(AppManager);

Event<bool>& AppManager::AppPaused() {
    return Global<AppEvents>().AppPaused;
}

Event<>& AppManager::DebugToolDrawn() {
    return Global<AppEvents>().DebugToolDrawn;
}

void AppManager::UpdateCravelPlayerID() {
    const PlayerPtr& player = PlayerDataManager::Instance().Player();
    // Until a player is loaded the tag holds the last loaded id.
    CrashReports().SetTag("player.id",
                          player ? std::to_string(player->PlayerId) : PlayerDataManager::GetLastLoadedPlayerID());
}

void AppManager::CloseGame() {
    Application::Current().RequestQuit();
}

void AppManager::Bind(Binder& bind) {
    bind("debugInfo", debugInfo);
}

void AppManager::Initialize() {
    GetNode().KeepAcrossScenes();
    UpdateCravelPlayerID();
}

void AppManager::Update() {
    DebugToolDrawn().Raise();
    PrintDebugInfo();
}

void AppManager::PrintDebugInfo() {
    const bool shown = !IsGameInitialized();
    debugInfo->GetNode().SetActive(shown);
    if (!shown) return;
    debugInfo->SetPlainText(fmt::format("{} - {} - PlayerID: {}\n{}", BuildSpec::Version(),
                                        AppInfo::EnvironmentString(), PlayerDataManager::GetLastLoadedPlayerID(),
                                        DescribeLogin()));
}

void AppManager::OnApplicationPause(bool paused) {
    AppPaused().Raise(paused);
    if (IsGameInitialized()) paused ? OnExitGame() : OnResumeGame();
}

void AppManager::OnApplicationQuit() {
    if (IsGameInitialized()) OnExitGame();
}

void AppManager::OnExitGame() {
    auto& playerData = PlayerDataManager::Instance();
    if (!playerData.Player()) return Log::Warning("Player is null in GameManager.ExitGame");
    playerData.Player()->LastExitTime = TimeManager::Instance().GetCurrentTime();
    playerData.SavePVPStatsToServer();
}

void AppManager::OnResumeGame() {
    TimeManager::Instance().SetPlayStartTime(static_cast<int>(Time().RealTime().count()));
    // Restart supplies the token for the new chain; AbandonResumeChecks cancels through the same
    // source.
    if (resumeChecks.IsDone()) resumeChecks = CheckAfterResume(resumeCancellation.Restart());
}

void AppManager::AbandonResumeChecks() {
    resumeCancellation.Cancel();
    resumeChecks = {};
}

Task<> AppManager::CheckAfterResume(CancellationToken token) {
    co_await ConnectivityManager::Instance().ServerConnectionCheck(false);
    // The connection check takes no token, so an abandoned chain stops here, before it can open
    // the popup.
    token.ThrowIfCancelled();
    UI().DoOrShowInternetRequiredPopup([] { Log::Info("{} network connection restored", LogTag()); });
    // Holds the chain until the server is reachable, however long that takes, or until the token
    // is cancelled.
    co_await WaitUntil([] { return ConnectivityManager::Instance().IsConnectedToServer(); }, token);
    co_await PerformResumeGameChecks(token);
}

Task<> AppManager::PerformResumeGameChecks(CancellationToken token) {
    co_await AccountManager::Instance().RefreshAuthTokensIfNeeded();
    token.ThrowIfCancelled();
    const bool isCurrent = co_await GameManager::Instance().CheckServerPlayerGameState();
    token.ThrowIfCancelled();
    // Not current while still connected means a restart. A network error during the check forces
    // the disconnected state, so a lost connection ends the chain without one.
    if (isCurrent) {
        // Not awaited: the message check starts without waiting for this batch.
        GameManager::Instance().CheckServerPlayerLeaderboardsData();
        MessagesManager::Instance().CheckServerMessages();
    } else if (ConnectivityManager::Instance().IsConnectedToServer()) {
        StartupManager::Instance().RestartGame();
    }
}

}  // namespace Halvery::Vantrel
