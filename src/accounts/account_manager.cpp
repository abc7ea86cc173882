/*
 * Sets up the account manager and answers the rest of the game's questions about the session.
 * `Initialize` finds or creates the authentication service, gives it the shared configuration and
 * subscribes to its events, so it must run before the methods that use `service`. Token changes
 * are passed on through `JwtChanged`, while a logout empties the cached account info and tells its
 * subscribers. Logging out by request also deletes local player data and restarts the game.
 */
#include "accounts/account_manager.hpp"

#include "accounts/auth/authentication_service.hpp"
#include "accounts/game_authentication_configuration.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "app/config/app_info.hpp"
#include "app/net/time_manager.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

struct ConfigurationAsset {
    std::shared_ptr<GameAuthenticationConfiguration> Value = std::make_shared<GameAuthenticationConfiguration>(
        FromJson<GameAuthenticationConfiguration>(AppInfo::Instance().AuthenticationConfiguration));
};

// The offset is server time minus device time: a server at 12:00:05 and a device at 12:00:00 give
// +5 seconds.
void AdoptServerTime() {
    const TimeSpan offset = TimeManager::Instance().GetCurrentTime() - Time().UtcNow();
    Authentication::AuthenticationService::SetServerTimeOffset(TotalSeconds(offset));
}

}  // namespace

REGISTER_COMPONENT(AccountManager);

void AccountManager::Initialize() {
    GetNode().KeepAcrossScenes();
    service = GetComponent<Authentication::AuthenticationService>();
    if (!service) {
        const auto created = std::make_shared<Authentication::AuthenticationService>();
        created->ConfigurationFile = Global<ConfigurationAsset>().Value;
        GetNode().AddComponent(created);
        service = created.get();
    }
    service->SetConfiguration(Global<ConfigurationAsset>().Value);
    service->AccountLoggedOut.Subscribe(this, &AccountManager::OnLoggedOut);
    service->AccountTokenChanged.Subscribe(this, [this](const std::string& jwt) { JwtChanged.Raise(jwt); });
    FollowServerTime();
    _legacyAuthHelper = std::make_shared<LegacyAuthHelper>(*this, *service);
    _interimAnalyticsId = Authentication::AuthenticationService::GetDeviceId();
}

void AccountManager::FollowServerTime() {
    TimeManager::Instance().OnServerTimeRefreshed.Subscribe(this, AdoptServerTime);
}

Authentication::AuthenticationService& AccountManager::AuthenticationService() const {
    return *service;
}

GameAuthenticationConfiguration& AccountManager::Config() {
    return *Global<ConfigurationAsset>().Value;
}

// Also false while there is no service yet, which lets `JwtToken` be called early.
bool AccountManager::IsAuthenticated() const {
    return service && service->IsAuthenticated();
}

std::string AccountManager::JwtToken() const {
    return IsAuthenticated() ? service->JwtToken() : std::string();
}

// Falls back to the device id taken in `Initialize` while analytics is not ready or has no user
// id.
std::string AccountManager::AnalyticsId() const {
    const std::string id = AnalyticsManager::IsReady() ? Analytics().AnalyticsUserId() : std::string();
    return id.empty() ? _interimAnalyticsId : id;
}

// A fetch that finds nothing is stored as empty, so the next call asks the service again.
auto AccountManager::GetAccountInfo(bool forceFetch) -> Task<std::optional<AccountInfo>> {
    if (!forceFetch && CachedAccountInfo) co_return CachedAccountInfo;
    const std::optional<AccountInfo> fetched = co_await service->GetAccountInfo(false);
    CachedAccountInfo = fetched;
    AccountInfoCached.Raise(fetched);
    co_return fetched;
}

auto AccountManager::RefreshAuthTokensIfNeeded() -> Task<AuthenticationResult> {
    return service->RefreshExpiredAuthenticationTokens(true, AnalyticsId());
}

void AccountManager::LogoutAccountAndRestartGame(bool retainIntroVideoPlayedState) {
    Log::Info("{} Logging out, clearing local player data, and restarting game", LogTag());
    // Set before the logout and the deletion, so that a login still running can see it and stop.
    restartRequested = true;
    authFlowCompleted = false;
    service->Logout();
    PlayerDataManager::Instance().DeletePlayerDataAndRestart(retainIntroVideoPlayedState);
}

void AccountManager::OnAppSoftRestart() {
    AccountInfoCached.Clear();
    authFlowCompleted = false;
}

void AccountManager::OnLoggedOut() {
    // Cleared before the event is raised, so a subscriber that reads the cache finds it already
    // empty.
    CachedAccountInfo.reset();
    authFlowCompleted = false;
    AccountInfoCached.Raise(std::nullopt);
}

}  // namespace Halvery::Vantrel
