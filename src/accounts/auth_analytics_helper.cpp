#include "accounts/auth_analytics_helper.hpp"

#include "accounts/auth/web_util.hpp"
#include "accounts/legacy_login_manager.hpp"
#include "accounts/login_rewards_manager.hpp"
#include "app/analytics/analytics_manager.hpp"
#include "player/model/player.hpp"
#include "player/persistence/player_data_manager.hpp"

namespace Halvery::Vantrel {
namespace {

using Authentication::TextOrNull;
using Helper = AuthAnalyticsHelper;

std::string CurrentLocation() {
    return Helper::GetContextLocationParam(Helper::LocationContext());
}

JsonObject LoginParams(const std::string& authProvider) {
    return Helper::GetAuthProviderLoginEventParams(authProvider, CurrentLocation());
}

JsonObject LogoutParams(const std::string& authProvider) {
    return Helper::GetAuthProviderEventParams(authProvider, CurrentLocation());
}

JsonObject WithError(JsonObject parameters, const std::string& errorMessage) {
    parameters[Helper::Params::ERROR_MESSAGE] = errorMessage;
    return parameters;
}

}  // namespace

Helper::AuthLocationContext AuthAnalyticsHelper::LocationContext() {
    return Global<AuthLocationContext>();
}

void AuthAnalyticsHelper::SetLocationContext(AuthLocationContext context) {
    Global<AuthLocationContext>() = context;
}

bool AuthAnalyticsHelper::IsAuthedWithService() {
    return PlayerDataManager::IsReady() && PlayerDataManager::Instance().Player() && CurrentPlayer().PlayerId > 0;
}

bool AuthAnalyticsHelper::IsAuthedWithProvider() {
    return LegacyLoginManager::Instance().Authenticated();
}

std::string AuthAnalyticsHelper::MainAuthProvider() {
    return IsAuthedWithProvider() ? DEFAULT_PLATFORM_AUTH_PROVIDER : "";
}

std::string AuthAnalyticsHelper::MainPlatformPlayerId() {
    return LegacyLoginManager::Instance().PlayerPlatformId;
}

JsonObject AuthAnalyticsHelper::GetStartupAuthEventParams() {
    return {{Params::IS_AUTHED_WITH_SERVICE, IsAuthedWithService()},
            {Params::IS_AUTHED_WITH_PROVIDER, IsAuthedWithProvider()},
            {Params::AUTH_PROVIDER, TextOrNull(MainAuthProvider())},
            {Params::PLATFORM_ID, TextOrNull(MainPlatformPlayerId())},
            {Params::AUTH_SERVICE_PACKAGE_VERSION, AuthServicePackageVersion}};
}

JsonObject AuthAnalyticsHelper::GetAuthProviderEventParams(const std::string& authProvider,
                                                           const std::string& location) {
    return {{Params::AUTH_PROVIDER, authProvider},
            {Params::AUTH_SERVICE_PACKAGE_VERSION, AuthServicePackageVersion},
            {Params::LOCATION, location}};
}

JsonObject AuthAnalyticsHelper::GetAuthProviderLoginEventParams(const std::string& authProvider,
                                                                const std::string& location) {
    JsonObject parameters = GetAuthProviderEventParams(authProvider, location);
    parameters[Params::INCENTIVE_ELIGIBILITY] =
        LoginRewardsManager::Instance().RewardStatus() != LoginRewardStatus::Claimed;
    return parameters;
}

std::string AuthAnalyticsHelper::GetContextLocationParam(AuthLocationContext context) {
    switch (context) {
        case AuthLocationContext::NewInstallLaunch: return Values::LOCATION_NEW_INSTALL_LAUNCH;
        case AuthLocationContext::ReturningAutomaticSignIn: return Values::LOCATION_RETURNING_AUTOMATIC_SIGN_IN;
        case AuthLocationContext::OptionPopup: return Values::LOCATION_OPTION_POPUP;
        case AuthLocationContext::AccountLoginPopup: return Values::LOCATION_ACCOUNT_LOGIN_POPUP;
        default: return "unknown";
    }
}

void AuthAnalyticsHelper::TrackAuthFlowInitiatedEvent() {
    Analytics().SendCustomEvent(Event::STARTUP_INITIATED, GetStartupAuthEventParams());
}

void AuthAnalyticsHelper::TrackAuthFlowSuccessEvent() {
    Analytics().SendCustomEvent(Event::STARTUP_SUCCESS, GetStartupAuthEventParams());
}

void AuthAnalyticsHelper::TrackAuthFlowFailedEvent(const std::string& errorMessage) {
    Analytics().SendCustomEvent(Event::STARTUP_FAILED, WithError(GetStartupAuthEventParams(), errorMessage));
}

void AuthAnalyticsHelper::TrackAuthProviderLoginInitiated(const std::string& authProvider) {
    Analytics().SendCustomEvent(Event::PROVIDER_LOGIN_INITIATED, LoginParams(authProvider));
}

void AuthAnalyticsHelper::TrackAuthProviderLoginSuccess(const std::string& authProvider) {
    JsonObject parameters = LoginParams(authProvider);
    parameters[Params::PLATFORM_ID] = TextOrNull(MainPlatformPlayerId());
    Analytics().SendCustomEvent(Event::PROVIDER_LOGIN_SUCCESS, parameters);
}

void AuthAnalyticsHelper::TrackAuthProviderLoginFailed(const std::string& authProvider,
                                                       const std::string& errorMessage) {
    Analytics().SendCustomEvent(Event::PROVIDER_LOGIN_FAILED, WithError(LoginParams(authProvider), errorMessage));
}

void AuthAnalyticsHelper::TrackAuthProviderLoginCancelled(const std::string& authProvider) {
    Analytics().SendCustomEvent(Event::PROVIDER_LOGIN_CANCELLED, LoginParams(authProvider));
}

void AuthAnalyticsHelper::TrackAuthProviderLogoutInitiated(const std::string& authProvider) {
    Analytics().SendCustomEvent(Event::PROVIDER_LOGOUT_INITIATED, LogoutParams(authProvider));
}

void AuthAnalyticsHelper::TrackAuthProviderLogoutSuccess(const std::string& authProvider) {
    Analytics().SendCustomEvent(Event::PROVIDER_LOGOUT_SUCCESS, LogoutParams(authProvider));
}

void AuthAnalyticsHelper::TrackAuthProviderLogoutFailed(const std::string& authProvider,
                                                        const std::string& errorMessage) {
    Analytics().SendCustomEvent(Event::PROVIDER_LOGOUT_FAILED, WithError(LogoutParams(authProvider), errorMessage));
}

}  // namespace Halvery::Vantrel
