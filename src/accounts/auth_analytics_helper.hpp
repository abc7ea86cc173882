#pragma once

#include <string>

#include "engine/core/json.hpp"
#include "framework/namespaces.hpp"

namespace Halvery::Vantrel {

/// Builds and sends the analytics events of the start-up login and of login providers.
class AuthAnalyticsHelper {
public:
    /// Where a provider's sign-in was started.
    enum class AuthLocationContext { None, NewInstallLaunch, ReturningAutomaticSignIn, OptionPopup, AccountLoginPopup };

    struct Event {
        static constexpr char STARTUP_INITIATED[] = "AuthInitiated";
        static constexpr char STARTUP_SUCCESS[] = "AuthSuccess";
        static constexpr char STARTUP_FAILED[] = "AuthFailed";
        static constexpr char PROVIDER_LOGIN_INITIATED[] = "AuthProviderLogInInitiated";
        static constexpr char PROVIDER_LOGIN_SUCCESS[] = "AuthProviderLogInSuccess";
        static constexpr char PROVIDER_LOGIN_FAILED[] = "AuthProviderLogInFailed";
        static constexpr char PROVIDER_LOGIN_CANCELLED[] = "AuthProviderLogInCancelled";
        static constexpr char PROVIDER_LOGOUT_INITIATED[] = "AuthProviderLogOutInitiated";
        static constexpr char PROVIDER_LOGOUT_SUCCESS[] = "AuthProviderLogOutSuccess";
        static constexpr char PROVIDER_LOGOUT_FAILED[] = "AuthProviderLogOutFailed";
    };

    struct Params {
        static constexpr char ERROR_MESSAGE[] = "errorMessage";
        static constexpr char IS_AUTHED_WITH_SERVICE[] = "isAuthedWithService";
        static constexpr char IS_AUTHED_WITH_PROVIDER[] = "isAuthedWithProvider";
        static constexpr char AUTH_PROVIDER[] = "authProvider";
        static constexpr char PLATFORM_ID[] = "platformId";
        static constexpr char AUTH_SERVICE_PACKAGE_VERSION[] = "authServicePackageVersion";
        static constexpr char LOCATION[] = "location";
        static constexpr char INCENTIVE_ELIGIBILITY[] = "incentiveEligibility";
    };

    struct Values {
        static constexpr char PLATFORM_APPLE[] = "Apple";
        static constexpr char PLATFORM_GPG[] = "GooglePlayGames";
        static constexpr char PLATFORM_PLEXARO[] = "Plexaro";
        static constexpr char PLATFORM_EDITOR_MOCK[] = "EditorMock";
        static constexpr char LOCATION_NEW_INSTALL_LAUNCH[] = "new_install_launch";
        static constexpr char LOCATION_RETURNING_AUTOMATIC_SIGN_IN[] = "returning_automatic_sign_in";
        static constexpr char LOCATION_OPTION_POPUP[] = "option_popup";
        static constexpr char LOCATION_ACCOUNT_LOGIN_POPUP[] = "account_login_popup";
        static constexpr char ERROR_PLATFORM_NOT_SUPPORTED[] = "Auth provider platform not supported on device";
        static constexpr char ERROR_USER_SWITCHED_ACCOUNT[] = "User switched account";
        static constexpr char ERROR_USER_REPLACED_ACCOUNT[] = "User replaced linked account";
        static constexpr char ERROR_USER_REPLACED_DANGLING_ACCOUNT[] = "User replaced dangling account";
    };

    static constexpr const char* DEFAULT_PLATFORM_AUTH_PROVIDER = Values::PLATFORM_GPG;
    static constexpr char AuthServicePackageVersion[] = "4.1.5";

    /// Survives soft restarts.
    static AuthLocationContext LocationContext();
    static void SetLocationContext(AuthLocationContext context);

    static bool IsAuthedWithService();
    static bool IsAuthedWithProvider();
    /// Both are empty when nobody is signed in to the platform.
    static std::string MainAuthProvider();
    static std::string MainPlatformPlayerId();

    static JsonObject GetStartupAuthEventParams();
    static JsonObject GetAuthProviderEventParams(const std::string& authProvider, const std::string& location);
    static JsonObject GetAuthProviderLoginEventParams(const std::string& authProvider, const std::string& location);
    static std::string GetContextLocationParam(AuthLocationContext context);

    static void TrackAuthFlowInitiatedEvent();
    static void TrackAuthFlowSuccessEvent();
    static void TrackAuthFlowFailedEvent(const std::string& errorMessage);
    static void TrackAuthProviderLoginInitiated(const std::string& authProvider);
    static void TrackAuthProviderLoginSuccess(const std::string& authProvider);
    static void TrackAuthProviderLoginFailed(const std::string& authProvider, const std::string& errorMessage);
    static void TrackAuthProviderLoginCancelled(const std::string& authProvider);
    static void TrackAuthProviderLogoutInitiated(const std::string& authProvider);
    static void TrackAuthProviderLogoutSuccess(const std::string& authProvider);
    static void TrackAuthProviderLogoutFailed(const std::string& authProvider, const std::string& errorMessage);
};

}  // namespace Halvery::Vantrel
