#pragma once

#include <string>

#include "accounts/auth/base_handler.hpp"

namespace Halvery::Authentication {

enum class OAuthAction { None, Login, Link };

/// What the running sign-in with an outside provider is for.
struct OAuthContext {
    Authentication::OAuthAction OAuthAction = OAuthAction::None;
    AuthProvider OAuthProvider = AuthProvider::Anonymous;
    /// Held while a browser flow is outstanding.
    std::string OAuthCallbackToken;

    void Clear();
};

/// Signs in with an outside identity provider: on the device for Google, in the browser for the others. The outcome of
/// a browser flow is asked for each time the application regains focus.
class OAuthHandler : public BaseHandler, public IApplicationResumableHandler {
public:
    using BaseHandler::BaseHandler;

    Authentication::OAuthContext OAuthContext;

    OAuthLoginFlowType LoginWithOAuth(AuthProvider provider, const std::string& analyticsId,
                                      const std::string& successCallbackUrl, const std::string& errorCallbackUrl);
    /// Replaces whatever flow was running.
    OAuthLoginFlowType StartFlow(OAuthAction action, AuthProvider provider, const std::string& analyticsId,
                                 const std::string& successCallbackUrl, const std::string& errorCallbackUrl);
    void CancelLoginWithOAuthFlow();
    Task<AuthenticationTokenResult> LoginWithOAuthDeviceJwt(AuthProvider provider, const std::string& analyticsId,
                                                            const std::string& deviceJwt, bool saveAndUseTokens);
    void OnApplicationResumed() override;

private:
    void OpenBrowserPage(const std::string& analyticsId, const std::string& successCallbackUrl,
                         const std::string& errorCallbackUrl);
    std::string GenerateNewOAuthCallbackToken();
    Task<> LoginWithOAuthCallbackToken();
    Task<> LoginWithNativeGoogle(std::string analyticsId);
    void OnNativeLoginSucceeded(const std::string& analyticsId, const std::string& deviceJwt);
    void OnNativeLoginFailed(AuthProvider provider, const std::string& error);
};

}  // namespace Halvery::Authentication
