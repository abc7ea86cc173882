/*
 * Sets up the player service for the current build and account, and turns its raw responses into
 * message lists and deletion answers. `Initialize` picks the address, fills in the game server and
 * hands the configuration over; from then on a change of the account's token is passed to the
 * service. Until that has succeeded, retrieval and deletion end at once without a request.
 */
#include "home/inbox/player_service_manager.hpp"

#include "accounts/account_manager.hpp"
#include "app/config/app_info.hpp"
#include "engine/core/files.hpp"
#include "engine/core/text.hpp"

namespace Halvery::Zelvora {
namespace {

std::optional<URLConfig> LoadURLConfig() {
    // `+=` binds more loosely than `/`, so the suffix joins the file name:
    // "config/PlayerServiceURLConfig.json".
    const auto file = Files::AssetsDirectory() / "config" / PlayerServiceManager::URL_ConfigFile += ".json";
    const auto json = std::filesystem::exists(file) ? ParseJson(Files::Read(file)) : std::nullopt;
    return json ? TryFromJson<URLConfig>(*json) : std::nullopt;
}

}  // namespace

std::string PlayerServiceManager::GetServiceURL(const URLConfig& urls, BuildType buildType) {
    switch (buildType) {
        case BuildType::Staging: return urls.StagingURL;
        case BuildType::Production: return urls.ProdURL;
        case BuildType::QA01: return urls.QA01_URL;
        case BuildType::QA02: return urls.QA02_URL;
        case BuildType::QA03: return urls.QA03_URL;
        case BuildType::InternalPlaytest: return urls.InternalPlaytestURL;
        case BuildType::PublicPlaytest: return urls.PublicPlaytestURL;
        default:
            Log::Warning("{} Unexpected build type {}, using Dev URL.", LogTag(), ToString(buildType));
            return urls.DevURL;
    }
}

// Each early return leaves the state uninitialised and the token event unsubscribed, so a token
// that arrives later does not start the service; this has to be called again.
void PlayerServiceManager::Initialize(LoadingTextFn) {
    const auto urls = LoadURLConfig();
    if (!urls) {
        Log::Error("{} Failed to initialize. Unable to load {} from Resources.", LogTag(), URL_ConfigFile);
        return;
    }
    AccountManager& accounts = AccountManager::Instance();
    if (accounts.JwtToken().empty()) {
        Log::Error("{} Failed to initialize. Account Manager has no Jwt Token.", LogTag());
        return;
    }
    // The slash is trimmed so that "{server}/api" with the server "host/" becomes "host/api", not
    // "host//api".
    const std::string server = TrimEnd(AppInfo::ServerUrl(), "/");
    config = {accounts.JwtToken(), ReplaceAll(GetServiceURL(*urls, AppInfo::BuildType()), "{server}", server), true};
    service.Initialize(config);
    accounts.JwtChanged.Subscribe(this, &PlayerServiceManager::OnJwtTokenChanged);
    state = ManagerStates::Initialized;
}

void PlayerServiceManager::OnJwtTokenChanged(const std::string& newJwtToken) {
    // An empty token blocks requests but leaves the service initialized, so the next token that is
    // not empty opens it again.
    config.IsValid = !newJwtToken.empty();
    if (config.IsValid) {
        config.JwtToken = AccountManager::Instance().JwtToken();
    } else {
        Log::Error("{} Account token missing or expired. Server calls will fail.", LogTag());
    }
    service.RefreshConfig(config);
}

Task<std::optional<PlayerServiceManager::MessageList>> PlayerServiceManager::RetrieveMessages() {
    if (!service.Initialized()) co_return std::nullopt;
    co_return PlayerService::ParseResponseData<MessageList>(co_await service.RetrieveMessages());
}

Task<DeletionAnswer> PlayerServiceManager::DeleteMessage(int messageID) {
    if (!service.Initialized()) co_return DeletionAnswer::Refused;
    const WebResponseData response = co_await service.DeleteMessage(messageID);
    if (response.Successful()) co_return DeletionAnswer::Deleted;
    // A message that is not there to let go, or a request that is not allowed, is answered with a client error.
    const bool isRefusal = !response.IsNetworkError && response.Code >= 400 && response.Code <= 499;
    // A 404 is a refusal, while a 500 or a lost connection leaves the outcome unknown.
    co_return isRefusal ? DeletionAnswer::Refused : DeletionAnswer::Unanswered;
}

}  // namespace Halvery::Zelvora
